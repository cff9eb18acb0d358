// ActionFixture.h — a node, the director's action manager stepped by hand, and a clean slate
// after each test.
#pragma once

#include "engine/actions/Actions.h"
#include "engine/base/Director.h"
#include "engine/nodes/Node.h"

#include <gtest/gtest.h>

namespace engine::test {

class ActionFixture : public ::testing::Test {
protected:
    void TearDown() override {
        manager()->removeAllActions();
        AutoreleasePool::current().clear();
    }

    static ActionManager* manager() { return Director::getInstance()->getActionManager(); }

    // Runs unpaused: the node is not in a running scene.
    template <class A>
    A* run(A* action, Node* target = nullptr) {
        manager()->addAction(action, target ? target : node, false);
        return action;
    }

    static void stepFrames(int frames, float delta = 1.0f / 60) {
        for (int i = 0; i < frames; ++i) manager()->update(delta);
    }

    Node* node = Node::create();
};

}  // namespace engine::test
