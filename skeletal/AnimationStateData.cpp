// AnimationStateData.cpp — mix durations by animation pair.
#include "skeletal/AnimationStateData.h"

#include "skeletal/Animation.h"

#include "engine/platform/Log.h"

namespace skeletal {

// Keeps cross-fade seconds in a map keyed by an ordered pair of animation pointers, with the
// name-based setter resolving both names before storing anything.
bool AnimationStateData::setMix(const std::string& from, const std::string& to, float seconds) {
    const Animation* fromAnimation = _skeletonData.findAnimation(from);
    const Animation* toAnimation = _skeletonData.findAnimation(to);
    if (!fromAnimation || !toAnimation) {
        engine::log("skeletal", "setMix: animation '%s' not found, mix not set",
                    fromAnimation ? to.c_str() : from.c_str());
        return false;
    }
    setMix(fromAnimation, toAnimation, seconds);
    return true;
}

void AnimationStateData::setMix(const Animation* from, const Animation* to, float seconds) {
    // Setting a pair again overwrites its value; the reverse pair needs its own call.
    _mixes[{from, to}] = seconds;
}

float AnimationStateData::getMix(const Animation* from, const Animation* to) const {
    auto it = _mixes.find({from, to});
    // A stored 0 is a hit, so a pair can opt out of a nonzero default.
    return it == _mixes.end() ? _defaultMix : it->second;
}

}  // namespace skeletal
