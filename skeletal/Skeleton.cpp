// Skeleton.cpp — building the live bones and slots, world transforms with IK, skins and bounds.
#include "skeletal/Skeleton.h"

#include <algorithm>
#include <limits>
#include <type_traits>

namespace skeletal {

// Each stage looks things up in the ones before it: slots need the bones, and constraints receive
// the skeleton once its bones and slots exist.
Skeleton::Skeleton(const SkeletonData& data) : _data(data) {
    for (const auto& boneData : data.bones) {
        // The parent is taken from the bones built so far, so the data must list a parent before
        // its children, with each bone's index equal to its position in the list.
        Bone* parent = boneData->parent ? _bones[std::size_t(boneData->parent->index)].get() : nullptr;
        _bones.push_back(std::make_unique<Bone>(*boneData, *this, parent));
    }
    for (const auto& slotData : data.slots) {
        _slots.push_back(std::make_unique<Slot>(*slotData, *_bones[std::size_t(slotData->boneData->index)]));
        // The raw pointer stays good while _slots grows, because the vector moves the unique_ptrs
        // and not the slots they own.
        _drawOrder.push_back(_slots.back().get());
    }
    for (const auto& ikData : data.ikConstraints)
        _ikConstraints.push_back(std::make_unique<IkConstraint>(*ikData, *this));
    for (const auto& transformData : data.transformConstraints)
        _transformConstraints.push_back(std::make_unique<TransformConstraint>(*transformData, *this));
    for (const auto& pathData : data.pathConstraints)
        _pathConstraints.push_back(std::make_unique<PathConstraint>(*pathData, *this));
    // The cache comes first because updateWorldTransform only walks it; with an empty cache no
    // bone would be updated.
    updateCache();
    setSlotsToSetupPose();
    updateWorldTransform();
}

void Skeleton::updateWorldTransform() {
    for (const UpdateStep& step : _updateCache) {
        std::visit(
            [](auto* item) {
                // The branch is picked at compile time for each type in UpdateStep. Whatever is
                // not a Bone must offer apply(), and so must a new kind of step.
                if constexpr (std::is_same_v<decltype(item), Bone*>)
                    item->updateWorldTransform();
                else
                    item->apply();
            },
            step);
    }
}

void Skeleton::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

// Only the local pose and the constraint settings are reset. World transforms keep their old
// values until the next updateWorldTransform.
void Skeleton::setBonesToSetupPose() {
    for (auto& bone : _bones) bone->setToSetupPose();
    for (auto& ik : _ikConstraints) ik->setToSetupPose();
    for (auto& transform : _transformConstraints) transform->setToSetupPose();
    for (auto& path : _pathConstraints) path->setToSetupPose();
}

void Skeleton::setSlotsToSetupPose() {
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        // Rewriting every position undoes any reordering: slots drawn as 2, 0, 1 go back to 0, 1,
        // 2. This needs _drawOrder to keep the same length as _slots, so code that reorders it
        // must not add or remove entries.
        _drawOrder[i] = _slots[i].get();
        _slots[i]->setToSetupPose();
    }
}

namespace {

template <class T>
T* findByName(const std::vector<std::unique_ptr<T>>& items, const std::string& name) {
    for (const auto& item : items)
        if (item->getData().name == name) return item.get();
    return nullptr;
}

}  // namespace

Bone* Skeleton::findBone(const std::string& name) const {
    // An index into the data also serves for _bones, since the constructor adds one live bone per
    // data bone in the same order. Slots work the same way.
    int index = _data.findBoneIndex(name);
    return index < 0 ? nullptr : _bones[std::size_t(index)].get();
}

Slot* Skeleton::findSlot(const std::string& name) const {
    int index = _data.findSlotIndex(name);
    return index < 0 ? nullptr : _slots[std::size_t(index)].get();
}

IkConstraint* Skeleton::findIkConstraint(const std::string& name) const {
    return findByName(_ikConstraints, name);
}

TransformConstraint* Skeleton::findTransformConstraint(const std::string& name) const {
    return findByName(_transformConstraints, name);
}

