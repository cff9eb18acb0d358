// Sprites from files, textures and frames: sizes, texture coordinates, alpha modes and bad input.
#include "tests/support/GLTestEnvironment.h"

#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/platform/Log.h"
#include "engine/textures/Image.h"
#include "engine/textures/Texture2D.h"

#include <string>
#include <vector>

using engine::BlendFunc;
using engine::Rect;
using engine::Size;
using engine::Sprite;
using engine::Tex2F;

namespace {

// Checks what a sprite takes from its picture: its size, corner coordinates, blend mode and vertex
// colours, and what it keeps when a file or frame is refused. Small textures are built in memory,
// so texture coordinates can be worked out by hand as pixels divided by the texture's size. The
// fixture gathers log lines into a string, which lets a test check that a failed load named the
// file.
engine::Texture2D* texture(int width, int height, bool premultiplied) {
    std::vector<engine::Color4B> pixels(static_cast<std::size_t>(width * height),
                                        engine::Color4B(10, 20, 30, 255));
    // The reference from new is handed to the autorelease pool, so callers own nothing and a
    // sprite has to keep the texture itself.
    auto* result = new engine::Texture2D();
    result->initWithData(pixels.data(), engine::Texture2D::PixelFormat::RGBA8888, width, height,
                         premultiplied);
    result->autorelease();
    return result;
}

void expectTex(Tex2F actual, Tex2F expected) {
    EXPECT_FLOAT_EQ(actual.u, expected.u);
    EXPECT_FLOAT_EQ(actual.v, expected.v);
}

}  // namespace

class SpriteTest : public test::GLTest {
protected:
    void SetUp() override {
        test::GLTest::SetUp();
        // The lambda points at this fixture, so TearDown replaces it with an empty capture before
        // the fixture is destroyed.
        engine::setLogCapture(
            [this](const std::string& tag, const std::string& line) { logged += tag + ": " + line + "\n"; });
    }
    void TearDown() override { engine::setLogCapture({}); }
    std::string logged;
};

TEST_F(SpriteTest, APictureFileGivesTheSpriteItsSizeAndAMissingOneGivesNull) {
    // Twelve by six pixels of four bytes each, all opaque white.
    std::vector<uint8_t> pixels(12 * 6 * 4, 255);
    auto* image = new engine::Image();
    ASSERT_TRUE(image->initWithRawData(pixels.data(), 12, 6, false));
    // Written under the test framework's temporary folder, then loaded back, so the sprite goes
    // through real file reading.
    std::string path = ::testing::TempDir() + "/sprite_test_picture.png";
    ASSERT_TRUE(image->saveToFile(path));
    image->release();

    Sprite* sprite = Sprite::create(path);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), (Size{12, 6}));
    EXPECT_EQ(sprite->getTextureRect(), (Rect{0, 0, 12, 6}));
    EXPECT_EQ(sprite->getFileName(), path);

    EXPECT_EQ(Sprite::create("no/such/picture.png"), nullptr);
    EXPECT_NE(logged.find("no/such/picture.png"), std::string::npos) << logged;

    // A failed change of picture keeps what the sprite showed.
    EXPECT_FALSE(sprite->setTexture(std::string("no/such/other.png")));
    // The size, texture and file name all survive, so a caller may try a new picture without
    // losing the old one.
    EXPECT_EQ(sprite->getContentSize(), (Size{12, 6}));
    EXPECT_NE(sprite->getTexture(), nullptr);
    EXPECT_EQ(sprite->getFileName(), path);
    sprite->setTexture(texture(4, 4, true));
    // A texture handed over directly has no file behind it, so the old name must not linger.
    EXPECT_EQ(sprite->getFileName(), "");
}

