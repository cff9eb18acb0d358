// HairArt.h — the twelve hair shapes (skins) and their ten parts. A hair item draws the parts
// of its skin in its own colour, so every picture has exactly its part's region size.
#pragma once

#include "tools/assetgen/Figure.h"

namespace assetgen {

Box hairPartBox(int skin, int part);       // figure space
Canvas drawHairPart(int skin, int part, int colourIndex);
Color hairColor(int hair);

}  // namespace assetgen
