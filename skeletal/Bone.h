// Bone.h — one bone of a live skeleton: its local pose (what animations set) and the world
// transform computed from it and its parent's. World space is the skeleton's: x right, y up,
// degrees counter-clockwise.
#pragma once

#include "skeletal/SkeletonData.h"

#include "engine/math/Vec2.h"

namespace skeletal {

class Skeleton;

class Bone {
public:
    Bone(const BoneData& data, const Skeleton& skeleton, Bone* parent);
    Bone(const Bone&) = delete;
    Bone& operator=(const Bone&) = delete;

    void setToSetupPose();
    // World transform from the local pose and the parent's world transform.
    void updateWorldTransform();
    // The same from a pose given here (constraints bend bones without touching their pose).
    void updateWorldTransformWith(float x, float y, float rotation, float scaleX, float scaleY, float shearX,
                                  float shearY);
    // Constraints that edit the world transform directly call this; the applied pose then no longer
    // matches it until updateAppliedTransform.
    void markWorldEdited() { appliedValid = false; }
    // Sets the applied pose to local values that reproduce the current world transform (under a
    // parent inheriting normally). Ambiguous mirrors come out as an equivalent pose.
    void updateAppliedTransform();
    // Rotates the world axes by `degrees` counter-clockwise.
    void rotateWorld(float degrees);

    engine::Vec2 localToWorld(engine::Vec2 local) const;
    engine::Vec2 worldToLocal(engine::Vec2 world) const;
    // Degrees of the bone's x and y axes in world space, and their lengths.
    float getWorldRotationX() const;
    float getWorldRotationY() const;
    float getWorldScaleX() const;
    float getWorldScaleY() const;

    const BoneData& getData() const { return _data; }
    Bone* getParent() const { return _parent; }
    const Skeleton& getSkeleton() const { return _skeleton; }

    // Local pose, relative to the parent.
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
    // The pose the world transform was last computed from.
    float appliedX = 0, appliedY = 0, appliedRotation = 0, appliedScaleX = 1, appliedScaleY = 1,
          appliedShearX = 0, appliedShearY = 0;
    bool appliedValid = true;
    // World transform: world = [a b; c d] * local + (worldX, worldY).
    float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;
    // False while the bone belongs to a skin that is not set: it is neither posed nor drawn.
    bool active = true;

private:
    const BoneData& _data;
    const Skeleton& _skeleton;  // owns this bone
    Bone* _parent;              // owned by the same skeleton
};

}  // namespace skeletal
