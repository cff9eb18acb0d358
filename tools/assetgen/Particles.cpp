// Particles.cpp — the particle emitters (Particle Designer property lists), the fairy's road
// on the welcome scene (a bezier path file) and the sprite sheet of the version-1 layout.
#include "tools/assetgen/Atlas.h"
#include "tools/assetgen/Catalog.h"
#include "tools/assetgen/Generators.h"
#include "tools/assetgen/Plist.h"
#include "tools/assetgen/UiArt.h"
#include "tools/assetgen/UiPaths.h"

#include <filesystem>

namespace assetgen {

namespace {

// Writes three kinds of pack files from constants: a property list for each row of the emitter
// table, the road's path file, and a sprite sheet with its frame list. emitterDict turns one row
// into a PlistDict, whose text goes out through the Pack. particleBlendDestination searches the
// same table, so its answer agrees with the files written. addParticleJobs queues all of it as a
// single job that runs the three writers one after another.
struct Emitter {
    const char* file;
    const char* texture;  // the pack path of a picture next to the property list
    double duration, maxParticles, life, lifeVar, angle, angleVar, speed, speedVar;
    double gravityX, gravityY, spreadX, spreadY, startSize, endSize, spin;
    Color start, end;
    double colorVar;
    // 1 adds the particles' light to what lies behind; 771 paints them over it in their colour.
    int blendDestination = 1;
};

// Fills in the keys a row has no field for with constants. The particles always start at alpha 1
// and end at 0, whatever alpha the row's two colours carry. The size variance is derived from the
// start size, so 40 gives 12. Only the file name of the texture is stored, which is why the
// picture has to lie next to the property list.
PlistDict emitterDict(const Emitter& e) {
    PlistDict d;
    d.string("configName", e.file)
        .real("emitterType", 0)
        .real("maxParticles", e.maxParticles)
        .real("duration", e.duration)
        .real("particleLifespan", e.life)
        .real("particleLifespanVariance", e.lifeVar)
        .real("angle", e.angle)
        .real("angleVariance", e.angleVar)
        .real("speed", e.speed)
        .real("speedVariance", e.speedVar)
        .real("gravityx", e.gravityX)
        .real("gravityy", e.gravityY)
        .real("radialAcceleration", 0)
        .real("radialAccelVariance", 0)
        .real("tangentialAcceleration", 0)
        .real("tangentialAccelVariance", 0)
        .real("sourcePositionx", 0)
        .real("sourcePositiony", 0)
        .real("sourcePositionVariancex", e.spreadX)
        .real("sourcePositionVariancey", e.spreadY)
        .real("startParticleSize", e.startSize)
        .real("startParticleSizeVariance", e.startSize * 0.3)
        .real("finishParticleSize", e.endSize)
        .real("finishParticleSizeVariance", 0)
        .real("rotationStart", 0)
        .real("rotationStartVariance", e.spin)
        .real("rotationEnd", e.spin)
        .real("rotationEndVariance", e.spin)
        .real("startColorRed", e.start.r)
        .real("startColorGreen", e.start.g)
        .real("startColorBlue", e.start.b)
        .real("startColorAlpha", 1)
        .real("startColorVarianceRed", e.colorVar)
        .real("startColorVarianceGreen", e.colorVar)
        .real("startColorVarianceBlue", e.colorVar)
        .real("startColorVarianceAlpha", 0)
        .real("finishColorRed", e.end.r)
        .real("finishColorGreen", e.end.g)
        .real("finishColorBlue", e.end.b)
        .real("finishColorAlpha", 0)
        .real("finishColorVarianceRed", 0)
        .real("finishColorVarianceGreen", 0)
        .real("finishColorVarianceBlue", 0)
        .real("finishColorVarianceAlpha", 0)
        .real("blendFuncSource", 770)
        .real("blendFuncDestination", e.blendDestination)
        .integer("yCoordFlipped", 1)
        .string("textureFileName", std::filesystem::path(e.texture).filename().string());
    return d;
}

// The rows are filled in by position, so they must follow the field order of Emitter; swapping two
// of its numbers would compile and quietly change each effect. Rows that leave out the last value
// get the additive blend of 1. The table is built on the first call and shared by reference
// afterwards.
const std::vector<Emitter>& emitters() {
    static const std::vector<Emitter> all{
        {ui::kFxChange, ui::kParticleStar, 0.5, 60, 0.8, 0.3, 90, 180, 240, 80, 0, -220, 20, 20, 40, 6, 180, rgb(0xffffff), rgb(0xff8cc6), 0.1},
        {ui::kFxSparkle, ui::kParticleStar, -1, 30, 1.2, 0.4, 90, 180, 50, 20, 0, 0, 60, 40, 30, 0, 90, rgb(0xfff3a0), rgb(0xffffff), 0.1},
        {ui::kFxHearts, ui::kParticleHeart, -1, 24, 2.0, 0.5, 90, 30, 70, 20, 0, 20, 80, 10, 34, 12, 30, rgb(0xff6fae), rgb(0xffc0de), 0.1},
        {ui::kFxPetals, ui::kParticlePetal, -1, 40, 4.0, 1.0, 270, 25, 90, 30, 0, -10, 380, 10, 30, 24, 360, rgb(0xff9cc8), rgb(0xffd6ea), 0.1},
        // Painted, not added: added green light on her green scenery would turn them white petals.
        {ui::kFxLeaves, ui::kParticleLeaf, -1, 40, 4.0, 1.0, 270, 25, 90, 30, 0, -10, 380, 10, 30, 24, 360, rgb(0x3fae5a), rgb(0x8fdc7a), 0.1, 771},
        {ui::kFxStars, ui::kParticleStar, -1, 40, 1.5, 0.5, 90, 180, 120, 40, 0, -40, 30, 30, 40, 4, 180, rgb(0xffe066), rgb(0xc9a6ff), 0.15},
        {ui::kFxConfetti, ui::kParticleDot, 3.0, 150, 3.0, 1.0, 270, 15, 220, 60, 0, -90, 384, 0, 22, 14, 0, rgb(0xff8cc6), rgb(0x9fe3ff), 0.5},
    };
    return all;
}

void writeParticles(Pack& pack) {
    for (const Emitter& e : emitters()) pack.writeText(e.file, emitterDict(e).document());
}

// The fairy's road: from the play button round to the left, over the castle and away top right.
void writeRoad(Pack& pack) {
    PlistDict road;
    // Each entry holds three coordinate pairs split by bars. The curves string refers to the
    // entries by index from 0, so an added point also needs its index there.
    road.strings("points", {"{384,420}|{384,420}|{250,470}", "{150,700}|{120,560}|{180,840}",
                            "{520,960}|{380,960}|{660,960}", "{860,1280}|{760,1160}|{900,1330}"})
        .strings("curves", {"0,1,2,3"});
    pack.writeText("game/welcome/road.plist", road.document());
}

// The version-1 layout's sprite sheet: the four emblems, as a sprite-frame property list.
void writeSheet(Pack& pack) {
    constexpr int size = 200, pad = 2;
    // A gap of 2 pixels surrounds each emblem, which keeps neighbours from bleeding into each
    // other when the sheet is sampled. The sheet comes to 810 by 204, with emblems at x = 2, 204,
    // 406 and 608.
    Canvas sheet(4 * (size + pad) + pad, size + 2 * pad);
    PlistDict frames;
    for (int n = 1; n <= 4; ++n) {
        int x = pad + (n - 1) * (size + pad);
        Canvas emblem = drawEmblem(n, size);
        cairo_set_source_surface(sheet.cr(), emblem.surface(), x, pad);
        // Paints the whole sheet, but outside its own square the emblem's surface counts as
        // transparent, so the emblems already drawn stay as they are.
        cairo_paint(sheet.cr());
        PlistDict f;
        // The second emblem gets the frame {{204,2},{200,200}}. Nothing is trimmed or rotated, so
        // the offset is zero and the source rectangle covers the full size.
        f.string("frame", format("{{%d,%d},{%d,%d}}", x, pad, size, size))
            .string("offset", "{0,0}")
            .boolean("rotated", false)
            .string("sourceColorRect", format("{{0,0},{%d,%d}}", size, size))
            .string("sourceSize", format("{%d,%d}", size, size));
        // The keys run from emblem01.png to emblem04.png and are the names of the single frames,
        // not of files written here.
        frames.dict(format("emblem%02i.png", n), f);
    }
    PlistDict meta;
    meta.integer("format", 2)
        .string("realTextureFileName", "emblems.png")
        .string("size", format("{%d,%d}", sheet.width(), sheet.height()))
        .string("textureFileName", "emblems.png");
    PlistDict root;
    // dict stores a copy, so frames and meta have to be complete by now; entries added to them
    // later would not reach the file.
    root.dict("frames", frames).dict("metadata", meta);
    // The picture written next must keep the name given in the metadata above.
    pack.writeText("game/json/v1/emblems.plist", root.document());
    pack.writePng("game/json/v1/emblems.png", sheet);
}

}  // namespace

// Compares the text of the path with each row. An unknown name gives 1, the same as the default of
// Emitter.
int particleBlendDestination(const std::string& plist) {
    for (const Emitter& e : emitters())
        if (plist == e.file) return e.blendDestination;
    return 1;
}

void addParticleJobs(Pack& pack, std::vector<Job>& jobs) {
    // The job holds pack by reference, so the Pack has to outlive the run of the jobs.
    jobs.push_back({"particles, road and sprite sheet", [&pack] {
        writeParticles(pack);
        writeRoad(pack);
        writeSheet(pack);
    }});
}

}  // namespace assetgen
