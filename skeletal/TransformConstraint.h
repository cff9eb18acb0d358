// TransformConstraint.h — copies a target bone's rotation, position, scale and shear (in world or
// local terms, absolutely or added on) onto other bones, each channel blended by its mix.
#pragma once

#include "skeletal/SkeletonData.h"

#include <vector>

namespace skeletal {

class Bone;
class Skeleton;

class TransformConstraint {
public:
    TransformConstraint(const TransformConstraintData& data, Skeleton& skeleton);

    void setToSetupPose();
    // Changes the constrained bones' world transforms (theirs and the target's must be current).
    void apply();

    const TransformConstraintData& getData() const { return _data; }
    const std::vector<Bone*>& getBones() const { return _bones; }
    Bone* getTarget() const { return _target; }

    float rotateMix = 1, translateMix = 1, scaleMix = 1, shearMix = 1;
    bool active = true;  // false while it belongs to a skin that is not set

private:
    void applyWorld(Bone& bone) const;
    void applyLocal(Bone& bone) const;

    const TransformConstraintData& _data;
    std::vector<Bone*> _bones;  // owned by the skeleton
    Bone* _target;
};

}  // namespace skeletal
