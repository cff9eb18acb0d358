// SpriteFrameCacheTest.cpp — sprite sheets in the property-list formats 0 to 3: the frames they
// give, how rotated and trimmed frames draw, the cache's bookkeeping (unused frames, purges,
// removal by sheet, aliases) and malformed sheets.
#include "tests/support/SkipOutsideCI.h"
#include "tests/engine/particles/MediaFiles.h"
#include "tests/support/GLTestEnvironment.h"

#include "engine/base/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/TextureCache.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace engine {
namespace {

// Writes small sprite sheets to a temporary folder, loads them through the shared SpriteFrameCache
// and checks the frames, the pixels they draw and what stays cached. The SheetFrame constants are
// the single description of a sheet: sheetPixel paints the picture they refer to, frameXml and
// sheetXml turn them into a property list of a chosen format, and the tests compare loaded frames
// with the same constants. Changing a rectangle therefore means changing the painter too. The
// frame cache and the texture cache outlive a test, so the fixture empties the frame cache before
// and after each one.
const Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kYellow{255, 255, 0, 255},
    kClear{0, 0, 0, 0}, kBlack{0, 0, 0, 255};

// The expected result and the input in one: frameXml writes these values out and the format test
// reads them back from the loaded frame. The offset is from the centre of the source picture to
// the centre of the trimmed part, with y up.
struct SheetFrame {
    const char* name;
    Rect rect;  // upright size
    bool rotated;
    Vec2 offset;
    Size source;
};

// 32 × 16: "plain" 8 × 8 at (0, 0), red over green; "turned", 16 × 8 upright (red left, blue
// right), stored turned at (8, 0) as 8 × 16 with red on top; "trimmed", 4 × 4 yellow at (16, 0),
// the lower right quarter of an 8 × 8 picture.
const SheetFrame kPlain{"plain.png", {0, 0, 8, 8}, false, {0, 0}, {8, 8}};
// The size is given upright although the sheet stores it turned, so this frame covers x 8 to 16
// and y 0 to 16 in the picture, not 16 across and 8 down.
const SheetFrame kTurned{"turned.png", {8, 0, 16, 8}, true, {0, 0}, {16, 8}};
// In the 8 × 8 source with y up, the lower right quarter has its centre at (6, 2) and the picture
// has its centre at (4, 4), which gives the offset (2, -2).
const SheetFrame kTrimmed{"trimmed.png", {16, 0, 4, 4}, false, {2, -2}, {8, 8}};

// Rows count down from the top, as in the picture file. The tests run from left to right and each
// return narrows x for the next, so their order matters: the yellow test would also match the
// first two columns of frames if it came first.
Color4B sheetPixel(int x, int y) {
    if (x < 8) return y < 4 ? kRed : y < 8 ? kGreen : kClear;
    if (x < 16) return y < 8 ? kRed : kBlue;
    if (x < 20 && y < 4) return kYellow;
    return kClear;
}

// Floats passed here are widened to double, as %g needs, and whole numbers print without a
// fraction, so 8.0f becomes "8" and also fits an integer element. Text beyond 1023 characters
// would be cut off, still terminated.
std::string text(const char* format, auto... values) {
    char buffer[1024];
    std::snprintf(buffer, sizeof buffer, format, values...);
    return buffer;
}

// Writes one frame's entry as the given format spells it. Format 0 uses separate numbers, 1 and 2
// use brace strings such as {{8,0},{16,8}}, and 3 uses other key names and adds an alias. Formats
// 0 and 1 have no key for rotation, so a turned frame written in them loses that flag.
std::string frameXml(int format, const SheetFrame& f) {
    std::string xml = "<key>" + std::string(f.name) + "</key><dict>";
    auto rect = text("<string>{{%g,%g},{%g,%g}}</string>", f.rect.origin.x, f.rect.origin.y,
                     f.rect.size.width, f.rect.size.height);
    auto offset = text("<string>{%g,%g}</string>", f.offset.x, f.offset.y);
    auto source = text("<string>{%g,%g}</string>", f.source.width, f.source.height);
    const char* turned = f.rotated ? "<true/>" : "<false/>";
    switch (format) {
        case 0:
            xml += text(
                "<key>x</key><real>%g</real><key>y</key><real>%g</real><key>width</key><real>%g</real>"
                "<key>height</key><real>%g</real><key>offsetX</key><real>%g</real><key>offsetY</"
                "key><real>%g</real>"
                "<key>originalWidth</key><integer>%g</integer><key>originalHeight</key><integer>%g</integer>",
                f.rect.origin.x, f.rect.origin.y, f.rect.size.width, f.rect.size.height, f.offset.x,
                f.offset.y, f.source.width, f.source.height);
            break;
        case 1:
        case 2:
            xml +=
                "<key>frame</key>" + rect + "<key>offset</key>" + offset + "<key>sourceSize</key>" + source;
            // This key is the one difference between formats 1 and 2.
            if (format == 2) xml += "<key>rotated</key>" + std::string(turned);
            break;
        // Numbers other than 0 to 2 land here. The refusal test uses that: format 9 gets a body in
        // the style of format 3, with a number the loader does not know.
        default:
            xml += "<key>textureRect</key>" + rect + "<key>spriteOffset</key>" + offset +
                   "<key>spriteSourceSize</key>" + source + "<key>textureRotated</key>" + turned +
                   "<key>aliases</key><array><string>alias-" + f.name + "</string></array>";
    }
    return xml + "</dict>";
}

// Wraps the entries in a complete property list with the format number in its metadata. An empty
// texture name leaves the key out altogether, so that the sheet names no picture.
std::string sheetXml(int format, const std::vector<SheetFrame>& frames,
                     const std::string& texture = "sheet.png") {
    std::string xml = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>";
    for (const SheetFrame& f : frames) xml += frameXml(format, f);
    xml +=
        "</dict><key>metadata</key><dict><key>format</key><integer>" + std::to_string(format) + "</integer>";
    if (!texture.empty()) xml += "<key>textureFileName</key><string>" + texture + "</string>";
    return xml + "</dict></dict></plist>";
}

class SpriteFrames : public test::GLTest {
protected:
    // The cache member is set before this body runs. Clearing it first matters because a frame
    // left by another test under the same name could satisfy a lookup here.
    SpriteFrames() : files("spriteframes_test") {
        cache->removeSpriteFrames();
        files.writePicture("sheet.png", 32, 16, sheetPixel);
    }
    ~SpriteFrames() override { cache->removeSpriteFrames(); }

    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    test::TempFolder files;
};

TEST_F(SpriteFrames, EveryFormatGivesTheSameFrames) {
    for (int format : {0, 1, 2, 3}) {
        // Without this, frames from the previous format would still answer to the same names and
        // hide a format that failed to load them.
        cache->removeSpriteFrames();
        std::vector<SheetFrame> frames = {kPlain, kTrimmed};
        // Formats 0 and 1 cannot say that a frame is turned, so it is left out for them.
        if (format >= 2) frames.push_back(kTurned);
        std::string sheet =
            files.write("sheet" + std::to_string(format) + ".plist", sheetXml(format, frames));
        ASSERT_TRUE(cache->addSpriteFramesWithFile(sheet)) << format;
        EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded(sheet));
        for (const SheetFrame& f : frames) {
            SpriteFrame* frame = cache->getSpriteFrameByName(f.name);
            ASSERT_NE(frame, nullptr) << format << " " << f.name;
            EXPECT_EQ(frame->getRect(), f.rect) << format << " " << f.name;
            EXPECT_EQ(frame->isRotated(), f.rotated) << format << " " << f.name;
            EXPECT_EQ(frame->getOffset(), f.offset) << format << " " << f.name;
            EXPECT_EQ(frame->getOriginalSize(), f.source) << format << " " << f.name;
            EXPECT_EQ(frame->getTexture()->getPixelsWide(), 32);
        }
    }
    // The loop clears at its start, so the frames of format 3, the last one, are still cached
    // here.
    EXPECT_NE(cache->getSpriteFrameByName("alias-trimmed.png"), nullptr) << "format 3 aliases";
}

