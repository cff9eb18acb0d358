// ZKActionTimeline.cpp — binding (by the framework's action tags, or to one target), the finish
// rule, trimming to a range, durations and the position-keyframe edits.
#include "framework/layout/ZKActionTimeline.h"

#include "engine/nodes/Node.h"
#include "engine/timeline/PropertyFrames.h"
#include "engine/timeline/Timeline.h"
#include "framework/layout/ZKLayerJson.h"

#include <cstdint>
#include <vector>

namespace {

// Calls `visit` for each timeline's position keyframes, in order.
template <class Visit>
void forEachPositionFrames(const engine::RefVector<engine::Timeline>& timelines, Visit&& visit) {
    for (engine::Timeline* timeline : timelines) {
        std::vector<engine::PositionFrame*> frames;
        for (engine::Frame* frame : timeline->getFrames())
            if (auto* position = dynamic_cast<engine::PositionFrame*>(frame)) frames.push_back(position);
        // Visitors get a list with at least one frame, which is why they may use front and back
        // unchecked. The pointers are not retained, so a visitor may change values but must not
        // remove frames.
        if (!frames.empty()) visit(*timeline, frames);
    }
}

}  // namespace

ZKActionTimeline* ZKActionTimeline::create() { return engine::createAutoreleased<ZKActionTimeline>(); }

ZKActionTimeline* ZKActionTimeline::clone() const {
    ZKActionTimeline* copy = create();
    copyTimelineInto(*copy);
    return copy;
}

bool ZKActionTimeline::isDone() const {
    // A running play is not done, looping or not. For a stopped one, an interval of 0.02 and end
    // frame 50 put the threshold at 1.0.
    if (isPlaying()) return false;
    // finishPass leaves the time exactly on the end frame; a paused play lies before it.
    return getCurrentTime() >= getEndFrame() * getFrameInterval();
}

void ZKActionTimeline::startWithTarget(engine::Node* target) {
    // The base binds first; in the opposite order its binding by tag could replace the chosen
    // node.
    engine::ActionTimeline::startWithTarget(target);
    if (!_animationTarget) return;
    for (engine::Timeline* timeline : getTimelines()) timeline->setNode(_animationTarget);
}

int ZKActionTimeline::actionTagOf(const engine::Node& node) const {
    if (const ZKBase* base = ZKBase::convertToZKBase(&node)) return base->getAnimationActionTag();
    // The user-data pointer carries a number here, not an address, and a null pointer reads as tag
    // 0.
    return static_cast<int>(reinterpret_cast<std::intptr_t>(node.getUserData()));
}

bool ZKActionTimeline::bindsChildrenOf(const engine::Node& node) const {
    // Subclasses of the layer count as nested layouts too. Only the walk below such a node stops;
    // its own tag is still looked at.
    return dynamic_cast<const ZKLayerJson*>(&node) == nullptr;
}

void ZKActionTimeline::gotoFrame(engine::Node* target, int frameIndex) {
    // Binding comes first so that the frame shown next reaches the nodes of this target.
    startWithTarget(target);
    gotoFrameAndPause(0);
}

void ZKActionTimeline::stopAllNodeAction(engine::Node* root) {
    if (!root) return;
    // Collected first: stopping actions must not meet a walk in progress.
    std::vector<engine::RefPtr<engine::Node>> animated;
    // An explicit stack replaces recursion. The root only supplies children: its own tag is not
    // tested and its own actions keep running.
    std::vector<const engine::Node*> pending{root};
    while (!pending.empty()) {
        const engine::Node* parent = pending.back();
        pending.pop_back();
        for (engine::Node* child : parent->getChildren()) {
            int tag = actionTagOf(*child);
            // Tag 0 means untagged, so plain nodes without user data are not stopped even if a
            // timeline is filed under 0.
            if (tag != 0 && getTimelinesByActionTag().count(tag)) animated.emplace_back(child);
            if (bindsChildrenOf(*child)) pending.push_back(child);
        }
    }
    // Stopping actions may release nodes, and the collected references keep the later ones valid.
    for (const auto& node : animated) node->stopAllActions();
}

