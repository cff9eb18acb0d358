// Atlas reading: page and region properties, UVs of turned regions, the mirrored in-memory
// atlas, the file and texture hooks, and malformed text.
#include "skeletal/Atlas.h"
#include "skeletal/Attachment.h"
#include "skeletal/Resources.h"

#include "tests/skeletal/SkeletalFixture.h"

#include "engine/platform/Log.h"
#include "engine/textures/Image.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <vector>

using namespace skeletal;

namespace {

// Page paths are built from the folder "pictures". The flag stays false, so no texture is asked
// for and page sizes come from the text.
std::unique_ptr<Atlas> parse(const std::string& text, std::string& error) {
    return Atlas::createFromText(text, "pictures", false, error);
}

// A texture of a given size whose upload never happens: enough for sizes, no GL needed.
engine::RefPtr<engine::Texture2D> sizedTexture(int width, int height) {
    std::vector<uint8_t> pixels(std::size_t(width * height * 4), 0);
    engine::RefPtr<engine::Image> image(new engine::Image());
    // RefPtr takes a reference of its own, so the one from new is given back at once; otherwise
    // the image would outlive its last RefPtr.
    image->release();
    image->initWithRawData(pixels.data(), width, height, false);
    engine::RefPtr<engine::Texture2D> texture(new engine::Texture2D());
    texture->release();
    texture->initWithImageDeferred(image.get());
    return texture;
}

}  // namespace

// Reads text with a byte order mark, Windows line ends and a blank first line, then two pages
// separated by a blank line. The first region is turned and trimmed, the second leaves out orig
// and offset.
TEST(Atlas, ReadsPagesAndRegionsAsTheEditorWritesThem) {
    const std::string text =
        "\xEF\xBB\xBF\r\n"
        "first.png\r\n"
        "size: 128,64\r\n"
        "format: RGBA4444\r\n"
        "filter: Nearest,MipMapLinearLinear\r\n"
        "repeat: xy\r\n"
        "arm\r\n"
        "  rotate: true\r\n"
        "  xy: 2, 4\r\n"
        "  size: 10, 20\r\n"
        "  orig: 14, 26\r\n"
        "  offset: 1, 2\r\n"
        "  index: -1\r\n"
        "\r\n"
        "second.png\r\n"
        "size: 32,32\r\n"
        "format: RGBA8888\r\n"
        "filter: Linear,Linear\r\n"
        "repeat: none\r\n"
        "walk\r\n"
        "  xy: 0, 0\r\n"
        "  size: 8, 8\r\n"
        "  index: 3\r\n";
    std::string error;
    auto atlas = parse(text, error);
    ASSERT_TRUE(atlas) << error;
    ASSERT_EQ(atlas->getPages().size(), 2u);
    const AtlasPage& first = *atlas->getPages()[0];
    EXPECT_EQ(first.name, "first.png");
    EXPECT_EQ(first.path, "pictures/first.png");
    EXPECT_EQ(first.width, 128);
    EXPECT_EQ(first.height, 64);
    EXPECT_EQ(first.format, AtlasFormat::RGBA4444);
    EXPECT_EQ(first.minFilter, AtlasFilter::Nearest);
    EXPECT_EQ(first.magFilter, AtlasFilter::MipMapLinearLinear);
    EXPECT_TRUE(first.repeatX && first.repeatY);
    EXPECT_FALSE(atlas->getPages()[1]->repeatX);

    const AtlasRegion* arm = atlas->findRegion("arm");
    ASSERT_TRUE(arm);
    EXPECT_EQ(arm->page, &first);
    // rotate: true is read as 90 degrees, while width and height stay those of the upright
    // picture.
    EXPECT_EQ(arm->degrees, 90);
    EXPECT_EQ(arm->x, 2);
    EXPECT_EQ(arm->y, 4);
    EXPECT_EQ(arm->width, 10);
    EXPECT_EQ(arm->height, 20);
    EXPECT_EQ(arm->originalWidth, 14);
    EXPECT_EQ(arm->originalHeight, 26);
    EXPECT_EQ(arm->offsetX, 1);
    EXPECT_EQ(arm->offsetY, 2);
    // Turned: the footprint in the page is 20 wide and 10 high.
    EXPECT_FLOAT_EQ(arm->u, 2 / 128.f);
    EXPECT_FLOAT_EQ(arm->v, 4 / 64.f);
    // 2 + 20 and not 2 + 10: the turn swaps the sides, so u2 is built from the height.
    EXPECT_FLOAT_EQ(arm->u2, 22 / 128.f);
    EXPECT_FLOAT_EQ(arm->v2, 14 / 64.f);

    const AtlasRegion* walk = atlas->findRegion("walk", 3);
    ASSERT_TRUE(walk);
    EXPECT_EQ(walk->page, atlas->getPages()[1].get());
    EXPECT_EQ(walk->originalWidth, 8) << "orig defaults to the packed size";
    EXPECT_EQ(atlas->findRegion("walk", 1), nullptr);
    EXPECT_EQ(atlas->findRegion("nothing"), nullptr);
}

