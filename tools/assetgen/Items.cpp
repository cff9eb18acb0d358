// Items.cpp — picks the drawing for each item file and builds the list thumbnails, which show
// the item alone (or, for make-up and hair, on the princess's face) on a small card.
#include "tools/assetgen/Figure.h"
#include "tools/assetgen/HairArt.h"
#include "tools/assetgen/ItemArt.h"
#include "tools/assetgen/Paint.h"
#include "tools/assetgen/Princess.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace assetgen {

namespace {

// Turns a category key and item number into a picture, either the item's own file or its list
// thumbnail. drawItemFile compares the key with the known ones and calls the matching drawing
// function. drawThumbnail gathers pictures with their figure-space boxes, compose paints them into
// one cropped canvas, and card scales the result onto the framed square. Items that need no face
// or partner piece skip compose and go straight from drawItemFile to card.
bool is(const Category& c, const char* key) { return std::strcmp(c.key, key) == 0; }

struct Placed {
    Canvas canvas;
    Box box;
};

// Paints pictures of figure-space boxes into one canvas covering `area`.
Canvas compose(std::vector<Placed> parts, const Box& area) {
    // Parts are painted in list order, so a later one covers an earlier one. The box gives a
    // position and no scaling: a part at x 240 in an area starting at x 200 is drawn at x 40, and
    // what falls outside the area is cut off.
    Canvas out(area.w, area.h);
    for (const Placed& p : parts) {
        cairo_set_source_surface(out.cr(), p.canvas.surface(), p.box.x - area.x, p.box.y - area.y);
        cairo_paint(out.cr());
    }
    return out;
}

Color groupColor(Group g) {
    switch (g) {
        case Group::DressDesign: return rgb(0xff7eb9);
        case Group::MakeUp: return rgb(0xb48bff);
        default: return rgb(0x58c8f0);
    }
}

Canvas card(Group g, Canvas content) {
    Canvas thumb(kThumbSize, kThumbSize);
    cairo_t* cr = thumb.cr();
    Color c = groupColor(g);
    paintShape(cr, [](cairo_t* t) { roundRectPath(t, 5, 5, kThumbSize - 10, kThumbSize - 10, 22); },
               {rgb(0xffffff), lighter(c, 0.75), 4, true, false, false, c});
    Canvas::Rect b = content.paintedRect(8);
    double inner = kThumbSize - 30;
    // The smaller ratio makes the painted area fit both ways. The inner side is 124 - 30 = 94, so
    // a 188 x 94 area gives min(0.5, 1) = 0.5, while a small piece is enlarged.
    double scale = std::min(inner / b.w, inner / b.h);
    cairo_save(cr);
    roundRectPath(cr, 8, 8, kThumbSize - 16, kThumbSize - 16, 20);
    cairo_clip(cr);
    // Cairo applies the last transform first: the painted area's centre moves to the origin, is
    // scaled there, then moves to the card's centre at 62, 62. Another order would push the item
    // off centre.
    cairo_translate(cr, kThumbSize / 2.0, kThumbSize / 2.0);
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, -(b.x + b.w / 2.0), -(b.y + b.h / 2.0));
    cairo_set_source_surface(cr, content.surface(), 0, 0);
    // The filter belongs to the current source pattern, so it has to be set after the source
    // surface and before the paint.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
    return thumb;
}

// The bare face with open eyes, as a base for make-up and hair thumbnails. Eye item 13 is fixed,
// so the thumbnails of one category differ by the item shown and not by the eyes.
std::vector<Placed> faceBase(int princess) {
    std::vector<Placed> parts;
    parts.push_back({drawFace(princess), figure::kFace});
    for (bool right : {false, true}) {
        parts.push_back({drawEyeWhite(princess, !right), right ? figure::kEyeR : figure::kEyeL});
        parts.push_back({drawEye(13, right), right ? figure::kEyeR : figure::kEyeL});
        parts.push_back({drawEyeRim(princess, !right), right ? figure::kEyeR : figure::kEyeL});
    }
    return parts;
}

}  // namespace

