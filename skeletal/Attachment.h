// Attachment.h — what a slot can show: textured regions and meshes (plain, weighted or linked
// to another mesh), bounding-box, path and clipping polygons, and points. Owned by the skin that
// lists them; slots, constraints and timelines point at them.
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"

#include <cstdint>
#include <string>
#include <vector>

namespace skeletal {

class Bone;
class Slot;
struct AtlasRegion;
struct SlotData;

enum class AttachmentType { Region, Mesh, BoundingBox, Path, Point, Clipping };

class Attachment {
public:
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;
    virtual ~Attachment() = default;

    const std::string& getName() const { return _name; }
    AttachmentType getType() const { return _type; }

protected:
    Attachment(std::string name, AttachmentType type) : _name(std::move(name)), _type(type) {}

private:
    std::string _name;
    AttachmentType _type;
};

// A polygon whose vertices hang on one bone (the slot's) or, weighted, on several.
class VertexAttachment : public Attachment {
public:
    // Positions in skeleton space, two floats a vertex, into `out` (getWorldVerticesLength floats).
    // Uses the slot's deform when it holds one for this attachment.
    void computeWorldVertices(const Slot& slot, float* out) const;
    int getWorldVerticesLength() const { return _worldVerticesLength; }
    bool isWeighted() const { return !bones.empty(); }
    // The attachment whose deform keys move this one.
    virtual const VertexAttachment* getDeformSource() const { return this; }

    // Unweighted: x, y a vertex in the slot bone's space. Weighted: x, y a bone influence in that
    // bone's space. Deform keys have the same layout.
    std::vector<float> vertices;
    // Weighted only: a vertex's influence count, then that many skeleton bone indices.
    std::vector<int> bones;
    std::vector<float> weights;  // one per influence

    // Fixes the vertex count after the vectors are filled.
    void setWorldVerticesLength(int length) { _worldVerticesLength = length; }

protected:
    using Attachment::Attachment;

private:
    int _worldVerticesLength = 0;
};

class RegionAttachment : public Attachment {
public:
    explicit RegionAttachment(std::string name) : Attachment(std::move(name), AttachmentType::Region) {}

    // Corner order of offsets, world vertices and UVs: bottom-left, bottom-right, top-right, top-left.
    void setRegion(const AtlasRegion* region);
    const AtlasRegion* getRegion() const { return _region; }
    // Recomputes the corners from the placement below and the region's whitespace.
    void updateOffset();
    void computeWorldVertices(const Bone& bone, float* out) const;  // 8 floats
    const float* getOffset() const { return _offset; }
    const float* getUVs() const { return _uvs; }

    std::string path;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
    engine::Color4F color;

private:
    const AtlasRegion* _region = nullptr;  // owned by the atlas
    float _offset[8] = {};
    float _uvs[8] = {};
};

class MeshAttachment : public VertexAttachment {
public:
    explicit MeshAttachment(std::string name) : VertexAttachment(std::move(name), AttachmentType::Mesh) {}

    void setRegion(const AtlasRegion* region);
    const AtlasRegion* getRegion() const { return _region; }
    // Maps regionUVs (0..1 over the original picture) into the atlas page.
    void updateUVs();
    const std::vector<float>& getUVs() const { return _uvs; }

    // A linked mesh takes the geometry of `parent`; with inheritDeform the parent's deform keys move it.
    void setParentMesh(const MeshAttachment* parent);
    const MeshAttachment* getParentMesh() const { return _parentMesh; }
    const VertexAttachment* getDeformSource() const override {
        return _parentMesh && inheritDeform ? _parentMesh->getDeformSource() : this;
    }

    std::string path;
    std::vector<float> regionUVs;
    std::vector<uint16_t> triangles;
    int hullLength = 0;
    float width = 0, height = 0;
    engine::Color4F color;
    bool inheritDeform = true;

private:
    const AtlasRegion* _region = nullptr;         // owned by the atlas
    const MeshAttachment* _parentMesh = nullptr;  // owned by its skin
    std::vector<float> _uvs;
};

class BoundingBoxAttachment : public VertexAttachment {
public:
    explicit BoundingBoxAttachment(std::string name)
        : VertexAttachment(std::move(name), AttachmentType::BoundingBox) {}
};

// Cubic Bézier curves through knots: each knot is three vertices (in handle, knot, out handle).
class PathAttachment : public VertexAttachment {
public:
    explicit PathAttachment(std::string name) : VertexAttachment(std::move(name), AttachmentType::Path) {}

    std::vector<float> lengths;  // setup distance from the start to the end of each curve
    bool closed = false;
    bool constantSpeed = true;  // measure the curves each frame instead of trusting `lengths`
};

// A position and direction on a bone, for effects and code to read.
class PointAttachment : public Attachment {
public:
    explicit PointAttachment(std::string name) : Attachment(std::move(name), AttachmentType::Point) {}

    engine::Vec2 computeWorldPosition(const Bone& bone) const;
    // Degrees in skeleton space.
    float computeWorldRotation(const Bone& bone) const;

    float x = 0, y = 0, rotation = 0;
};

// A polygon that cuts what the slots from its own to `endSlot` draw.
class ClippingAttachment : public VertexAttachment {
public:
    explicit ClippingAttachment(std::string name)
        : VertexAttachment(std::move(name), AttachmentType::Clipping) {}

    const SlotData* endSlot = nullptr;  // owned by the skeleton data; null: to the end of the draw order
};

// Null for attachments without vertices (regions, points).
const VertexAttachment* asVertexAttachment(const Attachment* attachment);

}  // namespace skeletal
