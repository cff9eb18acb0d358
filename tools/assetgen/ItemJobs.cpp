// ItemJobs.cpp — one job per category: every item picture and its thumbnails; and the
// princesses' own body pictures.
#include "tools/assetgen/Generators.h"
#include "tools/assetgen/ItemArt.h"
#include "tools/assetgen/HairArt.h"
#include "tools/assetgen/Paint.h"
#include "tools/assetgen/Princess.h"

namespace assetgen {

void addItemJobs(Pack& pack, std::vector<Job>& jobs) {
    for (const Category& c : categories()) {
        jobs.push_back({std::string("items: ") + c.key, [&pack, c] {
            for (int n = 1; n <= c.count; ++n) {
                for (const ItemFile& f : itemFiles(c, n)) pack.writePng(f.path, drawItemFile(c, n, f));
                if (thumbnailPerPrincess(c))
                    for (int p = 1; p <= kPrincesses; ++p) pack.writePng(thumbnailPath(c, n, p), drawThumbnail(c, n, p));
                else
                    pack.writePng(thumbnailPath(c, n, 0), drawThumbnail(c, n, 0));
            }
        }});
    }
}

namespace {

// A princess fully dressed, drawn straight from the item art in figure space: a quick look at
// how the pieces fit together without running the game.
Canvas dressedPrincess(int p) {
    using namespace figure;
    Canvas out(600, 1150);
    cairo_t* cr = out.cr();
    auto put = [&](const Canvas& c, const Box& b) {
        cairo_set_source_surface(cr, c.surface(), b.x, b.y);
        cairo_paint(cr);
    };
    int hair = p == 1 ? 1 : p == 2 ? 5 : 11;
    Canvas wing = drawWing(p * 3);
    cairo_save(cr);
    cairo_set_source_surface(cr, wing.surface(), 300 - kWingW + 6, kWingsY - kWingH / 2.0);
    cairo_paint(cr);
    cairo_translate(cr, 600, 0);
    cairo_scale(cr, -1, 1);
    cairo_set_source_surface(cr, wing.surface(), 300 - kWingW + 6, kWingsY - kWingH / 2.0);
    cairo_paint(cr);
    cairo_restore(cr);
    for (int part = 1; part <= kBackHairParts; ++part) put(drawHairPiece(hair, part), hairPartBox(hairSkin(hair), part));
    put(drawBody(p), kBody);
    put(drawShoe(p, false), kShoeL);
    put(drawShoe(p, true), kShoeR);
    put(drawCoat(p * 7), kCoat);
    put(drawSleeve(p * 5), kSleeve);
    put(drawNecklace(p), kNecklace);
    Canvas belt = drawBelt(p * 2);
    cairo_set_source_surface(cr, belt.surface(), 300 - kBeltW / 2.0, kBeltY - kBeltH / 2.0);
    cairo_paint(cr);
    put(drawFace(p), kFace);
    put(drawFacepaint(p), kFace);
    for (bool right : {false, true}) {
        const Box& eye = right ? kEyeR : kEyeL;
        put(drawEyeWhite(p, !right), eye);
        put(drawEye(p == 1 ? 13 : p == 2 ? 1 : 5, right), eye);
        put(drawEyeRim(p, !right), eye);
        put(drawEyeShadow(p + 2, right, 1, p), eye);
        put(drawMascara(p, right, 1, p), eye);
        put(drawEyeBrow(p == 1 ? 1 : p == 2 ? 8 : 12, right), right ? kBrowR : kBrowL);
        put(drawEaring(p, right), right ? kEaringR : kEaringL);
    }
    put(drawLip(p, 1), kLip);
    for (int part = kBackHairParts + 1; part <= kHairParts; ++part) put(drawHairPiece(hair, part), hairPartBox(hairSkin(hair), part));
    put(drawTiara(p), kTiara);
    return out;
}

}  // namespace

void addPrincessJobs(Pack& pack, std::vector<Job>& jobs) {
    jobs.push_back({"princess previews", [&pack] {
        for (int p = 1; p <= kPrincesses; ++p) pack.writePng(format("preview/princess%02i.png", p), dressedPrincess(p));
    }});
    jobs.push_back({"princess bodies", [&pack] {
        for (int p = 1; p <= kPrincesses; ++p) {
            pack.writePng(format("game/01_character/body/body%02i.png", p), drawBody(p));
            pack.writePng(format("game/01_character/face/face%02i.png", p), drawFace(p));
            for (bool left : {true, false}) {
                const char* side = left ? "L" : "R";
                pack.writePng(format("game/01_character/yanbai%s/modle%02i/yanbai%s01.png", side, p, side), drawEyeWhite(p, left));
                pack.writePng(format("game/01_character/yankuang%s/modle%02i/yankuang%s01.png", side, p, side), drawEyeRim(p, left));
            }
        }
    }});
}

}  // namespace assetgen
