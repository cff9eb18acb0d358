// ZKInnerActionFrame.h — the keyframe that starts a nested layout's own timeline when the outer
// timeline reaches it: a clone of the nested layer's stored timeline, run on that layer, playing
// a span (looping or once) or showing one frame. Made by the timeline reader.
#pragma once

#include "engine/timeline/InnerActionFrame.h"

class ZKInnerActionFrame : public engine::InnerActionFrame {
public:
    static ZKInnerActionFrame* create();

    engine::Frame* clone() const override;
    void onEnter(engine::Frame* nextFrame, int currentFrameIndex) override;
};
