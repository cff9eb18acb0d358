// SkeletonRenderer.cpp — loading for one node, and turning the posed skeleton into batched
// triangles in world space, clipped where a clipping attachment says, drawn through the renderer's
// batches or, with two-colour tint, by custom commands that feed the dark colour too.
#include "skeletal/SkeletonRenderer.h"

#include "skeletal/SkeletonJson.h"

#include "engine/base/Director.h"
#include "engine/platform/Log.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/Renderer.h"

#include <algorithm>

namespace skeletal {
namespace {

// Builds a posed skeleton's triangles on the CPU every frame and hands them to the renderer.
// draw() empties the frame buffers and passes the slots in draw order to drawSlot(), which picks
// geometry, colours and clipping; appendTriangles() then merges neighbours with equal texture and
// blend into batches, and submitBatches() queues one command per batch. Those commands point into
// the frame buffers or index them when they run, so the buffers must stay unchanged until the
// renderer has executed them. An init method must have succeeded before any other call, because
// the skeleton is created there.
constexpr uint16_t kQuadTriangles[6] = {0, 1, 2, 2, 3, 0};
constexpr std::size_t kMaxBatchVertices = 65535;  // 16-bit indices

// Only Additive and Normal depend on premultiplication: premultiplied colours already carry their
// alpha, so Additive takes them with GL_ONE, while straight colours still need GL_SRC_ALPHA.
engine::BlendFunc blendFor(BlendMode mode, bool premultiplied) {
    switch (mode) {
        case BlendMode::Additive:
            return {GLenum(premultiplied ? GL_ONE : GL_SRC_ALPHA), GL_ONE};
        case BlendMode::Multiply:
            return {GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA};
        case BlendMode::Screen:
            return {GL_ONE, GL_ONE_MINUS_SRC_COLOR};
        case BlendMode::Normal:
            break;
    }
    return premultiplied ? engine::BlendFunc::ALPHA_PREMULTIPLIED
                         : engine::BlendFunc::ALPHA_NON_PREMULTIPLIED;
}

// Clamps first, because converting an out-of-range float to uint8_t is undefined, then rounds to
// nearest: 0.5 gives 127.5 + 0.5 = 128, and 1 gives 255.5, cut to 255.
uint8_t toByte(float channel) { return uint8_t(std::clamp(channel, 0.f, 1.f) * 255.f + 0.5f); }

}  // namespace

// A failed node can be deleted directly because autorelease() has not been called on it yet.
SkeletonRenderer* SkeletonRenderer::createWithData(const SkeletonData* data) {
    auto* node = new SkeletonRenderer();
    if (!node->initWithData(data)) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

SkeletonRenderer* SkeletonRenderer::createWithFile(const std::string& jsonFile, const std::string& atlasFile,
                                                   float scale) {
    auto* node = new SkeletonRenderer();
    if (!node->initWithFile(jsonFile, atlasFile, scale)) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

SkeletonRenderer::~SkeletonRenderer() = default;

bool SkeletonRenderer::initWithData(const SkeletonData* data) {
    if (!data) {
        engine::log("skeletal", "SkeletonRenderer: no skeleton data");
        return false;
    }
    if (!Node::init()) return false;
    setSkeletonData(data);
    return true;
}

bool SkeletonRenderer::initWithFile(const std::string& jsonFile, const std::string& atlasFile, float scale) {
    std::string error;
    auto atlas = Atlas::createFromFile(atlasFile, true, error);
    if (!atlas) {
        engine::log("skeletal", "cannot load atlas: %s", error.c_str());
        return false;
    }
    // Stored in the member before the JSON is read, since the loader made next refers to this
    // atlas and has to find it at its final place.
    _ownedAtlas = std::move(atlas);
    return initWithJsonFile(jsonFile, *_ownedAtlas, scale);
}

bool SkeletonRenderer::initWithJsonFile(const std::string& jsonFile, const Atlas& atlas, float scale) {
    auto loader = std::make_unique<AtlasAttachmentLoader>(atlas);
    SkeletonJson json(*loader);
    json.setScale(scale);
    // On the early returns below, the data is destroyed before the loader it was read with,
    // because locals go in reverse order of declaration.
    auto data = json.readSkeletonDataFile(jsonFile);
    if (!data) {
        engine::log("skeletal", "cannot load skeleton: %s", json.getError().c_str());
        return false;
    }
    if (!Node::init()) return false;
    // Moving the pointer leaves the loader object itself in place, so references to it stay valid.
    _ownedLoader = std::move(loader);
    _ownedData = std::move(data);
    setSkeletonData(_ownedData.get());
    return true;
}

// Expects non-null data. The two-colour choice is made here for the whole node: it decides whether
// appendTriangles() fills _darkColors and which kind of command submitBatches() queues.
void SkeletonRenderer::setSkeletonData(const SkeletonData* data) {
    _data = data;
    _twoColor =
        std::any_of(data->slots.begin(), data->slots.end(), [](const auto& s) { return s->hasDarkColor; });
    _skeleton = std::make_unique<Skeleton>(*data);
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
}

bool SkeletonRenderer::setSkin(const std::string& name) {
    if (name.empty()) {
        _skeleton->setSkin(nullptr);
        return true;
    }
    return _skeleton->setSkin(name);
}

engine::Rect SkeletonRenderer::getBoundingBox() const {
    return getNodeToParentTransform().apply(_skeleton->getBounds());
}

// Copies one piece into the frame buffers, moving positions through the node's transform.
// Positions and uvs are x, y pairs, and indices count from the piece's own first vertex. Only the
// last batch can be extended, which preserves draw order: pieces with textures A, B, A make three
// batches.
void SkeletonRenderer::appendTriangles(const engine::AffineTransform& transform,
                                       const engine::Texture2D* texture, const engine::BlendFunc& blend,
                                       const float* positions, const float* uvs, std::size_t vertexCount,
                                       const uint16_t* indices, std::size_t indexCount, engine::Color4B light,
                                       engine::Color4B dark) {
    // A piece is not split across batches, so one that exceeds the limit by itself is left out.
    if (vertexCount == 0 || vertexCount > kMaxBatchVertices) return;
    // The size test keeps every index within 16 bits: with 65532 vertices in the batch, a quad
    // would make 65536, so it opens a new batch.
    if (_batches.empty() || _batches.back().texture != texture || !(_batches.back().blend == blend) ||
        _batches.back().vertexCount + vertexCount > kMaxBatchVertices)
        _batches.push_back({texture, blend, _vertices.size(), 0, _indices.size(), 0});
    Batch& batch = _batches.back();
    // Indices are rebased to the batch, not to the whole buffer: after 4 earlier vertices, the
    // quad 0, 1, 2, 2, 3, 0 is stored as 4, 5, 6, 6, 7, 4.
    auto base = uint16_t(batch.vertexCount);
    for (std::size_t i = 0; i < vertexCount; ++i) {
        engine::V2F_C4B_T2F vertex;
        vertex.vertices = transform.apply(engine::Vec2{positions[2 * i], positions[2 * i + 1]});
        vertex.colors = light;
        vertex.texCoords = {uvs[2 * i], uvs[2 * i + 1]};
        _vertices.push_back(vertex);
    }
    // One entry per vertex keeps this array parallel to _vertices, so a batch's firstVertex is
    // valid for both.
    if (_twoColor) _darkColors.insert(_darkColors.end(), vertexCount, dark);
    for (std::size_t i = 0; i < indexCount; ++i) _indices.push_back(uint16_t(base + indices[i]));
    batch.vertexCount += vertexCount;
    batch.indexCount += indexCount;
}

void SkeletonRenderer::drawSlot(const engine::AffineTransform& transform, const Slot& slot) {
    const Attachment* attachment = slot.getAttachment();
    // This also comes before the clipping case, so a clipping attachment on an inactive bone
    // starts no clip.
    if (!attachment || !slot.getBone().active) return;
    const AtlasRegion* region = nullptr;
    const float* uvs = nullptr;
    const uint16_t* indices = kQuadTriangles;
    std::size_t vertexCount = 4, indexCount = 6;
    engine::Color4F tint;
    switch (attachment->getType()) {
        case AttachmentType::Region: {
            const auto& r = static_cast<const RegionAttachment&>(*attachment);
            region = r.getRegion();
            uvs = r.getUVs();
            tint = r.color;
            // Four corners with x and y each. The buffer is scratch space, overwritten by the next
            // drawn slot.
            _worldVertices.resize(8);
            r.computeWorldVertices(slot.getBone(), _worldVertices.data());
            break;
        }
        case AttachmentType::Mesh: {
            const auto& m = static_cast<const MeshAttachment&>(*attachment);
            region = m.getRegion();
            uvs = m.getUVs().data();
            tint = m.color;
            indices = m.triangles.data();
            indexCount = m.triangles.size();
            // The length counts floats, so 12 means 6 vertices.
            vertexCount = std::size_t(m.getWorldVerticesLength() / 2);
            _worldVertices.resize(std::size_t(m.getWorldVerticesLength()));
            m.computeWorldVertices(slot, _worldVertices.data());
            break;
        }
        case AttachmentType::Clipping:
            // Produces no triangles itself; the clip it starts applies to the slots drawn after
            // it, until draw() ends it.
            _clipping.clipStart(slot, static_cast<const ClippingAttachment&>(*attachment));
            return;
        default:
            return;  // bounding boxes, paths and points are not drawn
    }
    engine::Texture2D* texture = region && region->page ? region->page->texture.get() : nullptr;
    if (!texture) return;
    // Must happen before the batch is drawn, as the commands bind this texture by its GL name.
    if (texture->isUploadPending()) texture->uploadPendingImage();

    const engine::Color3B& nodeColor = getDisplayedColor();
    const engine::Color4F& skeletonColor = _skeleton->color;
    // The opacity is 0 to 255 and the other factors are fractions: opacity 128 with the rest at 1
    // gives about 0.502, stored as byte 128.
    float alpha = skeletonColor.a * slot.color.a * tint.a * getDisplayedOpacity() / 255.f;
    if (alpha <= 0) return;
    bool premultiplied = texture->hasPremultipliedAlpha();
    // With full red and alpha 0.5, the red byte is 128 when alpha is multiplied in and 255
    // otherwise.
    float rgbScale = premultiplied || _opacityModifyRGB ? alpha : 1.f;
    engine::Color4B light{toByte(skeletonColor.r * slot.color.r * tint.r * nodeColor.r / 255.f * rgbScale),
                          toByte(skeletonColor.g * slot.color.g * tint.g * nodeColor.g / 255.f * rgbScale),
                          toByte(skeletonColor.b * slot.color.b * tint.b * nodeColor.b / 255.f * rgbScale),
                          toByte(alpha)};
    // The dark colour's alpha tells the program whether the texture is premultiplied.
    const engine::Color4F dark = slot.getData().hasDarkColor ? slot.darkColor : engine::Color4F{0, 0, 0, 1};
    engine::Color4B darkBytes{toByte(dark.r * rgbScale), toByte(dark.g * rgbScale), toByte(dark.b * rgbScale),
                              uint8_t(premultiplied ? 255 : 0)};

    const float* positions = _worldVertices.data();
    if (_clipping.isClipping()) {
        // Clipping works on positions before the node transform, which appendTriangles() applies
        // later. Its output replaces geometry, uvs, indices and both counts together, since
        // cutting changes the number of vertices. Colours need no such step because they are
        // uniform across the slot.
        if (!_clipping.clipTriangles(positions, uvs, indices, indexCount)) return;
        positions = _clipping.getPositions().data();
        uvs = _clipping.getUVs().data();
        indices = _clipping.getIndices().data();
        vertexCount = _clipping.getPositions().size() / 2;
        indexCount = _clipping.getIndices().size();
    }
    appendTriangles(transform, texture, blendFor(slot.getData().blendMode, premultiplied), positions, uvs,
                    vertexCount, indices, indexCount, light, darkBytes);
}

void SkeletonRenderer::draw(engine::Renderer* renderer, const engine::AffineTransform& transform, uint32_t) {
    // Clearing keeps the vectors' capacity for the next frame.
    _vertices.clear();
    _darkColors.clear();
    _indices.clear();
    _batches.clear();
    for (const Slot* slot : _skeleton->getDrawOrder()) {
        drawSlot(transform, *slot);
        // Called even for slots that drew nothing, so a clip can end at a hidden slot; coming
        // after drawSlot(), it leaves the end slot itself clipped.
        _clipping.clipEnd(*slot);
    }
    // Closes a clip still open after the last slot, so that it cannot reach into the next frame.
    _clipping.clipEnd();
    if (!_batches.empty()) submitBatches(renderer);
}

// Has to run after all slots are appended: growing _vertices or _indices would move them and break
// the pointers stored in the commands.
void SkeletonRenderer::submitBatches(engine::Renderer* renderer) {
    engine::GLProgramCache* programs = engine::Director::getInstance()->getGLProgramCache();
    if (_twoColor) {
        if (!_program) _program = programs->getProgram(engine::GLProgramCache::kPositionTextureTwoColor);
        if (!_program) return;  // logged by the cache
        while (_twoColorCommands.size() < _batches.size()) _twoColorCommands.emplace_back();
        for (std::size_t i = 0; i < _batches.size(); ++i) {
            // Captures the node and a batch number, so both the node and _batches must still be
            // there when the command runs.
            _twoColorCommands[i].init(_globalZOrder, [this, i] { drawTwoColorBatch(i); });
            renderer->addCommand(&_twoColorCommands[i]);
        }
        return;
    }
    if (!_program) _program = programs->getProgram(engine::GLProgramCache::kPositionTextureColor);
    while (_commands.size() < _batches.size()) _commands.emplace_back();
    for (std::size_t i = 0; i < _batches.size(); ++i) {
        const Batch& batch = _batches[i];
        engine::TrianglesCommand::Triangles triangles{
            &_vertices[batch.firstVertex], &_indices[batch.firstIndex], unsigned(batch.vertexCount),
            unsigned(batch.indexCount)};
        _commands[i].init(_globalZOrder, batch.texture->getName(), _program.get(), batch.blend, triangles);
        _commands[i].setTexture(batch.texture);
        renderer->addCommand(&_commands[i]);
    }
}

void SkeletonRenderer::drawTwoColorBatch(std::size_t index) const {
    // Runs while the frame renders, after the renderer has drawn what it batched before.
    const Batch& batch = _batches[index];
    engine::Renderer* renderer = engine::Director::getInstance()->getRenderer();
    // A stencil pass's override (alpha test) wins, as it does for batched draws.
    engine::GLProgram* program =
        renderer->getProgramOverride() ? renderer->getProgramOverride() : _program.get();
    program->use();
    program->setProjection(renderer->getProjection());
    glBindBuffer(GL_ARRAY_BUFFER, 0);  // the arrays below are client memory
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, batch.texture->getName());
    glEnable(GL_BLEND);
    // Alpha has its own factors, so the target gathers coverage whatever the slot's blend mode:
    // 0.5 drawn over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75.
    glBlendFuncSeparate(batch.blend.src, batch.blend.dst, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const engine::V2F_C4B_T2F* vertices = &_vertices[batch.firstVertex];
    constexpr auto stride = GLsizei(sizeof(engine::V2F_C4B_T2F));
    using engine::GLProgram;
    for (GLuint attribute : {GLProgram::kAttributePosition, GLProgram::kAttributeColor,
                             GLProgram::kAttributeTexCoord, GLProgram::kAttributeDarkColor})
        glEnableVertexAttribArray(attribute);
    glVertexAttribPointer(GLProgram::kAttributePosition, 2, GL_FLOAT, GL_FALSE, stride, &vertices->vertices);
    glVertexAttribPointer(GLProgram::kAttributeColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          &vertices->colors);
    glVertexAttribPointer(GLProgram::kAttributeTexCoord, 2, GL_FLOAT, GL_FALSE, stride, &vertices->texCoords);
    // Stride 0 means tightly packed, as dark colours lie in their own array rather than inside the
    // vertex struct.
    glVertexAttribPointer(GLProgram::kAttributeDarkColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, 0,
                          &_darkColors[batch.firstVertex]);
    // The batch-relative indices fit because every attribute pointer above starts at firstVertex.
    glDrawElements(GL_TRIANGLES, GLsizei(batch.indexCount), GL_UNSIGNED_SHORT, &_indices[batch.firstIndex]);
    // Left enabled, this attribute would keep pointing into this node's memory during later draws
    // that supply no dark colours.
    glDisableVertexAttribArray(GLProgram::kAttributeDarkColor);
    renderer->countDrawCall(vertices, unsigned(batch.vertexCount), &_indices[batch.firstIndex],
                            unsigned(batch.indexCount));
}

}  // namespace skeletal
