// ItemJobs.cpp — one job per category: every item picture and its thumbnails; and the
// princesses' own body pictures.
#include "tools/assetgen/Generators.h"
#include "tools/assetgen/ItemArt.h"
#include "tools/assetgen/Dressed.h"
#include "tools/assetgen/Princess.h"

namespace assetgen {

// Queues the jobs that draw and write the wardrobe and princess pictures. The two public functions
// append jobs holding lambdas, and nothing is drawn until a job is run. An item job walks its
// category from item 1 to the count, writing an item's own files before its thumbnails. The
// princess jobs write bodies, faces and eye parts, plus previews that put make-up and clothes on
// them. Jobs hold the pack by reference, so it must outlive the run.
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

// The three princesses' faces at eye and lip frames 1, 2 and 3: blinking and talking with make-up.
Canvas faceFrames() {
    using namespace figure;
    // A column is a frame and a row is a princess, with cells the size of the face box.
    Canvas out(3 * kFace.w, 3 * kFace.h);
    cairo_t* cr = out.cr();
    for (int p = 1; p <= kPrincesses; ++p)
        for (int frame = 1; frame <= 3; ++frame) {
            cairo_save(cr);
            // Moves the face box's corner to the cell's corner, so the code below can keep using
            // figure-space boxes. Princess 3 at frame 2 lands at (kFace.w, 2 * kFace.h). The save
            // and restore around it keep the shifts from adding up.
            cairo_translate(cr, (frame - 1) * kFace.w - kFace.x, (p - 1) * kFace.h - kFace.y);
            auto put = [&](const Canvas& c, const Box& b) { cairo_set_source_surface(cr, c.surface(), b.x, b.y); cairo_paint(cr); };
            put(drawFace(p), kFace);
            for (bool right : {false, true}) {
                const Box& eye = right ? kEyeR : kEyeL;
                // Eye whites and rims take a left flag while make-up takes a right flag, hence the
                // negation here and for the rim.
                put(drawEyeWhite(p, !right), eye);
                put(drawEye(p * 3, right), eye);
                put(drawEyeRim(p, !right), eye);
                put(drawEyeShadow(p + 3, right, frame, p), eye);
                put(drawMascara(p + 1, right, frame, p), eye);
                put(drawEyeBrow(p * 2, right), right ? kBrowR : kBrowL);
            }
            put(drawLip(p + 4, frame), kLip);
            cairo_restore(cr);
        }
    return out;
}

}  // namespace

void addPrincessJobs(Pack& pack, std::vector<Job>& jobs) {
    jobs.push_back({"face frames preview", [&pack] { pack.writePng("preview/faceFrames.png", faceFrames()); }});
    jobs.push_back({"princess previews", [&pack] {
        for (int p = 1; p <= kPrincesses; ++p) pack.writePng(format("preview/princess%02i.png", p), dressedPrincess(p, DressedLayer::All, 1));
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
