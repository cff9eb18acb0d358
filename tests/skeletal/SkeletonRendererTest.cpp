// Drawing on a headless GL context: a region lands where its bone puts it and follows the bone,
// the mirrored in-memory atlas draws upside down, slots batch by texture and blend, the node's
// colour and bounds, clipping polygons (convex or not) and two-colour tint.
#include "skeletal/Resources.h"
#include "skeletal/SkeletonAnimation.h"

#include "tests/skeletal/SkeletalFixture.h"
#include "tests/support/GLTestEnvironment.h"

#include "engine/base/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/renderer/Renderer.h"
#include "engine/textures/Image.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using namespace skeletal;

namespace {

// Black is what the tests expect to read where nothing has been drawn, so it serves as the
// background colour in the pixel checks.
const engine::Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlack{0, 0, 0, 255};

// 16 x 16: the top half red, the bottom half green.
engine::Texture2D* twoToneTexture() {
    std::vector<uint8_t> pixels;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Rows are written from y = 0 downwards, so the first eight rows are the top of the
            // picture. The upright and the mirrored drawing tests both depend on this order.
            engine::Color4B c = y < 8 ? kRed : kGreen;
            pixels.insert(pixels.end(), {c.r, c.g, c.b, c.a});
        }
    auto* texture = new engine::Texture2D();
    texture->initWithData(pixels.data(), engine::Texture2D::PixelFormat::RGBA8888, 16, 16, false);
    // The creating reference is handed to the autorelease pool, so a caller that wants to keep the
    // texture has to hold its own. The fixture does so with a RefPtr.
    texture->autorelease();
    return texture;
}

// Describes one page with a single 16 x 16 region named "picture". With flip set, the original
// height and the vertical offset both become -16, which is the mirrored form; everything else
// stays the same.
std::string atlasText(bool flip) {
    char text[512];
    std::snprintf(
        text, sizeof text,
        "\npage.png\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\npicture\n  rotate: false\n"
        "  xy: 0, 0\n  size: 16, 16\n  orig: 16, %d\n  offset: 0, %d\n  index: -1\n",
        flip ? -16 : 16, flip ? -16 : 0);
    return text;
}

// This is a printf format: the %s receives the blend mode of slot "b", so any other percent sign
// added here must be doubled. A 40 x 40 picture on "arm" covers x 180 to 220 and y 280 to 320.
// Slots "b" and "c" lie on top of each other on "leg". The "move" key is added to the setup
// position, which takes the arm from (200, 300) to (500, 600).
const char* const kScene = R"({
  "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 200, "y": 300},
            {"name": "leg", "parent": "root", "x": 400, "y": 300}],
  "slots": [{"name": "a", "bone": "arm", "attachment": "picture"},
            {"name": "b", "bone": "leg", "attachment": "picture", "blend": "%s"},
            {"name": "c", "bone": "leg", "attachment": "picture"}],
  "skins": {"default": {"a": {"picture": {"width": 40, "height": 40}},
                        "b": {"picture": {"width": 40, "height": 40}},
                        "c": {"picture": {"width": 40, "height": 40}}}},
  "animations": {"move": {"bones": {"arm": {"translate": [{"time": 0, "x": 300, "y": 300}]}}}}
})";

// Puts the two-tone texture behind the atlas page name, then builds a fresh scene for each
// skeleton shown. Tests compare pixels and draw calls of the frame that was rendered last.
class SkeletonDrawing : public test::GLTest {
protected:
    void SetUp() override {
        test::GLTest::SetUp();
        // A base set-up that marks the test as skipped still returns here, so the texture must not
        // be created in that case.
        if (IsSkipped()) return;
        texture = twoToneTexture();
        // The name has to match the page name in atlasText, and the registration must come before
        // an atlas is created, so that the page resolves to this texture in memory.
        registerPageTexture("page.png", texture.get());
        setPageTextureLoader(defaultPageTexture);
    }
    void TearDown() override {
        // The registration and the loader are shared by the whole process, so both are cleared to
        // keep them from leaking into later tests.
        unregisterPageTexture("page.png");
        setPageTextureLoader({});
    }
    // Each call leaves the earlier data alive: nodes of a replaced scene may still update once.
    SkeletonAnimation* show(bool flip, const char* blend = "normal") {
        char text[2048];
        // snprintf cuts off text that does not fit, and a cut scene would no longer parse as JSON.
        // The buffer has to grow along with kScene.
        std::snprintf(text, sizeof text, kScene, blend);
        return showJson(text, flip);
    }
    // Goes from text to pixels: atlas, attachment loader, reader, data, then a node in a new
    // running scene. The loader is built on the atlas and the reader on the loader, so they must
    // be created in this order.
    SkeletonAnimation* showJson(const std::string& text, bool flip = false) {
        std::string error;
        auto atlas = Atlas::createFromText(atlasText(flip), "", true, error);
        EXPECT_TRUE(atlas) << error;
        auto loader = std::make_unique<AtlasAttachmentLoader>(*atlas);
        SkeletonJson json(*loader);
        auto data = json.readSkeletonData(text);
        EXPECT_TRUE(data) << json.getError();
        engine::Scene* scene = gl.runScene(engine::Scene::create());
        SkeletonAnimation* node = SkeletonAnimation::createWithData(data.get());
        scene->addChild(node);
        // Runs a frame, so that readPixel and drawCalls have this scene to look at when the
        // function returns.
        gl.step();
        // The node was created from a raw pointer to the data. Moving the owning pointers into the
        // vector changes who owns the objects but not where they are, so that pointer stays valid.
        loaded.push_back({std::move(atlas), std::move(loader), std::move(data), ""});
        return node;
    }
    unsigned drawCalls() const {
        return engine::Director::getInstance()->getRenderer()->getFrameStats().drawCalls;
    }

