// InnerActionFrame.cpp — starting, looping and pausing a nested node's own timeline.
#include "engine/timeline/InnerActionFrame.h"

#include "engine/nodes/Node.h"
#include "engine/platform/Log.h"
#include "engine/timeline/ActionTimeline.h"

#include <algorithm>

namespace engine {

// Hands control from an outer timeline to one that the frame's node runs itself. Entering the
// frame resolves the node, looks up its action under the inner tag and passes it to playInner,
// which turns the stored settings into one goto call on that action. The frame records nothing
// about the nested playback, so entering it again restarts the span from its first frame.
InnerActionFrame* InnerActionFrame::create() { return createAutoreleased<InnerActionFrame>(); }

Frame* InnerActionFrame::clone() const {
    InnerActionFrame* copy = create();
    copy->_type = _type;
    copy->_singleFrameIndex = _singleFrameIndex;
    copy->_startFrameIndex = _startFrameIndex;
    copy->_endFrameIndex = _endFrameIndex;
    copy->_enterWithName = _enterWithName;
    copy->_animationName = _animationName;
    copy->_innerTimelineTag = _innerTimelineTag;
    copyFrameProperties(*copy);
    return copy;
}

void InnerActionFrame::onEnter(Frame* nextFrame, int currentFrameIndex) {
    Node* node = getNode();
    if (!node) return;
    ActionTimeline* inner = findInnerTimeline(*node);
    if (!inner) {
        log("InnerActionFrame", "onEnter: node \"%s\" runs no timeline under tag %d, frame %d ignored",
            node->getName().c_str(), _innerTimelineTag, getFrameIndex());
        return;
    }
    // The tag lookup can return the action this frame itself belongs to, which would then be
    // restarted from within its own playback.
    if (inner == getActionTimeline()) {
        log("InnerActionFrame", "onEnter: frame %d would drive its own timeline, ignored", getFrameIndex());
        return;
    }
    playInner(*inner);
}

ActionTimeline* InnerActionFrame::findInnerTimeline(Node& node) const {
    return dynamic_cast<ActionTimeline*>(node.getActionByTag(_innerTimelineTag));
}

void InnerActionFrame::playInner(ActionTimeline& inner) const {
    if (_type == InnerActionType::kSingleFrame) {
        inner.gotoFrameAndPause(_singleFrameIndex);
        return;
    }
    int start = _startFrameIndex;
    int end = _endFrameIndex;
    // A name the nested timeline does not know leaves the stored start and end in force.
    if (_enterWithName) {
        if (_animationName == kWholeAnimationName) {
            start = 0;
            end = inner.getDuration();
        } else if (const AnimationInfo* info = inner.getAnimationInfo(_animationName)) {
            start = info->startIndex;
            end = info->endIndex;
        }
    }
    // With an outer length of 100 and this frame at 80, 20 frames remain, so a span of 10 to 50
    // becomes 10 to 30. This also limits looping spans; without an outer action the span is played
    // uncut.
    if (const ActionTimeline* outer = getActionTimeline()) {
        int remaining = std::max(0, outer->getDuration() - getFrameIndex());
        if (end - start > remaining) end = start + remaining;
    }
    inner.gotoFrameAndPlay(start, end, start, _type == InnerActionType::kLoopAction);
}

}  // namespace engine