TEST_F(SpriteTest, TextureRectAndFlipsSetTheCornersTextureCoordinates) {
    // Coordinates are pixels over the texture's size of 8: u runs from 2/8 to 6/8 and v from 2/8
    // to 4/8.
    Sprite* sprite = Sprite::createWithTexture(texture(8, 8, true), {2, 2, 4, 2});
    EXPECT_EQ(sprite->getContentSize(), (Size{4, 2}));
    // Held by reference, so the flips below show up here without fetching the quad again.
    const engine::V2F_C4B_T2F_Quad& quad = sprite->getQuad();
    // Rows run down the texture: the sprite's top edge is the rect's first row.
    expectTex(quad.tl.texCoords, {0.25f, 0.25f});
    expectTex(quad.br.texCoords, {0.75f, 0.5f});
    sprite->setFlippedY(true);
    expectTex(quad.tl.texCoords, {0.25f, 0.5f});
    expectTex(quad.br.texCoords, {0.75f, 0.25f});
    sprite->setFlippedX(true);
    expectTex(quad.tl.texCoords, {0.75f, 0.5f});
    // Flipping swaps texture coordinates only; the corners themselves stay where they were.
    EXPECT_EQ(quad.bl.vertices, (engine::Vec2{0, 0}));
    EXPECT_EQ(quad.tr.vertices, (engine::Vec2{4, 2}));
}

TEST_F(SpriteTest, BlendAndOpacityModifyRGBFollowTheTextureAlphaMode) {
    Sprite* sprite = Sprite::createWithTexture(texture(4, 4, false));
    EXPECT_EQ(sprite->getBlendFunc(), BlendFunc::ALPHA_NON_PREMULTIPLIED);
    EXPECT_FALSE(sprite->isOpacityModifyRGB());
    // 51 is a fifth of 255. With straight alpha it goes into the alpha channel alone and leaves
    // white untouched.
    sprite->setOpacity(51);
    EXPECT_EQ(sprite->getQuad().bl.colors, engine::Color4B(255, 255, 255, 51));

    // Changing the texture must recolour the existing quad without another setOpacity: for
    // premultiplied alpha each channel becomes 255 * 51 / 255 = 51.
    sprite->setTexture(texture(4, 4, true));
    EXPECT_EQ(sprite->getBlendFunc(), BlendFunc::ALPHA_PREMULTIPLIED);
    EXPECT_TRUE(sprite->isOpacityModifyRGB());
    EXPECT_EQ(sprite->getQuad().bl.colors, engine::Color4B(51, 51, 51, 51));
}

TEST_F(SpriteTest, FramesRoundTripAndBadFramesAreRefused) {
    engine::Texture2D* sheet = texture(64, 64, true);
    // The cut is 16 by 24 but the original picture was 20 by 30, with an offset for the trimmed
    // border. The sprite's content size follows the original, not the cut.
    auto* frame = engine::SpriteFrame::create(sheet, {8, 8, 16, 24}, true, {2, -1}, {20, 30});
    Sprite* sprite = Sprite::createWithSpriteFrame(frame);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), (Size{20, 30}));
    EXPECT_TRUE(sprite->isTextureRectRotated());
    EXPECT_TRUE(sprite->isFrameDisplayed(frame));
    engine::SpriteFrame* back = sprite->getSpriteFrame();
    // The frame handed back has to carry the trimming data too, or setting it on another sprite
    // would shift the picture.
    EXPECT_EQ(back->getRect(), frame->getRect());
    EXPECT_EQ(back->getOffset(), frame->getOffset());
    EXPECT_EQ(back->getOriginalSize(), frame->getOriginalSize());

    EXPECT_EQ(Sprite::createWithSpriteFrame(nullptr), nullptr);
    EXPECT_EQ(engine::SpriteFrame::create(nullptr, {0, 0, 1, 1}), nullptr);
    // A null frame is ignored and the sprite goes on showing the previous one.
    sprite->setSpriteFrame(nullptr);
    EXPECT_TRUE(sprite->isFrameDisplayed(frame));
}

TEST_F(SpriteTest, ScenesAndLayersSpanTheDesignAndNodesFindTheirScene) {
    engine::Scene* scene = gl.runScene();
    EXPECT_EQ(scene->getContentSize(), (Size{768, 1363}));
    engine::Layer* layer = engine::Layer::create();
    EXPECT_EQ(layer->getContentSize(), (Size{768, 1363}));
    EXPECT_TRUE(layer->isIgnoreAnchorPointForPosition());
    Sprite* sprite = Sprite::create();
    layer->addChild(sprite);
    // The layer is not in a scene yet, so walking up the parents finds none; attaching the layer
    // is enough to change that for the sprite inside it.
    EXPECT_EQ(sprite->getScene(), nullptr);
    scene->addChild(layer);
    EXPECT_EQ(sprite->getScene(), scene);
}
