// TimelineFixture.h — a small tree under a root node, the director's action manager stepped by
// hand at 60 frames a second, keyframe builders, and a log capture; cleaned up after each test.
#pragma once

#include "engine/actions/ActionManager.h"
#include "engine/base/Director.h"
#include "engine/nodes/Node.h"
#include "engine/platform/Log.h"
#include "engine/timeline/ActionTimeline.h"
#include "engine/timeline/EventFrame.h"
#include "engine/timeline/PropertyFrames.h"
#include "engine/timeline/Timeline.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

namespace engine::test {

class TimelineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        setLogCapture(
            [this](const std::string& tag, const std::string& line) { logged += tag + ": " + line + "\n"; });
        setLogToStderr(false);
        root->addChild(child);
        child->setActionTag(kChildTag);
    }
    void TearDown() override {
        manager()->removeAllActions();
        AutoreleasePool::current().clear();
        setLogCapture({});
        setLogToStderr(true);
    }

    static constexpr int kChildTag = 7;

    static ActionManager* manager() { return Director::getInstance()->getActionManager(); }
    // Runs unpaused on `target` (the root by default): the tree is not in a running scene.
    ActionTimeline* run(ActionTimeline* action, Node* target = nullptr) {
        manager()->addAction(action, target ? target : root, false);
        return action;
    }
    static void stepFrames(int frames, float delta = 1.0f / 60) {
        for (int i = 0; i < frames; ++i) manager()->update(delta);
    }

    template <class Kind, class Value>
    static Kind* keyframe(int index, const Value& value, TweenType type = TweenType::kLinear,
                          bool tween = true) {
        Kind* frame = Kind::create();
        frame->setFrameIndex(index);
        frame->setValue(value);
        frame->setTweenType(type);
        frame->setTween(tween);
        return frame;
    }
    static EventFrame* eventAt(int index, const std::string& name) {
        EventFrame* frame = EventFrame::create();
        frame->setFrameIndex(index);
        frame->setEvent(name);
        return frame;
    }
    static Timeline* timeline(int tag, std::initializer_list<Frame*> frames) {
        Timeline* result = Timeline::create();
        result->setActionTag(tag);
        for (Frame* frame : frames) result->addFrame(frame);
        return result;
    }
    // An action of `duration` frames holding the timelines.
    static ActionTimeline* action(int duration, std::initializer_list<Timeline*> timelines) {
        ActionTimeline* result = ActionTimeline::create();
        result->setDuration(duration);
        for (Timeline* timeline : timelines) result->addTimeline(timeline);
        return result;
    }

    Node* root = Node::create();
    Node* child = Node::create();
    std::string logged;
};

}  // namespace engine::test
