// Dressed.h — a princess in a full outfit, composed from the item art in figure space: the
// selection scene's princesses and the preview pictures are made from it.
#pragma once

#include "tools/assetgen/Canvas.h"

namespace assetgen {

enum class DressedLayer { Wing, HairBack, Body, Head, All };

// A 600 x 1150 figure-space picture (times scale) of one layer of princess p's outfit.
Canvas dressedPrincess(int princess, DressedLayer layer, double scale);

}  // namespace assetgen
