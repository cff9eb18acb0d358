// ZKSlotPicture.cpp — writes the one-region atlas, reads it back through the runtime (its page
// texture comes through the page hook) and makes the region attachment.
#include "framework/skeleton/ZKSlotPicture.h"

#include "framework/platform/ZKLog.h"

#include "skeletal/Resources.h"

#include <cstdio>

namespace {

constexpr const char* kAttachmentName = "zkattachment";

std::string formatLine(const char* format, float a, float b) {
    char line[96];
    std::snprintf(line, sizeof line, format, double(a), double(b));
    return line;
}

// The one-region atlas for `file` (a picture file or a slot-texture registry key) of w x h points;
// flipped, the region has a negative original height and offset, which draws it mirrored.
std::string atlasText(const std::string& file, const std::string& format, float w, float h, bool flip) {
    // Built as a string rather than in a fixed buffer, so that a long path cannot cut it short.
    std::string text = "\n" + file + "\nformat: " + format + "\nfilter: Linear,Linear\nrepeat: none\n" +
                       kAttachmentName + "\n  rotate: false\n  xy: 0, 0\n";
    text += formatLine("  size: %f, %f\n", w, h);
    if (flip) {
        text += formatLine("  orig: %f, %f\n", w, -h);
        char offset[64];
        std::snprintf(offset, sizeof offset, "  offset: 0, %f\n  index: -1\n", double(-h));
        text += offset;
    } else {
        text += formatLine("  orig: %f, %f\n", w, h);
        text += "  offset: 0, 0\n  index: -1\n";
    }
    return text;
}

}  // namespace

std::unique_ptr<ZKSlotPicture> ZKSlotPicture::create(const std::string& file, const std::string& format,
                                                     bool flip, const skeletal::RegionAttachment& reference) {
    // The page hook: the same texture the atlas page will retain.
    engine::Texture2D* texture = skeletal::loadPageTexture(file);
    if (!texture) {
        ZKLog("setSlotTexture", "cannot load %s, the slot keeps its picture", file.c_str());
        return nullptr;
    }
    engine::Size size = texture->getContentSize();
    std::string error;
    std::unique_ptr<ZKSlotPicture> picture(new ZKSlotPicture());
    picture->_file = file;
    picture->_format = format;
    picture->_flip = flip;
    picture->_reusable = !skeletal::findRegisteredPageTexture(file);
    picture->_atlas = skeletal::Atlas::createFromText(atlasText(file, format, size.width, size.height, flip),
                                                      "", true, error);
    if (picture->_atlas) {
        picture->_loader = std::make_unique<skeletal::AtlasAttachmentLoader>(*picture->_atlas);
        picture->_attachment =
            picture->_loader->newRegionAttachment(nullptr, kAttachmentName, kAttachmentName, error);
    }
    if (!picture->_attachment) {
        ZKLog("setSlotTexture", "cannot make the attachment for %s: %s", file.c_str(), error.c_str());
        return nullptr;
    }
    skeletal::RegionAttachment& attachment = *picture->_attachment;
    attachment.x = reference.x;
    attachment.y = reference.y;
    attachment.scaleX = reference.scaleX;
    attachment.scaleY = reference.scaleY;
    attachment.rotation = reference.rotation;
    attachment.width = reference.width;
    attachment.height = reference.height;
    attachment.updateOffset();
    return picture;
}

bool ZKSlotPicture::shows(const char* file, const char* format, bool flip,
                          const skeletal::RegionAttachment& reference) const {
    const skeletal::RegionAttachment& own = *_attachment;
    return _flip == flip && _file == file && _format == format && own.x == reference.x && own.y == reference.y &&
           own.scaleX == reference.scaleX && own.scaleY == reference.scaleY && own.rotation == reference.rotation &&
           own.width == reference.width && own.height == reference.height;
}
