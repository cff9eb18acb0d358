// ZKActionTimeline.h — the timeline action of version-2 layouts: reads the file's keyframe
// timelines and named ranges, binds them to nodes by the action tag the reader stored on each
// node (not inside nested layouts, which keep their own), can drive one chosen node instead,
// trims itself to one range, and finishes once a play that runs once has reached its end.
// The layout layer keeps one per file and runs clones of it (tag 32019).
#pragma once

#include "engine/math/Vec2.h"
#include "engine/timeline/ActionTimeline.h"
#include "framework/layout/ZKJson.h"

#include <map>
#include <string>

namespace engine {
class Frame;
class Node;
class Timeline;
}  // namespace engine

class ZKActionTimeline : public engine::ActionTimeline {
public:
    // Marks every timeline action a layout layer runs.
    static constexpr int kActionTag = 32019;

    static ZKActionTimeline* create();
    // The timeline section of a file's "Content" object; null when it has no frames ("Duration" < 1).
    static ZKActionTimeline* createActionTimeline(const JsonValue* content);
    // One "Timelines" element: frames of an unknown "Property" are skipped, the timeline stays.
    // They are logged, or counted by property into `unknownProperties` when one is given.
    static engine::Timeline* readTimeline(const JsonValue* object,
                                          std::map<std::string, int>* unknownProperties = nullptr);
    // Each: one frame object → a new frame with its value (index and tween are read by readTimeline).
    static engine::Frame* readVisibleFrame(const JsonValue* object);
    static engine::Frame* readPositionFrame(const JsonValue* object);
    static engine::Frame* readScaleFrame(const JsonValue* object);
    static engine::Frame* readRotationSkewFrame(const JsonValue* object);
    static engine::Frame* readColorFrame(const JsonValue* object);
    static engine::Frame* readEventFrame(const JsonValue* object);
    static engine::Frame* readTextureFrame(const JsonValue* object);
    static engine::Frame* readAlphaFrame(const JsonValue* object);
    static engine::Frame* readAnchorPointFrame(const JsonValue* object);
    static engine::Frame* readZOrderFrame(const JsonValue* object);
    static engine::Frame* readInnerActionFrame(const JsonValue* object);
    static void readFrameEasingData(engine::Frame* frame, const JsonValue* object);

    ZKActionTimeline* clone() const override;
    // Playing: not done. Stopped: done once the end frame was reached (a paused play is not).
    bool isDone() const override;
    // Binds by action tag below `target`, or every timeline to the animation target when set.
    void startWithTarget(engine::Node* target) override;

    // Binds to `target` and shows frame 0, paused (the index is not used).
    void gotoFrame(engine::Node* target, int frameIndex);
    // Every timeline drives this node (not retained) instead of the nodes with its tag.
    void setAnimationTarget(engine::Node* node) { _animationTarget = node; }
    // Stops every action of the nodes below `root` that a timeline of this action animates.
    void stopAllNodeAction(engine::Node* root);
    // Drops the timelines lying wholly outside the named range; with `trimFrames` the others lose
    // their frames outside it. An unknown name changes nothing.
    void removeOtherAnimationTimeline(const char* name, bool trimFrames);
    // Seconds: the named range, or the whole timeline for a null or empty name; 0 for unknown names.
    float getAnimationDuration(const char* name) const;

    // Position keyframes moved: by `node`'s current position, by an offset (all timelines, or only
    // those driving a node of that name), or set outright.
    void setPositionFrameRelative(const engine::Node* node);
    void setPositionFrameOffset(const engine::Vec2& offset);
    void setPositionFrameOffset(const char* nodeName, const engine::Vec2& offset);
    void setFirstKeyframePosition();
    void setLastKeyframePosition(const engine::Vec2& position);
    // The index-th position keyframe of each timeline (counting position keyframes only, from 0).
    void setKeyframePosition(int index, const engine::Vec2& position);

protected:
    // The touch model's animation tag, or for plain nodes the integer in their user-data pointer.
    int actionTagOf(const engine::Node& node) const override;
    // A nested layout keeps its own timeline: its inner nodes are not bound by the outer one.
    bool bindsChildrenOf(const engine::Node& node) const override;

private:
    engine::Node* _animationTarget = nullptr;  // not retained
};