TEST_F(SpriteFrames, RotatedAndTrimmedFramesDrawUprightWhereTheyBelong) {
    ASSERT_TRUE(
        cache->addSpriteFramesWithFile(files.write("sheet.plist", sheetXml(2, {kPlain, kTurned, kTrimmed}))));
    Scene* scene = gl.runScene();
    // With the anchor at the bottom left and a scale of 10, each sheet pixel becomes a 10 × 10
    // block counted up and right from the given position, which makes the sample points below easy
    // to work out.
    auto place = [&](const char* name, float x, float y) {
        Sprite* sprite = Sprite::createWithSpriteFrameName(name);
        EXPECT_NE(sprite, nullptr) << name;
        if (!sprite) return;
        sprite->setAnchorPoint({0, 0});
        sprite->setScale(10);
        sprite->setPosition(x, y);
        scene->addChild(sprite);
    };
    place("plain.png", 100, 400);    // 80 × 80: red over green
    place("turned.png", 100, 100);   // 160 × 80: red left, blue right
    place("trimmed.png", 400, 100);  // 80 × 80, yellow in the lower right quarter
    // Draws the frame that the pixel reads below look at.
    gl.step();
    // The plain sprite covers y 400 to 480 with y up, so 460 falls in its upper, red half and 420
    // in its green one.
    EXPECT_TRUE(test::colorNear(gl.readPixel({140, 460}), kRed));
    EXPECT_TRUE(test::colorNear(gl.readPixel({140, 420}), kGreen));
    // Turned upright the sprite covers x 100 to 260, red up to 180 and blue beyond. A frame drawn
    // as stored would have its colours one above the other.
    EXPECT_TRUE(test::colorNear(gl.readPixel({140, 140}), kRed));
    EXPECT_TRUE(test::colorNear(gl.readPixel({220, 140}), kBlue));
    // The untrimmed box is x 400 to 480 and y 100 to 180, with yellow at x 440 to 480 and y 100 to
    // 140. The two black samples are in the same box; the one at (460, 160) would be yellow if the
    // offset's y had the wrong sign.
    EXPECT_TRUE(test::colorNear(gl.readPixel({460, 120}), kYellow));
    EXPECT_TRUE(test::colorNear(gl.readPixel({420, 160}), kBlack));
    EXPECT_TRUE(test::colorNear(gl.readPixel({460, 160}), kBlack));
}

