// ZKLayerJson1xAnimation.cpp — the named keyframe animations of a version-1 layout: each node
// track becomes one tagged sequence of eased move/rotate/scale/fade steps, and the layer plays,
// stops and queries them by name.
#include "framework/layout/ZKLayerJson1x.h"

#include "engine/actions/Actions.h"
#include "framework/platform/ZKLog.h"

#include <algorithm>
#include <iterator>

namespace {

using Easing = engine::ActionInterval* (*)(engine::ActionInterval*);

// Wraps the engine's curve in a plain function, with the type fixed at compile time, so that each
// entry of kEasings is a simple function pointer of one signature.
template <engine::TweenType Type>
engine::ActionInterval* curve(engine::ActionInterval* action) {
    return engine::EaseCurve<Type>::create(action);
}

// Elastic in has its own engine class, so it needs a wrapper of its own to fit the table.
engine::ActionInterval* elasticIn(engine::ActionInterval* action) {
    return engine::EaseElasticIn::create(action);
}

using T = engine::TweenType;
// By the file's "tweenType": the numbers follow the engine's up to elastic in, then the format
// has no elastic out, elastic in-out or back in.
// clang-format off
constexpr Easing kEasings[] = {
    nullptr,
    curve<T::kSineEaseIn>,    curve<T::kSineEaseOut>,    curve<T::kSineEaseInOut>,
    curve<T::kQuadEaseIn>,    curve<T::kQuadEaseOut>,    curve<T::kQuadEaseInOut>,
    curve<T::kCubicEaseIn>,   curve<T::kCubicEaseOut>,   curve<T::kCubicEaseInOut>,
    curve<T::kQuartEaseIn>,   curve<T::kQuartEaseOut>,   curve<T::kQuartEaseInOut>,
    curve<T::kQuintEaseIn>,   curve<T::kQuintEaseOut>,   curve<T::kQuintEaseInOut>,
    curve<T::kExpoEaseIn>,    curve<T::kExpoEaseOut>,    curve<T::kExpoEaseInOut>,
    curve<T::kCircEaseIn>,    curve<T::kCircEaseOut>,    curve<T::kCircEaseInOut>,
    elasticIn,
    curve<T::kBackEaseOut>,   curve<T::kBackEaseInOut>,
    curve<T::kBounceEaseIn>,  curve<T::kBounceEaseOut>,  curve<T::kBounceEaseInOut>,
};
// clang-format on

// Any other value plays linearly.
engine::ActionInterval* eased(engine::ActionInterval* action, int tweenType) {
    // Entry 0 is null and must not be called, so 0 is turned away together with negative and too
    // large values. For example, 5 gives quad ease out, 22 elastic in and 23 back ease out, while
    // 28 is past the end and stays linear.
    if (tweenType <= 0 || tweenType >= static_cast<int>(std::size(kEasings))) return action;
    return kEasings[tweenType](action);
}

}  // namespace

// ----- Reading -----

void ZKLayerJson1x::readAllJsonAnimation(const JsonValue* section) {
    const JsonValue* list = Json_getItem(section, "actionlist");
    for (std::size_t i = 0, count = Json_getSize(list); i < count; ++i)
        readJsonAnimation(Json_getItemAt(list, i));
}

