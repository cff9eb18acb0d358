// skeleton_json.cpp — fuzzes the skeleton JSON reader: a malformed file must give an error and
// no data; a file it accepts must pose, switch skins, play every animation and mix safely, and
// its clipping polygons must cut the region quads drawn after them. Every picture name resolves
// to one region, so the fuzzer reaches past the atlas lookups. Seeds: fuzz/seeds/skeleton_json.
#include "skeletal/AnimationState.h"
#include "skeletal/Atlas.h"
#include "skeletal/AttachmentLoader.h"
#include "skeletal/Skeleton.h"
#include "skeletal/SkeletonClipping.h"
#include "skeletal/SkeletonJson.h"

#include "engine/platform/Log.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

class AnyRegionLoader : public skeletal::AttachmentLoader {
public:
    AnyRegionLoader() {
        _page.width = _page.height = 64;
        _region.page = &_page;
        _region.width = _region.height = _region.originalWidth = _region.originalHeight = 32;
        _region.degrees = 90;
        _region.u2 = _region.v2 = 0.5f;
    }
    std::unique_ptr<skeletal::RegionAttachment> newRegionAttachment(const skeletal::Skin*,
                                                                    const std::string& name,
                                                                    const std::string& path,
                                                                    std::string&) override {
        auto attachment = std::make_unique<skeletal::RegionAttachment>(name);
        attachment->path = path;
        attachment->setRegion(&_region);
        return attachment;
    }
    std::unique_ptr<skeletal::MeshAttachment> newMeshAttachment(const skeletal::Skin*,
                                                                const std::string& name,
                                                                const std::string& path,
                                                                std::string&) override {
        auto attachment = std::make_unique<skeletal::MeshAttachment>(name);
        attachment->path = path;
        attachment->setRegion(&_region);
        return attachment;
    }

private:
    skeletal::AtlasPage _page;
    skeletal::AtlasRegion _region;
};

// What drawing does with clipping, without GL: polygons start and end in draw order and cut quads.
void clipRegions(const skeletal::Skeleton& skeleton) {
    static constexpr uint16_t quad[6] = {0, 1, 2, 2, 3, 0};
    skeletal::SkeletonClipping clipping;
    float positions[8];
    for (const skeletal::Slot* slot : skeleton.getDrawOrder()) {
        const skeletal::Attachment* attachment = slot->getAttachment();
        if (attachment && slot->getBone().active) {
            if (attachment->getType() == skeletal::AttachmentType::Clipping) {
                clipping.clipStart(*slot, static_cast<const skeletal::ClippingAttachment&>(*attachment));
            } else if (attachment->getType() == skeletal::AttachmentType::Region && clipping.isClipping()) {
                const auto& region = static_cast<const skeletal::RegionAttachment&>(*attachment);
                region.computeWorldVertices(slot->getBone(), positions);
                clipping.clipTriangles(positions, region.getUVs(), quad, 6);
            }
        }
        clipping.clipEnd(*slot);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::setLogToStderr(false), true);
    (void)quiet;
    AnyRegionLoader loader;
    skeletal::SkeletonJson reader(loader);
    auto skeletonData = reader.readSkeletonData(std::string(reinterpret_cast<const char*>(data), size));
    if (!skeletonData) {
        if (reader.getError().empty()) __builtin_trap();  // a failure must say why
        return 0;
    }
    skeletal::Skeleton skeleton(*skeletonData);
    for (const auto& skin : skeletonData->skins) skeleton.setSkin(skin.get());
    skeletal::AnimationStateData stateData(*skeletonData);
    stateData.setDefaultMix(0.1f);
    skeletal::AnimationState state(stateData);
    for (const auto& animation : skeletonData->animations) {
        state.setAnimation(0, animation.get(), true);
        state.addAnimation(1, animation.get(), false, 0);
        for (float delta : {0.f, 0.05f, 0.3f, -0.2f}) {
            state.update(delta);
            state.apply(skeleton);
            skeleton.updateWorldTransform();
        }
        clipRegions(skeleton);
    }
    volatile float sink = skeleton.getBounds().size.width;
    (void)sink;
    return 0;
}
