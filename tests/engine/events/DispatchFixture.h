// DispatchFixture.h — a running root node on the director's dispatcher, and helpers that
// record which listener was called, for the event dispatcher suites.
#pragma once

#include "engine/base/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/Node.h"
#include "tests/support/LogLines.h"
#include "engine/platform/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine::testing {

class DispatchFixture : public ::testing::Test {
protected:
    void SetUp() override {
        dispatcher = Director::getInstance()->getEventDispatcher();
        scene = Node::create();
        scene->onEnter();
    }
    void TearDown() override {
        scene->onExit();
        scene = nullptr;
        dispatcher->removeAllEventListeners();
        dispatcher->setEnabled(true);
        AutoreleasePool::current().clear();
    }

    // A child of `parent` (the scene when null), running since the scene is.
    Node* addNode(Node* parent = nullptr, int localZOrder = 0) {
        Node* node = Node::create();
        (parent ? parent : scene.get())->addChild(node, localZOrder);
        return node;
    }

    // A keyboard listener that records `name` on every key release.
    EventListenerKeyboard* recorder(const std::string& name) {
        auto* listener = EventListenerKeyboard::create();
        listener->onKeyReleased = [this, name](EventKeyboard::KeyCode, Event*) { calls.push_back(name); };
        return listener;
    }
    void releaseKey(EventKeyboard::KeyCode key = EventKeyboard::KeyCode::BACK) {
        EventKeyboard event(key, false);
        dispatcher->dispatchEvent(&event);
    }
    // The names recorded by one key release.
    std::vector<std::string> callsOfOneKey() {
        calls.clear();
        releaseKey();
        return calls;
    }

    EventDispatcher* dispatcher = nullptr;
    RefPtr<Node> scene;
    std::vector<std::string> calls;
};

}  // namespace engine::testing
