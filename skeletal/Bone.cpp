// Bone.cpp — world transforms with the five inheritance modes.
#include "skeletal/Bone.h"

#include "skeletal/MathUtil.h"
#include "skeletal/Skeleton.h"

#include <cmath>

namespace skeletal {

// Computes a bone's world axes and origin from its local pose, and can work back from them to a
// pose. Construction loads only the setup pose, so the world transform means nothing until an
// update has run, and a parent must be updated before its children because they read its world
// values directly. Each update also records the pose it used as the applied pose. rotateWorld
// breaks that match and clears appliedValid, and updateAppliedTransform solves for a matching pose
// again.
Bone::Bone(const BoneData& data, const Skeleton& skeleton, Bone* parent)
    : _data(data), _skeleton(skeleton), _parent(parent) {
    setToSetupPose();
}

// Resets the local pose only; the world transform and applied pose keep their old values until the
// next update.
void Bone::setToSetupPose() {
    x = _data.x;
    y = _data.y;
    rotation = _data.rotation;
    scaleX = _data.scaleX;
    scaleY = _data.scaleY;
    shearX = _data.shearX;
    shearY = _data.shearY;
}

void Bone::updateWorldTransform() {
    updateWorldTransformWith(x, y, rotation, scaleX, scaleY, shearX, shearY);
}

void Bone::updateWorldTransformWith(float px, float py, float prot, float psx, float psy, float pshx,
                                    float pshy) {
    appliedX = px;
    appliedY = py;
    appliedRotation = prot;
    appliedScaleX = psx;
    appliedScaleY = psy;
    appliedShearX = pshx;
    appliedShearY = pshy;
    appliedValid = true;

    // Local axes: x turned by rotation + shearX, y by rotation + 90 + shearY.
    float la = cosDegrees(prot + pshx) * psx, lb = cosDegrees(prot + 90 + pshy) * psy;
    float lc = sinDegrees(prot + pshx) * psx, ld = sinDegrees(prot + 90 + pshy) * psy;
    float flipX = _skeleton.scaleX, flipY = _skeleton.scaleY;

    if (!_parent) {
        a = la * flipX;
        b = lb * flipX;
        c = lc * flipY;
        d = ld * flipY;
        worldX = px * flipX + _skeleton.x;
        worldY = py * flipY + _skeleton.y;
        return;
    }

    const Bone& p = *_parent;
    // The origin follows the parent's full transform in every mode; the modes below differ only in
    // how the axes are inherited.
    worldX = p.a * px + p.b * py + p.worldX;
    worldY = p.c * px + p.d * py + p.worldY;

    switch (_data.transformMode) {
        case TransformMode::Normal:
            a = p.a * la + p.b * lc;
            b = p.a * lb + p.b * ld;
            c = p.c * la + p.d * lc;
            d = p.c * lb + p.d * ld;
            return;
        case TransformMode::OnlyTranslation:
            // The parent's axes, which would have carried the skeleton's mirror and scale, are
            // skipped, so both are applied here directly.
            a = la * flipX;
            b = lb * flipX;
            c = lc * flipY;
            d = ld * flipY;
            return;
        case TransformMode::NoRotationOrReflection: {
            // The parent's scale along its own axes, without its turn or mirror; the skeleton's
            // mirror still applies.
            float parentScaleX = std::sqrt(p.a * p.a + p.c * p.c);
            // Area divided by the x length gives the parent's height across its x axis, so shear
            // does not count as scale. Axes (2, 0) and (1, 3) give 6 / 2 = 3, not the y axis
            // length of about 3.16.
            float parentScaleY = parentScaleX > 1e-5f ? std::fabs(p.a * p.d - p.b * p.c) / parentScaleX : 0;
            float signX = flipX < 0 ? -1.f : 1.f, signY = flipY < 0 ? -1.f : 1.f;
            a = la * parentScaleX * signX;
            b = lb * parentScaleX * signX;
            c = lc * parentScaleY * signY;
            d = ld * parentScaleY * signY;
            return;
        }
        case TransformMode::NoScale:
        case TransformMode::NoScaleOrReflection: {
            // The parent's turn as a unit frame; its mirror only when the mode keeps reflection,
            // otherwise only the skeleton's own mirror.
            float length = std::sqrt(p.a * p.a + p.c * p.c);
            float cosine = length > 1e-5f ? p.a / length : 1, sine = length > 1e-5f ? p.c / length : 0;
            bool mirrored = _data.transformMode == TransformMode::NoScale ? (p.a * p.d - p.b * p.c) < 0
                                                                          : (flipX * flipY) < 0;
            // The y axis is the x axis turned by 90 degrees, or its opposite when mirrored. A
            // parent with a = -2, d = 2 and no b or c has cosine -1: NoScale keeps y at (0, 1),
            // while NoScaleOrReflection in an unmirrored skeleton gives (0, -1), a plain half
            // turn.
            float ya = mirrored ? sine : -sine, yd = mirrored ? -cosine : cosine;
            a = cosine * la + ya * lc;
            b = cosine * lb + ya * ld;
            c = sine * la + yd * lc;
            d = sine * lb + yd * ld;
            return;
        }
    }
}

void Bone::updateAppliedTransform() {
    appliedValid = true;
    // The parent's frame: its world transform, or the skeleton's placement for the root.
    float pa = _skeleton.scaleX, pb = 0, pc = 0, pd = _skeleton.scaleY, px = _skeleton.x, py = _skeleton.y;
    if (_parent) {
        pa = _parent->a;
        pb = _parent->b;
        pc = _parent->c;
        pd = _parent->d;
        px = _parent->worldX;
        py = _parent->worldY;
    }
    float det = pa * pd - pb * pc;
    // A parent frame squashed flat has no inverse, so the applied values stay as they were.
    if (std::fabs(det) < 1e-12f) return;
    float inverse = 1 / det;
    float dx = worldX - px, dy = worldY - py;
    appliedX = (dx * pd - dy * pb) * inverse;
    appliedY = (dy * pa - dx * pc) * inverse;
    // Local axes = parent^-1 * world axes.
    float la = (pd * a - pb * c) * inverse, lb = (pd * b - pb * d) * inverse;
    float lc = (pa * c - pc * a) * inverse, ld = (pa * d - pc * b) * inverse;
    // Four axis values cannot tell rotation from shearX, so all of the x axis's turn goes into
    // rotation and shearY takes up the rest. A mirror is likewise always put on scaleY.
    appliedShearX = 0;
    appliedScaleX = std::sqrt(la * la + lc * lc);
    float localDet = la * ld - lb * lc;
    float sign = localDet < 0 ? -1.f : 1.f;
    appliedScaleY = std::sqrt(lb * lb + ld * ld) * sign;
    if (appliedScaleX > 1e-4f) {
        appliedRotation = atan2Degrees(lc, la);
        // The y axis (its mirror undone) is 90 + shearY from the x axis.
        float yx = lb * sign, yy = ld * sign;
        // The arguments are minus the dot product and the cross product of the axes, which yields
        // their angle less 90: axes 120 degrees apart give a shearY of 30.
        appliedShearY = atan2Degrees(-(la * yx + lc * yy), la * yy - lc * yx);
    } else {
        appliedScaleX = 0;
        // With no usable x axis, the rotation is taken from the y axis, which stands 90 degrees
        // ahead of it.
        appliedRotation = atan2Degrees(ld * sign, lb * sign) - 90;
        appliedShearY = 0;
    }
}

void Bone::rotateWorld(float degrees) {
    float cosine = cosDegrees(degrees), sine = sinDegrees(degrees);
    // The new a and b wait in temporaries because the c and d lines still need the old ones.
    // worldX and worldY are untouched, so the bone turns about its own origin.
    float na = cosine * a - sine * c, nb = cosine * b - sine * d;
    c = sine * a + cosine * c;
    d = sine * b + cosine * d;
    a = na;
    b = nb;
    appliedValid = false;
}

engine::Vec2 Bone::localToWorld(engine::Vec2 local) const {
    return {a * local.x + b * local.y + worldX, c * local.x + d * local.y + worldY};
}

engine::Vec2 Bone::worldToLocal(engine::Vec2 world) const {
    float det = a * d - b * c;
    // Collapsed axes cannot be inverted; the result is then a default Vec2 instead of a division
    // by almost zero.
    if (std::fabs(det) < 1e-12f) return {};
    float dx = world.x - worldX, dy = world.y - worldY;
    return {(dx * d - dy * b) / det, (dy * a - dx * c) / det};
}

float Bone::getWorldRotationX() const { return atan2Degrees(c, a); }
float Bone::getWorldRotationY() const { return atan2Degrees(d, b); }
// Both scales are lengths and so never negative; a mirror has to be read from the sign of a * d -
// b * c.
float Bone::getWorldScaleX() const { return std::sqrt(a * a + c * c); }
float Bone::getWorldScaleY() const { return std::sqrt(b * b + d * d); }

}  // namespace skeletal
