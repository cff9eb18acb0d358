// Slot.h — one slot of a live skeleton: which attachment it shows, in what colours, with
// which vertex deformation. Timelines and the game's slot pictures and fades change it.
#pragma once

#include "skeletal/SkeletonData.h"

#include <vector>

namespace skeletal {

class Bone;

class Slot {
public:
    Slot(const SlotData& data, Bone& bone);
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;

    // Colours and the setup attachment (looked up through the skeleton's skins).
    void setToSetupPose();

    Attachment* getAttachment() const { return _attachment; }
    // Null shows nothing. A different attachment drops the deform, unless both take the same keys.
    void setAttachment(Attachment* attachment);

    const SlotData& getData() const { return _data; }
    Bone& getBone() const { return _bone; }

    engine::Color4F color;
    engine::Color4F darkColor;  // meaningful when the data has a dark colour
    // Vertex values replacing the attachment's own (same layout); empty when none.
    std::vector<float> deform;

private:
    const SlotData& _data;
    Bone& _bone;                        // owned by the skeleton
    Attachment* _attachment = nullptr;  // owned by a skin or by the caller that set it
};

}  // namespace skeletal
