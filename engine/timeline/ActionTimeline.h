// ActionTimeline.h — the layout editor's keyframe animation as an engine action: timelines of
// frames bound to the nodes under the action's target by action tag, played frame by frame over
// a range (looping or once), with named ranges, time speed, frame events and a last-frame
// callback. A node runs it like any action; it never finishes by itself (isDone stays false), so a
// finished play stays on its last frame until stopped. Layout readers build and clone it.
#pragma once

#include "engine/actions/Action.h"
#include "engine/base/RefVector.h"
#include "engine/timeline/Timeline.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

class Frame;
class Node;

// A named frame range, both ends included.
struct AnimationInfo {
    std::string name;
    int startIndex = 0;
    int endIndex = 0;
};

class ActionTimeline : public Action {
public:
    static constexpr float kDefaultFramesPerSecond = 60;
    // The frame the playback reached; events are EventFrames.
    using FrameEventCallback = std::function<void(Frame*)>;
    using LastFrameCallback = std::function<void()>;

    static ActionTimeline* create();
    bool init() { return true; }
    ~ActionTimeline() override;

    // An autoreleased copy that has not started: duration, frame rate, time speed, named ranges and
    // a clone of every timeline; no target, no play state, no callbacks.
    ActionTimeline* clone() const override;
    // Timelines cannot be played backwards: null (logged).
    ActionTimeline* reverse() const override;
    // Binds every timeline to the node under `target` that has its action tag (see bindNodes).
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float delta) override;
    bool isDone() const override { return false; }

    // --- Playback. Frames are integers; one lasts 1 / (frames per second × time speed) seconds. ---
    // From `startFrame` to the last frame (the duration).
    void gotoFrameAndPlay(int startFrame, bool loop);
    void gotoFrameAndPlay(int startFrame, int endFrame, bool loop);
    // Shows `currentFrame` at once (clamped into the range, logged), reaches its keyframes, then
    // advances with each step. A looping play shows the end frame, then starts over at the start
    // frame. A range that is not one (negative start, end before start) is refused (logged).
    void gotoFrameAndPlay(int startFrame, int endFrame, int currentFrame, bool loop);
    // Shows `frame` and stops advancing; frame events and nested timelines are not started.
    void gotoFrameAndPause(int frame);
    // Plays the named range; an unknown name plays nothing (logged).
    void play(const std::string& animationName, bool loop);
    void pause() { _playing = false; }
    // Continues a paused play; a play that ran once to its end stays there.
    void resume();
    bool isPlaying() const { return _playing; }

    // 1 is the file's pace, 2 twice as fast, 0 holds. Negative or not finite: refused (logged).
    void setTimeSpeed(float speed);
    float getTimeSpeed() const { return _timeSpeed; }
    // Must be positive and finite (else refused, logged).
    void setFramesPerSecond(float framesPerSecond);
    float getFramesPerSecond() const { return _framesPerSecond; }
    // Seconds per frame at time speed 1.
    double getFrameInterval() const { return 1.0 / _framesPerSecond; }
    // The last frame of the whole timeline; also becomes the end frame. Negative: refused (logged).
    void setDuration(int frames);
    int getDuration() const { return _duration; }
    int getStartFrame() const { return _startFrame; }
    int getEndFrame() const { return _endFrame; }
    int getCurrentFrame() const { return _currentFrame; }
    // Seconds of timeline time (already multiplied by the time speed): current frame × frame interval
    // plus the part of a frame that has passed.
    double getCurrentTime() const { return _time; }
    bool isLoop() const { return _loop; }

    // --- Timelines. ---
    // Retained; refused (logged) when null or already in a timeline action. A timeline added while
    // running is bound at the next start, or by giving it a node.
    void addTimeline(Timeline* timeline);
    void removeTimeline(Timeline* timeline);
    // In the order added.
    const RefVector<Timeline>& getTimelines() const { return _timelines; }
    // Action tag → its timelines in the order added; tags ascending.
    const std::map<int, std::vector<Timeline*>>& getTimelinesByActionTag() const { return _timelinesByTag; }

    // --- Named ranges. ---
    // False (logged) when the name is taken (the first range stays) or the range is not one.
    bool addAnimationInfo(const AnimationInfo& info);
    void removeAnimationInfo(const std::string& name);
    bool isAnimationInfoExists(const std::string& name) const { return _animationInfos.count(name) != 0; }
    // Null when there is none; valid until that range is removed.
    const AnimationInfo* getAnimationInfo(const std::string& name) const;
    const std::map<std::string, AnimationInfo>& getAnimationInfos() const { return _animationInfos; }

    // --- Callbacks. Either may stop, restart or pause this action, or change its timelines. ---
    // Called with each event frame once per pass, when playback reaches it.
    void setFrameEventCallback(FrameEventCallback callback) { _frameEventCallback = std::move(callback); }
    // Called once each time a play reaches its end frame: before a loop starts over, or when a play
    // that runs once stops there.
    void setLastFrameCallback(LastFrameCallback callback) { _lastFrameCallback = std::move(callback); }
    // For event frames: hands `frame` to the frame-event callback.
    void emitFrameEvent(Frame* frame);

protected:
    // The action tag that binds `node` (0: none). The node's own action tag here; a subclass may
    // read it from elsewhere.
    virtual int actionTagOf(const Node& node) const;
    // Whether the nodes below `node` are bound as well (a nested animated part may keep its own).
    virtual bool bindsChildrenOf(const Node& node) const { return true; }
    // Every timeline drops its node; then, walking the descendants of `root` in child order, each
    // node with a non-zero action tag becomes the node of the timelines with that tag (a later node
    // with the same tag wins).
    void bindNodes(Node* root);
    // Duration, frame rate, time speed, named ranges and clones of the timelines (tags ascending),
    // into a new action of a subclass.
    void copyTimelineInto(ActionTimeline& copy) const;

private:
    friend class Timeline;

    void bindChildren(const Node& parent);
    void refileTimeline(Timeline* timeline, int previousTag);
    // Shows `frame` on every timeline, then enters the keyframes in [firstEntered, frame]. False
    // when a callback repositioned or stopped the action, or changed its timelines.
    bool reach(int firstEntered, int frame, bool reapply);
    // The end frame was reached: a play that runs once stops there; the last-frame callback runs.
    // False when the callback repositioned or stopped the action.
    bool finishPass();
    std::int64_t frameAt(double time) const;

    RefVector<Timeline> _timelines;
    std::map<int, std::vector<Timeline*>> _timelinesByTag;  // not retained: _timelines holds them
    std::map<std::string, AnimationInfo> _animationInfos;
    FrameEventCallback _frameEventCallback;
    LastFrameCallback _lastFrameCallback;

    int _duration = 0;
    float _timeSpeed = 1;
    float _framesPerSecond = kDefaultFramesPerSecond;
    int _startFrame = 0;
    int _endFrame = 0;
    int _currentFrame = 0;
    double _time = 0;
    bool _loop = false;
    bool _playing = false;
    bool _lastFrameReported = false;  // in the current pass
    unsigned _revision = 0;           // changes when playback is repositioned or stopped, or timelines change
};

}  // namespace engine
