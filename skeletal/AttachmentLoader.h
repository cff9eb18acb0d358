// AttachmentLoader.h — makes the attachments a skeleton file names and ties them to their
// pictures. The atlas loader finds each picture as a region of one atlas.
#pragma once

#include "skeletal/Attachment.h"

#include <memory>
#include <string>

namespace skeletal {

class Atlas;
class Skin;

class AttachmentLoader {
public:
    virtual ~AttachmentLoader() = default;
    // Null with `error` set when the picture cannot be found. `skin` may be null.
    virtual std::unique_ptr<RegionAttachment> newRegionAttachment(const Skin* skin, const std::string& name,
                                                                  const std::string& path,
                                                                  std::string& error) = 0;
    virtual std::unique_ptr<MeshAttachment> newMeshAttachment(const Skin* skin, const std::string& name,
                                                              const std::string& path,
                                                              std::string& error) = 0;
    virtual std::unique_ptr<BoundingBoxAttachment> newBoundingBoxAttachment(const Skin* skin,
                                                                            const std::string& name) {
        return std::make_unique<BoundingBoxAttachment>(name);
    }
    virtual std::unique_ptr<PathAttachment> newPathAttachment(const Skin* skin, const std::string& name) {
        return std::make_unique<PathAttachment>(name);
    }
    virtual std::unique_ptr<PointAttachment> newPointAttachment(const Skin* skin, const std::string& name) {
        return std::make_unique<PointAttachment>(name);
    }
    virtual std::unique_ptr<ClippingAttachment> newClippingAttachment(const Skin* skin,
                                                                      const std::string& name) {
        return std::make_unique<ClippingAttachment>(name);
    }
};

class AtlasAttachmentLoader : public AttachmentLoader {
public:
    // The atlas must outlive the loader and every attachment it makes.
    explicit AtlasAttachmentLoader(const Atlas& atlas) : _atlas(atlas) {}

    std::unique_ptr<RegionAttachment> newRegionAttachment(const Skin* skin, const std::string& name,
                                                          const std::string& path,
                                                          std::string& error) override;
    std::unique_ptr<MeshAttachment> newMeshAttachment(const Skin* skin, const std::string& name,
                                                      const std::string& path, std::string& error) override;

    const Atlas& getAtlas() const { return _atlas; }

private:
    const Atlas& _atlas;
};

}  // namespace skeletal
