// Atlas.h — packs named pictures onto atlas pages of at most 1024 x 1024 (shelf packing, tallest
// first; a size every GLES2 device holds and uploads quickly) and writes the page PNGs and the
// Spine atlas text.
#pragma once

#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Pack.h"

#include <string>
#include <vector>

namespace assetgen {

struct AtlasPicture {
    std::string name;
    Canvas canvas;
};

// Writes <base>.atlas and <base>.png, then <base>2.png... for further pages (base is a pack path
// without extension).
void writeAtlas(Pack& pack, const std::string& base, std::vector<AtlasPicture> pictures);

}  // namespace assetgen