void ZKActionTimeline::removeOtherAnimationTimeline(const char* name, bool trimFrames) {
    const engine::AnimationInfo* info = name ? getAnimationInfo(name) : nullptr;
    if (!info) return;
    int start = info->startIndex, end = info->endIndex;
    std::vector<engine::RefPtr<engine::Timeline>> outside;
    for (engine::Timeline* timeline : getTimelines()) {
        const auto& frames = timeline->getFrames();
        if (frames.empty()) continue;
        // Comparing the first and last frame suffices because frames are sorted. For a range of 20
        // to 40, a timeline ending at 10 is outside, while one with keyframes at 0 and 60 spans
        // the range and stays, though trimming takes both of its frames.
        if (frames.back()->getFrameIndex() < start || frames.front()->getFrameIndex() > end) {
            outside.emplace_back(timeline);
            continue;
        }
        if (!trimFrames) continue;
        // Frames are gathered before removal because removeFrame alters the list being walked; the
        // timelines in outside wait for the same reason.
        std::vector<engine::RefPtr<engine::Frame>> trimmed;
        for (engine::Frame* frame : frames)
            if (frame->getFrameIndex() < start || frame->getFrameIndex() > end) trimmed.emplace_back(frame);
        for (const auto& frame : trimmed) timeline->removeFrame(frame.get());
    }
    for (const auto& timeline : outside) removeTimeline(timeline.get());
}

float ZKActionTimeline::getAnimationDuration(const char* name) const {
    // Time speed scales the rate: 90 frames at 60 per second and speed 2 last 90 / 120 = 0.75
    // seconds.
    double framesPerSecond = static_cast<double>(getFramesPerSecond()) * getTimeSpeed();
    if (framesPerSecond <= 0) return 0;  // a held timeline never ends
    if (!name || !*name) return static_cast<float>(getDuration() / framesPerSecond);
    const engine::AnimationInfo* info = getAnimationInfo(name);
    if (!info) return 0;
    // The length is the distance between the end indices, so a range of 30 to 90 at 60 per second
    // and speed 1 gives 1 second.
    return static_cast<float>((info->endIndex - info->startIndex) / framesPerSecond);
}

void ZKActionTimeline::setPositionFrameRelative(const engine::Node* node) {
    // The position is added to the keyframes, not assigned, so a second call shifts them again.
    if (node) setPositionFrameOffset(node->getPosition());
}

void ZKActionTimeline::setPositionFrameOffset(const engine::Vec2& offset) {
    forEachPositionFrames(getTimelines(), [&](engine::Timeline&, const auto& frames) {
        for (engine::PositionFrame* frame : frames) frame->setValue(frame->getValue() + offset);
    });
}

void ZKActionTimeline::setPositionFrameOffset(const char* nodeName, const engine::Vec2& offset) {
    if (!nodeName) return;
    forEachPositionFrames(getTimelines(), [&](engine::Timeline& timeline, const auto& frames) {
        // Names are compared on bound nodes, so this has no effect on timelines that have not been
        // given a node yet.
        if (!timeline.getNode() || timeline.getNode()->getName() != nodeName) return;
        for (engine::PositionFrame* frame : frames) frame->setValue(frame->getValue() + offset);
    });
}

void ZKActionTimeline::setFirstKeyframePosition() {
    forEachPositionFrames(getTimelines(), [](engine::Timeline& timeline, const auto& frames) {
        // The motion then starts from where the node stands now. This needs a bound node; unbound
        // timelines keep their first keyframe.
        if (timeline.getNode()) frames.front()->setValue(timeline.getNode()->getPosition());
    });
}

void ZKActionTimeline::setLastKeyframePosition(const engine::Vec2& position) {
    // No node is involved here, so it works before binding as well. A timeline with a single
    // position keyframe has that one overwritten.
    forEachPositionFrames(getTimelines(),
                          [&](engine::Timeline&, const auto& frames) { frames.back()->setValue(position); });
}

void ZKActionTimeline::setKeyframePosition(int index, const engine::Vec2& position) {
    if (index < 0) return;
    forEachPositionFrames(getTimelines(), [&](engine::Timeline&, const auto& frames) {
        // Timelines with too few position keyframes are left unchanged: index 2 needs at least
        // three of them.
        if (static_cast<std::size_t>(index) < frames.size()) frames[static_cast<std::size_t>(index)]->setValue(position);
    });
}
