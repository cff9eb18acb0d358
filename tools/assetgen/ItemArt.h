// ItemArt.h — the drawing of every item family. Body-slot items are drawn in figure space
// (Figure.h) inside their slot box; free pieces, the belt and the wings in their own picture space.
#pragma once

#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Catalog.h"

namespace assetgen {

// Dress design
Canvas drawCoat(int item);
Canvas drawSleeve(int item);
Canvas drawSkirtPiece(int item);
Canvas drawBelt(int item);
Canvas drawDecoration(int item);
Canvas drawLight(int item);
// Make-up (right-hand pieces mirror the left art)
Canvas drawEyeBrow(int item, bool right);
Canvas drawEye(int item, bool right);
Canvas drawEyeShadow(int item, bool right, int frame, int princess);
Canvas drawMascara(int item, bool right, int frame, int princess);
Canvas drawLip(int item, int frame);
Canvas drawFacepaint(int item);
// Dress-up
Canvas drawHairPiece(int hair, int part);
Canvas drawTiara(int item);
Canvas drawFlowerPiece(int item);
Canvas drawEaring(int item, bool right);
Canvas drawNecklace(int item);
Canvas drawMask(int item);
Canvas drawWing(int item);
Canvas drawDress(int item);
Canvas drawShoe(int item, bool right);

// The picture of one item file, by category.
Canvas drawItemFile(const Category& c, int item, const ItemFile& file);
// The 124 x 124 list thumbnail of an item.
Canvas drawThumbnail(const Category& c, int item, int princess);
constexpr int kThumbSize = 124;

}  // namespace assetgen
