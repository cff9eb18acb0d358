// ItemJobs.cpp — one job per category: every item picture and its thumbnails; and the
// princesses' own body pictures.
#include "tools/assetgen/Generators.h"
#include "tools/assetgen/ItemArt.h"
#include "tools/assetgen/Dressed.h"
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

void addPrincessJobs(Pack& pack, std::vector<Job>& jobs) {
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
