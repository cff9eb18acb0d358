// ZKSlotPicture.h — one picture put into a skeleton slot: the one-region atlas built in memory
// for the picture, its attachment loader and the region attachment "zkattachment" made from it,
// placed in the box of the attachment it stands in for. The skeleton node owns these records and
// frees them when the slot gets another picture or the node goes.
#pragma once

#include "skeletal/Atlas.h"
#include "skeletal/AttachmentLoader.h"

#include <memory>
#include <string>

class ZKSlotPicture {
public:
    // The texture is the registry's entry for `file`, else the texture cache's picture of it.
    // The attachment copies its placement and size from `reference`. Null (logged) when the
    // picture cannot be loaded.
    static std::unique_ptr<ZKSlotPicture> create(const std::string& file, const std::string& format,
                                                 bool flip, const skeletal::RegionAttachment& reference);

    skeletal::RegionAttachment* getAttachment() const { return _attachment.get(); }

    ZKSlotPicture(const ZKSlotPicture&) = delete;
    ZKSlotPicture& operator=(const ZKSlotPicture&) = delete;

private:
    ZKSlotPicture() = default;

    // Freed in reverse: the attachment points into the atlas, which the loader reads.
    std::unique_ptr<skeletal::Atlas> _atlas;
    std::unique_ptr<skeletal::AtlasAttachmentLoader> _loader;
    std::unique_ptr<skeletal::RegionAttachment> _attachment;
};
