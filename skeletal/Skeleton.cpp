// Skeleton.cpp — building the live bones and slots, world transforms with IK, skins and bounds.
#include "skeletal/Skeleton.h"

#include <algorithm>
#include <limits>

namespace skeletal {

Skeleton::Skeleton(const SkeletonData& data) : _data(data) {
    for (const auto& boneData : data.bones) {
        Bone* parent = boneData->parent ? _bones[std::size_t(boneData->parent->index)].get() : nullptr;
        _bones.push_back(std::make_unique<Bone>(*boneData, *this, parent));
    }
    for (const auto& slotData : data.slots) {
        _slots.push_back(std::make_unique<Slot>(*slotData, *_bones[std::size_t(slotData->boneData->index)]));
        _drawOrder.push_back(_slots.back().get());
    }
    for (const auto& ikData : data.ikConstraints)
        _ikConstraints.push_back(std::make_unique<IkConstraint>(*ikData, *this));
    _boneMoved.resize(_bones.size());
    setSlotsToSetupPose();
    updateWorldTransform();
}

void Skeleton::updateWorldTransform() {
    for (auto& bone : _bones) bone->updateWorldTransform();
    for (auto& ik : _ikConstraints) {
        if (ik->mix <= 0) continue;
        ik->apply();
        // Everything below the bent bones follows them.
        std::fill(_boneMoved.begin(), _boneMoved.end(), 0);
        for (Bone* bone : ik->getBones()) _boneMoved[std::size_t(bone->getData().index)] = 1;
        for (std::size_t i = 0; i < _bones.size(); ++i) {
            const BoneData* parent = _bones[i]->getData().parent;
            if (!_boneMoved[i] && parent && _boneMoved[std::size_t(parent->index)]) {
                _bones[i]->updateWorldTransform();
                _boneMoved[i] = 1;
            }
        }
    }
}

void Skeleton::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose() {
    for (auto& bone : _bones) bone->setToSetupPose();
    for (auto& ik : _ikConstraints) ik->setToSetupPose();
}

void Skeleton::setSlotsToSetupPose() {
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        _drawOrder[i] = _slots[i].get();
        _slots[i]->setToSetupPose();
    }
}

Bone* Skeleton::findBone(const std::string& name) const {
    int index = _data.findBoneIndex(name);
    return index < 0 ? nullptr : _bones[std::size_t(index)].get();
}

Slot* Skeleton::findSlot(const std::string& name) const {
    int index = _data.findSlotIndex(name);
    return index < 0 ? nullptr : _slots[std::size_t(index)].get();
}

IkConstraint* Skeleton::findIkConstraint(const std::string& name) const {
    for (const auto& ik : _ikConstraints)
        if (ik->getData().name == name) return ik.get();
    return nullptr;
}

bool Skeleton::setSkin(const std::string& name) {
    const Skin* skin = _data.findSkin(name);
    if (!skin) return false;
    setSkin(skin);
    return true;
}

void Skeleton::setSkin(const Skin* skin) {
    if (skin == _skin) return;
    if (skin) {
        if (_skin) {
            skin->attachAll(*this, *_skin);
        } else {
            for (auto& slot : _slots) {
                const std::string& name = slot->getData().attachmentName;
                if (name.empty()) continue;
                if (Attachment* attachment = skin->getAttachment(slot->getData().index, name))
                    slot->setAttachment(attachment);
            }
        }
    }
    _skin = skin;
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
    Attachment* attachment = getAttachment(slot->getData().index, name);
    if (!attachment) return false;
    slot->setAttachment(attachment);
    return true;
}

engine::Rect Skeleton::getBounds() const {
    float minX = std::numeric_limits<float>::max(), minY = minX;
    float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
    bool any = false;
    for (const Slot* slot : _drawOrder) {
        const Attachment* attachment = slot->getAttachment();
        if (!attachment) continue;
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
        for (int i = 0; i + 1 < count; i += 2) {
            minX = std::min(minX, _vertexScratch[std::size_t(i)]);
            maxX = std::max(maxX, _vertexScratch[std::size_t(i)]);
            minY = std::min(minY, _vertexScratch[std::size_t(i) + 1]);
            maxY = std::max(maxY, _vertexScratch[std::size_t(i) + 1]);
            any = true;
        }
    }
    if (!any) return {};
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace skeletal
