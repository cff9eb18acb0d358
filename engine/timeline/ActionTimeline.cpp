// ActionTimeline.cpp — binding timelines to nodes, and playback: time advances with each step,
// every frame passed is reached once per pass (its keyframes entered), the end frame is shown
// before a loop starts over. Callbacks may reposition or stop the action; each call site checks
// the revision afterwards and touches nothing more when it moved.
#include "engine/timeline/ActionTimeline.h"

#include "engine/nodes/Node.h"
#include "engine/platform/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Steps of 1/60 s added up in double land a hair below a whole frame now and then.
constexpr double kFrameTolerance = 1e-3;

}  // namespace

ActionTimeline* ActionTimeline::create() { return createAutoreleased<ActionTimeline>(); }

ActionTimeline::~ActionTimeline() {
    // A timeline retained elsewhere can outlive the action. Clearing its back pointer keeps it
    // from pointing at a dead action and lets addTimeline accept it again.
    for (Timeline* timeline : _timelines) timeline->_actionTimeline = nullptr;
}

ActionTimeline* ActionTimeline::clone() const {
    ActionTimeline* copy = create();
    copyTimelineInto(*copy);
    return copy;
}

void ActionTimeline::copyTimelineInto(ActionTimeline& copy) const {
    // Goes through the setter so that the copy's end frame follows the duration too.
    copy.setDuration(_duration);
    copy._framesPerSecond = _framesPerSecond;
    copy._timeSpeed = _timeSpeed;
    copy._animationInfos = _animationInfos;
    for (const auto& [tag, timelines] : _timelinesByTag)
        for (const Timeline* timeline : timelines) copy.addTimeline(timeline->clone());
}

ActionTimeline* ActionTimeline::reverse() const {
    log("ActionTimeline", "reverse: a timeline cannot be played backwards");
    return nullptr;
}

void ActionTimeline::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    // Only the nodes are bound here. The play state stays as it is, so a range chosen before the
    // action started is still the one that step advances.
    bindNodes(target);
}

void ActionTimeline::stop() {
    _playing = false;
    // Tells a reach or finishPass that is running further up the call stack to leave the action
    // alone.
    ++_revision;
    Action::stop();
}

int ActionTimeline::actionTagOf(const Node& node) const { return node.getActionTag(); }

void ActionTimeline::bindNodes(Node* root) {
    // Unbinding first matters on a second start: a timeline whose tag does not occur under the new
    // root would otherwise keep its old node.
    for (Timeline* timeline : _timelines) timeline->setNode(nullptr);
    if (root) bindChildren(*root);
}

void ActionTimeline::bindChildren(const Node& parent) {
    for (Node* child : parent.getChildren()) {
        if (int tag = actionTagOf(*child); tag != 0) {
            if (auto found = _timelinesByTag.find(tag); found != _timelinesByTag.end())
                for (Timeline* timeline : found->second) timeline->setNode(child);
        }
        // Descends whether or not the child itself was bound, so tagged nodes below untagged ones
        // are found.
        if (bindsChildrenOf(*child)) bindChildren(*child);
    }
}

// --- Playback. ---

void ActionTimeline::gotoFrameAndPlay(int startFrame, bool loop) {
    gotoFrameAndPlay(startFrame, _duration, startFrame, loop);
}

void ActionTimeline::gotoFrameAndPlay(int startFrame, int endFrame, bool loop) {
    gotoFrameAndPlay(startFrame, endFrame, startFrame, loop);
}

void ActionTimeline::gotoFrameAndPlay(int startFrame, int endFrame, int currentFrame, bool loop) {
    if (startFrame < 0 || endFrame < startFrame) {
        log("ActionTimeline", "gotoFrameAndPlay: frames %d to %d are not a range, nothing plays", startFrame,
            endFrame);
        return;
    }
    if (currentFrame < startFrame || currentFrame > endFrame) {
        log("ActionTimeline", "gotoFrameAndPlay: frame %d lies outside %d to %d, clamped", currentFrame,
            startFrame, endFrame);
        currentFrame = std::clamp(currentFrame, startFrame, endFrame);
    }
    // A callback run by reach or finishPass may drop the last reference to this action.
    RefPtr<ActionTimeline> keepAlive(this);
    _startFrame = startFrame;
    _endFrame = endFrame;
    _loop = loop;
    _playing = true;
    _lastFrameReported = false;
    // The exact start of the frame, with no fraction: frame 30 at 60 frames per second is 0.5 s.
    _time = currentFrame * getFrameInterval();
    // Must come before reach, which takes the new value as its reference. When this call comes
    // from a callback, the outer reach or finishPass sees the change and gives up.
    ++_revision;
    // Enters the keyframes of this one frame; those earlier in the range are not caught up on.
    if (!reach(currentFrame, currentFrame, true)) return;
    // Starting on the end frame completes the pass at once, as with a range of 10 to 10.
    if (currentFrame == _endFrame) finishPass();
}

