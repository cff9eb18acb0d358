// SkeletonData.cpp — lookups by name and skin attachment maps.
#include "skeletal/SkeletonData.h"

#include "skeletal/Animation.h"
#include "skeletal/Skeleton.h"

namespace skeletal {

// Stores a skin's attachments in a map ordered by slot index, then name, and finds the parts of a
// loaded skeleton by name. Parts with a public name field share two file-local templates that scan
// the vector from the front, while skins and animations are scanned in loops of their own because
// their names come through getName(). A failed lookup gives null or -1, so callers must test the
// result. Pointers handed out still belong to the skin or the skeleton data.
void Skin::setAttachment(int slotIndex, const std::string& name, std::unique_ptr<Attachment> attachment) {
    _attachments[{slotIndex, name}] = std::move(attachment);
}

Attachment* Skin::getAttachment(int slotIndex, const std::string& name) const {
    auto it = _attachments.find({slotIndex, name});
    return it == _attachments.end() ? nullptr : it->second.get();
}

std::vector<std::pair<std::string, Attachment*>> Skin::getAttachments(int slotIndex) const {
    std::vector<std::pair<std::string, Attachment*>> result;
    // The empty string sorts before every other name, so this starts at the slot's first key, and
    // the loop ends at the first key of another slot.
    for (auto it = _attachments.lower_bound({slotIndex, std::string()});
         it != _attachments.end() && it->first.first == slotIndex; ++it)
        result.emplace_back(it->first.second, it->second.get());
    return result;
}

void Skin::attachAll(Skeleton& skeleton, const Skin& oldSkin) const {
    for (const auto& [key, attachment] : oldSkin._attachments) {
        Slot& slot = *skeleton.getSlots()[std::size_t(key.first)];
        // Compares pointers, so a slot that an animation or the game has switched to something
        // else is left alone.
        if (slot.getAttachment() != attachment.get()) continue;
        // Without a counterpart in this skin, the slot keeps showing the old skin's attachment.
        if (Attachment* replacement = getAttachment(key.first, key.second)) slot.setAttachment(replacement);
    }
}

// Defined here, where Animation is a complete type: the header only declares it, and destroying
// the vector of unique_ptr<Animation> needs its definition.
SkeletonData::SkeletonData() = default;
SkeletonData::~SkeletonData() = default;

namespace {

template <class T>
int indexByName(const std::vector<std::unique_ptr<T>>& items, const std::string& name) {
    // The first match wins, and its position is the index returned.
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i]->name == name) return int(i);
    return -1;
}

template <class T>
const T* findByName(const std::vector<std::unique_ptr<T>>& items, const std::string& name) {
    int index = indexByName(items, name);
    return index < 0 ? nullptr : items[std::size_t(index)].get();
}

}  // namespace

const BoneData* SkeletonData::findBone(const std::string& name) const { return findByName(bones, name); }
int SkeletonData::findBoneIndex(const std::string& name) const { return indexByName(bones, name); }
const SlotData* SkeletonData::findSlot(const std::string& name) const { return findByName(slots, name); }
int SkeletonData::findSlotIndex(const std::string& name) const { return indexByName(slots, name); }
const EventData* SkeletonData::findEvent(const std::string& name) const { return findByName(events, name); }
const IkConstraintData* SkeletonData::findIkConstraint(const std::string& name) const {
    return findByName(ikConstraints, name);
}

const TransformConstraintData* SkeletonData::findTransformConstraint(const std::string& name) const {
    return findByName(transformConstraints, name);
}
const PathConstraintData* SkeletonData::findPathConstraint(const std::string& name) const {
    return findByName(pathConstraints, name);
}

const Skin* SkeletonData::findSkin(const std::string& name) const {
    for (const auto& skin : skins)
        if (skin->getName() == name) return skin.get();
    return nullptr;
}

const Animation* SkeletonData::findAnimation(const std::string& name) const {
    for (const auto& animation : animations)
        if (animation->getName() == name) return animation.get();
    return nullptr;
}

}  // namespace skeletal
