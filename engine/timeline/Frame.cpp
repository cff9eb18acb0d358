// Frame.cpp — the properties every keyframe shares and the way up to its timeline and node.
#include "engine/timeline/Frame.h"

#include "engine/platform/Log.h"
#include "engine/timeline/Timeline.h"

namespace engine {

void Frame::setFrameIndex(int frameIndex) {
    if (frameIndex < 0) {
        log("Frame", "setFrameIndex: negative index %d ignored", frameIndex);
        return;
    }
    if (frameIndex == _frameIndex) return;
    _frameIndex = frameIndex;
    if (_timeline) _timeline->sortFrames();
}

Node* Frame::getNode() const { return _timeline ? _timeline->getNode() : nullptr; }

ActionTimeline* Frame::getActionTimeline() const {
    return _timeline ? _timeline->getActionTimeline() : nullptr;
}

void Frame::copyFrameProperties(Frame& copy) const {
    copy._frameIndex = _frameIndex;
    copy._tween = _tween;
    copy._tweenType = _tweenType;
    copy._easingParams = _easingParams;
}

}  // namespace engine