TEST_F(SpriteFrames, TheTextureIsTheNamedOneBesideTheSheetOrTheSheetsOwnName) {
    files.writePicture("other.png", 32, 16, [](int, int) { return kBlue; });
    ASSERT_TRUE(
        cache->addSpriteFramesWithFile(files.write("named.plist", sheetXml(2, {kPlain}, "other.png"))));
    // The pointer stays usable after the frames are removed because the texture cache keeps its
    // own reference. The last part compares against it.
    Texture2D* named = cache->getSpriteFrameByName("plain.png")->getTexture();
    EXPECT_EQ(named, Director::getInstance()->getTextureCache()->getTextureForKey(files.path("other.png")));

    cache->removeSpriteFrames();
    files.writePicture("own.png", 32, 16, sheetPixel);
    // The named picture is never written, so the loader falls back to the sheet's own name with a
    // picture extension: own.plist leads to own.png.
    ASSERT_TRUE(cache->addSpriteFramesWithFile(files.write("own.plist", sheetXml(2, {kPlain}, "gone.png"))));
    EXPECT_EQ(cache->getSpriteFrameByName("plain.png")->getTexture(),
              Director::getInstance()->getTextureCache()->getTextureForKey(files.path("own.png")));

    cache->removeSpriteFrames();
    // Here the sheet names no picture and the caller passes a path. It resolves to the texture
    // loaded in the first part, so the same object comes back.
    ASSERT_TRUE(cache->addSpriteFramesWithFile(files.write("given.plist", sheetXml(2, {kPlain}, "")),
                                               files.path("other.png")));
    EXPECT_EQ(cache->getSpriteFrameByName("plain.png")->getTexture(), named);
}

TEST_F(SpriteFrames, UnusedFramesGoOnPurgeAndSheetsAreRemovedByFile) {
    std::string first = files.write("first.plist", sheetXml(2, {kPlain, kTurned}));
    std::string second = files.write("second.plist", sheetXml(2, {kTrimmed}));
    ASSERT_TRUE(cache->addSpriteFramesWithFile(first));
    ASSERT_TRUE(cache->addSpriteFramesWithFile(second));
    EXPECT_EQ(cache->getSpriteFrameCount(), 3u);

    // Removes what this sheet brought in, one frame of three, and forgets that the sheet was
    // loaded. The frames of the other sheet are untouched.
    cache->removeSpriteFramesFromFile(second);
    EXPECT_EQ(cache->getSpriteFrameCount(), 2u);
    EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded(second));

    // A reference besides the cache's own is what makes a frame count as used.
    RefPtr<SpriteFrame> kept = cache->getSpriteFrameByName("turned.png");
    TextureCache* textures = Director::getInstance()->getTextureCache();
    // The plain frame has no other holder and goes. The held one stays, and since it refers to the
    // sheet's texture, that texture is in use as well.
    Director::getInstance()->purgeCachedData();
    EXPECT_EQ(cache->getSpriteFrameCount(), 1u) << "only the held frame stays";
    EXPECT_NE(textures->getTextureForKey(files.path("sheet.png")), nullptr)
        << "the held frame keeps its texture";
    kept = nullptr;
    // Frames must be dropped before textures within the purge: a frame still cached would hold the
    // texture, and a second purge would be needed to free it.
    Director::getInstance()->purgeCachedData();
    EXPECT_EQ(textures->getTextureForKey(files.path("sheet.png")), nullptr)
        << "one purge frees frames and texture";
    EXPECT_EQ(cache->getSpriteFrameCount(), 0u);
    // The record of the loaded sheet has to go with its frames, or the next load would take the
    // sheet as present and bring nothing back.
    EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded(first));
    ASSERT_TRUE(cache->addSpriteFramesWithFile(first)) << "a purged sheet loads again";
    EXPECT_EQ(cache->getSpriteFrameCount(), 2u);
}

