// SkeletonKit.h — builds a small skeleton from picture parts: each part gets its own bone (or
// shares one), a slot in draw order and a region; the atlas is packed from the same pictures.
#pragma once

#include "tools/assetgen/Atlas.h"
#include "tools/assetgen/Spine.h"

#include <string>
#include <vector>

namespace assetgen {

struct KitBone {
    std::string name, parent;
    double worldX = 0, worldY = 0, rotation = 0;  // rotation: setup angle, degrees
};

struct KitPart {
    std::string slot, bone;
    Canvas picture;
    double x = 0, y = 0;  // picture centre relative to the bone (bone space, y up)
    double scale = 1;     // region scale (pictures drawn at reduced resolution use 2)
    double scaleX = 1;    // -1 mirrors
};

struct Kit {
    SpineSkeleton skeleton;
    std::vector<KitBone> bones;
    std::vector<KitPart> parts;

    // Writes <base>.json, <base>.atlas and <base>.png.
    void write(Pack& pack, const std::string& base);
};

// A picture cropped to its painted pixels; the offset of the crop is returned in (dx, dy).
Canvas cropToPaint(const Canvas& c, int& dx, int& dy);

}  // namespace assetgen
