// IkConstraint.cpp — one-bone aim (with compress and stretch) and two-bone reach by the law of
// cosines, blended with the bones' own pose by `mix`.
#include "skeletal/IkConstraint.h"

#include "skeletal/Bone.h"
#include "skeletal/MathUtil.h"
#include "skeletal/Skeleton.h"

#include <algorithm>
#include <cmath>

namespace skeletal {
namespace {

// The world-space frame that a bone's local position lives in.
struct ParentFrame {
    float a = 1, b = 0, c = 0, d = 1, x = 0, y = 0;
};

// A root bone has no parent bone, so its frame is built from the skeleton's own scale and
// position.
ParentFrame parentFrameOf(const Bone& bone) {
    if (const Bone* p = bone.getParent()) return {p->a, p->b, p->c, p->d, p->worldX, p->worldY};
    const Skeleton& s = bone.getSkeleton();
    return {s.scaleX, 0, 0, s.scaleY, s.x, s.y};
}

// Applies the inverse of the frame's 2x2 matrix to the offset from its origin. A collapsed frame
// (determinant near zero) has no inverse and yields a default vector instead of dividing.
engine::Vec2 toFrame(const ParentFrame& f, engine::Vec2 world) {
    float det = f.a * f.d - f.b * f.c;
    if (std::fabs(det) < 1e-12f) return {};
    float dx = world.x - f.x, dy = world.y - f.y;
    return {(dx * f.d - dy * f.b) / det, (dy * f.a - dx * f.c) / det};
}

// A mirrored frame has a negative determinant: a counter-clockwise world turn is clockwise in its
// local degrees, so world turns are multiplied by this sign before being added to a local
// rotation.
float frameSign(const ParentFrame& f) { return f.a * f.d - f.b * f.c < 0 ? -1.f : 1.f; }

}  // namespace

// The skeleton's bones must already exist, in data index order, because the pointers are looked up
// here and kept.
IkConstraint::IkConstraint(const IkConstraintData& data, Skeleton& skeleton)
    : _data(data), _target(skeleton.getBones()[std::size_t(data.target->index)].get()) {
    for (const BoneData* bone : data.bones)
        _bones.push_back(skeleton.getBones()[std::size_t(bone->index)].get());
    setToSetupPose();
}

void IkConstraint::setToSetupPose() {
    mix = _data.mix;
    softness = _data.softness;
    bendDirection = _data.bendDirection;
    compress = _data.compress;
    stretch = _data.stretch;
}

// Bone counts other than one or two leave the pose untouched.
void IkConstraint::apply() {
    if (mix <= 0) return;
    if (_bones.size() == 1)
        applyOne(*_bones[0]);
    else if (_bones.size() == 2)
        applyTwo(*_bones[0], *_bones[1]);
}

void IkConstraint::applyOne(Bone& bone) {
    if (!bone.appliedValid) bone.updateAppliedTransform();
    float x = bone.appliedX, y = bone.appliedY, rotation = bone.appliedRotation;
    float scaleX = bone.appliedScaleX, scaleY = bone.appliedScaleY;
    float shearX = bone.appliedShearX, shearY = bone.appliedShearY;
    engine::Vec2 local = toFrame(parentFrameOf(bone), {_target->worldX, _target->worldY});
    float dx = local.x - x, dy = local.y - y;
    // The bone's x axis lies at rotation + shearX, so shearX comes off the aim: a target at 45
    // degrees with shearX 10 needs rotation 35.
    float aim = atan2Degrees(dy, dx) - shearX;
    // Wrapping takes the short way round: from 170 to -170 the difference -340 becomes 20, and mix
    // 0.5 gives 180.
    rotation += wrapDegrees(aim - rotation) * mix;
    float reach = bone.getData().length * scaleX;
    if ((compress || stretch) && reach > 1e-4f) {
        float distance = std::sqrt(dx * dx + dy * dy);
        if ((compress && distance < reach) || (stretch && distance > reach)) {
            // With reach 100, distance 150 and mix 0.5, s is 1.25, so the bone covers half of the
            // missing length.
            float s = (distance / reach - 1) * mix + 1;
            scaleX *= s;
            if (_data.uniform) scaleY *= s;
        }
    }
    bone.updateWorldTransformWith(x, y, rotation, scaleX, scaleY, shearX, shearY);
}

// Measures the chain in world space, then adds the world turns to the local rotations. The parent
// must be posed before the child, whose world transform builds on it.
void IkConstraint::applyTwo(Bone& parent, Bone& child) {
    if (!parent.appliedValid) parent.updateAppliedTransform();
    if (!child.appliedValid) child.updateAppliedTransform();
    // Copies: each world update below overwrites the applied pose it was given.
    const float px = parent.appliedX, py = parent.appliedY, pRotation = parent.appliedRotation;
    const float pScaleX = parent.appliedScaleX, pScaleY = parent.appliedScaleY;
    const float pShearX = parent.appliedShearX, pShearY = parent.appliedShearY;
    const float cx = child.appliedX, cy = child.appliedY, cRotation = child.appliedRotation;
    const float cScaleX = child.appliedScaleX, cScaleY = child.appliedScaleY;
    const float cShearX = child.appliedShearX, cShearY = child.appliedShearY;
    auto poseParent = [&](float rotation, float scaleX) {
        parent.updateWorldTransformWith(px, py, rotation, scaleX, pScaleY, pShearX, pShearY);
    };
    auto poseChild = [&](float rotation) {
        child.updateWorldTransformWith(cx, cy, rotation, cScaleX, cScaleY, cShearX, cShearY);
    };
    poseParent(pRotation, pScaleX);
    poseChild(cRotation);

    engine::Vec2 origin{parent.worldX, parent.worldY};
    engine::Vec2 target{_target->worldX, _target->worldY};
    // Measured between the two bone origins, so a child placed off the parent's x axis is handled
    // too.
    float upper = engine::Vec2{child.worldX, child.worldY}.distance(origin);
    float lower = child.getData().length * child.getWorldScaleX();
    float distance = target.distance(origin);
    // Either length divides the cosine below; the bones keep the pose just applied.
    if (upper < 1e-4f || distance < 1e-4f) return;

    float reach = upper + lower;
    float parentScaleX = pScaleX;
    // Out of reach: the parent stretches the straight chain to the target (not when its scale is
    // non-uniform, which would skew the child).
    bool uniformParent = std::fabs(std::fabs(pScaleX) - std::fabs(pScaleY)) < 1e-4f;
    if (stretch && uniformParent && distance > reach && reach > 1e-4f) {
        parentScaleX = pScaleX * (1 + (distance / reach - 1) * mix);
        poseParent(pRotation, parentScaleX);
        poseChild(cRotation);
        upper = engine::Vec2{child.worldX, child.worldY}.distance(origin);
        lower = child.getData().length * child.getWorldScaleX();
    } else if (softness > 0 && distance > reach - softness) {
        // Within `softness` of full reach the chain eases out instead of snapping straight; it is
        // straight only once the target is `softness` beyond reach.
        float soft = std::min(softness, reach);
        float over = distance - (reach - soft);
        // With reach 100 and soft 20, easing starts at distance 80; distance 100 gives 80 + 20 -
        // 400/80 = 95, and 120 or more gives 100.
        float eased = over >= 2 * soft ? reach : reach - soft + over - over * over / (4 * soft);
        target = origin + (target - origin) * (eased / distance);
        distance = eased;
    }

    engine::Vec2 joint{child.worldX, child.worldY};
    // Law of cosines for the angle at the parent's origin: sides of 60, 60 and 60 give 0.5, or 60
    // degrees. Clamping turns an unreachable target into a straight or fully folded chain, where
    // acos would otherwise get an invalid argument.
    float cosine =
        std::clamp((upper * upper + distance * distance - lower * lower) / (2 * upper * distance), -1.f, 1.f);
    float bend = engine::acos(cosine) * kRadiansToDegrees;
    float towardTarget = atan2Degrees(target.y - origin.y, target.x - origin.x);
    float towardJoint = atan2Degrees(joint.y - origin.y, joint.x - origin.x);
    // Bend direction 1 puts the joint clockwise of the target line: target at 90, bend 60 and
    // joint now at 10 make a turn of 20.
    float parentTurn = wrapDegrees(towardTarget - float(bendDirection) * bend - towardJoint) * mix;
    poseParent(pRotation + parentTurn * frameSign(parentFrameOf(parent)), parentScaleX);

    // The parent's turn moved the child's origin and axis, so they are refreshed before being read
    // for the aim.
    poseChild(cRotation);
    float childAxis = child.getWorldRotationX();
    float childAim = atan2Degrees(target.y - child.worldY, target.x - child.worldX);
    float childTurn = wrapDegrees(childAim - childAxis) * mix;
    poseChild(cRotation + childTurn * frameSign(parentFrameOf(child)));
}

}  // namespace skeletal