    engine::RefPtr<engine::Texture2D> texture;
    std::vector<skeletal::testing::Loaded> loaded;
};

}  // namespace

TEST_F(SkeletonDrawing, RegionLandsOnItsBoneAndFollowsIt) {
    SkeletonAnimation* node = show(false);
    // The bone is at y = 300, so 310 falls in the upper half of the picture and 290 in the lower
    // half.
    EXPECT_TRUE(test::colorNear(gl.readPixel({200, 310}), kRed)) << "the picture's top is up";
    EXPECT_TRUE(test::colorNear(gl.readPixel({200, 290}), kGreen));
    EXPECT_TRUE(test::colorNear(gl.readPixel({300, 300}), kBlack)) << "nothing between the bones";
    EXPECT_TRUE(test::colorNear(gl.readPixel({200, 330}), kBlack)) << "20 above the bone is outside";

    node->setAnimation(0, "move", false);
    // setAnimation alone draws nothing new; the pose reaches the pixels with the next frame.
    gl.step();
    EXPECT_TRUE(test::colorNear(gl.readPixel({500, 610}), kRed));
    EXPECT_TRUE(test::colorNear(gl.readPixel({200, 310}), kBlack)) << "left its old place";

    node->setPosition(10, -100);
    gl.step();
    EXPECT_TRUE(test::colorNear(gl.readPixel({510, 510}), kRed)) << "the node moves the whole skeleton";
    engine::Rect box = node->getBoundingBox();
    // The box spans all three slots. Its left edge comes from the leg at 400 - 20 = 380 and its
    // top from the moved arm at 600 + 20 = 620, both shifted by the node's position.
    EXPECT_FLOAT_EQ(box.getMinX(), 10 + 380);
    EXPECT_FLOAT_EQ(box.getMaxY(), -100 + 620);
}

TEST_F(SkeletonDrawing, MirroredInMemoryAtlasDrawsThePictureUpsideDown) {
    show(true);
    // The same two points as in the upright test, with the colours exchanged: the place of the
    // region is unchanged and only the picture inside it is turned over.
    EXPECT_TRUE(test::colorNear(gl.readPixel({200, 310}), kGreen));
    EXPECT_TRUE(test::colorNear(gl.readPixel({200, 290}), kRed));
}

TEST_F(SkeletonDrawing, SlotsShareADrawCallUntilTheBlendChanges) {
    show(false, "normal");
    EXPECT_EQ(drawCalls(), 1u);
    show(false, "additive");
    // The additive slot lies between two normal ones. Draw order must be kept, so the outer two
    // cannot be merged across it, which gives normal, additive, normal.
    EXPECT_EQ(drawCalls(), 3u);
}

TEST_F(SkeletonDrawing, NodeColourAndOpacityTintTheSlots) {
    SkeletonAnimation* node = show(false);
    node->setColor({0, 255, 255});
    gl.step();
    EXPECT_TRUE(test::colorNear(gl.readPixel({200, 290}), kGreen)) << "green survives a cyan tint";
    EXPECT_TRUE(test::colorNear(gl.readPixel({200, 310}), kBlack)) << "red does not";
    // The tint is reset to white first, so the black pixel that follows can only be due to the
    // opacity.
    node->setColor({255, 255, 255});
    node->setOpacity(0);
    gl.step();
    EXPECT_TRUE(test::colorNear(gl.readPixel({200, 310}), kBlack));
    EXPECT_EQ(drawCalls(), 0u) << "transparent slots are not sent";
}

