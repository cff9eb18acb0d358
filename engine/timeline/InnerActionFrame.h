// InnerActionFrame.h — a keyframe that drives the timeline action a nested node runs of its own
// (a nested animated part): when playback reaches it, that timeline plays a span looping or once,
// or shows one frame, paused. Layout readers create it; a subclass may find the nested timeline
// its own way.
#pragma once

#include "engine/timeline/Frame.h"

#include <string>

namespace engine {

class ActionTimeline;
class Node;

class InnerActionFrame : public Frame {
public:
    enum class InnerActionType : int { kLoopAction = 0, kNoLoopAction = 1, kSingleFrame = 2 };
    // With enter-with-name, this name stands for the nested timeline's whole length.
    static constexpr const char* kWholeAnimationName = "-- ALL --";

    static InnerActionFrame* create();
    bool init() { return true; }

    Frame* clone() const override;
    // Plays the nested timeline of the frame's node (see playInner); logged when there is none.
    void onEnter(Frame* nextFrame, int currentFrameIndex) override;

    InnerActionType getInnerActionType() const { return _type; }
    void setInnerActionType(InnerActionType type) { _type = type; }
    // The frame shown by the single-frame type.
    int getSingleFrameIndex() const { return _singleFrameIndex; }
    void setSingleFrameIndex(int frame) { _singleFrameIndex = frame; }
    // The span played, unless a name says otherwise.
    int getStartFrameIndex() const { return _startFrameIndex; }
    void setStartFrameIndex(int frame) { _startFrameIndex = frame; }
    int getEndFrameIndex() const { return _endFrameIndex; }
    void setEndFrameIndex(int frame) { _endFrameIndex = frame; }
    // Play the nested timeline's range of this name (or its whole length) instead of the span.
    bool isEnterWithName() const { return _enterWithName; }
    void setEnterWithName(bool enterWithName) { _enterWithName = enterWithName; }
    const std::string& getAnimationName() const { return _animationName; }
    void setAnimationName(const std::string& name) { _animationName = name; }
    // The action tag under which the nested node runs its timeline.
    int getInnerTimelineTag() const { return _innerTimelineTag; }
    void setInnerTimelineTag(int tag) { _innerTimelineTag = tag; }

protected:
    // The timeline action `node` runs under the inner timeline tag, or null.
    virtual ActionTimeline* findInnerTimeline(Node& node) const;
    // Single frame: `inner` goes to that frame and pauses. Otherwise it plays the span (the named
    // range, or its whole length, when entering with a name), shortened so that it runs no longer
    // than what is left of the outer timeline after this frame, looping or once.
    void playInner(ActionTimeline& inner) const;

private:
    InnerActionType _type = InnerActionType::kLoopAction;
    int _singleFrameIndex = 0;
    int _startFrameIndex = 0;
    int _endFrameIndex = 0;
    bool _enterWithName = false;
    std::string _animationName = kWholeAnimationName;
    int _innerTimelineTag = 0;
};

}  // namespace engine