// Builds one record from the animation's tracks and files it under its name. The widgets must be
// indexed already, because each track finds its node through getSubNode.
void ZKLayerJson1x::readJsonAnimation(const JsonValue* animation) {
    const char* name = Json_getString(animation, "name", nullptr);
    const JsonValue* tracks = Json_getItem(animation, "actionnodelist");
    // An animation without a name or without tracks leaves no record, so asking for it later is
    // the same as asking for an unknown name.
    if (!name || Json_getSize(tracks) == 0) return;

    auto record = std::make_unique<ZKJsonAnimation>();
    record->_loop = Json_getBool(animation, "loop", false);
    // Seconds per frame, shared by all tracks of this animation; frame 15 at the default lies at
    // 1.5 s.
    float unitTime = Json_getFloat(animation, "unittime", 0.1f);
    for (std::size_t i = 0, count = Json_getSize(tracks); i < count; ++i) {
        const JsonValue* track = Json_getItemAt(tracks, i);
        const char* nodeName = Json_getString(track, "name", nullptr);
        engine::Node* node = nodeName ? getSubNode(nodeName) : nullptr;
        if (!node) {
            ZKLog("readJsonAnimation", "%s: animation %s animates unknown node \"%s\", track skipped",
                  _jsonFileName.c_str(), name, nodeName ? nodeName : "(none)");
            continue;
        }
        engine::Action* action =
            readJsonNodeAnimation(node, track, record->_loop, unitTime, &record->_duration);
        // A track without an action is left out of both lists, which keeps entry i of one
        // belonging to entry i of the other.
        if (!action) continue;
        record->_nodes.emplace_back(node);
        record->_actions.emplace_back(action);
    }
    // A later animation of the same name replaces the earlier one. The record is stored even when
    // every track was skipped; it then has duration 0 and playing it does nothing.
    _animations[name] = std::move(record);
}

engine::Action* ZKLayerJson1x::readJsonNodeAnimation(engine::Node* node, const JsonValue* track, bool loop,
                                                     float unitTime, float* duration) {
    const JsonValue* keyframes = Json_getItem(track, "actionframelist");
    std::vector<engine::FiniteTimeAction*> steps;
    int previous = 0;
    for (std::size_t i = 0, count = Json_getSize(keyframes); i < count; ++i) {
        const JsonValue* keyframe = Json_getItemAt(keyframes, i);
        int frame = Json_getInt(keyframe, "frameid", 0);
        // The subtraction is done in double because the difference of two extreme int values would
        // overflow.
        float step = static_cast<float>(static_cast<double>(frame) - previous) * unitTime;
        if (engine::ActionInterval* action = readJsonNodeAnimationFrame(node, keyframe, step))
            steps.push_back(action);
        previous = frame;
    }
    // Without steps there is nothing to run, and `duration` keeps the value from the other tracks.
    if (steps.empty()) return nullptr;

    engine::Action* action = engine::Sequence::create(steps);
    // The cast holds because the action is still the sequence made just above. A looping track
    // repeats by itself, at its own length, not at that of the longest track.
    if (action && loop) action = engine::RepeatForever::create(static_cast<engine::ActionInterval*>(action));
    if (!action) return nullptr;
    // The tag goes on the outermost action, the one handed to runAction; a tag on the inner
    // sequence would not be found by stopActionByTag.
    action->setTag(Json_getInt(track, "ActionTag", 0));
    *duration = std::max(*duration, static_cast<float>(previous) * unitTime);
    return action;
}

engine::ActionInterval* ZKLayerJson1x::readJsonNodeAnimationFrame(engine::Node* node,
                                                                  const JsonValue* keyframe, float step) {
    // Positions are relative to the parent's anchor point, as in the widget tree.
    engine::Vec2 origin;
    // The offset is worked out once, while reading, so a later change of the parent's size or
    // anchor does not move the keyframes. A node without a parent gets an offset of zero.
    if (engine::Node* parent = node->getParent())
        origin = {parent->getContentSize().width * parent->getAnchorPoint().x,
                  parent->getContentSize().height * parent->getAnchorPoint().y};
    engine::Vec2 position{origin.x + Json_getFloat(keyframe, "positionx", 0),
                          origin.y + Json_getFloat(keyframe, "positiony", 0)};
    // The four changes run side by side over the same step. A member missing from the keyframe
    // does not mean "unchanged": it sends the node to the parent's anchor point, rotation 0, scale
    // 1 or opacity 255.
    engine::ActionInterval* spawn = engine::Spawn::create(
        engine::MoveTo::create(step, position),
        engine::RotateTo::create(step, Json_getFloat(keyframe, "rotation", 0)),
        engine::ScaleTo::create(step, Json_getFloat(keyframe, "scalex", 1),
                                Json_getFloat(keyframe, "scaley", 1)),
        engine::FadeTo::create(step, static_cast<uint8_t>(Json_getInt(keyframe, "opacity", 255))));
    // The easing wraps the whole group, so movement, rotation, scale and fade follow one curve.
    return spawn ? eased(spawn, Json_getInt(keyframe, "tweenType", 0)) : nullptr;
}

