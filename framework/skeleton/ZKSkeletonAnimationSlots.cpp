// ZKSkeletonAnimationSlots.cpp — the skeleton node's slot pictures: pictures put into slots
// through in-memory atlases, and pixel overwrites of a slot's region in its atlas texture.
#include "framework/skeleton/ZKSkeletonAnimation.h"

#include "framework/platform/ZKLog.h"

#include "engine/textures/Image.h"
#include "skeletal/Resources.h"

#include <vector>

namespace {

// Gives skeleton slots new pictures in two ways. setSlotTexture swaps in a region attachment of
// its own, built around a one-region atlas, while setSlotAttachmentTexture leaves the attachment
// alone and writes new pixels into its part of the page texture. The slot only points at a
// swapped-in attachment: _replacedAttachments owns the picture while it is shown, and
// disposeSlotAttachment moves it to _sparePictures, from where a later request for the same
// picture can take it back. A picture must therefore leave the slot and the bind records before
// its owner lets go of it.
constexpr const char* kSlotTextureKey = "_slotTextureKey_";

// Region and mesh attachments are the two kinds read here; for the others the answer is null,
// which callers must test.
const skeletal::AtlasRegion* regionOf(const skeletal::Attachment& attachment) {
    switch (attachment.getType()) {
        case skeletal::AttachmentType::Region:
            return static_cast<const skeletal::RegionAttachment&>(attachment).getRegion();
        case skeletal::AttachmentType::Mesh:
            return static_cast<const skeletal::MeshAttachment&>(attachment).getRegion();
        default:  // nothing textured
            break;
    }
    return nullptr;
}

}  // namespace

// Looks the attachment up by the name in the slot's setup data, whatever the slot shows now. An
// empty name means that the slot starts out empty, and gives null.
skeletal::Attachment* ZKSkeletonAnimation::setupAttachment(const skeletal::Slot& slot) const {
    const std::string& name = slot.getData().attachmentName;
    return name.empty() ? nullptr : getAttachment(slot.getData().name, name);
}

// Tries the named attachment, then the one showing, then the setup one. An unknown name is not an
// error: it falls through to the next choice.
skeletal::Attachment* ZKSkeletonAnimation::findSlotAttachment(const skeletal::Slot& slot,
                                                              const char* name) const {
    if (name) {
        if (skeletal::Attachment* named = getAttachment(slot.getData().name, name)) return named;
    }
    if (skeletal::Attachment* current = slot.getAttachment()) return current;
    return setupAttachment(slot);
}

// The picture is stretched to the reference box, not shown at its own size: a 200 x 200 file in a
// 100 x 50 box is drawn 100 x 50. Taking the setup attachment first keeps that box the same
// however often the picture changes.
void ZKSkeletonAnimation::setSlotTexture(const char* slot, const char* file, const char* format, bool flip) {
    skeletal::Slot* found = findSlot(slot);
    if (!found || !file) return;
    // The box to fill: the setup attachment's, else what the slot shows now.
    const skeletal::Attachment* reference = setupAttachment(*found);
    if (!reference) reference = found->getAttachment();
    if (!reference || reference->getType() != skeletal::AttachmentType::Region) {
        ZKLog("setSlotTexture", "slot %s has no region to take the size of, %s not shown", slot, file);
        return;
    }
    // This may be the box of the very picture about to be replaced, so it must not be read after
    // disposeSlotAttachment, which can free it.
    const auto& box = static_cast<const skeletal::RegionAttachment&>(*reference);
    if (!format) format = "RGBA8888";
    // Found or built before the old picture goes, so that a picture that cannot be loaded changes nothing.
    std::unique_ptr<ZKSlotPicture> picture = takeSparePicture(file, format, flip, box);
    if (!picture) picture = ZKSlotPicture::create(file, format, flip, box);
    if (!picture) return;
    disposeSlotAttachment(found);
    found->setAttachment(picture->getAttachment());
    // Moving the owner leaves the attachment at its address, so the pointer just given to the slot
    // stays good.
    _replacedAttachments.push_back(std::move(picture));
}

// Lends the texture to the file version through the registry, under one fixed key that lasts for
// this call only. As the key is registered while the picture is made, the picture is marked not
// reusable and never becomes a spare.
void ZKSkeletonAnimation::setSlotTexture(const char* slot, engine::Texture2D* texture, bool flip) {
    if (!texture) return;
    skeletal::registerPageTexture(kSlotTextureKey, texture);
    setSlotTexture(slot, kSlotTextureKey, "RGBA8888", flip);
    skeletal::unregisterPageTexture(kSlotTextureKey);
}

void ZKSkeletonAnimation::clearSlotTexture(const char* slot) {
    skeletal::Slot* found = findSlot(slot);
    if (!found) return;
    // Empties the slot only if it shows a picture owned here; the skeleton's own attachment is
    // taken off by the next line.
    disposeSlotAttachment(found);
    found->setAttachment(nullptr);
}

