// ZKSlotPicture.h — one picture put into a skeleton slot: the one-region atlas built in memory
// for the picture, its attachment loader and the region attachment "zkattachment" made from it,
// placed in the box of the attachment it stands in for. The skeleton node owns these records; one
// taken out of its slot may be kept a while and put back when the same picture is asked for again.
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
    // Made from a picture file (not a registry key, which may name another texture next time).
    bool isReusable() const { return _reusable; }
    // What create() would make of these: the same file, format and flip in the same box.
    bool shows(const char* file, const char* format, bool flip, const skeletal::RegionAttachment& reference) const;

    ZKSlotPicture(const ZKSlotPicture&) = delete;
    ZKSlotPicture& operator=(const ZKSlotPicture&) = delete;

private:
    ZKSlotPicture() = default;

    std::string _file;
    std::string _format;
    bool _flip = false;
    bool _reusable = false;

    // Freed in reverse: the attachment points into the atlas, which the loader reads.
    std::unique_ptr<skeletal::Atlas> _atlas;
    std::unique_ptr<skeletal::AtlasAttachmentLoader> _loader;
    std::unique_ptr<skeletal::RegionAttachment> _attachment;
};
