// AttachmentLoader.cpp — region lookup in the atlas for new region and mesh attachments.
#include "skeletal/AttachmentLoader.h"

#include "skeletal/Atlas.h"

namespace skeletal {

// Creates region and mesh attachments by looking up their path, not their name, in the atlas. A
// failed lookup fills the error and returns null before anything is allocated. The attachment
// keeps a bare pointer to the region found, and the caller still has to fill in the placement or
// geometry.
std::unique_ptr<RegionAttachment> AtlasAttachmentLoader::newRegionAttachment(const Skin*,
                                                                             const std::string& name,
                                                                             const std::string& path,
                                                                             std::string& error) {
    const AtlasRegion* region = _atlas.findRegion(path);
    if (!region) {
        error = "region '" + path + "' of attachment '" + name + "' is not in the atlas";
        return nullptr;
    }
    auto attachment = std::make_unique<RegionAttachment>(name);
    attachment->path = path;
    attachment->setRegion(region);
    return attachment;
}

std::unique_ptr<MeshAttachment> AtlasAttachmentLoader::newMeshAttachment(const Skin*, const std::string& name,
                                                                         const std::string& path,
                                                                         std::string& error) {
    const AtlasRegion* region = _atlas.findRegion(path);
    if (!region) {
        error = "region '" + path + "' of mesh '" + name + "' is not in the atlas";
        return nullptr;
    }
    auto attachment = std::make_unique<MeshAttachment>(name);
    attachment->path = path;
    // regionUVs is still empty here, so this stores the region but maps no UVs; updateUVs must run
    // once the geometry is filled in.
    attachment->setRegion(region);
    return attachment;
}

}  // namespace skeletal