// Matches by address, so an attachment that came with the skeleton data is found in no record and
// stays in the slot.
void ZKSkeletonAnimation::disposeSlotAttachment(skeletal::Slot* slot) {
    if (!slot || !slot->getAttachment()) return;
    for (auto it = _replacedAttachments.begin(); it != _replacedAttachments.end(); ++it) {
        const skeletal::RegionAttachment* disposed = (*it)->getAttachment();
        if (disposed != slot->getAttachment()) continue;
        // Nothing is left pointing at the freed attachment: the slot shows nothing, and nodes
        // bound to it follow its bone from now on.
        slot->setAttachment(nullptr);
        for (BindRecord& bind : _bindNodes)
            if (bind.attachment == disposed) bind.attachment = nullptr;
        // Moved out before the erase, which would otherwise destroy the picture. The erase also
        // ends the use of the iterator, hence the return below.
        std::unique_ptr<ZKSlotPicture> picture = std::move(*it);
        _replacedAttachments.erase(it);
        keepSparePicture(std::move(picture));
        return;
    }
}

// A match leaves the list and passes to the caller, so one attachment is never handed to two
// slots.
std::unique_ptr<ZKSlotPicture> ZKSkeletonAnimation::takeSparePicture(const char* file, const char* format, bool flip,
                                                                    const skeletal::RegionAttachment& box) {
    for (auto it = _sparePictures.begin(); it != _sparePictures.end(); ++it) {
        if (!(*it)->shows(file, format, flip, box)) continue;
        std::unique_ptr<ZKSlotPicture> picture = std::move(*it);
        _sparePictures.erase(it);
        return picture;
    }
    return nullptr;
}

// The picture is taken by value: one that is not reusable is freed when this returns.
void ZKSkeletonAnimation::keepSparePicture(std::unique_ptr<ZKSlotPicture> picture) {
    if (!picture->isReusable()) return;
    // Reserved once, so that keeping a spare never reaches the heap again.
    if (_sparePictures.capacity() < kSparePictures) _sparePictures.reserve(kSparePictures);
    // New spares go to the back, so the front one has waited longest. Removing it before the push
    // keeps the size within the reserved capacity.
    if (_sparePictures.size() == kSparePictures) _sparePictures.erase(_sparePictures.begin());
    _sparePictures.push_back(std::move(picture));
}

// A null image blanks the region to transparent. The write goes into the page texture itself, so
// it shows wherever that part of the texture is drawn, not just in this slot.
bool ZKSkeletonAnimation::setSlotAttachmentTexture(const char* slot, const char* attachment,
                                                   engine::Image* image) {
    const skeletal::Slot* found = findSlot(slot);
    const skeletal::Attachment* target = found ? findSlotAttachment(*found, attachment) : nullptr;
    const skeletal::AtlasRegion* region = target ? regionOf(*target) : nullptr;
    engine::Texture2D* texture = region && region->page ? region->page->texture.get() : nullptr;
    if (!texture) return false;
    // A turned region has its rows running another way in the page, so an upright picture cannot
    // be copied straight in.
    if (region->degrees != 0) {
        ZKLog("setSlotAttachmentTexture", "region %s is stored turned in its page, pixels not replaced",
              region->name.c_str());
        return false;
    }
    int width = int(region->width), height = int(region->height);
    if (image && (image->getWidth() != width || image->getHeight() != height)) {
        ZKLog("setSlotAttachmentTexture", "picture of %d x %d for region %s of %d x %d, pixels not replaced",
              image->getWidth(), image->getHeight(), region->name.c_str(), width, height);
        return false;
    }
    // The waiting upload goes first, so that the full page is in place before part of it is
    // overwritten.
    if (texture->isUploadPending()) texture->uploadPendingImage();
    if (image) return texture->updateWithData(image->getData(), region->x, region->y, width, height);
    // Four zero bytes a pixel: a 64 x 32 region takes 8192. Widening before the multiplication
    // keeps the product out of int range limits.
    std::vector<uint8_t> transparent(std::size_t(width) * std::size_t(height) * 4, 0);
    return texture->updateWithData(transparent.data(), region->x, region->y, width, height);
}

// A null or unreadable file returns false and changes no pixels, unlike a null image, which blanks
// the region.
bool ZKSkeletonAnimation::setSlotAttachmentTexture(const char* slot, const char* attachment,
                                                   const char* file) {
    engine::RefPtr<engine::Image> image(new engine::Image());
    image->release();  // the RefPtr holds the only reference
    if (!file || !image->initWithImageFile(file)) return false;
    return setSlotAttachmentTexture(slot, attachment, image.get());
}

// With no attachment name the search starts at what the slot shows now.
bool ZKSkeletonAnimation::setSlotAttachmentTexture(const char* slot, const char* file) {
    return setSlotAttachmentTexture(slot, nullptr, file);
}
