// Slot.cpp — setup colours and attachment, and the deform rule on attachment changes.
#include "skeletal/Slot.h"

#include "skeletal/Bone.h"
#include "skeletal/Skeleton.h"

namespace skeletal {
namespace {

const VertexAttachment* deformSourceOf(const Attachment* attachment) {
    const VertexAttachment* vertices = asVertexAttachment(attachment);
    return vertices ? vertices->getDeformSource() : nullptr;
}

}  // namespace

Slot::Slot(const SlotData& data, Bone& bone) : _data(data), _bone(bone) {
    color = data.color;
    darkColor = data.darkColor;
}

void Slot::setToSetupPose() {
    color = _data.color;
    darkColor = _data.darkColor;
    setAttachment(_data.attachmentName.empty()
                      ? nullptr
                      : _bone.getSkeleton().getAttachment(_data.index, _data.attachmentName));
}

void Slot::setAttachment(Attachment* attachment) {
    if (attachment == _attachment) return;
    // Linked meshes that share their parent's keys keep the deform when swapped.
    const VertexAttachment* oldSource = deformSourceOf(_attachment);
    if (!oldSource || oldSource != deformSourceOf(attachment)) deform.clear();
    _attachment = attachment;
}

}  // namespace skeletal