PathConstraint* Skeleton::findPathConstraint(const std::string& name) const {
    return findByName(_pathConstraints, name);
}

bool Skeleton::setSkin(const std::string& name) {
    const Skin* skin = _data.findSkin(name);
    if (!skin) return false;
    setSkin(skin);
    return true;
}

void Skeleton::setSkin(const Skin* skin) {
    // Setting the current skin again does nothing, not even rebuild the cache, so after editing
    // that skin call updateCache directly.
    if (skin == _skin) return;
    if (skin) {
        if (_skin) {
            skin->attachAll(*this, *_skin);
        } else {
            // With no old skin to compare with, slots are matched by their setup attachment name.
            // A slot whose name the new skin lacks keeps what it shows; the default skin is not
            // searched here.
            for (auto& slot : _slots) {
                const std::string& name = slot->getData().attachmentName;
                if (name.empty()) continue;
                if (Attachment* attachment = skin->getAttachment(slot->getData().index, name))
                    slot->setAttachment(attachment);
            }
        }
    }
    // For a null skin the code arrives here with the slots untouched, so attachments of the
    // removed skin stay visible until something resets them. The assignment precedes updateCache
    // so that the rebuild sees the new skin.
    _skin = skin;
    updateCache();
}

Attachment* Skeleton::getAttachment(int slotIndex, const std::string& name) const {
    if (name.empty()) return nullptr;
    if (_skin)
        if (Attachment* attachment = _skin->getAttachment(slotIndex, name)) return attachment;
    return _data.defaultSkin ? _data.defaultSkin->getAttachment(slotIndex, name) : nullptr;
}

Attachment* Skeleton::getAttachment(const std::string& slotName, const std::string& name) const {
    int index = _data.findSlotIndex(slotName);
    return index < 0 ? nullptr : getAttachment(index, name);
}

bool Skeleton::setAttachment(const std::string& slotName, const std::string& name) {
    Slot* slot = findSlot(slotName);
    if (!slot) return false;
    if (name.empty()) {
        slot->setAttachment(nullptr);
        return true;
    }
    // The lookup comes before any change, so an unknown name leaves the slot showing what it did.
    Attachment* attachment = getAttachment(slot->getData().index, name);
    if (!attachment) return false;
    slot->setAttachment(attachment);
    return true;
}

engine::Rect Skeleton::getBounds() const {
    // The box starts inside out so that the first vertex sets all four sides. It takes lowest()
    // because min() of a float is the smallest positive value, which would be wrong for boxes left
    // of or below zero.
    float minX = std::numeric_limits<float>::max(), minY = minX;
    float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
    bool any = false;
    for (const Slot* slot : _drawOrder) {
        const Attachment* attachment = slot->getAttachment();
        if (!attachment || !slot->getBone().active) continue;
        // Attachments that are neither region nor mesh leave this at 0 and add nothing to the box.
        int count = 0;
        if (attachment->getType() == AttachmentType::Region) {
            _vertexScratch.resize(8);
            static_cast<const RegionAttachment*>(attachment)
                ->computeWorldVertices(slot->getBone(), _vertexScratch.data());
            count = 8;
        } else if (attachment->getType() == AttachmentType::Mesh) {
            const auto* mesh = static_cast<const MeshAttachment*>(attachment);
            count = mesh->getWorldVerticesLength();
            _vertexScratch.resize(std::size_t(count));
            mesh->computeWorldVertices(*slot, _vertexScratch.data());
        }
        // The count is in floats, two per vertex: a region's 8 give i = 0, 2, 4, 6. Corners
        // spanning (-10, 0) to (30, 20) end as x -10, y 0, width 40, height 20.
        for (int i = 0; i + 1 < count; i += 2) {
            minX = std::min(minX, _vertexScratch[std::size_t(i)]);
            maxX = std::max(maxX, _vertexScratch[std::size_t(i)]);
            minY = std::min(minY, _vertexScratch[std::size_t(i) + 1]);
            maxY = std::max(maxY, _vertexScratch[std::size_t(i) + 1]);
            any = true;
        }
    }
    // Without this the untouched limits would be subtracted and give an infinite negative size.
    if (!any) return {};
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace skeletal
