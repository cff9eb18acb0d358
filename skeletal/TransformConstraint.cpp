// TransformConstraint.cpp — world mode edits the bones' axes and origins directly; local mode
// blends the applied local pose towards the target's and recomputes the world transform from it.
#include "skeletal/TransformConstraint.h"

#include "skeletal/Bone.h"
#include "skeletal/MathUtil.h"
#include "skeletal/Skeleton.h"

#include <cmath>

namespace skeletal {
namespace {

// Pulls a list of bones towards one target bone, with a separate mix for rotation, translation,
// scale and shear. A mix of 0 leaves that part alone and 1 applies it in full; absolute mode
// blends towards the target's value plus an offset, while relative mode applies that value on top
// of the bone's own. World mode treats (a, c) as the x axis and (b, d) as the y axis, and local
// mode works on the applied pose. Both read the target as it stands, so it must be computed before
// apply runs.
constexpr float kTiny = 1e-5f;

// Relative scales multiply: a target at scale 1 (offset 0) leaves the bone as it is.
float relativeScale(float own, float target, float offset, float mix) {
    // Own scale 2, target 1.5, offset 0 and mix 0.5 give 2 * (1 + 0.5 * 0.5) = 2.5.
    return own * (1 + (target - 1 + offset) * mix);
}

}  // namespace

// Bones are found by their data index, so the skeleton's bone list must already be filled, in that
// order.
TransformConstraint::TransformConstraint(const TransformConstraintData& data, Skeleton& skeleton)
    : _data(data), _target(skeleton.getBones()[std::size_t(data.target->index)].get()) {
    for (const BoneData* bone : data.bones)
        _bones.push_back(skeleton.getBones()[std::size_t(bone->index)].get());
    setToSetupPose();
}

void TransformConstraint::setToSetupPose() {
    rotateMix = _data.rotateMix;
    translateMix = _data.translateMix;
    scaleMix = _data.scaleMix;
    shearMix = _data.shearMix;
}

void TransformConstraint::apply() {
    if (rotateMix == 0 && translateMix == 0 && scaleMix == 0 && shearMix == 0) return;
    for (Bone* bone : _bones) {
        if (_data.local)
            applyLocal(*bone);
        else
            applyWorld(*bone);
    }
}

// The steps build on one another: scale and shear read the axes as the rotation step left them.
void TransformConstraint::applyWorld(Bone& bone) const {
    const Bone& t = *_target;
    // A mirrored target turns its offsets the other way, as it shows them.
    float offsetSign = t.a * t.d - t.b * t.c < 0 ? -1.f : 1.f;
    float offsetRotation = _data.offsetRotation * offsetSign, offsetShearY = _data.offsetShearY * offsetSign;
    bool edited = false;

    if (rotateMix != 0) {
        float targetRotation = atan2Degrees(t.c, t.a) + offsetRotation;
        float turn = _data.relative ? targetRotation : targetRotation - atan2Degrees(bone.c, bone.a);
        // The turn is wrapped before mixing, so the bone goes the short way: from -170 to 170
        // degrees is -20, not 340.
        bone.rotateWorld(wrapDegrees(turn) * rotateMix);
        edited = true;
    }
    if (translateMix != 0) {
        // The offset lies in the target's own space, so it turns and scales with the target.
        engine::Vec2 point = t.localToWorld({_data.offsetX, _data.offsetY});
        if (_data.relative) {
            // The target's place in skeleton space, whatever the skeleton's own placement.
            const Skeleton& skeleton = bone.getSkeleton();
            bone.worldX += (point.x - skeleton.x) * translateMix;
            bone.worldY += (point.y - skeleton.y) * translateMix;
        } else {
            bone.worldX += (point.x - bone.worldX) * translateMix;
            bone.worldY += (point.y - bone.worldY) * translateMix;
        }
        edited = true;
    }
    if (scaleMix != 0) {
        // An axis's length is its world scale, without a sign, so mirroring is not seen here.
        float ownX = std::sqrt(bone.a * bone.a + bone.c * bone.c);
        float ownY = std::sqrt(bone.b * bone.b + bone.d * bone.d);
        float targetX = std::sqrt(t.a * t.a + t.c * t.c), targetY = std::sqrt(t.b * t.b + t.d * t.d);
        float newX = _data.relative ? relativeScale(ownX, targetX, _data.offsetScaleX, scaleMix)
                                    : ownX + (targetX + _data.offsetScaleX - ownX) * scaleMix;
        float newY = _data.relative ? relativeScale(ownY, targetY, _data.offsetScaleY, scaleMix)
                                    : ownY + (targetY + _data.offsetScaleY - ownY) * scaleMix;
        // An axis of almost no length has no usable direction, and dividing by it would blow up.
        if (ownX > kTiny) {
            bone.a *= newX / ownX;
            bone.c *= newX / ownX;
        }
        if (ownY > kTiny) {
            bone.b *= newY / ownY;
            bone.d *= newY / ownY;
        }
        edited = true;
    }
    if (shearMix != 0) {
        // Shear is the angle between the axes beyond 90 degrees; only the y axis moves.
        float ownX = atan2Degrees(bone.c, bone.a), ownY = atan2Degrees(bone.d, bone.b);
        // A target with its x axis at 20 degrees and its y axis at 120 has a shear of 10.
        float targetShear = atan2Degrees(t.d, t.b) - atan2Degrees(t.c, t.a) - 90 + offsetShearY;
        float turn = _data.relative ? targetShear : targetShear - (ownY - ownX - 90);
        float angle = ownY + wrapDegrees(turn) * shearMix;
        // Taken before b and d are overwritten, so shearing keeps the y scale.
        float length = std::sqrt(bone.b * bone.b + bone.d * bone.d);
        bone.b = cosDegrees(angle) * length;
        bone.d = sinDegrees(angle) * length;
        edited = true;
    }
    // Called only after a real change, because the axes and origin were written directly, past the
    // applied local values.
    if (edited) bone.markWorldEdited();
}

void TransformConstraint::applyLocal(Bone& bone) const {
    Bone& t = *_target;
    // World edits by an earlier constraint can leave the applied values out of date, so both bones
    // are refreshed before being read.
    if (!t.appliedValid) t.updateAppliedTransform();
    if (!bone.appliedValid) bone.updateAppliedTransform();
    bool relative = _data.relative;

    float rotation = bone.appliedRotation;
    if (rotateMix != 0) {
        float target = t.appliedRotation + _data.offsetRotation;
        // Only the absolute difference is wrapped; a relative target is an amount to add, not a
        // direction to reach.
        rotation += (relative ? target : wrapDegrees(target - rotation)) * rotateMix;
    }
    float x = bone.appliedX, y = bone.appliedY;
    if (translateMix != 0) {
        float targetX = t.appliedX + _data.offsetX, targetY = t.appliedY + _data.offsetY;
        x += (relative ? targetX : targetX - x) * translateMix;
        y += (relative ? targetY : targetY - y) * translateMix;
    }
    float scaleX = bone.appliedScaleX, scaleY = bone.appliedScaleY;
    if (scaleMix != 0) {
        if (relative) {
            scaleX = relativeScale(scaleX, t.appliedScaleX, _data.offsetScaleX, scaleMix);
            scaleY = relativeScale(scaleY, t.appliedScaleY, _data.offsetScaleY, scaleMix);
        } else {
            scaleX += (t.appliedScaleX + _data.offsetScaleX - scaleX) * scaleMix;
            scaleY += (t.appliedScaleY + _data.offsetScaleY - scaleY) * scaleMix;
        }
    }
    float shearY = bone.appliedShearY;
    if (shearMix != 0) {
        float target = t.appliedShearY + _data.offsetShearY;
        shearY += (relative ? target : wrapDegrees(target - shearY)) * shearMix;
    }
    // Shear x has no mix and passes through unchanged.
    bone.updateWorldTransformWith(x, y, rotation, scaleX, scaleY, bone.appliedShearX, shearY);
}

}  // namespace skeletal