Canvas drawItemFile(const Category& c, int n, const ItemFile& f) {
    if (is(c, "coat")) return drawCoat(n);
    if (is(c, "sleeve")) return drawSleeve(n);
    if (is(c, "skirtUpper")) return drawSkirtPiece(n);
    if (is(c, "belt")) return drawBelt(n);
    if (is(c, "decoration")) return drawDecoration(n);
    if (is(c, "light")) return drawLight(n);
    if (is(c, "eyeBrow")) return drawEyeBrow(n, f.right);
    if (is(c, "eye")) return drawEye(n, f.right);
    if (is(c, "eyeShadow")) return drawEyeShadow(n, f.right, f.frame, f.princess);
    if (is(c, "mascara")) return drawMascara(n, f.right, f.frame, f.princess);
    if (is(c, "lip")) return drawLip(n, f.frame);
    if (is(c, "facepaint")) return drawFacepaint(n);
    if (is(c, "hair")) return drawHairPiece(n, f.part);
    if (is(c, "tiara")) return drawTiara(n);
    if (is(c, "flower")) return drawFlowerPiece(n);
    if (is(c, "earings")) return drawEaring(n, f.right);
    if (is(c, "necklace")) return drawNecklace(n);
    if (is(c, "mask")) return drawMask(n);
    if (is(c, "wing")) return drawWing(n);
    if (is(c, "dress")) return drawDress(n);
    // Whatever key matched none of the tests above ends here, so a new category needs its own test
    // before this line or it is drawn as a shoe.
    return drawShoe(n, f.right);
}

Canvas drawThumbnail(const Category& c, int n, int princess) {
    using namespace figure;
    // Princess 0 is what addItemJobs passes for a category with one shared thumbnail; it falls
    // back to princess 1.
    int p = princess > 0 ? princess : 1;
    auto pair = [&](auto draw, Box l, Box r) {
        std::vector<Placed> parts;
        parts.push_back({draw(false), l});
        parts.push_back({draw(true), r});
        return parts;
    };
    if (is(c, "eyeBrow"))
        return card(c.group, compose(pair([&](bool r) { return drawEyeBrow(n, r); }, kBrowL, kBrowR), kFace));
    if (is(c, "eye")) {
        std::vector<Placed> parts;
        for (bool r : {false, true}) {
            parts.push_back({drawEyeWhite(1, !r), r ? kEyeR : kEyeL});
            parts.push_back({drawEye(n, r), r ? kEyeR : kEyeL});
            parts.push_back({drawEyeRim(1, !r), r ? kEyeR : kEyeL});
        }
        return card(c.group, compose(std::move(parts), kFace));
    }
    if (is(c, "eyeShadow") || is(c, "mascara") || is(c, "lip") || is(c, "facepaint")) {
        std::vector<Placed> parts = faceBase(p);
        if (is(c, "eyeShadow"))
            for (bool r : {false, true}) parts.push_back({drawEyeShadow(n, r, 1, p), r ? kEyeR : kEyeL});
        if (is(c, "mascara"))
            for (bool r : {false, true}) parts.push_back({drawMascara(n, r, 1, p), r ? kEyeR : kEyeL});
        if (is(c, "lip")) parts.push_back({drawLip(n, 1), kLip});
        if (is(c, "facepaint")) parts.push_back({drawFacepaint(n), kFace});
        // The crop decides how large the make-up appears, since card scales the painted part of
        // this area to 94 points. With the face filling the lip crop of 120 x 90, the scale is 94
        // / 120, about 0.78.
        Box area = is(c, "lip") ? Box{240, 250, 120, 90} : is(c, "facepaint") ? kFace : Box{200, 150, 200, 130};
        return card(c.group, compose(std::move(parts), area));
    }
    if (is(c, "hair")) {
        std::vector<Placed> parts;
        int skin = hairSkin(n);
        // The parts up to kBackHairParts go in before the face and the rest after it, so the face
        // covers the back hair and the front hair covers the face.
        for (int part = 1; part <= kBackHairParts; ++part) parts.push_back({drawHairPiece(n, part), hairPartBox(skin, part)});
        for (Placed& face : faceBase(1)) parts.push_back(std::move(face));
        for (int part = kBackHairParts + 1; part <= kHairParts; ++part)
            parts.push_back({drawHairPiece(n, part), hairPartBox(skin, part)});
        return card(c.group, compose(std::move(parts), {80, 0, 440, 560}));  // head and shoulders
    }
    if (is(c, "earings")) {
        std::vector<Placed> one;
        one.push_back({drawEaring(n, false), kEaringL});
        return card(c.group, compose(std::move(one), kEaringL));
    }
    if (is(c, "shoe"))
        return card(c.group, compose(pair([&](bool r) { return drawShoe(n, r); }, kShoeL, kShoeR), {200, 1060, 200, 70}));
    // The categories that get this far draw from the item number alone, so a default ItemFile is
    // enough.
    ItemFile only;
    return card(c.group, drawItemFile(c, n, only));
}

}  // namespace assetgen