namespace {

// The picture 40 x 40 around (200, 300) on slot "a" and around (400, 300) on slot "c"; a clipping
// polygon on "clip", before "a", ends at "a".
std::string clippedScene(const std::string& polygon) {
    // The vertex count is derived from the commas. A list of n points has 2n - 1 of them, and
    // integer division gives (2n - 1) / 2 + 1 = n: four points have 7 commas, and 7 / 2 + 1 is 4.
    // The clip slot sits on the root at the origin, so the polygon is given in the skeleton's own
    // coordinates.
    return R"({
      "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 200, "y": 300},
                {"name": "leg", "parent": "root", "x": 400, "y": 300}],
      "slots": [{"name": "clip", "bone": "root", "attachment": "clip"},
                {"name": "a", "bone": "arm", "attachment": "picture"},
                {"name": "c", "bone": "leg", "attachment": "picture"}],
      "skins": {"default": {"clip": {"clip": {"type": "clipping", "end": "a", "vertexCount": )" +
           std::to_string(std::count(polygon.begin(), polygon.end(), ',') / 2 + 1) + R"(, "vertices": [)" +
           polygon +
           R"(]}},
                            "a": {"picture": {"width": 40, "height": 40}},
                            "c": {"picture": {"width": 40, "height": 40}}}}})";
}

}  // namespace

TEST_F(SkeletonDrawing, ClippingCutsTheSlotsUpToItsEndSlot) {
    struct Case {
        const char* name;
        std::string polygon;
        bool topRight;  // whether (210, 310) is inside
    } cases[] = {
        {"left half", "180, 280, 200, 280, 200, 320, 180, 320", false},
        {"L without the top right quarter", "180, 280, 220, 280, 220, 300, 200, 300, 200, 320, 180, 320",
         false},
        {"the whole picture", "170, 270, 230, 270, 230, 330, 170, 330", true},
    };
    // Both points at x = 190 are inside all three polygons, so they show that clipping keeps what
    // it should and does not disturb the picture. The point (210, 310) is the one that tells the
    // cases apart. In the L shape it lies in the notch, which a clipper that treated the polygon
    // as convex would fill.
    for (const Case& c : cases) {
        showJson(clippedScene(c.polygon));
        EXPECT_TRUE(test::colorNear(gl.readPixel({190, 310}), kRed)) << c.name;
        EXPECT_TRUE(test::colorNear(gl.readPixel({190, 290}), kGreen)) << c.name;
        EXPECT_TRUE(test::colorNear(gl.readPixel({210, 310}), c.topRight ? kRed : kBlack)) << c.name;
        EXPECT_TRUE(test::colorNear(gl.readPixel({410, 310}), kRed))
            << c.name << ": after the end slot nothing is cut";
    }
}

TEST_F(SkeletonDrawing, TwoColourTintFillsTheDarkPartsAndSlotsStillShareADrawCall) {
    // Light white, dark blue: red texels get blue where they lack it (magenta), green ones cyan.
    // A grey light halves the texel before the dark colour adds in.
    const char* json = R"({
      "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 200, "y": 300},
                {"name": "leg", "parent": "root", "x": 400, "y": 300}],
      "slots": [{"name": "a", "bone": "arm", "attachment": "picture", "dark": "0000ff"},
                {"name": "b", "bone": "leg", "attachment": "picture", "color": "808080ff", "dark": "000000"}],
      "skins": {"default": {"a": {"picture": {"width": 40, "height": 40}},
                            "b": {"picture": {"width": 40, "height": 40}}}},
      "animations": {"flash": {"slots": {"a": {"twoColor": [{"time": 0, "light": "ffffffff", "dark": "00ff00"}]}}}}})";
    SkeletonAnimation* node = showJson(json);
    // A red texel keeps its red through the white light, and the dark blue fills the channel it
    // lacks: (255, 0, 0) becomes (255, 0, 255).
    EXPECT_TRUE(test::colorNear(gl.readPixel({200, 310}), {255, 0, 255, 255}));
    EXPECT_TRUE(test::colorNear(gl.readPixel({200, 290}), {0, 255, 255, 255}));
    // The light value 0x80 is 128, so full red comes out as 128, and a black dark colour adds
    // nothing to it.
    EXPECT_TRUE(test::colorNear(gl.readPixel({400, 310}), {128, 0, 0, 255}));
    // The slots differ in light and dark colour and still share a call, so neither colour may
    // force a new batch.
    EXPECT_EQ(drawCalls(), 1u) << "both slots in one two-colour batch";

    node->setAnimation(0, "flash", false);
    gl.step();
    // The key replaces the slot's blue with green, so the red texel now turns yellow. Its light
    // stays white.
    EXPECT_TRUE(test::colorNear(gl.readPixel({200, 310}), {255, 255, 0, 255})) << "the keyed dark colour";
}