// ----- Playing -----

void ZKJsonAnimation::playAnimation(bool stopAll) {
    for (std::size_t i = 0; i < _nodes.size(); ++i) {
        engine::Node* node = _nodes[i].get();
        engine::Action* action = _actions[i].get();
        // The old run has to end first, since the same action object is about to be run again. The
        // record's own reference keeps the action alive once the node lets go of it.
        if (stopAll)
            node->stopAllActions();
        else
            node->stopActionByTag(action->getTag());
        // The same action each time: it starts again from its beginning.
        node->runAction(action);
    }
}

void ZKJsonAnimation::stopAnimation() {
    // Only this animation's tags are stopped, so other actions on the nodes go on. Nothing here
    // puts the nodes back to the pose they had before playing.
    for (std::size_t i = 0; i < _nodes.size(); ++i) _nodes[i]->stopActionByTag(_actions[i]->getTag());
}

// One track still running is enough, so an animation with tracks of different lengths counts as
// playing until the longest has ended.
bool ZKJsonAnimation::isAnimationPlaying() const {
    for (std::size_t i = 0; i < _nodes.size(); ++i)
        if (_nodes[i]->getActionByTag(_actions[i]->getTag())) return true;
    return false;
}

ZKJsonAnimation* ZKLayerJson1x::findAnimation(const char* name) const {
    // The map's key is a std::string, which must not be built from a null pointer.
    if (!name) return nullptr;
    auto found = _animations.find(name);
    return found == _animations.end() ? nullptr : found->second.get();
}

ZKActionTimeline* ZKLayerJson1x::playAnimation(const char* name, bool stopAll, bool /*loop*/,
                                               engine::Node* /*target*/,
                                               const AnimationCallback& /*callback*/) {
    // An unknown name is passed over without a log entry.
    if (ZKJsonAnimation* animation = findAnimation(name)) animation->playAnimation(stopAll);
    return nullptr;
}

ZKActionTimeline* ZKLayerJson1x::playAllAnimation(bool stopAll, bool /*loop*/, engine::Node* /*target*/,
                                                  const AnimationCallback& /*callback*/) {
    // Through the named operations, so that a subclass sees every play.
    for (const auto& entry : _animations) playAnimation(entry.first.c_str(), stopAll, true, nullptr, {});
    return nullptr;
}

void ZKLayerJson1x::stopAnimation(const char* name) {
    if (ZKJsonAnimation* animation = findAnimation(name)) animation->stopAnimation();
}

void ZKLayerJson1x::stopAllAnimation() {
    // Goes through the virtual stopAnimation, so an override of it sees every stop, just as with
    // playing.
    for (const auto& entry : _animations) stopAnimation(entry.first.c_str());
}

bool ZKLayerJson1x::isAnimationPlaying(const char* name) {
    ZKJsonAnimation* animation = findAnimation(name);
    return animation && animation->isAnimationPlaying();
}

bool ZKLayerJson1x::isAnimationLoop(const char* name) {
    ZKJsonAnimation* animation = findAnimation(name);
    return animation && animation->_loop;
}

float ZKLayerJson1x::getAnimationDuration(const char* name) {
    // For a looping animation this is the length of one pass.
    ZKJsonAnimation* animation = findAnimation(name);
    return animation ? animation->_duration : 0;
}
