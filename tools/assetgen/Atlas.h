// Atlas.h — packs named pictures onto one atlas page (shelf packing, tallest first) and
// writes the page PNG and the Spine atlas text that describes it.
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

// Writes <base>.atlas and <base>.png (base is a pack path without extension).
void writeAtlas(Pack& pack, const std::string& base, std::vector<AtlasPicture> pictures);

}  // namespace assetgen
