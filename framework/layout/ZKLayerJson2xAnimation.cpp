// ZKLayerJson2xAnimation.cpp — playing a version-2 layout's animations: every play runs a clone of
// the stored timeline (tag 32019) on the layer or on a chosen node, whole, by named range, trimmed
// to a range, or relative to a node's position. Scenes call these by animation name.
#include "framework/layout/ZKLayerJson2x.h"

namespace {

// Plays the layer's animations by running throwaway copies of one stored timeline. runClone stops
// what is running when asked, copies, trims and starts the copy as an action, and the play methods
// then choose the frames. playAnimationRelative goes through its own sequence, because positions
// must be rebased before the copy runs. Without a stored timeline the plays return null.
bool hasName(const char* name) { return name && *name; }

}  // namespace

ZKLayerJson2x::~ZKLayerJson2x() = default;

void ZKLayerJson2x::setActionTimeline(ZKActionTimeline* timeline) {
    _actionTimeline = timeline;
    if (!timeline) return;
    timeline->setTag(ZKActionTimeline::kActionTag);
    // Frame 0 is applied to nodes under this layer, so the tree has to be built before a timeline
    // is handed in.
    timeline->gotoFrame(this, 0);
}

float ZKLayerJson2x::getAnimationDuration(const char* name) {
    return _actionTimeline ? _actionTimeline->getAnimationDuration(name) : 0;
}

// Reaches only actions run by the layer; a clone playing on a separate target has the same tag but
// goes on.
void ZKLayerJson2x::stopAllAnimation() { stopAllActionsByTag(ZKActionTimeline::kActionTag); }

ZKActionTimeline* ZKLayerJson2x::runClone(const char* trimTo, bool trimFrames, bool stopAll, engine::Node* target,
                                          const AnimationCallback& callback) {
    if (!_actionTimeline) return nullptr;
    // Stopping comes before the new clone runs: the clone carries the same tag and would otherwise
    // be stopped too.
    if (stopAll) {
        stopAllAnimation();
        _actionTimeline->stopAllNodeAction(this);
    }
    // Trimming and retargeting change the clone alone, so the stored timeline stays whole for the
    // next play.
    ZKActionTimeline* clone = _actionTimeline->clone();
    clone->setTag(ZKActionTimeline::kActionTag);
    if (trimTo) clone->removeOtherAnimationTimeline(trimTo, trimFrames);
    if (target) {
        clone->setAnimationTarget(target);
        target->runAction(clone);
    } else {
        runAction(clone);
    }
    if (callback) callback(clone);
    return clone;
}

ZKActionTimeline* ZKLayerJson2x::playAllAnimation(bool stopAll, bool loop, engine::Node* target,
                                                  const AnimationCallback& callback) {
    ZKActionTimeline* clone = runClone(nullptr, false, stopAll, target, callback);
    if (clone) clone->gotoFrameAndPlay(0, loop);
    return clone;
}

ZKActionTimeline* ZKLayerJson2x::playAnimation(const char* name, bool stopAll, bool loop, engine::Node* target,
                                               const AnimationCallback& callback) {
    if (!hasName(name)) return playAllAnimation(stopAll, loop, target, callback);
    // No trim name is passed, so timelines outside the range stay in the clone.
    ZKActionTimeline* clone = runClone(nullptr, false, stopAll, target, callback);
    if (clone) clone->play(name, loop);
    return clone;
}

ZKActionTimeline* ZKLayerJson2x::playAnimationOnly(const char* name, bool stopAll, bool loop, engine::Node* target,
                                                   const AnimationCallback& callback) {
    return playAnimationFramesOnly(name, stopAll, loop, target, callback, false);
}

ZKActionTimeline* ZKLayerJson2x::playAnimationFramesOnly(const char* name, bool stopAll, bool loop,
                                                         engine::Node* target, const AnimationCallback& callback) {
    return playAnimationFramesOnly(name, stopAll, loop, target, callback, true);
}

ZKActionTimeline* ZKLayerJson2x::playAnimationFramesOnly(const char* name, bool stopAll, bool loop,
                                                         engine::Node* target, const AnimationCallback& callback,
                                                         bool trimFrames) {
    // A null name becomes an empty string, which runClone still counts as a trim name. There is no
    // fallback to the whole timeline as in playAnimation.
    ZKActionTimeline* clone = runClone(name ? name : "", trimFrames, stopAll, target, callback);
    if (clone) clone->play(name ? name : "", loop);
    return clone;
}

ZKActionTimeline* ZKLayerJson2x::playAnimationRelative(engine::Node* target, const char* name, bool stopAll,
                                                       bool loop, const AnimationCallback& callback) {
    if (!_actionTimeline || !target) return nullptr;
    // Here stopAll clears every action on the target, not only tagged timelines, and leaves the
    // layer's own actions running.
    if (stopAll) target->stopAllActions();
    ZKActionTimeline* clone = _actionTimeline->clone();
    clone->setTag(ZKActionTimeline::kActionTag);
    if (hasName(name)) clone->removeOtherAnimationTimeline(name, true);
    clone->setAnimationTarget(target);
    // Trimming comes first, so only the keyframes that remain are rebased.
    clone->setPositionFrameRelative(target);
    target->runAction(clone);
    if (callback) callback(clone);
    if (hasName(name))
        clone->play(name, loop);
    else
        clone->gotoFrameAndPlay(0, loop);
    return clone;
}
