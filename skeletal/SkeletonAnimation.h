// SkeletonAnimation.h — a SkeletonRenderer that plays animations: it owns an animation state,
// advances it every frame (scaled by its time scale) and passes the state's notifications to
// listeners set on the node or on one track entry. The framework's skeleton node derives from it.
#pragma once

#include "skeletal/AnimationState.h"
#include "skeletal/SkeletonRenderer.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace skeletal {

class SkeletonAnimation : public SkeletonRenderer {
public:
    using EntryListener = std::function<void(TrackEntry* entry)>;
    using EventListener = std::function<void(TrackEntry* entry, const Event* event)>;

    static SkeletonAnimation* createWithData(const SkeletonData* data);
    static SkeletonAnimation* createWithFile(const std::string& jsonFile, const std::string& atlasFile,
                                             float scale = 1);

    // Advances the state by delta × time scale, poses the skeleton and updates its world transform.
    void update(float delta) override;

    AnimationState* getState() const { return _state.get(); }
    const Animation* findAnimation(const std::string& name) const {
        return getSkeletonData()->findAnimation(name);
    }
    TrackEntry* setAnimation(int trackIndex, const std::string& name, bool loop);
    TrackEntry* addAnimation(int trackIndex, const std::string& name, bool loop, float delay = 0);
    TrackEntry* setEmptyAnimation(int trackIndex, float mixDuration);
    TrackEntry* addEmptyAnimation(int trackIndex, float mixDuration, float delay);
    void clearTrack(int trackIndex = 0) { _state->clearTrack(trackIndex); }
    void clearTracks() { _state->clearTracks(); }
    TrackEntry* getCurrent(int trackIndex = 0) const { return _state->getCurrent(trackIndex); }
    bool setMix(const std::string& from, const std::string& to, float seconds) {
        return _stateData->setMix(from, to, seconds);
    }
    void setDefaultMix(float seconds) { _stateData->setDefaultMix(seconds); }

    // Negative plays backwards.
    void setTimeScale(float scale) { _timeScale = scale; }
    float getTimeScale() const { return _timeScale; }

    // For every entry of this node.
    void setStartListener(EntryListener listener) { _startListener = std::move(listener); }
    void setEndListener(EntryListener listener) { _endListener = std::move(listener); }
    void setCompleteListener(EntryListener listener) { _completeListener = std::move(listener); }
    void setEventListener(EventListener listener) { _eventListener = std::move(listener); }
    // For one entry, until it is disposed.
    void setTrackDisposeListener(TrackEntry* entry, EntryListener listener);
    void setTrackCompleteListener(TrackEntry* entry, EntryListener listener);

    ~SkeletonAnimation() override;

protected:
    SkeletonAnimation() = default;

    bool initAnimation();
    // The state told something about an entry: calls the node's listeners. Subclasses may add to it.
    virtual void onAnimationStateEvent(TrackEntry* entry, EventType type, const Event* event);
    // The same for the listeners set on that entry.
    virtual void onTrackEntryEvent(TrackEntry* entry, EventType type, const Event* event);

private:
    struct TrackListeners {
        EntryListener dispose, complete;
    };
    TrackListeners& trackListeners(TrackEntry* entry);

    std::unique_ptr<AnimationStateData> _stateData;
    std::unique_ptr<AnimationState> _state;
    float _timeScale = 1;
    EntryListener _startListener, _endListener, _completeListener;
    EventListener _eventListener;
    std::map<TrackEntry*, TrackListeners> _trackListeners;
};

}  // namespace skeletal
