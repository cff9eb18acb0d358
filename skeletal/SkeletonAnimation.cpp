// SkeletonAnimation.cpp — the per-frame step and the routing of state notifications.
#include "skeletal/SkeletonAnimation.h"

#include "engine/platform/NodeFacts.h"

namespace skeletal {
namespace {

// Runs `init` on a node that is not yet in the autorelease pool, so a failed one can be deleted
// directly. A successful one comes back autoreleased: the caller must retain it or add it to a
// parent to keep it.
template <class Init>
SkeletonAnimation* make(SkeletonAnimation* node, Init init) {
    if (!init(node)) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

// Calls a copy: the listener may replace itself while it runs.
template <class Listener, class... Args>
void call(const Listener& listener, Args... args) {
    // Calling an empty std::function throws, so an unset listener is skipped.
    if (!listener) return;
    Listener copy = listener;
    copy(args...);
}

}  // namespace

SkeletonAnimation* SkeletonAnimation::createWithData(const SkeletonData* data) {
    // The && matters: initAnimation() dereferences the skeleton data, so it may run only after the
    // renderer's init has succeeded.
    return make(new SkeletonAnimation(),
                [&](SkeletonAnimation* n) { return n->initWithData(data) && n->initAnimation(); });
}

SkeletonAnimation* SkeletonAnimation::createWithFile(const std::string& jsonFile,
                                                     const std::string& atlasFile, float scale) {
    return make(new SkeletonAnimation(), [&](SkeletonAnimation* n) {
        return n->initWithFile(jsonFile, atlasFile, scale) && n->initAnimation();
    });
}

SkeletonAnimation::~SkeletonAnimation() = default;

bool SkeletonAnimation::initAnimation() {
    // Scene dumps show what track 0 plays; registered with the first skeleton.
    static const bool inspected = [] {
        engine::addNodeInspector([](const engine::Node& node, engine::NodeFacts& facts) {
            auto* skeleton = dynamic_cast<const SkeletonAnimation*>(&node);
            if (!skeleton) return;
            if (const TrackEntry* entry = skeleton->getCurrent(0); entry && entry->getAnimation())
                facts.animation = entry->getAnimation()->getName();
        });
        return true;
    }();
    (void)inspected;
    // The state is built on _stateData, which is therefore created first and, being declared
    // first, destroyed last.
    _stateData = std::make_unique<AnimationStateData>(*getSkeletonData());
    _state = std::make_unique<AnimationState>(*_stateData);
    // An entry's own listeners hear each notification before the node's. The erase comes last so
    // that a dispose listener can still be found, and it keeps a later entry at the same address
    // from inheriting old listeners.
    _state->setListener([this](TrackEntry* entry, EventType type, const Event* event) {
        onTrackEntryEvent(entry, type, event);
        onAnimationStateEvent(entry, type, event);
        if (type == EventType::Dispose) _trackListeners.erase(entry);
    });
    scheduleUpdate();
    return true;
}

void SkeletonAnimation::update(float delta) {
    // A listener may remove this node from its parent; stay alive until the step is done.
    retain();
    // Time moves first, then the pose is applied, then world transforms are computed from that
    // pose. With a time scale of 0.5, a delta of 0.02 advances the state by 0.01.
    _state->update(delta * _timeScale);
    _state->apply(*getSkeleton());
    getSkeleton()->updateWorldTransform();
    // This may destroy the node, so no member may be touched after it.
    release();
}

TrackEntry* SkeletonAnimation::setAnimation(int trackIndex, const std::string& name, bool loop) {
    return _state->setAnimation(trackIndex, name, loop);
}

TrackEntry* SkeletonAnimation::addAnimation(int trackIndex, const std::string& name, bool loop, float delay) {
    return _state->addAnimation(trackIndex, name, loop, delay);
}

TrackEntry* SkeletonAnimation::setEmptyAnimation(int trackIndex, float mixDuration) {
    return _state->setEmptyAnimation(trackIndex, mixDuration);
}

TrackEntry* SkeletonAnimation::addEmptyAnimation(int trackIndex, float mixDuration, float delay) {
    return _state->addEmptyAnimation(trackIndex, mixDuration, delay);
}

void SkeletonAnimation::onAnimationStateEvent(TrackEntry* entry, EventType type, const Event* event) {
    switch (type) {
        case EventType::Start:
            call(_startListener, entry);
            break;
        case EventType::End:
            call(_endListener, entry);
            break;
        // Neither has a node-wide listener; Dispose reaches only the entry's own one, through
        // onTrackEntryEvent().
        case EventType::Interrupt:
        case EventType::Dispose:
            break;
        case EventType::Complete:
            call(_completeListener, entry);
            break;
        case EventType::Event:
            call(_eventListener, entry, event);
            break;
    }
}

void SkeletonAnimation::onTrackEntryEvent(TrackEntry* entry, EventType type, const Event* event) {
    auto it = _trackListeners.find(entry);
    if (it == _trackListeners.end()) return;
    // At most one of the two listeners matches a type, so `l` is not read again after a listener
    // that may have changed the map.
    const TrackListeners& l = it->second;
    if (type == EventType::Dispose) call(l.dispose, entry);
    if (type == EventType::Complete) call(l.complete, entry);
}

SkeletonAnimation::TrackListeners& SkeletonAnimation::trackListeners(TrackEntry* entry) {
    // Creates an empty pair on first use, so setting one listener leaves the other as it was.
    return _trackListeners[entry];
}

void SkeletonAnimation::setTrackDisposeListener(TrackEntry* entry, EntryListener listener) {
    // A null entry is ignored and never becomes a key.
    if (entry) trackListeners(entry).dispose = std::move(listener);
}
void SkeletonAnimation::setTrackCompleteListener(TrackEntry* entry, EntryListener listener) {
    if (entry) trackListeners(entry).complete = std::move(listener);
}

}  // namespace skeletal
