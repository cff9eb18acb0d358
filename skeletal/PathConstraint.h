// PathConstraint.h — places a chain of bones along the path attachment a slot shows: the first
// at `position`, each next one `spacing` further, turned along the path (tangent) or towards the
// next bone (chain), optionally stretched to reach it (chain scale).
#pragma once

#include "skeletal/SkeletonData.h"

#include <vector>

namespace skeletal {

class Bone;
class PathAttachment;
class Skeleton;
class Slot;

class PathConstraint {
public:
    PathConstraint(const PathConstraintData& data, Skeleton& skeleton);

    void setToSetupPose();
    // Changes the constrained bones' world transforms; nothing while the slot shows no path.
    void apply();

    const PathConstraintData& getData() const { return _data; }
    const std::vector<Bone*>& getBones() const { return _bones; }
    Slot* getTarget() const { return _target; }

    float position = 0, spacing = 0, rotateMix = 1, translateMix = 1;
    bool active = true;  // false while it belongs to a skin that is not set

private:
    struct Placement {
        float x, y, angle;  // angle of the path's direction, degrees
    };

    // Fills _curveEnds (and _segmentEnds when measuring); false when the path has no length.
    bool measure(const PathAttachment& path);
    Placement placeAt(float distance, bool closed) const;
    Placement onCurve(std::size_t curve, float t) const;

    const PathConstraintData& _data;
    std::vector<Bone*> _bones;  // owned by the skeleton
    Slot* _target;
    // Scratch kept across frames: world vertices, control points of each curve (8 floats),
    // cumulative length at the end of each curve and of each of its sampled segments, and the
    // placements of the bones plus one past the last.
    std::vector<float> _world, _curves, _curveEnds, _segmentEnds;
    std::vector<Placement> _placements;
    bool _measured = false;  // _segmentEnds is valid
};

}  // namespace skeletal
