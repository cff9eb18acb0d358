// SkeletonRenderer.cpp — loading for one node, and turning the posed skeleton into batched
// triangles in world space.
#include "skeletal/SkeletonRenderer.h"

#include "skeletal/SkeletonJson.h"

#include "engine/base/Director.h"
#include "engine/platform/Log.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/Renderer.h"

#include <algorithm>

namespace skeletal {
namespace {

constexpr uint16_t kQuadTriangles[6] = {0, 1, 2, 2, 3, 0};
constexpr std::size_t kMaxBatchVertices = 65535;  // 16-bit indices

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

uint8_t toByte(float channel) { return uint8_t(std::clamp(channel, 0.f, 1.f) * 255.f + 0.5f); }

}  // namespace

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
    _ownedAtlas = std::move(atlas);
    return initWithJsonFile(jsonFile, *_ownedAtlas, scale);
}

bool SkeletonRenderer::initWithJsonFile(const std::string& jsonFile, const Atlas& atlas, float scale) {
    auto loader = std::make_unique<AtlasAttachmentLoader>(atlas);
    SkeletonJson json(*loader);
    json.setScale(scale);
    auto data = json.readSkeletonDataFile(jsonFile);
    if (!data) {
        engine::log("skeletal", "cannot load skeleton: %s", json.getError().c_str());
        return false;
    }
    if (!Node::init()) return false;
    _ownedLoader = std::move(loader);
    _ownedData = std::move(data);
    setSkeletonData(_ownedData.get());
    return true;
}

void SkeletonRenderer::setSkeletonData(const SkeletonData* data) {
    _data = data;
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

void SkeletonRenderer::appendTriangles(const engine::AffineTransform& transform,
                                       const engine::Texture2D* texture, const engine::BlendFunc& blend,
                                       const float* positions, const float* uvs, std::size_t vertexCount,
                                       const uint16_t* indices, std::size_t indexCount,
                                       engine::Color4B color) {
    if (vertexCount == 0 || vertexCount > kMaxBatchVertices) return;
    if (_batches.empty() || _batches.back().texture != texture || !(_batches.back().blend == blend) ||
        _batches.back().vertexCount + vertexCount > kMaxBatchVertices)
        _batches.push_back({texture, blend, _vertices.size(), 0, _indices.size(), 0});
    Batch& batch = _batches.back();
    auto base = uint16_t(batch.vertexCount);
    for (std::size_t i = 0; i < vertexCount; ++i) {
        engine::V2F_C4B_T2F vertex;
        vertex.vertices = transform.apply(engine::Vec2{positions[2 * i], positions[2 * i + 1]});
        vertex.colors = color;
        vertex.texCoords = {uvs[2 * i], uvs[2 * i + 1]};
        _vertices.push_back(vertex);
    }
    for (std::size_t i = 0; i < indexCount; ++i) _indices.push_back(uint16_t(base + indices[i]));
    batch.vertexCount += vertexCount;
    batch.indexCount += indexCount;
}

void SkeletonRenderer::draw(engine::Renderer* renderer, const engine::AffineTransform& transform, uint32_t) {
    _vertices.clear();
    _indices.clear();
    _batches.clear();
    const engine::Color3B& nodeColor = getDisplayedColor();
    float nodeAlpha = getDisplayedOpacity() / 255.f;
    const engine::Color4F& skeletonColor = _skeleton->color;

    for (const Slot* slot : _skeleton->getDrawOrder()) {
        const Attachment* attachment = slot->getAttachment();
        if (!attachment) continue;
        const AtlasRegion* region = nullptr;
        const float* uvs = nullptr;
        const uint16_t* indices = kQuadTriangles;
        std::size_t vertexCount = 4, indexCount = 6;
        engine::Color4F tint;
        if (attachment->getType() == AttachmentType::Region) {
            const auto& r = static_cast<const RegionAttachment&>(*attachment);
            region = r.getRegion();
            uvs = r.getUVs();
            tint = r.color;
            _worldVertices.resize(8);
            r.computeWorldVertices(slot->getBone(), _worldVertices.data());
        } else if (attachment->getType() == AttachmentType::Mesh) {
            const auto& m = static_cast<const MeshAttachment&>(*attachment);
            region = m.getRegion();
            uvs = m.getUVs().data();
            tint = m.color;
            indices = m.triangles.data();
            indexCount = m.triangles.size();
            vertexCount = std::size_t(m.getWorldVerticesLength() / 2);
            _worldVertices.resize(std::size_t(m.getWorldVerticesLength()));
            m.computeWorldVertices(*slot, _worldVertices.data());
        } else {
            continue;  // bounding boxes are for hit tests only
        }
        engine::Texture2D* texture = region && region->page ? region->page->texture.get() : nullptr;
        if (!texture) continue;
        if (texture->isUploadPending()) texture->uploadPendingImage();

        float alpha = skeletonColor.a * slot->color.a * tint.a * nodeAlpha;
        if (alpha <= 0) continue;
        bool premultiplied = texture->hasPremultipliedAlpha();
        float rgbScale = premultiplied || _opacityModifyRGB ? alpha : 1.f;
        engine::Color4B color{
            toByte(skeletonColor.r * slot->color.r * tint.r * nodeColor.r / 255.f * rgbScale),
            toByte(skeletonColor.g * slot->color.g * tint.g * nodeColor.g / 255.f * rgbScale),
            toByte(skeletonColor.b * slot->color.b * tint.b * nodeColor.b / 255.f * rgbScale), toByte(alpha)};
        appendTriangles(transform, texture, blendFor(slot->getData().blendMode, premultiplied),
                        _worldVertices.data(), uvs, vertexCount, indices, indexCount, color);
    }
    if (_batches.empty()) return;

    if (!_program) {
        _program = engine::Director::getInstance()->getGLProgramCache()->getProgram(
            engine::GLProgramCache::kPositionTextureColor);
    }
    while (_commands.size() < _batches.size()) _commands.emplace_back();
    for (std::size_t i = 0; i < _batches.size(); ++i) {
        const Batch& batch = _batches[i];
        engine::TrianglesCommand::Triangles triangles{
            &_vertices[batch.firstVertex], &_indices[batch.firstIndex], unsigned(batch.vertexCount),
            unsigned(batch.indexCount)};
        _commands[i].init(_globalZOrder, batch.texture->getName(), _program.get(), batch.blend, triangles);
        renderer->addCommand(&_commands[i]);
    }
}

}  // namespace skeletal
