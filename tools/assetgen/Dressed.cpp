// Dressed.cpp — the outfits: each princess wears her own hair, eyes and a gown in her colours.
#include "tools/assetgen/Dressed.h"

#include "tools/assetgen/Catalog.h"
#include "tools/assetgen/Figure.h"
#include "tools/assetgen/HairArt.h"
#include "tools/assetgen/ItemArt.h"
#include "tools/assetgen/Princess.h"

namespace assetgen {

using namespace figure;

// Layers are painted from back to front, so the order of the blocks decides what covers what.
// Scaling the context first lets every position below stay in figure units.
Canvas dressedPrincess(int p, DressedLayer layer, double scale) {
    Canvas out(int(600 * scale), int(1150 * scale));
    cairo_t* cr = out.cr();
    cairo_scale(cr, scale, scale);
    auto put = [&](const Canvas& c, double x, double y) {
        cairo_set_source_surface(cr, c.surface(), x, y);
        cairo_paint(cr);
    };
    auto at = [&](const Canvas& c, const Box& b) { put(c, b.x, b.y); };
    auto want = [&](DressedLayer l) { return layer == DressedLayer::All || layer == l; };
    static const int hairs[] = {1, 5, 11}, eyes[] = {13, 1, 5}, brows[] = {1, 8, 12};
    static const int coats[] = {1, 4, 7}, sleeves[] = {3, 5, 2}, wings[] = {1, 5, 9};
    // An unknown p falls back to the first princess's items, though p itself still goes to the
    // drawing calls. skin must come from the same hair number drawHairPiece uses, or pictures and
    // boxes would not match.
    int i = (p < 1 || p > 3) ? 0 : p - 1, hair = hairs[i], skin = hairSkin(hair);
    if (want(DressedLayer::Wing)) {
        Canvas wing = drawWing(wings[i]);
        // The wing spans x 6 to 306, its root 6 past the midline, so the pair overlaps at the
        // back.
        put(wing, 300 - kWingW + 6, kWingsY - kWingH / 2.0);
        // The Wing layer alone holds one wing; the mirrored second (x becomes 600 - x) is added
        // for All.
        if (layer == DressedLayer::All) {
            cairo_save(cr);
            cairo_translate(cr, 600, 0);
            cairo_scale(cr, -1, 1);
            put(wing, 300 - kWingW + 6, kWingsY - kWingH / 2.0);
            cairo_restore(cr);
        }
    }
    if (want(DressedLayer::HairBack))
        for (int part = 1; part <= kBackHairParts; ++part) at(drawHairPiece(hair, part), hairPartBox(skin, part));
    if (want(DressedLayer::Body)) {
        at(drawBody(p), kBody);
        // Shoes go first so that the gown's hem falls over them; the belt goes last, centred on
        // kBeltY.
        at(drawShoe(coats[i], false), kShoeL);
        at(drawShoe(coats[i], true), kShoeR);
        at(drawCoat(coats[i]), kCoat);
        at(drawSleeve(sleeves[i]), kSleeve);
        at(drawNecklace(p), kNecklace);
        put(drawBelt(p * 2), 300 - kBeltW / 2.0, kBeltY - kBeltH / 2.0);
    }
    if (want(DressedLayer::Head)) {
        at(drawFace(p), kFace);
        for (bool right : {false, true}) {
            const Box& eye = right ? kEyeR : kEyeL;
            // The white and the rim take true for the left eye, the other calls true for the
            // right.
            at(drawEyeWhite(p, !right), eye);
            at(drawEye(eyes[i], right), eye);
            at(drawEyeRim(p, !right), eye);
            at(drawEyeShadow(p + 2, right, 1, p), eye);
            at(drawMascara(p, right, 1, p), eye);
            at(drawEyeBrow(brows[i], right), right ? kBrowR : kBrowL);
            at(drawEaring(p, right), right ? kEaringR : kEaringL);
        }
        at(drawLip(p, 1), kLip);
        // Front hair covers the face and earrings, except where drawHairPart cuts it away around
        // the ears.
        for (int part = kBackHairParts + 1; part <= kHairParts; ++part) at(drawHairPiece(hair, part), hairPartBox(skin, part));
        at(drawTiara(p), kTiara);
    }
    return out;
}

}  // namespace assetgen
