// IkConstraint.h — bends one or two bones so that the chain's end points at a target bone, with
// softness near full reach and bones that stretch or compress to reach it.
#pragma once

#include "skeletal/SkeletonData.h"

#include <vector>

namespace skeletal {

class Bone;
class Skeleton;

class IkConstraint {
public:
    IkConstraint(const IkConstraintData& data, Skeleton& skeleton);

    void setToSetupPose();
    // Recomputes the world transforms of the constrained bones (their parents must be current).
    void apply();

    const IkConstraintData& getData() const { return _data; }
    const std::vector<Bone*>& getBones() const { return _bones; }
    Bone* getTarget() const { return _target; }

    float mix = 1, softness = 0;
    int bendDirection = 1;
    bool compress = false, stretch = false;
    bool active = true;  // false while it belongs to a skin that is not set

private:
    void applyOne(Bone& bone);
    void applyTwo(Bone& parent, Bone& child);

    const IkConstraintData& _data;
    std::vector<Bone*> _bones;  // owned by the skeleton
    Bone* _target;
};

}  // namespace skeletal
