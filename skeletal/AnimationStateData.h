// AnimationStateData.h — how long to cross-fade when one animation follows another: a
// default and per-pair durations. Shared by the animation states of one skeleton data.
#pragma once

#include <map>
#include <string>
#include <utility>

namespace skeletal {

class Animation;
class SkeletonData;

class AnimationStateData {
public:
    // The data must outlive this.
    explicit AnimationStateData(const SkeletonData& skeletonData) : _skeletonData(skeletonData) {}

    void setDefaultMix(float seconds) { _defaultMix = seconds; }
    // False (logged) when either animation does not exist.
    bool setMix(const std::string& from, const std::string& to, float seconds);
    void setMix(const Animation* from, const Animation* to, float seconds);
    float getMix(const Animation* from, const Animation* to) const;

    const SkeletonData& getSkeletonData() const { return _skeletonData; }

private:
    const SkeletonData& _skeletonData;
    float _defaultMix = 0;
    std::map<std::pair<const Animation*, const Animation*>, float> _mixes;
};

}  // namespace skeletal
