// Attachment.cpp — corner and UV placement of regions, UV mapping of meshes, world vertices.
#include "skeletal/Attachment.h"

#include "skeletal/Atlas.h"
#include "skeletal/Bone.h"
#include "skeletal/MathUtil.h"
#include "skeletal/Skeleton.h"
#include "skeletal/Slot.h"

namespace skeletal {

// Turns attachment geometry into world positions and page texture coordinates. setRegion and
// updateOffset cache UVs and bone-space corners ahead of time, then computeWorldVertices carries
// points into skeleton space with the bones' current world transforms, so those must be updated
// first. Meshes keep regionUVs untouched and derive page UVs from them again when the region or
// parent mesh changes. For vertex attachments, a slot deform of matching size replaces the stored
// vertices outright; its values are not added to them.
void VertexAttachment::computeWorldVertices(const Slot& slot, float* out) const {
    const std::vector<float>& source = slot.deform.size() == vertices.size() ? slot.deform : vertices;
    if (bones.empty()) {
        const Bone& bone = slot.getBone();
        for (std::size_t i = 0; i + 1 < source.size(); i += 2) {
            float vx = source[i], vy = source[i + 1];
            out[i] = bone.a * vx + bone.b * vy + bone.worldX;
            out[i + 1] = bone.c * vx + bone.d * vy + bone.worldY;
        }
        return;
    }
    const auto& skeletonBones = slot.getBone().getSkeleton().getBones();
    std::size_t influence = 0;
    std::size_t outIndex = 0;
    // The bone list is walked with three cursors. With bones {2, 0, 3, 1, 5}, the first vertex
    // blends bones 0 and 3 from source[0..3], the second follows bone 5 from source[4..5], and
    // four floats are written.
    for (std::size_t i = 0; i < bones.size(); outIndex += 2) {
        float wx = 0, wy = 0;
        int count = bones[i++];
        for (int k = 0; k < count; ++k, ++i, ++influence) {
            const Bone& bone = *skeletonBones[std::size_t(bones[i])];
            float vx = source[influence * 2], vy = source[influence * 2 + 1], weight = weights[influence];
            // The bone's translation is weighted too, so a vertex whose weights do not sum to 1 is
            // pulled towards or away from the skeleton's origin.
            wx += (bone.a * vx + bone.b * vy + bone.worldX) * weight;
            wy += (bone.c * vx + bone.d * vy + bone.worldY) * weight;
        }
        out[outIndex] = wx;
        out[outIndex + 1] = wy;
    }
}

// The type tag picks the cast, so a new attachment class with vertices needs a case here or its
// callers get null.
const VertexAttachment* asVertexAttachment(const Attachment* attachment) {
    if (!attachment) return nullptr;
    switch (attachment->getType()) {
        case AttachmentType::Mesh:
        case AttachmentType::BoundingBox:
        case AttachmentType::Path:
        case AttachmentType::Clipping:
            return static_cast<const VertexAttachment*>(attachment);
        case AttachmentType::Region:
        case AttachmentType::Point:
            break;
    }
    return nullptr;
}

engine::Vec2 PointAttachment::computeWorldPosition(const Bone& bone) const {
    return bone.localToWorld({x, y});
}

float PointAttachment::computeWorldRotation(const Bone& bone) const {
    // The direction turned in bone space, then carried into skeleton space by the bone's axes.
    float cosine = cosDegrees(rotation), sine = sinDegrees(rotation);
    return atan2Degrees(bone.c * cosine + bone.d * sine, bone.a * cosine + bone.b * sine);
}

// Refreshes only the UVs. The corners also depend on the region, so updateOffset has to run
// afterwards. Null maps the whole 0..1 square.
void RegionAttachment::setRegion(const AtlasRegion* region) {
    _region = region;
    // Bottom-left, bottom-right, top-right, top-left of the picture; t grows downwards.
    static constexpr float corners[8] = {0, 1, 1, 1, 1, 0, 0, 0};
    for (int i = 0; i < 8; i += 2) {
        if (region)
            region->pageUV(corners[i], corners[i + 1], _uvs[i], _uvs[i + 1]);
        else {
            _uvs[i] = corners[i];
            _uvs[i + 1] = corners[i + 1];
        }
    }
}

void RegionAttachment::updateOffset() {
    float packedWidth = width, packedHeight = height, originalWidth = width, originalHeight = height;
    float stripLeft = 0, stripBottom = 0;
    if (_region) {
        packedWidth = _region->width;
        packedHeight = _region->height;
        originalWidth = _region->originalWidth != 0 ? _region->originalWidth : packedWidth;
        originalHeight = _region->originalHeight != 0 ? _region->originalHeight : packedHeight;
        stripLeft = _region->offsetX;
        stripBottom = _region->offsetY;
    }
    // A negative original size turns the scale round: the picture is drawn mirrored.
    float unitX = originalWidth != 0 ? width / originalWidth * scaleX : scaleX;
    float unitY = originalHeight != 0 ? height / originalHeight * scaleY : scaleY;
    // Work outwards from the centred original picture. With width 200, scale 1, original width
    // 100, packed width 80 and 10 stripped at the left, unitX is 2, left is -100 + 20 = -80 and
    // right is 80.
    float left = -width / 2 * scaleX + stripLeft * unitX;
    float bottom = -height / 2 * scaleY + stripBottom * unitY;
    float right = left + packedWidth * unitX;
    float top = bottom + packedHeight * unitY;
    float cosine = cosDegrees(rotation), sine = sinDegrees(rotation);
    const float local[8] = {left, bottom, right, bottom, right, top, left, top};
    for (int i = 0; i < 8; i += 2) {
        _offset[i] = local[i] * cosine - local[i + 1] * sine + x;
        _offset[i + 1] = local[i] * sine + local[i + 1] * cosine + y;
    }
}

void RegionAttachment::computeWorldVertices(const Bone& bone, float* out) const {
    for (int i = 0; i < 8; i += 2) {
        float ox = _offset[i], oy = _offset[i + 1];
        out[i] = bone.a * ox + bone.b * oy + bone.worldX;
        out[i + 1] = bone.c * ox + bone.d * oy + bone.worldY;
    }
}

void MeshAttachment::setRegion(const AtlasRegion* region) {
    _region = region;
    updateUVs();
}

void MeshAttachment::updateUVs() {
    _uvs.resize(regionUVs.size());
    for (std::size_t i = 0; i + 1 < regionUVs.size(); i += 2) {
        float u = regionUVs[i], v = regionUVs[i + 1];
        if (!_region) {
            _uvs[i] = u;
            _uvs[i + 1] = v;
            continue;
        }
        // UVs span the original picture; the packed part lacks the stripped whitespace.
        const AtlasRegion& r = *_region;
        float originalWidth = r.originalWidth != 0 ? r.originalWidth : r.width;
        float originalHeight = r.originalHeight != 0 ? r.originalHeight : r.height;
        // offsetY counts from the bottom while v grows downwards, so the top strip is what
        // remains. Original height 100, packed 80 and offsetY 5 leave 15, so v 0.15 gives t 0 and
        // v 0.95 gives t 1.
        float stripTop = originalHeight - r.height - r.offsetY;
        float s = r.width != 0 ? (u * originalWidth - r.offsetX) / r.width : u;
        float t = r.height != 0 ? (v * originalHeight - stripTop) / r.height : v;
        r.pageUV(s, t, _uvs[i], _uvs[i + 1]);
    }
}

// Copies the geometry as it is now, so later changes to the parent need another call. The region
// stays this mesh's own, hence the fresh UVs. Null only drops the link and keeps the geometry.
void MeshAttachment::setParentMesh(const MeshAttachment* parent) {
    _parentMesh = parent;
    if (!parent) return;
    vertices = parent->vertices;
    bones = parent->bones;
    weights = parent->weights;
    setWorldVerticesLength(parent->getWorldVerticesLength());
    regionUVs = parent->regionUVs;
    triangles = parent->triangles;
    hullLength = parent->hullLength;
    updateUVs();
}

}  // namespace skeletal
