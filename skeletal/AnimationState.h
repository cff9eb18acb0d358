// AnimationState.h — plays animations on tracks over a skeleton: set and queued entries,
// cross-fades, time scales (negative runs backwards), and listeners told of each entry's life
// (start, event, complete, interrupt, end, dispose) in order. Main thread.
#pragma once

#include "skeletal/Animation.h"
#include "skeletal/AnimationStateData.h"

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace skeletal {

class Skeleton;
class TrackEntry;

enum class EventType { Start, Interrupt, End, Complete, Dispose, Event };

// `event` is set for EventType::Event only. Listeners may start, queue and clear animations.
using AnimationStateListener = std::function<void(TrackEntry* entry, EventType type, const Event* event)>;

// One animation on a track. Owned by the state; valid until its dispose notification.
class TrackEntry {
public:
    const Animation* getAnimation() const { return _animation; }
    int getTrackIndex() const { return _trackIndex; }
    bool getLoop() const { return _loop; }
    void setLoop(bool loop) { _loop = loop; }

    // Seconds, scaled by this entry's time scale, since the entry started (after its delay).
    float getTrackTime() const { return _trackTime; }
    void setTrackTime(float time) { _trackTime = time; }
    // Where in the animation the entry stands: the track time wrapped (looping) or clamped.
    float getAnimationTime() const;
    // The track time has reached the animation's duration at least once.
    bool isComplete() const { return _trackTime >= _animationEnd; }

    float getTimeScale() const { return _timeScale; }
    void setTimeScale(float scale) { _timeScale = scale; }
    // Seconds before a waiting entry starts; for a queued entry, measured on the previous entry's track time.
    float getDelay() const { return _delay; }

    // Cross-fade from the previous entry; may be changed before the first update after the entry starts.
    float getMixDuration() const { return _mixDuration; }
    float getMixTime() const { return _mixTime; }
    TrackEntry* getMixingFrom() const { return _mixingFrom; }
    TrackEntry* getNext() const { return _next; }

    // Told of this entry only, before the state's own listener.
    void setListener(AnimationStateListener listener) { _listener = std::move(listener); }

private:
    friend class AnimationState;

    const Animation* _animation = nullptr;
    int _trackIndex = 0;
    bool _loop = false;
    bool _applied = false;  // posed at least once; _lastTrackTime is meaningful
    float _trackTime = 0, _lastTrackTime = 0, _trackEnd = std::numeric_limits<float>::max();
    float _animationEnd = 0;  // the animation's duration
    float _timeScale = 1, _delay = 0;
    float _mixTime = 0, _mixDuration = 0;
    TrackEntry* _mixingFrom = nullptr;  // all entries are owned by the state
    TrackEntry* _next = nullptr;
    AnimationStateListener _listener;
};

class AnimationState {
public:
    // The data (and its skeleton data) must outlive the state.
    explicit AnimationState(const AnimationStateData& data);
    // Frees every entry without notifying: listeners may belong to an object being destroyed.
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    // Advances every track by `delta` seconds times the time scale.
    void update(float delta);
    // Poses the skeleton from every track, lowest first. False when no track has anything to apply.
    bool apply(Skeleton& skeleton);

    // Replaces what plays on the track and drops what was queued. Null (logged) for an unknown name.
    TrackEntry* setAnimation(int trackIndex, const std::string& name, bool loop);
    TrackEntry* setAnimation(int trackIndex, const Animation* animation, bool loop);
    // Queues after the track's last entry. delay > 0: seconds of the previous entry's track time
    // after its start; delay <= 0: at the previous entry's end (next loop end when looping)
    // minus the mix duration, plus delay. An empty track starts it at once, after `delay`.
    TrackEntry* addAnimation(int trackIndex, const std::string& name, bool loop, float delay);
    TrackEntry* addAnimation(int trackIndex, const Animation* animation, bool loop, float delay);
    // Fades the track to the setup pose over `mixDuration`, then clears it.
    TrackEntry* setEmptyAnimation(int trackIndex, float mixDuration);
    TrackEntry* addEmptyAnimation(int trackIndex, float mixDuration, float delay);
    void clearTrack(int trackIndex);
    void clearTracks();

    TrackEntry* getCurrent(int trackIndex) const;

    // Scales every delta; negative runs every track backwards.
    float getTimeScale() const { return _timeScale; }
    void setTimeScale(float scale) { _timeScale = scale; }

    void setListener(AnimationStateListener listener) { _listener = std::move(listener); }
    const AnimationStateData& getData() const { return _data; }

private:
    struct Notification {
        EventType type;
        TrackEntry* entry;
        const Event* event;
    };

    TrackEntry* newEntry(int trackIndex, const Animation* animation, bool loop, const TrackEntry* last);
    TrackEntry* queue(int trackIndex, const Animation* animation, bool loop, float delay, float mixDuration);
    void freeEntry(TrackEntry* entry);
    void setCurrent(int trackIndex, TrackEntry* entry, bool interrupt);
    void updateMixingFrom(TrackEntry* to, float delta);
    void endChain(TrackEntry* from);
    void disposeNext(TrackEntry* entry);
    void clearTrackQuietly(int trackIndex);
    void applyEntry(Skeleton& skeleton, TrackEntry& entry, float weight, bool current, bool lowestTrack);
    void queueEvents(TrackEntry& entry);
    void notify(EventType type, TrackEntry* entry, const Event* event = nullptr) {
        _notifications.push_back({type, entry, event});
    }
    void drain();
    int propertySlot(const Property& property, const SkeletonData& data) const;

    const AnimationStateData& _data;
    std::vector<TrackEntry*> _tracks;                   // current entry per track, or null
    std::vector<std::unique_ptr<TrackEntry>> _entries;  // every entry ever made; owns them
    std::vector<TrackEntry*> _freeEntries;
    std::vector<Notification> _notifications;
    bool _draining = false;
    float _timeScale = 1;
    AnimationStateListener _listener;
    Animation _emptyAnimation{"<empty>", {}};

    // Which properties a track has already posed during one apply.
    std::vector<unsigned> _propertyStamps;
    unsigned _stamp = 0;
    std::vector<const Event*> _firedEvents;             // scratch
    std::vector<std::pair<TrackEntry*, float>> _chain;  // scratch: a track's entries and weights
};

}  // namespace skeletal
