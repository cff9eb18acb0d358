// ModelRig.h — the princess rig shared by the body and both hair skeletons: the same bone chain
// and the same animations, so hair laid over the body moves with her head exactly.
#pragma once

#include "tools/assetgen/Figure.h"
#include "tools/assetgen/Spine.h"

namespace assetgen {

// World position (skeleton space) of a rig bone.
struct BonePos {
    const char* name;
    const char* parent;
    double worldX, worldY;
};
const std::vector<BonePos>& modelBones();  // root, hip, belt, skirt, wings, neck, head, flower
BonePos modelBone(const char* name);

void addModelBones(SpineSkeleton& s, bool all);  // all = with belt, skirt, wings, flower
// "aniIdle", "aniHappy01..03", "aniSurprised"; the body also gets the eye and lip events.
void addModelAnimations(SpineSkeleton& s, bool withFaceEvents);
// A region placed over a figure-space box, relative to a rig bone.
SpineRegion figureRegion(const std::string& slot, const std::string& key, const Box& box, const char* bone,
                         const std::string& path = {});

}  // namespace assetgen