void ActionTimeline::gotoFrameAndPause(int frame) {
    if (frame < 0) {
        log("ActionTimeline", "gotoFrameAndPause: negative frame %d ignored", frame);
        return;
    }
    _playing = false;
    ++_revision;
    _currentFrame = frame;
    _time = frame * getFrameInterval();
    for (std::size_t i = 0; i < _timelines.size(); ++i) _timelines[i]->showFrame(frame, true);
}

void ActionTimeline::play(const std::string& animationName, bool loop) {
    const AnimationInfo* info = getAnimationInfo(animationName);
    if (!info) {
        log("ActionTimeline", "play: no animation named \"%s\", nothing plays", animationName.c_str());
        return;
    }
    gotoFrameAndPlay(info->startIndex, info->endIndex, info->startIndex, loop);
}

// A loop may resume on its end frame, since step wraps it around. The revision is not changed.
void ActionTimeline::resume() { _playing = _loop || _currentFrame < _endFrame; }

void ActionTimeline::setTimeSpeed(float speed) {
    // Written as a negation so that NaN, for which each comparison is false, is refused as well.
    if (!(speed >= 0) || !std::isfinite(speed)) {
        log("ActionTimeline", "setTimeSpeed: %g is not a speed, keeping %g", speed, _timeSpeed);
        return;
    }
    _timeSpeed = speed;
}

void ActionTimeline::setFramesPerSecond(float framesPerSecond) {
    // Zero has to be refused because getFrameInterval divides by this value.
    if (!(framesPerSecond > 0) || !std::isfinite(framesPerSecond)) {
        log("ActionTimeline", "setFramesPerSecond: %g is not a frame rate, keeping %g", framesPerSecond,
            _framesPerSecond);
        return;
    }
    _framesPerSecond = framesPerSecond;
}

void ActionTimeline::setDuration(int frames) {
    if (frames < 0) {
        log("ActionTimeline", "setDuration: negative duration %d ignored", frames);
        return;
    }
    _duration = frames;
    _endFrame = frames;
    // Keeps the start from passing the end: with a range of 40 to 80, a duration of 30 leaves 30
    // to 30.
    _startFrame = std::min(_startFrame, frames);
}

void ActionTimeline::step(float delta) {
    if (!_playing) return;
    if (!(delta >= 0) || !std::isfinite(delta)) {
        log("ActionTimeline", "step: %g is not a time step, ignored", delta);
        return;
    }
    RefPtr<ActionTimeline> keepAlive(this);
    _time += static_cast<double>(delta) * _timeSpeed;
    std::int64_t frame = frameAt(_time);
    // No new whole frame yet; the fraction stays in _time. At 60 frames per second and speed 0.5,
    // a step of 1/60 s adds half a frame, so every second step moves on.
    if (frame <= _currentFrame) return;

    if (_currentFrame < _endFrame) {
        int reached = static_cast<int>(std::min<std::int64_t>(frame, _endFrame));
        // The current frame has been entered already, so entering begins one later. Going from 3
        // to 6 enters 4, 5 and 6, including those stepped over.
        if (!reach(_currentFrame + 1, reached, false)) return;
        if (reached == _endFrame && !finishPass()) return;
    }
    // Landing exactly on the end frame stays there until a later step passes it. _playing is
    // tested again because pause, called from a callback, does not change the revision.
    if (frame <= _endFrame || !_loop || !_playing) return;

    // Past the end of a loop: the end frame counted once (it may have been stepped over), then
    // the pass starts over with the part of a frame that had passed.
    if (!_lastFrameReported && !finishPass()) return;
    if (!_playing) return;
    // Both ends count, so 10 to 19 spans 10 frames. With frame at 32, passes is 22 / 10 = 2 and
    // restart is 10 + 2 = 12; a whole pass skipped in between enters no keyframes.
    std::int64_t span = std::int64_t{_endFrame} - _startFrame + 1;
    std::int64_t passes = (frame - _startFrame) / span;
    int restart = static_cast<int>(_startFrame + (frame - _startFrame) % span);
    // Takes off whole passes only, which keeps the fraction of a frame.
    _time -= static_cast<double>(passes * span) * getFrameInterval();
    _lastFrameReported = false;
    if (!reach(_startFrame, restart, true)) return;
    // The restart can itself land on the end frame, as it does each time in a range of one frame.
    if (restart == _endFrame) finishPass();
}

