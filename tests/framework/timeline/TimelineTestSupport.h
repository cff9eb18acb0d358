// TimelineTestSupport.h — a layout layer that holds a stored timeline the way the version-2 reader
// keeps one, and the JSON fragments the timeline tests read.
#pragma once

#include "framework/layout/ZKActionTimeline.h"
#include "framework/layout/ZKLayerJson.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <string>

namespace timelinetest {

class StoredTimelineLayer : public ZKLayerJson {
public:
    static StoredTimelineLayer* create() { return engine::createAutoreleased<StoredTimelineLayer>(); }

    // As the reader does after building the tree: tagged, bound, frame 0 shown, paused.
    void keepTimeline(ZKActionTimeline* timeline) {
        _stored = timeline;
        timeline->setTag(ZKActionTimeline::kActionTag);
        timeline->gotoFrame(this, 0);
    }
    // What every play starts with: a clone of the stored timeline running on the layer (or on the
    // target, which it then drives alone).
    ZKActionTimeline* runClone(engine::Node* target = nullptr) {
        ZKActionTimeline* clone = _stored->clone();
        clone->setTag(ZKActionTimeline::kActionTag);
        if (target) {
            clone->setAnimationTarget(target);
            target->runAction(clone);
        } else {
            runAction(clone);
        }
        return clone;
    }

    ZKActionTimeline* playAllAnimation(bool, bool, engine::Node*, const AnimationCallback&) override { return nullptr; }
    ZKActionTimeline* playAnimation(const char*, bool, bool, engine::Node*, const AnimationCallback&) override {
        return nullptr;
    }
    void stopAllAnimation() override { stopAllActionsByTag(ZKActionTimeline::kActionTag); }
    float getAnimationDuration(const char* name) override { return _stored ? _stored->getAnimationDuration(name) : 0; }
    ZKActionTimeline* getActionTimeline() override { return _stored.get(); }

private:
    engine::RefPtr<ZKActionTimeline> _stored;
};

// A "Content" object: `animation` is the inside of "Animation", `ranges` the "AnimationList" array.
inline std::string content(const std::string& animation, const std::string& ranges = "[]") {
    return R"({"Animation": {)" + animation + R"(}, "AnimationList": )" + ranges + "}";
}

inline ZKActionTimeline* readTimeline(const std::string& contentText) {
    auto doc = Json_parse(contentText.data(), contentText.size(), "timeline test");
    EXPECT_TRUE(doc) << contentText;
    return doc ? ZKActionTimeline::createActionTimeline(doc.get()) : nullptr;
}

// A position timeline of `tag` with keyframes (frame, x, y).
inline std::string positionTimeline(int tag, std::initializer_list<std::array<int, 3>> frames) {
    std::string text = R"({"ActionTag": )" + std::to_string(tag) + R"(, "Property": "Position", "Frames": [)";
    const char* separator = "";
    for (const auto& [frame, x, y] : frames) {
        text += separator;
        text += R"({"FrameIndex": )" + std::to_string(frame) + R"(, "X": )" + std::to_string(x) + R"(, "Y": )" +
                std::to_string(y) + "}";
        separator = ", ";
    }
    return text + "]}";
}

}  // namespace timelinetest