// pageUV takes a point of the upright picture, from 0 to 1, and gives its place on the page. In
// this turned region a step right in the picture goes from v2 to v, and a step down goes from u to
// u2, as the three corners show.
TEST(Atlas, TurnedRegionMapsPictureCornersToTheTurnedFootprint) {
    std::string error;
    auto atlas = Atlas::createFromText(skeletal::testing::kTestAtlas, "", false, error);
    ASSERT_TRUE(atlas) << error;
    const AtlasRegion& tall = *atlas->findRegion("tall");
    // Picture top-left lies at the footprint's bottom-left, top-right at its top-left.
    float u, v;
    tall.pageUV(0, 0, u, v);
    EXPECT_FLOAT_EQ(u, tall.u);
    EXPECT_FLOAT_EQ(v, tall.v2);
    tall.pageUV(1, 0, u, v);
    EXPECT_FLOAT_EQ(u, tall.u);
    EXPECT_FLOAT_EQ(v, tall.v);
    tall.pageUV(1, 1, u, v);
    EXPECT_FLOAT_EQ(u, tall.u2);
    EXPECT_FLOAT_EQ(v, tall.v);
    EXPECT_FLOAT_EQ(tall.u2 - tall.u, 48 / 256.f);
    EXPECT_FLOAT_EQ(tall.v2 - tall.v, 16 / 256.f);
}

TEST(Atlas, InMemoryAtlasWithNegativeOriginalHeightMirrorsThePicture) {
    // The text the skeleton node builds to put a picture into a slot, flipped and upright.
    auto build = [](bool flip) {
        char text[512];
        float w = 40, h = 20;
        // The flip lives entirely in orig and offset: height -20 and offset -20. No size is given
        // for the page, so it has to come from the texture.
        std::snprintf(text, sizeof text,
                      "\n%s\nformat: %s\nfilter: Linear,Linear\nrepeat: none\nzkattachment\n  rotate: false\n"
                      "  xy: 0, 0\n  size: %f, %f\n  orig: %f, %f\n  offset: 0, %f\n  index: -1\n",
                      "_slotTextureKey_", "RGBA8888", w, h, w, flip ? -h : h, flip ? -h : 0.f);
        return std::string(text);
    };
    engine::RefPtr<engine::Texture2D> texture = sizedTexture(40, 20);
    // The texture must be registered before the atlas is created, because pages get their textures
    // during createFromText.
    registerPageTexture("_slotTextureKey_", texture.get());
    setPageTextureLoader(defaultPageTexture);

    for (bool flip : {false, true}) {
        std::string error;
        auto atlas = Atlas::createFromText(build(flip), "", true, error);
        ASSERT_TRUE(atlas) << error;
        const AtlasPage& page = *atlas->getPages()[0];
        EXPECT_EQ(page.texture.get(), texture.get()) << "the registry answers before the texture cache";
        EXPECT_EQ(page.width, 40);
        EXPECT_EQ(page.height, 20) << "page size comes from the texture";

        RegionAttachment region("zkattachment");
        region.width = 40;
        region.height = 20;
        region.setRegion(atlas->findRegion("zkattachment"));
        // Needs the size and the region set first. Flipped, the vertical scale is 20 / -20 = -1,
        // so the bottom edge is -10 + (-20 * -1) = 10 and the top edge 10 + (20 * -1) = -10: the
        // corners change places while the UVs stay.
        region.updateOffset();
        const float* offset = region.getOffset();
        const float* uvs = region.getUVs();
        // Corner 0 is the bottom-left vertex; its v is the picture's bottom (1) unless mirrored.
        EXPECT_FLOAT_EQ(offset[0], -20) << flip;
        EXPECT_FLOAT_EQ(offset[1], flip ? 10.f : -10.f) << flip;
        EXPECT_FLOAT_EQ(uvs[1], 1) << flip;
        EXPECT_FLOAT_EQ(offset[5], flip ? -10.f : 10.f) << "top-right corner, flip " << flip;
    }
    // The registry entry and the loader outlast this test unless they are taken back, and the
    // tests that follow would find them.
    unregisterPageTexture("_slotTextureKey_");
    setPageTextureLoader({});
}

