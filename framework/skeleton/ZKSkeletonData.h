// ZKSkeletonData.h — one loaded skeleton: the parsed data, the atlas it was read with (with its
// page textures) and the attachment loader. Reference counted: the skeleton data cache holds one
// reference and every skeleton node made from it one more.
#pragma once

#include "engine/base/Ref.h"
#include "skeletal/Atlas.h"
#include "skeletal/AttachmentLoader.h"
#include "skeletal/SkeletonData.h"

#include <memory>

class ZKSkeletonData : public engine::Ref {
public:
    // Starts with the one reference that the cache takes over.
    ZKSkeletonData(std::unique_ptr<skeletal::SkeletonData> data, std::unique_ptr<skeletal::Atlas> atlas,
                   std::unique_ptr<skeletal::AtlasAttachmentLoader> loader);
    ~ZKSkeletonData() override;

    const skeletal::SkeletonData* getSkeletonData() const { return _skeletonData.get(); }
    const skeletal::Atlas* getAtlas() const { return _atlas.get(); }

private:
    std::unique_ptr<skeletal::SkeletonData> _skeletonData;
    std::unique_ptr<skeletal::Atlas> _atlas;
    std::unique_ptr<skeletal::AtlasAttachmentLoader> _attachmentLoader;  // reads _atlas
};