// Runs in two rounds, showing then entering. Both loops go by index because callbacks may add or
// remove timelines, which would invalidate iterators.
bool ActionTimeline::reach(int firstEntered, int frame, bool reapply) {
    _currentFrame = frame;
    unsigned revision = _revision;
    // Values first, so that an event sees the nodes as they look at its frame.
    for (std::size_t i = 0; i < _timelines.size(); ++i) _timelines[i]->showFrame(frame, reapply);
    for (std::size_t i = 0; i < _timelines.size(); ++i) {
        // Keeps the timeline alive should one of its own callbacks remove it from the action.
        RefPtr<Timeline> timeline = _timelines[i];
        timeline->enterFrames(firstEntered, frame, frame);
        if (_revision != revision) return false;
    }
    return true;
}

bool ActionTimeline::finishPass() {
    // Set before the callback runs, so that a gotoFrameAndPlay inside it can clear the flag for
    // its new pass.
    _lastFrameReported = true;
    if (!_loop) {
        _playing = false;
        // Drops any overshoot, so the time agrees with the end frame shown.
        _time = _endFrame * getFrameInterval();
    }
    if (!_lastFrameCallback) return true;
    unsigned revision = _revision;
    LastFrameCallback callback = _lastFrameCallback;  // it may replace itself
    callback();
    return _revision == revision;
}

// The tolerance lifts 2.9999 frames to 3, while 2.5 still gives 2. Negative times give 0.
std::int64_t ActionTimeline::frameAt(double time) const {
    // Bounded so that a huge step cannot overflow; far past any end frame either way.
    double frame = std::floor(time * _framesPerSecond + kFrameTolerance);
    return static_cast<std::int64_t>(std::clamp(frame, 0.0, 1e15));
}

void ActionTimeline::emitFrameEvent(Frame* frame) {
    if (!_frameEventCallback || !frame) return;
    // Called through a copy, since the callback may replace itself while running.
    FrameEventCallback callback = _frameEventCallback;
    callback(frame);
}

// --- Timelines and ranges. ---

void ActionTimeline::addTimeline(Timeline* timeline) {
    if (!timeline) {
        log("ActionTimeline", "addTimeline: null timeline ignored");
        return;
    }
    // A timeline has a single back pointer, so it can belong to one action at a time.
    if (timeline->_actionTimeline) {
        log("ActionTimeline", "addTimeline: the timeline of tag %d is already in an action, ignored",
            timeline->getActionTag());
        return;
    }
    _timelines.pushBack(timeline);
    timeline->_actionTimeline = this;
    _timelinesByTag[timeline->getActionTag()].push_back(timeline);
    // Makes a reach in progress stop instead of going on with a changed list.
    ++_revision;
}

void ActionTimeline::removeTimeline(Timeline* timeline) {
    // Belonging to this action guarantees an entry under the timeline's tag, so the lookup below
    // is used without a check.
    if (!timeline || timeline->_actionTimeline != this) return;
    auto found = _timelinesByTag.find(timeline->getActionTag());
    std::erase(found->second, timeline);
    if (found->second.empty()) _timelinesByTag.erase(found);
    timeline->_actionTimeline = nullptr;
    // Comes after the other uses of the timeline, as this may release its last reference.
    _timelines.eraseObject(timeline);
    ++_revision;
}

// Expects the timeline to carry its new tag already, with previousTag naming the list it is still
// filed under. Its bound node is left unchanged.
void ActionTimeline::refileTimeline(Timeline* timeline, int previousTag) {
    auto found = _timelinesByTag.find(previousTag);
    std::erase(found->second, timeline);
    if (found->second.empty()) _timelinesByTag.erase(found);
    _timelinesByTag[timeline->getActionTag()].push_back(timeline);
}

bool ActionTimeline::addAnimationInfo(const AnimationInfo& info) {
    if (info.startIndex < 0 || info.endIndex < info.startIndex) {
        log("ActionTimeline", "addAnimationInfo: \"%s\" from %d to %d is not a range, ignored",
            info.name.c_str(), info.startIndex, info.endIndex);
        return false;
    }
    // emplace leaves an existing entry untouched and reports false.
    if (!_animationInfos.emplace(info.name, info).second) {
        log("ActionTimeline", "addAnimationInfo: \"%s\" exists already, the first one stays",
            info.name.c_str());
        return false;
    }
    return true;
}

void ActionTimeline::removeAnimationInfo(const std::string& name) { _animationInfos.erase(name); }

const AnimationInfo* ActionTimeline::getAnimationInfo(const std::string& name) const {
    auto found = _animationInfos.find(name);
    // Map entries do not move, so the pointer stays good while other ranges are added or removed.
    return found == _animationInfos.end() ? nullptr : &found->second;
}

}  // namespace engine