TEST(Atlas, WhitespaceStrippedRegionIsInsetInItsOriginalBox) {
    // The trimmed picture is 20 by 10 inside an original of 40 by 20, with 5 empty on the left and
    // 4 at the bottom.
    const char* text = "p.png\nsize: 64,64\nr\n  xy: 0, 0\n  size: 20, 10\n  orig: 40, 20\n  offset: 5, 4\n";
    std::string error;
    auto atlas = parse(text, error);
    ASSERT_TRUE(atlas) << error;
    RegionAttachment region("r");
    region.width = 80;  // twice the original picture
    region.height = 40;
    region.setRegion(atlas->findRegion("r"));
    // The scale is 80 / 40 = 2. The box starts at (-40, -20); the offsets add 10 and 8, giving -30
    // and -12, and the packed size adds 40 and 20, giving 10 and 8.
    region.updateOffset();
    const float* o = region.getOffset();
    EXPECT_FLOAT_EQ(o[0], -40 + 5 * 2);  // left edge moved in by the left whitespace
    EXPECT_FLOAT_EQ(o[1], -20 + 4 * 2);  // bottom edge by the bottom whitespace
    EXPECT_FLOAT_EQ(o[2], -40 + 5 * 2 + 20 * 2);
    EXPECT_FLOAT_EQ(o[5], -20 + 4 * 2 + 10 * 2);
}

TEST(Atlas, FileHookReadsTheAtlasAndPagesResolveBesideIt) {
    std::map<std::string, std::string> files = {
        {"skel/hero.atlas", "hero.png\nsize: 8,8\nhead\n  xy: 0, 0\n  size: 8, 8\n"}};
    setFileReader([&](const std::string& path, std::string& contents) {
        auto it = files.find(path);
        if (it == files.end()) return false;
        contents = it->second;
        return true;
    });
    std::vector<std::string> requested;
    // Records the path and supplies no texture. The atlas is still created, with a page whose
    // texture is null, so a picture that fails to load does not fail the atlas.
    setPageTextureLoader([&](const std::string& path) -> engine::Texture2D* {
        requested.push_back(path);
        return nullptr;
    });
    std::string error;
    auto atlas = Atlas::createFromFile("skel/hero.atlas", true, error);
    ASSERT_TRUE(atlas) << error;
    EXPECT_EQ(requested, std::vector<std::string>{"skel/hero.png"});
    EXPECT_FALSE(atlas->getPages()[0]->texture);
    EXPECT_FALSE(Atlas::createFromFile("skel/missing.atlas", true, error));
    EXPECT_NE(error.find("skel/missing.atlas"), std::string::npos) << error;
    // Both hooks capture locals of this test by reference and must be cleared before those go out
    // of scope.
    setFileReader({});
    setPageTextureLoader({});
}

TEST(Atlas, MalformedTextGivesAnErrorAndNoAtlas) {
    engine::setLogToStderr(false);
    // Pairs a text broken in one way with a piece of the message it must give, so the rest of the
    // wording may change. 1e30 and nan are valid floating-point spellings, yet both are refused as
    // numbers.
    const std::pair<const char*, const char*> cases[] = {
        {"", "no pages"},
        {"\n\n\n", "no pages"},
        {"size: 4,4\n", "before any page"},
        {"p.png\nsize: 4\n", "needs 2"},
        {"p.png\nsize: four,4\n", "bad number"},
        {"p.png\nr\n  rotate: 45\n", "rotate"},
        {"p.png\nr\n  size: -4, 4\n", "negative"},
        {"p.png\nr\n  xy: 1e30, 0\n", "bad number"},
        {"p.png\nr\n  xy:\n", "no value"},
        {"p.png\nr\n  orig: 1, nan\n", "bad number"},
    };
    for (auto [text, message] : cases) {
        std::string error;
        EXPECT_FALSE(parse(text, error)) << text;
        EXPECT_NE(error.find(message), std::string::npos) << "'" << text << "' gave: " << error;
    }
    engine::setLogToStderr(true);
}

TEST(Atlas, UnknownPropertiesAreIgnoredAndLaterFormatsAreRead) {
    engine::setLogToStderr(false);
    // 4.x writes bounds/offsets and a pma flag; unknown keys are skipped with a warning.
    const char* text =
        "p.png\nsize: 100,100\npma: true\nglow: yes\nr\n  bounds: 10, 20, 30, 40\n"
        "  offsets: 1, 2, 32, 44\n  rotate: 90\n  split: 1, 2, 3, 4\n  sparkle: 3\n";
    std::string error;
    auto atlas = parse(text, error);
    ASSERT_TRUE(atlas) << error;
    EXPECT_TRUE(atlas->getPages()[0]->premultipliedAlpha);
    const AtlasRegion& r = *atlas->findRegion("r");
    // bounds stands for xy and size together, offsets for offset and orig: 30, 40 is the packed
    // size and 32, 44 the original. rotate also takes a number.
    EXPECT_EQ(r.x, 10);
    EXPECT_EQ(r.height, 40);
    EXPECT_EQ(r.originalHeight, 44);
    EXPECT_EQ(r.degrees, 90);
    engine::setLogToStderr(true);
}
