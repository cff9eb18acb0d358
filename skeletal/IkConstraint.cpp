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

ParentFrame parentFrameOf(const Bone& bone) {
    if (const Bone* p = bone.getParent()) return {p->a, p->b, p->c, p->d, p->worldX, p->worldY};
    const Skeleton& s = bone.getSkeleton();
    return {s.scaleX, 0, 0, s.scaleY, s.x, s.y};
}

engine::Vec2 toFrame(const ParentFrame& f, engine::Vec2 world) {
    float det = f.a * f.d - f.b * f.c;
    if (std::fabs(det) < 1e-12f) return {};
    float dx = world.x - f.x, dy = world.y - f.y;
    return {(dx * f.d - dy * f.b) / det, (dy * f.a - dx * f.c) / det};
}

float frameSign(const ParentFrame& f) { return f.a * f.d - f.b * f.c < 0 ? -1.f : 1.f; }

}  // namespace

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

void IkConstraint::apply() {
    if (mix <= 0) return;
    if (_bones.size() == 1)
        applyOne(*_bones[0]);
    else if (_bones.size() == 2)
        applyTwo(*_bones[0], *_bones[1]);
}

void IkConstraint::applyOne(Bone& bone) {
    engine::Vec2 local = toFrame(parentFrameOf(bone), {_target->worldX, _target->worldY});
    float dx = local.x - bone.x, dy = local.y - bone.y;
    float aim = atan2Degrees(dy, dx) - bone.shearX;
    float rotation = bone.rotation + wrapDegrees(aim - bone.rotation) * mix;
    float scaleX = bone.scaleX, scaleY = bone.scaleY;
    float reach = bone.getData().length * scaleX;
    if ((compress || stretch) && reach > 1e-4f) {
        float distance = std::sqrt(dx * dx + dy * dy);
        if ((compress && distance < reach) || (stretch && distance > reach)) {
            float s = (distance / reach - 1) * mix + 1;
            scaleX *= s;
            if (_data.uniform) scaleY *= s;
        }
    }
    bone.updateWorldTransformWith(bone.x, bone.y, rotation, scaleX, scaleY, bone.shearX, bone.shearY);
}

void IkConstraint::applyTwo(Bone& parent, Bone& child) {
    parent.updateWorldTransform();
    child.updateWorldTransform();
    engine::Vec2 origin{parent.worldX, parent.worldY};
    engine::Vec2 joint{child.worldX, child.worldY};
    engine::Vec2 target{_target->worldX, _target->worldY};
    float upper = joint.distance(origin);
    float lower = child.getData().length * child.getWorldScaleX();
    float distance = target.distance(origin);
    if (upper < 1e-4f || distance < 1e-4f) return;

    float cosine =
        std::clamp((upper * upper + distance * distance - lower * lower) / (2 * upper * distance), -1.f, 1.f);
    float bend = std::acos(cosine) * kRadiansToDegrees;
    float towardTarget = atan2Degrees(target.y - origin.y, target.x - origin.x);
    float towardJoint = atan2Degrees(joint.y - origin.y, joint.x - origin.x);
    float parentTurn = wrapDegrees(towardTarget - float(bendDirection) * bend - towardJoint) * mix;
    parent.updateWorldTransformWith(parent.x, parent.y,
                                    parent.rotation + parentTurn * frameSign(parentFrameOf(parent)),
                                    parent.scaleX, parent.scaleY, parent.shearX, parent.shearY);

    child.updateWorldTransform();
    float childAxis = child.getWorldRotationX();
    float childAim = atan2Degrees(target.y - child.worldY, target.x - child.worldX);
    float childTurn = wrapDegrees(childAim - childAxis) * mix;
    child.updateWorldTransformWith(child.x, child.y,
                                   child.rotation + childTurn * frameSign(parentFrameOf(child)), child.scaleX,
                                   child.scaleY, child.shearX, child.shearY);
}

}  // namespace skeletal
