// Frame.h — one keyframe of a timeline: its frame index, whether and how it tweens towards the
// next keyframe, and the two doors the timeline opens on it: apply (show this frame's value, or a
// value on the way to the next frame) and onEnter (playback reached it: events, nested timelines).
// The frame kinds derive from it; timelines own their frames.
#pragma once

#include "engine/actions/TweenFunction.h"
#include "engine/base/Ref.h"

#include <utility>
#include <vector>

namespace engine {

class ActionTimeline;
class Node;
class Timeline;

class Frame : public Ref {
public:
    // An autoreleased copy with the same values, in no timeline.
    virtual Frame* clone() const = 0;

    int getFrameIndex() const { return _frameIndex; }
    // Not negative. The owning timeline keeps its frames sorted by index.
    void setFrameIndex(int frameIndex);
    // Interpolate towards the next keyframe (only kinds that have a continuous value do).
    bool isTween() const { return _tween; }
    void setTween(bool tween) { _tween = tween; }
    TweenType getTweenType() const { return _tweenType; }
    void setTweenType(TweenType type) { _tweenType = type; }
    // Curve parameters of the tween type (elastic period, or the custom curve's points x0 y0 x1 y1 …).
    const std::vector<float>& getEasingParams() const { return _easingParams; }
    void setEasingParams(std::vector<float> params) { _easingParams = std::move(params); }

    // Null while the frame is in no timeline.
    Timeline* getTimeline() const { return _timeline; }
    // The node of the owning timeline, or null.
    Node* getNode() const;
    // The timeline action the owning timeline belongs to, or null.
    ActionTimeline* getActionTimeline() const;

    // Playback reached this keyframe while playing (not on jumps that pause). `nextFrame` is the
    // following keyframe of the same timeline or null; `currentFrameIndex` the frame now shown.
    virtual void onEnter(Frame* nextFrame, int currentFrameIndex) {}
    // Sets this frame's own value on the node.
    virtual void apply() {}
    // Whether the kind has a value that can lie between two keyframes.
    virtual bool interpolates() const { return false; }
    // Sets the value at eased `progress` (0 this frame, 1 `next`; back and elastic curves overshoot)
    // on the way to `next`. Called only for kinds that interpolate.
    virtual void applyTween(const Frame& next, float progress) { apply(); }
    // The tween curve of this frame at linear progress `percent`.
    float easedProgress(float percent) const { return tweenTo(percent, _tweenType, _easingParams); }

protected:
    Frame() = default;
    // Index, tween flag, tween type and easing parameters; for the kinds' clone().
    void copyFrameProperties(Frame& copy) const;

private:
    friend class Timeline;

    Timeline* _timeline = nullptr;  // not retained: the timeline owns its frames
    int _frameIndex = 0;
    bool _tween = true;
    TweenType _tweenType = TweenType::kLinear;
    std::vector<float> _easingParams;
};

}  // namespace engine
