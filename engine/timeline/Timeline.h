// Timeline.h — the keyframes of one property of one node: an action tag that picks the node,
// the frames sorted by index, and the node they drive (retained). The timeline action calls
// showFrame and enterFrames as playback moves; layout readers build timelines frame by frame.
#pragma once

#include "engine/base/Ref.h"
#include "engine/base/RefVector.h"
#include "engine/timeline/Frame.h"

namespace engine {

class ActionTimeline;
class Node;

class Timeline : public Ref {
public:
    static Timeline* create();
    bool init() { return true; }
    ~Timeline() override;

    // An autoreleased copy with cloned frames and the same action tag; no node, in no action.
    Timeline* clone() const;

    // Inserted after the frames of the same or a lower index. A null frame or a frame already in a
    // timeline is refused (logged).
    void addFrame(Frame* frame);
    void removeFrame(Frame* frame);
    const RefVector<Frame>& getFrames() const { return _frames; }

    int getActionTag() const { return _actionTag; }
    // The owning timeline action files the timeline under its new tag.
    void setActionTag(int tag);

    Node* getNode() const { return _node.get(); }
    // The next showFrame sets the value again, even on the frame already shown.
    void setNode(Node* node);

    // The timeline action this timeline is in (not retained: it owns us), or null.
    ActionTimeline* getActionTimeline() const { return _actionTimeline; }

private:
    friend class Frame;
    friend class ActionTimeline;

    // Playback, for the owning action. Shows `frameIndex`: the value of the last keyframe at or
    // before it (the first keyframe before any), or between it and the next keyframe while
    // tweening. A held value is set once when its keyframe becomes current, or again with
    // `reapply`, so the node is free for other changes in between.
    void showFrame(int frameIndex, bool reapply);
    // Calls onEnter on the keyframes with an index in [first, last], in order. Stops when a frame
    // changes this timeline's frames.
    void enterFrames(int first, int last, int currentFrameIndex);

    // Restores index order after a frame's index changed (ties keep their order).
    void sortFrames();
    void framesChanged();

    RefVector<Frame> _frames;
    int _actionTag = 0;
    RefPtr<Node> _node;
    ActionTimeline* _actionTimeline = nullptr;  // not retained: the action owns its timelines
    const Frame* _shownFrame = nullptr;         // the keyframe whose own value was set last; not retained
    unsigned _revision = 0;                     // changes whenever the frames change
};

}  // namespace engine