TEST_F(SpriteFrames, MalformedSheetsAndFramesAreRefusedWithALogLine) {
    test::LogLines log;
    struct Case {
        const char* what;
        std::string contents;
    };
    const Case refused[] = {
        {"not XML", "<plist><dict>"},
        {"no frames", "<plist version=\"1.0\"><dict><key>metadata</key><dict/></dict></plist>"},
        {"unknown format", sheetXml(9, {kPlain})},
        {"no texture", sheetXml(2, {kPlain}, "gone.png")},
    };
    for (const Case& c : refused) {
        // Lines gather over the whole test, so each case compares with the count just before its
        // own load.
        std::size_t before = log.lines.size();
        EXPECT_FALSE(cache->addSpriteFramesWithFile(files.write("bad.plist", c.contents))) << c.what;
        EXPECT_GT(log.lines.size(), before) << c.what;
    }
    EXPECT_FALSE(cache->addSpriteFramesWithFile(files.path("missing.plist")));
    // The cast picks the overload that takes a ready texture instead of a picture's path; a null
    // texture is refused.
    EXPECT_FALSE(cache->addSpriteFramesWithFile(files.path("sheet.png"), static_cast<Texture2D*>(nullptr)));

    // Bad frames are skipped, the good ones kept.
    std::string sheet = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>" +
                        frameXml(2, kPlain) + frameXml(2, {"outside.png", {30, 0, 8, 8}, false, {}, {8, 8}}) +
                        frameXml(2, {"turned-outside.png", {28, 0, 16, 8}, true, {}, {16, 8}}) +
                        frameXml(2, {"empty.png", {0, 0, 0, 8}, false, {}, {8, 8}}) +
                        "<key>garbled.png</key><dict><key>frame</key><string>{{a,b},{c}}</string></dict>"
                        "<key>notadict.png</key><string>x</string>"
                        "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
                        "<key>textureFileName</key><string>sheet.png</string></dict></dict></plist>";
    // One sheet mixes a good frame with five bad ones. In a 32 × 16 picture, x 30 + 8 = 38 is too
    // far right; the turned one takes 8 across as stored, and 28 + 8 = 36 is too far as well. The
    // others have zero width, unreadable numbers, and a string where a dictionary belongs. The
    // load still succeeds as a whole.
    ASSERT_TRUE(cache->addSpriteFramesWithFile(files.write("mixed.plist", sheet)));
    EXPECT_EQ(cache->getSpriteFrameCount(), 1u);
    EXPECT_TRUE(log.contains("outside.png"));
    EXPECT_EQ(cache->getSpriteFrameByName("garbled.png"), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrameName("nothing.png"), nullptr);
    EXPECT_TRUE(log.contains("nothing.png"));
}

TEST_F(SpriteFrames, TheAssetPacksSheetGivesEveryFrame) {
    std::filesystem::path sheet = std::filesystem::path(VELORINE_ASSETS) / "game/json/v1/emblems.plist";
    // This sheet comes from the asset tree and not from the temporary folder, so its presence is
    // checked before loading.
    if (!std::filesystem::exists(sheet)) SKIP_OUTSIDE_CI("no asset pack at " << sheet);
    ASSERT_TRUE(cache->addSpriteFramesWithFile(sheet.string()));
    for (const char* name : {"emblem01.png", "emblem02.png", "emblem03.png", "emblem04.png"}) {
        Sprite* sprite = Sprite::createWithSpriteFrameName(name);
        // Stops at the first missing name, since the size check below would use a null sprite.
        ASSERT_NE(sprite, nullptr) << name;
        EXPECT_EQ(sprite->getContentSize(), Size(200, 200)) << name;
    }
}

}  // namespace
}  // namespace engine
