// SkeletonRenderer.h — the engine node that draws a skeleton: attachments in draw order, slot
// colour times node colour and opacity, two-colour tint, slot blend modes, premultiplied alpha,
// clipping, with triangles that share a texture and blend batched into one command.
// SkeletonAnimation adds playing.
#pragma once

#include "skeletal/Atlas.h"
#include "skeletal/AttachmentLoader.h"
#include "skeletal/Skeleton.h"
#include "skeletal/SkeletonClipping.h"
#include "skeletal/SkeletonData.h"

#include "engine/nodes/Node.h"
#include "engine/renderer/BlendFunc.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/TrianglesCommand.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace skeletal {

class SkeletonRenderer : public engine::Node {
public:
    // On shared data that must outlive the node (the caller keeps it, e.g. in a cache).
    static SkeletonRenderer* createWithData(const SkeletonData* data);
    // Loads the atlas and the JSON for this node alone; null (logged) when either fails.
    static SkeletonRenderer* createWithFile(const std::string& jsonFile, const std::string& atlasFile,
                                            float scale = 1);

    bool initWithData(const SkeletonData* data);
    bool initWithFile(const std::string& jsonFile, const std::string& atlasFile, float scale);
    // The JSON read against an atlas the caller owns (it must outlive the node).
    bool initWithJsonFile(const std::string& jsonFile, const Atlas& atlas, float scale);

    Skeleton* getSkeleton() const { return _skeleton.get(); }
    const SkeletonData* getSkeletonData() const { return _data; }
    // True when the node loaded its data itself and frees it with itself.
    bool ownsSkeletonData() const { return _ownedData != nullptr; }

    void updateWorldTransform() { _skeleton->updateWorldTransform(); }
    void setToSetupPose() { _skeleton->setToSetupPose(); }
    void setBonesToSetupPose() { _skeleton->setBonesToSetupPose(); }
    void setSlotsToSetupPose() { _skeleton->setSlotsToSetupPose(); }
    Bone* findBone(const std::string& name) const { return _skeleton->findBone(name); }
    Slot* findSlot(const std::string& name) const { return _skeleton->findSlot(name); }
    // Empty name removes the skin. False for an unknown skin.
    bool setSkin(const std::string& name);
    Attachment* getAttachment(const std::string& slotName, const std::string& name) const {
        return _skeleton->getAttachment(slotName, name);
    }
    bool setAttachment(const std::string& slotName, const std::string& name) {
        return _skeleton->setAttachment(slotName, name);
    }

    // Vertex colours take the alpha into their RGB, as premultiplied pictures need.
    void setOpacityModifyRGB(bool modify) override { _opacityModifyRGB = modify; }
    bool isOpacityModifyRGB() const override { return _opacityModifyRGB; }

    // The skeleton's bounds in the parent's space.
    engine::Rect getBoundingBox() const override;
    void draw(engine::Renderer* renderer, const engine::AffineTransform& transform, uint32_t flags) override;

    ~SkeletonRenderer() override;

protected:
    SkeletonRenderer() = default;

private:
    struct Batch {
        const engine::Texture2D* texture;
        engine::BlendFunc blend;
        std::size_t firstVertex, vertexCount, firstIndex, indexCount;
    };

    void setSkeletonData(const SkeletonData* data);
    void drawSlot(const engine::AffineTransform& transform, const Slot& slot);
    void appendTriangles(const engine::AffineTransform& transform, const engine::Texture2D* texture,
                         const engine::BlendFunc& blend, const float* positions, const float* uvs,
                         std::size_t vertexCount, const uint16_t* indices, std::size_t indexCount,
                         engine::Color4B light, engine::Color4B dark);
    void submitBatches(engine::Renderer* renderer);
    void drawTwoColorBatch(std::size_t index) const;

    // Set when the node loaded its own data; the atlas and loader must outlive the data.
    std::unique_ptr<Atlas> _ownedAtlas;
    std::unique_ptr<AttachmentLoader> _ownedLoader;
    std::unique_ptr<SkeletonData> _ownedData;
    const SkeletonData* _data = nullptr;  // _ownedData or the caller's
    std::unique_ptr<Skeleton> _skeleton;
    bool _opacityModifyRGB = false;
    // Set when a slot has a dark colour: then every slot draws with the two-colour program, so
    // that they still batch together.
    bool _twoColor = false;

    // Frame buffers, kept across frames so that drawing allocates nothing in steady state.
    std::vector<float> _worldVertices;
    std::vector<engine::V2F_C4B_T2F> _vertices;
    std::vector<uint16_t> _indices;
    std::vector<engine::Color4B> _darkColors;  // beside _vertices, two-colour drawing only
    std::vector<Batch> _batches;
    SkeletonClipping _clipping;
    std::deque<engine::TrianglesCommand> _commands;  // stable addresses until the frame renders
    std::deque<engine::CustomCommand> _twoColorCommands;
    mutable engine::RefPtr<engine::GLProgram> _program;
};

}  // namespace skeletal
