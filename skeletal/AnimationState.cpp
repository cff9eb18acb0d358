// AnimationState.cpp — track bookkeeping, cross-fade weights, event and completion detection
// in both time directions, and the ordered notification queue.
#include "skeletal/AnimationState.h"

#include "skeletal/Skeleton.h"

#include "engine/platform/Log.h"

#include <algorithm>
#include <cmath>

namespace skeletal {
namespace {

// Plays animations on numbered tracks and reports what happens to listeners. `update` advances
// times, starts queued entries and retires finished fades; `apply` then poses the skeleton track
// by track, each track from its oldest fading entry to its newest, and works out which events and
// completions were crossed. A track's current entry links forward to its queued successors and
// back to the entries it is fading from. Callbacks are not made on the spot: notices are queued
// and `drain` delivers them after the track loops. Entries are recycled once their Dispose has
// been delivered.
constexpr int kMaxTracks = 256;

// `fmod` keeps the sign of the time, so negative results are shifted up: -0.5 in a duration of 2
// becomes 1.5. The duration must not be zero; callers test that first.
float wrapTime(float time, float duration) {
    float wrapped = std::fmod(time, duration);
    return wrapped < 0 ? wrapped + duration : wrapped;
}

// `floor` places times before zero in cycle -1, so crossing zero backwards counts as a wrap. For
// duration 2, time 4.5 is in cycle 2 and -0.5 in cycle -1.
double cycleOf(float time, float duration) { return std::floor(double(time) / double(duration)); }

// The share of the newest entry in a cross-fade, 0..1.
float mixPercent(const TrackEntry& entry) {
    // With nothing to fade from, or no mix time, the entry takes the full share; this also avoids
    // dividing by zero.
    if (!entry.getMixingFrom() || entry.getMixDuration() <= 0) return 1;
    return std::min(1.f, entry.getMixTime() / entry.getMixDuration());
}

}  // namespace

// A looping entry wraps in both directions, while a non-looping one holds its first or last frame
// outside the range. A loop of zero length stays at 0.
float TrackEntry::getAnimationTime() const {
    if (_loop) return _animationEnd > 0 ? wrapTime(_trackTime, _animationEnd) : 0;
    return std::clamp(_trackTime, 0.f, _animationEnd);
}

AnimationState::AnimationState(const AnimationStateData& data) : _data(data) {}

AnimationState::~AnimationState() = default;

// Entries live behind unique pointers, so their addresses stay stable while `_entries` grows. A
// recycled entry is reset to defaults before its fields are set. The mix time comes from the pair
// of animations, or is 0 when nothing precedes the new one.
TrackEntry* AnimationState::newEntry(int trackIndex, const Animation* animation, bool loop,
                                     const TrackEntry* last) {
    TrackEntry* entry;
    if (_freeEntries.empty()) {
        _entries.push_back(std::make_unique<TrackEntry>());
        entry = _entries.back().get();
    } else {
        entry = _freeEntries.back();
        _freeEntries.pop_back();
        *entry = TrackEntry();
    }
    entry->_animation = animation;
    entry->_trackIndex = trackIndex;
    entry->_loop = loop;
    entry->_animationEnd = animation->getDuration();
    entry->_mixDuration = last ? _data.getMix(last->_animation, animation) : 0;
    return entry;
}

// Call only after the entry's Dispose has been delivered: from here on `newEntry` may hand the
// same object out for another animation.
void AnimationState::freeEntry(TrackEntry* entry) {
    entry->_listener = nullptr;  // drops what the listener captured
    _freeEntries.push_back(entry);
}

void AnimationState::update(float delta) {
    delta *= _timeScale;
    for (std::size_t i = 0; i < _tracks.size(); ++i) {
        TrackEntry* current = _tracks[i];
        if (!current) continue;
        float currentDelta = delta * current->_timeScale;
        // The time left over after the wait moves the track. A delay of 0.2 with a step of 0.5
        // leaves -0.3, so the track advances 0.3 in its own direction.
        if (current->_delay > 0) {
            // A wait counts in elapsed time whichever way the track runs.
            current->_delay -= std::fabs(currentDelta);
            // While waiting, the fade below is not advanced either.
            if (current->_delay > 0) continue;
            currentDelta = std::copysign(-current->_delay, currentDelta);
            current->_delay = 0;
        }
        current->_trackTime += currentDelta;

        if (TrackEntry* next = current->_next) {
            // A queued entry's delay is a point on its predecessor's track time, not a countdown.
            float overshoot = current->_trackTime - next->_delay;
            if (overshoot >= 0) {
                // Converts the overshoot from track time to seconds so the next entry can apply
                // its own speed. An overshoot of 0.3 at speed 2 is 0.15 seconds.
                float seconds = current->_timeScale > 0 ? overshoot / current->_timeScale : 0;
                // Once current, a positive delay would be taken as a wait, so the used-up start
                // point is cleared.
                next->_delay = 0;
                next->_trackTime = seconds * next->_timeScale;
                setCurrent(int(i), next, true);
                // Must follow `setCurrent`, which resets the mix time to 0; the new fade is thus
                // credited with the overshoot.
                next->_mixTime = seconds;
                continue;
            }
        } else if (current->_trackTime >= current->_trackEnd && !current->_mixingFrom) {
            // Reached only with nothing queued and no fade running, so an empty animation finishes
            // fading out before its track is cleared.
            clearTrackQuietly(int(i));
            continue;
        }
        // Passes the delta without the current entry's own speed: each fading entry applies its
        // own, and the fade itself runs in the state's time.
        updateMixingFrom(current, delta);
    }
    // Delivered after the loop, so listeners that change tracks do not disturb the iteration.
    drain();
}

// Advances the fade and the older entries, which keep playing while they fade out.
void AnimationState::updateMixingFrom(TrackEntry* to, float delta) {
    TrackEntry* from = to->_mixingFrom;
    if (!from) return;
    // Tested before time is added, so a fade that reaches its end in this call lives until the
    // next one. An `apply` in between runs the old entries at weight 0, which on the lowest track
    // returns properties only they keyed to setup.
    if (to->_applied && to->_mixTime > 0 && to->_mixTime >= to->_mixDuration) {
        to->_mixingFrom = nullptr;
        endChain(from);
        return;
    }
    updateMixingFrom(from, delta);
    from->_trackTime += delta * from->_timeScale;
    // The absolute value lets a fade progress even when time runs backwards.
    to->_mixTime += std::fabs(delta);
}

// Each link is read before it is cut, and a null chain does nothing. Unlinking matters because
// `drain` recycles every entry that gets an End.
void AnimationState::endChain(TrackEntry* from) {
    while (from) {
        TrackEntry* older = from->_mixingFrom;
        from->_mixingFrom = nullptr;
        notify(EventType::End, from);
        from = older;
    }
}

// Queued entries that never started get only Dispose, without End.
void AnimationState::disposeNext(TrackEntry* entry) {
    TrackEntry* next = entry->_next;
    entry->_next = nullptr;
    while (next) {
        TrackEntry* after = next->_next;
        notify(EventType::Dispose, next);
        next = after;
    }
}

// If the replaced entry was itself still fading, its own links remain, so the chain simply grows
// by one. Interrupt is queued before Start, and listeners see them in that order.
void AnimationState::setCurrent(int trackIndex, TrackEntry* entry, bool interrupt) {
    TrackEntry* from = _tracks[std::size_t(trackIndex)];
    _tracks[std::size_t(trackIndex)] = entry;
    if (from) {
        if (interrupt) notify(EventType::Interrupt, from);
        from->_next = nullptr;  // it was `entry` when the entry came from the queue
        entry->_mixingFrom = from;
        entry->_mixTime = 0;
    }
    notify(EventType::Start, entry);
}

bool AnimationState::apply(Skeleton& skeleton) {
    const SkeletonData& data = skeleton.getData();
    // Must agree with the layout in `propertySlot`: the extra one at the end is the draw order.
    std::size_t propertyCount = 4 * data.bones.size() + 3 * data.slots.size() + data.ikConstraints.size() +
                                data.transformConstraints.size() + 3 * data.pathConstraints.size() +
                                std::size_t(data.deformTargetCount) + 1;
    if (_propertyStamps.size() != propertyCount) _propertyStamps.assign(propertyCount, 0);

    bool applied = false;
    for (TrackEntry* current : _tracks) {
        if (!current || current->_delay > 0) continue;
        // A new stamp for each track outdates all earlier marks without clearing the array. When
        // the counter wraps to 0, old marks could match again, so they are wiped and counting
        // restarts at 1.
        if (++_stamp == 0) {
            std::fill(_propertyStamps.begin(), _propertyStamps.end(), 0u);
            _stamp = 1;
        }
        // Weights of the cross-fading entries, newest first; they add up to 1.
        _chain.clear();
        float remaining = 1;
        // Each entry takes its share of what newer ones left, and the oldest takes the rest.
        // Shares of 0.25 and 0.5 over a third entry give weights 0.25, 0.375 and 0.375.
        for (TrackEntry* entry = current; entry; entry = entry->_mixingFrom) {
            float share = entry->_mixingFrom ? mixPercent(*entry) : 1;
            _chain.emplace_back(entry, remaining * share);
            remaining *= 1 - share;
        }
        // True for the first track that poses anything in this call, which need not be track 0.
        bool lowestTrack = !applied;
        for (auto it = _chain.rbegin(); it != _chain.rend(); ++it)
            applyEntry(skeleton, *it->first, it->second, it->first == current, lowestTrack);
        // Must run before the loop below, which overwrites the last time and the applied flag it
        // reads. Only the current entry fires events; those fading out stay silent.
        queueEvents(*current);
        for (auto& [entry, weight] : _chain) {
            entry->_lastTrackTime = entry->_trackTime;
            entry->_applied = true;
        }
        applied = true;
    }
    drain();
    return applied;
}

// Gives each property its own index: four per bone, three per slot, then IK, transform, path,
// deform and draw order. With 2 bones, Color on slot 2 is 8 + 6 + 1 = 15. The offsets depend on
// the order of the `PropertyKind` values, so reordering that enum would break them.
int AnimationState::propertySlot(const Property& property, const SkeletonData& data) const {
    int bones = int(data.bones.size()), slots = int(data.slots.size());
    int iks = int(data.ikConstraints.size()), transforms = int(data.transformConstraints.size());
    switch (property.kind) {
        case PropertyKind::Rotate:
        case PropertyKind::Translate:
        case PropertyKind::Scale:
        case PropertyKind::Shear:
            return property.index * 4 + (int(property.kind) - int(PropertyKind::Rotate));
        case PropertyKind::Attachment:
        case PropertyKind::Color:
        case PropertyKind::TwoColor:
            return 4 * bones + property.index * 3 + (int(property.kind) - int(PropertyKind::Attachment));
        case PropertyKind::Deform:
            return 4 * bones + 3 * slots + iks + transforms + 3 * int(data.pathConstraints.size()) +
                   property.index;
        case PropertyKind::Ik:
            return 4 * bones + 3 * slots + property.index;
        case PropertyKind::TransformConstraint:
            return 4 * bones + 3 * slots + iks + property.index;
        case PropertyKind::PathPosition:
        case PropertyKind::PathSpacing:
        case PropertyKind::PathMix:
            return 4 * bones + 3 * slots + iks + transforms + property.index * 3 +
                   (int(property.kind) - int(PropertyKind::PathPosition));
        default:
            return 4 * bones + 3 * slots + iks + transforms + 3 * int(data.pathConstraints.size()) +
                   data.deformTargetCount;
    }
}

void AnimationState::applyEntry(Skeleton& skeleton, TrackEntry& entry, float weight, bool current,
                                bool lowestTrack) {
    float time = entry.getAnimationTime();
    for (const auto& timeline : entry._animation->getTimelines()) {
        Property property = timeline->getProperty();
        if (property.kind == PropertyKind::Event) continue;
        // Discrete timelines ignore the fade weight. Time -1 lies before keys at 0 or later, so
        // First restores setup; as the newest entry is applied last, its own keys override that
        // reset.
        if (timeline->isDiscrete()) {
            // Attachments and draw order follow the newest entry; fading-out ones let go to setup.
            if (current)
                timeline->apply(skeleton, time, 1, lowestTrack ? MixMode::First : MixMode::Lerp);
            else if (lowestTrack)
                timeline->apply(skeleton, -1, 1, MixMode::First);
            continue;
        }
        MixMode mode = MixMode::Lerp;
        if (lowestTrack) {
            // The first entry to touch a property starts it from setup and later ones add to it. A
            // property keyed by one entry alone at weight 0.25 therefore ends up a quarter of the
            // way from setup to its key.
            unsigned& stamp = _propertyStamps[std::size_t(propertySlot(property, skeleton.getData()))];
            mode = stamp == _stamp ? MixMode::Add : MixMode::First;
            stamp = _stamp;
        }
        timeline->apply(skeleton, time, weight, mode);
    }
}

void AnimationState::queueEvents(TrackEntry& entry) {
    const Animation& animation = *entry._animation;
    float duration = entry._animationEnd;
    float now = entry._trackTime;
    bool first = !entry._applied;
    // A first apply has no previous time, so the branches below start from -1 instead, which
    // includes keys at 0.
    float last = first ? now : entry._lastTrackTime;
    bool forward = first || now >= last;
    // Collects timeline by timeline, so events are in time order within a timeline but not across
    // several. The scratch list is cleared on each call.
    auto fire = [&](float from, float to) {
        _firedEvents.clear();
        for (const EventTimeline* timeline : animation.getEventTimelines())
            timeline->collect(from, to, _firedEvents);
        for (const Event* event : _firedEvents) notify(EventType::Event, &entry, event);
    };

    if (entry._loop) {
        if (duration <= 0) {  // an empty loop completes every frame
            // Keys at 0 fire just once, on the first apply, although Complete repeats.
            if (first) fire(-1, 0);
            notify(EventType::Complete, &entry);
            return;
        }
        float lastTime = wrapTime(last, duration), nowTime = wrapTime(now, duration);
        // Compares cycle numbers, so a step over several loops still reports a single Complete.
        bool wrapped = cycleOf(now, duration) != cycleOf(last, duration);
        if (first) {
            fire(-1, nowTime);
            if (cycleOf(now, duration) > 0) notify(EventType::Complete, &entry);
        } else if (!wrapped) {
            fire(lastTime, nowTime);
        } else if (forward) {
            // For duration 2, going from 1.5 to 2.25 fires keys after 1.5 up to 2, then Complete,
            // then keys from 0 to 0.25. Starting the second range at -1 is what includes a key at
            // 0.
            fire(lastTime, duration);
            notify(EventType::Complete, &entry);
            fire(-1, nowTime);
        } else {
            // For duration 2, going from 0.5 to -0.5 fires keys below 0.5 down to 0, then
            // Complete, then keys from the end down to 1.5. The upper bound is excluded, so
            // `duration + 1` is needed to include a key at the end.
            fire(lastTime, 0);
            notify(EventType::Complete, &entry);
            fire(duration + 1, nowTime);
        }
        return;
    }

    // Clamping makes both times equal once the track is past an end, so nothing fires while it
    // holds there.
    float lastTime = std::clamp(last, 0.f, duration), nowTime = std::clamp(now, 0.f, duration);
    if (first) {
        fire(-1, nowTime);
        if (now >= duration) notify(EventType::Complete, &entry);
    } else if (forward) {
        fire(lastTime, nowTime);
        // Completes only on the step that crosses the end; playing backwards, the crossing of 0
        // counts instead.
        if (last < duration && now >= duration) notify(EventType::Complete, &entry);
    } else {
        fire(lastTime, nowTime);
        if (last > 0 && now <= 0) notify(EventType::Complete, &entry);
    }
}

// Returns null for an unknown name and leaves the track as it was, so callers must check the
// result before using it.
TrackEntry* AnimationState::setAnimation(int trackIndex, const std::string& name, bool loop) {
    const Animation* animation = _data.getSkeletonData().findAnimation(name);
    if (!animation) {
        engine::log("skeletal", "setAnimation: no animation '%s', track %d unchanged", name.c_str(),
                    trackIndex);
        return nullptr;
    }
    return setAnimation(trackIndex, animation, loop);
}

TrackEntry* AnimationState::setAnimation(int trackIndex, const Animation* animation, bool loop) {
    if (!animation || trackIndex < 0 || trackIndex >= kMaxTracks) {
        engine::log("skeletal", "setAnimation: no animation or bad track %d", trackIndex);
        return nullptr;
    }
    // Makes room for the track; the gaps are null, which the loops over `_tracks` skip.
    if (std::size_t(trackIndex) >= _tracks.size()) _tracks.resize(std::size_t(trackIndex) + 1, nullptr);
    bool interrupt = true;
    TrackEntry* current = _tracks[std::size_t(trackIndex)];
    if (current) {
        // Setting an animation drops everything queued behind the current one.
        disposeNext(current);
        if (!current->_applied) {
            // Never shown: replace it instead of fading from it.
            _tracks[std::size_t(trackIndex)] = current->_mixingFrom;
            // The entry it was fading from is current again, so the new fade starts from what was
            // last on screen. The link must be cut so that ending this entry does not concern the
            // restored one.
            current->_mixingFrom = nullptr;
            notify(EventType::Interrupt, current);
            notify(EventType::End, current);
            current = _tracks[std::size_t(trackIndex)];
            // The restored entry was already told of its interruption when it was first replaced,
            // so it is not told again.
            interrupt = false;
        }
    }
    TrackEntry* entry = newEntry(trackIndex, animation, loop, current);
    setCurrent(trackIndex, entry, interrupt);
    // Outside a listener, Start is delivered here, before the caller gets the entry; a listener
    // set on the returned entry does not hear it.
    drain();
    return entry;
}

TrackEntry* AnimationState::addAnimation(int trackIndex, const std::string& name, bool loop, float delay) {
    const Animation* animation = _data.getSkeletonData().findAnimation(name);
    if (!animation) {
        engine::log("skeletal", "addAnimation: no animation '%s', nothing queued on track %d", name.c_str(),
                    trackIndex);
        return nullptr;
    }
    return addAnimation(trackIndex, animation, loop, delay);
}

TrackEntry* AnimationState::addAnimation(int trackIndex, const Animation* animation, bool loop, float delay) {
    return queue(trackIndex, animation, loop, delay, -1);
}

// A negative `mixDuration` keeps the one from the state data. On an empty track the entry becomes
// current at once and `delay` is a plain wait, though Start is reported immediately. Otherwise a
// positive delay counts from the start of the preceding entry's track time.
TrackEntry* AnimationState::queue(int trackIndex, const Animation* animation, bool loop, float delay,
                                  float mixDuration) {
    if (!animation || trackIndex < 0 || trackIndex >= kMaxTracks) {
        engine::log("skeletal", "addAnimation: no animation or bad track %d", trackIndex);
        return nullptr;
    }
    if (std::size_t(trackIndex) >= _tracks.size()) _tracks.resize(std::size_t(trackIndex) + 1, nullptr);
    TrackEntry* last = _tracks[std::size_t(trackIndex)];
    while (last && last->_next) last = last->_next;
    TrackEntry* entry = newEntry(trackIndex, animation, loop, last);
    if (mixDuration >= 0) entry->_mixDuration = mixDuration;
    if (!last) {
        setCurrent(trackIndex, entry, true);
        entry->_delay = delay;
        drain();
        return entry;
    }
    last->_next = entry;
    // Zero or less means relative to the end of the preceding animation, less the mix time so that
    // the fade ends there. A loop of duration 2 at track time 4.5 next ends at 6; delay -0.5 and
    // mix 0.25 give 5.25.
    if (delay <= 0) {
        float duration = last->_animationEnd;
        if (duration > 0) {
            delay += last->_loop ? duration * float(1 + cycleOf(last->_trackTime, duration))
                                 : std::max(duration, last->_trackTime);
            delay -= entry->_mixDuration;
        } else {
            // There is no length to wait for, so the entry is due as soon as its predecessor is
            // updated.
            delay = last->_trackTime;
        }
    }
    entry->_delay = delay;
    return entry;
}

TrackEntry* AnimationState::setEmptyAnimation(int trackIndex, float mixDuration) {
    TrackEntry* entry = setAnimation(trackIndex, &_emptyAnimation, false);
    // The entry arrives with the mix time from the state data, which is replaced here. Ending the
    // track at the same moment lets `update` clear it once the fade is over.
    if (entry) {
        entry->_mixDuration = mixDuration;
        entry->_trackEnd = mixDuration;
    }
    return entry;
}

TrackEntry* AnimationState::addEmptyAnimation(int trackIndex, float mixDuration, float delay) {
    // The mix time goes in as an argument, because `queue` subtracts it when it works out the
    // start time.
    TrackEntry* entry = queue(trackIndex, &_emptyAnimation, false, delay, mixDuration);
    if (entry) entry->_trackEnd = mixDuration;
    return entry;
}

// Queues the notices without delivering them, so loops over the tracks can call it and drain once
// afterwards. The entry can still be read after its End is queued, as it is recycled only in
// `drain`.
void AnimationState::clearTrackQuietly(int trackIndex) {
    if (trackIndex < 0 || std::size_t(trackIndex) >= _tracks.size()) return;
    TrackEntry* current = _tracks[std::size_t(trackIndex)];
    if (!current) return;
    _tracks[std::size_t(trackIndex)] = nullptr;
    notify(EventType::End, current);
    disposeNext(current);
    TrackEntry* from = current->_mixingFrom;
    current->_mixingFrom = nullptr;
    endChain(from);
}

void AnimationState::clearTrack(int trackIndex) {
    clearTrackQuietly(trackIndex);
    drain();
}

void AnimationState::clearTracks() {
    for (std::size_t i = 0; i < _tracks.size(); ++i) clearTrackQuietly(int(i));
    // One delivery after the loop: listeners run when all tracks are already empty, so an
    // animation they start is not cleared again.
    drain();
}

// Null for an empty or unused track. The entry returned may still be waiting out its delay.
TrackEntry* AnimationState::getCurrent(int trackIndex) const {
    if (trackIndex < 0 || std::size_t(trackIndex) >= _tracks.size()) return nullptr;
    return _tracks[std::size_t(trackIndex)];
}

void AnimationState::drain() {
    if (_draining) return;  // a listener's own changes join the running delivery
    _draining = true;
    // Indexes and rereads the size on each pass, because listeners may append notices while the
    // loop runs.
    for (std::size_t i = 0; i < _notifications.size(); ++i) {
        // A copy, since an appended notice may reallocate the vector and leave a reference
        // dangling.
        Notification n = _notifications[i];
        auto deliver = [&](EventType type) {
            // Copies: a listener may replace itself while it runs.
            if (n.entry->_listener) {
                AnimationStateListener listener = n.entry->_listener;
                listener(n.entry, type, n.event);
            }
            if (_listener) {
                AnimationStateListener listener = _listener;
                listener(n.entry, type, n.event);
            }
        };
        switch (n.type) {
            // End brings its own Dispose and then recycles the entry, so it must be the last
            // notice queued for that entry; adding a separate Dispose would free it twice.
            // Pointers kept beyond this point may come to refer to a different animation.
            case EventType::End:
                deliver(EventType::End);
                deliver(EventType::Dispose);
                freeEntry(n.entry);
                break;
            case EventType::Dispose:
                deliver(EventType::Dispose);
                freeEntry(n.entry);
                break;
            default:
                deliver(n.type);
                break;
        }
    }
    // Cleared only after the whole run, so indexes stay valid during delivery. The flag is dropped
    // last, which lets the next call deliver again.
    _notifications.clear();
    _draining = false;
}

}  // namespace skeletal
