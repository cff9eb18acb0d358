// What lands on the frame buffer: sprite placement, colour and opacity, flips, layers, scissors.
#include "tests/support/SkipOutsideCI.h"
#include "tests/support/Textures.h"
#include "tests/support/GLTestEnvironment.h"

#include "engine/base/Director.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/renderer/Renderer.h"

#include <GLES2/gl2.h>

#include <utility>

using engine::Color4B;
using engine::Director;
using engine::Sprite;
using engine::Vec2;

namespace {

// Renders one small picture at a time and reads single pixels back from the frame buffer, mostly
// just inside and just outside an edge whose place is worked out from position, size and anchor.
// Colours are pure and the background is black, so a misplaced, swapped or unblended picture gives
// a clearly different reading. readPixel() takes design points and readPixelAt() frame pixels; the
// two agree except in the last test, which opens a wider screen of its own.
const Color4B kBlack{0, 0, 0, 255}, kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kWhite{255, 255, 255, 255};

}  // namespace

class Pixels : public test::GLTest {};

TEST_F(Pixels, ASpriteCoversExactlyItsRectangle) {
    engine::Scene* scene = gl.runScene();
    Sprite* sprite = Sprite::createWithTexture(test::solidTexture(kRed, 40, 20));
    sprite->setPosition(100, 200);  // anchored in the middle: covers x 80..120, y 190..210
    scene->addChild(sprite);
    gl.step();
    // The far edges are exclusive: a sprite 40 wide from x 80 fills columns 80 to 119, and one 20
    // high from y 190 fills rows 190 to 209. The four black samples are the first pixels beyond
    // each side.
    EXPECT_TRUE(test::colorNear(gl.readPixelAt(80, 190), kRed));
    EXPECT_TRUE(test::colorNear(gl.readPixelAt(119, 209), kRed));
    EXPECT_TRUE(test::colorNear(gl.readPixelAt(79, 200), kBlack));
    EXPECT_TRUE(test::colorNear(gl.readPixelAt(120, 200), kBlack));
    EXPECT_TRUE(test::colorNear(gl.readPixelAt(100, 210), kBlack));
    EXPECT_TRUE(test::colorNear(gl.readPixelAt(100, 189), kBlack));
}

TEST_F(Pixels, OpacityFadesPremultipliedAndStraightTexturesAlike) {
    // The frame buffer's alpha composites "over" for both: 128 over an opaque background stays opaque.
    for (auto [premultiplied, alpha] : {std::pair{true, 255}, std::pair{false, 255}}) {
        engine::Scene* scene = gl.runScene(engine::Scene::create());
        Sprite* sprite = Sprite::createWithTexture(test::solidTexture(kWhite, 8, 8, premultiplied));
        EXPECT_EQ(sprite->isOpacityModifyRGB(), premultiplied);
        sprite->setPosition(50, 50);
        // White tinted with (255, 0, 255) at opacity 128 gives 255 * 128 / 255 = 128 in red and
        // blue and 0 in green. The black background adds no colour but does add alpha: 128 + 255 *
        // 127 / 255 = 255. Both kinds of texture must arrive at this same result.
        sprite->setOpacity(128);
        sprite->setColor({255, 0, 255});
        scene->addChild(sprite);
        gl.step();
        EXPECT_TRUE(test::colorNear(gl.readPixel({50, 50}), Color4B(128, 0, 128, uint8_t(alpha))))
            << premultiplied;
    }
}

TEST_F(Pixels, FlipsMirrorThePicture) {
    struct Case {
        bool flipX;
        Color4B left, right;
    };
    // The picture spans x 90 to 110 and changes colour at 100, so the samples at 95 and 105 sit in
    // the middle of each half.
    for (Case c : {Case{false, kRed, kGreen}, Case{true, kGreen, kRed}}) {
        engine::Scene* scene = gl.runScene(engine::Scene::create());
        Sprite* sprite = Sprite::createWithTexture(test::splitTexture(kRed, kGreen, 20, 20));
        sprite->setPosition(100, 100);
        sprite->setFlippedX(c.flipX);
        scene->addChild(sprite);
        gl.step();
        EXPECT_TRUE(test::colorNear(gl.readPixel({95, 100}), c.left)) << c.flipX;
        EXPECT_TRUE(test::colorNear(gl.readPixel({105, 100}), c.right)) << c.flipX;
    }
}

TEST_F(Pixels, RotatedAndTrimmedFramesShowUpright) {
    // Stored rotated, an upright 20x10 frame whose left half is red occupies a 10x20 region with
    // red at the top (the upright left edge turns to the top).
    engine::Scene* scene = gl.runScene();
    std::vector<Color4B> pixels;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 10; ++x) pixels.push_back(y < 10 ? kRed : kGreen);
    auto* texture = new engine::Texture2D();
    texture->initWithData(pixels.data(), engine::Texture2D::PixelFormat::RGBA8888, 10, 20, true);
    texture->autorelease();
    // The rectangle gives the upright size, 20 x 10, although the region in the texture is 10 x
    // 20; the flag says it is stored turned. The last two arguments are the offset and the size
    // before trimming, which the sprite reports as its content size.
    auto* frame =
        engine::SpriteFrame::create(texture, {0, 0, 20, 10}, true, Vec2{5, 0}, engine::Size{40, 10});
    Sprite* sprite = Sprite::createWithSpriteFrame(frame);
    EXPECT_EQ(sprite->getContentSize(), (engine::Size{40, 10}));
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(100, 100);
    scene->addChild(sprite);
    gl.step();
    // The 20-wide picture sits centred in 40 and 5 to the right: x 115..135.
    EXPECT_TRUE(test::colorNear(gl.readPixel({114, 105}), kBlack));
    // The left edge is 100 + (40 - 20) / 2 + 5 = 115, and samples lie one point to either side of
    // both edges. Red on the left also proves the direction of the turn: the opposite one would
    // swap the colours.
    EXPECT_TRUE(test::colorNear(gl.readPixel({116, 105}), kRed));
    EXPECT_TRUE(test::colorNear(gl.readPixel({134, 105}), kGreen));
    EXPECT_TRUE(test::colorNear(gl.readPixel({136, 105}), kBlack));
}

TEST_F(Pixels, ColourAndGradientLayersFillTheScreen) {
    engine::Scene* scene = gl.runScene();
    scene->addChild(engine::LayerColor::create(Color4B(0, 0, 255, 255)));
    auto* gradient = engine::LayerGradient::create(Color4B(255, 0, 0, 255), Color4B(0, 255, 0, 255));
    gradient->setContentSize({768, 200});
    scene->addChild(gradient);
    gl.step();
    EXPECT_TRUE(test::colorNear(gl.readPixel({700, 1300}), Color4B(0, 0, 255, 255)));
    // The default vector points down: start colour at the top, end colour at the bottom.
    EXPECT_TRUE(test::colorNear(gl.readPixel({10, 199}), kRed, 6));
    EXPECT_TRUE(test::colorNear(gl.readPixel({10, 0}), kGreen, 6));
    // Half way up, the two colours mix evenly. The tolerance of 6 is needed because 200 rows share
    // 255 steps, about 1.3 a row, and the samples are not exactly at the ends or the middle.
    EXPECT_TRUE(test::colorNear(gl.readPixel({10, 100}), Color4B(128, 128, 0, 255), 6));
}

TEST_F(Pixels, NineSliceKeepsCornersAndStretchesTheMiddle) {
    // 30x30 picture: a red 10-pixel frame around a green middle.
    engine::Scene* scene = gl.runScene();
    std::vector<Color4B> pixels;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) pixels.push_back(x >= 10 && x < 20 && y >= 10 && y < 20 ? kGreen : kRed);
    auto* texture = new engine::Texture2D();
    texture->initWithData(pixels.data(), engine::Texture2D::PixelFormat::RGBA8888, 30, 30, true);
    texture->autorelease();
    auto* nine = engine::Scale9Sprite::createWithSpriteFrame(
        engine::SpriteFrame::create(texture, {0, 0, 30, 30}), {10, 10, 10, 10});
    // The corners stay 10 points, so the green middle grows from 10 x 10 to 180 x 80 and spans x
    // 110 to 290, y 110 to 190. Stretching the picture as a whole would make the red frame about
    // 67 points wide at the sides, and the sample at (130, 150) would be red.
    nine->setContentSize({200, 100});
    nine->setAnchorPoint({0, 0});
    nine->setPosition(100, 100);
    scene->addChild(nine);
    gl.step();
    EXPECT_TRUE(test::colorNear(gl.readPixel({105, 105}), kRed));    // corner
    EXPECT_TRUE(test::colorNear(gl.readPixel({150, 105}), kRed));    // bottom edge, stretched
    EXPECT_TRUE(test::colorNear(gl.readPixel({130, 150}), kGreen));  // the middle, stretched 18 times
    EXPECT_TRUE(test::colorNear(gl.readPixel({270, 170}), kGreen));
    EXPECT_TRUE(test::colorNear(gl.readPixel({295, 195}), kRed));
    EXPECT_TRUE(test::colorNear(gl.readPixel({301, 150}), kBlack));
}

TEST_F(Pixels, NestedScissorsClipToTheirOverlapAndPopRestoresTheOuterClip) {
    engine::Renderer* renderer = Director::getInstance()->getRenderer();
    engine::GLView* view = gl.view();
    EXPECT_FALSE(view->isScissorEnabled());
    renderer->pushScissor({100, 100, 200, 200});
    renderer->pushScissor({150, 50, 300, 100});
    EXPECT_TRUE(view->isScissorEnabled());
    // In x, 100 to 300 meets 150 to 450, leaving 150 to 300; in y, 100 to 300 meets 50 to 150,
    // leaving 100 to 150.
    EXPECT_EQ(view->getScissorRect(), (engine::Rect{150, 100, 150, 50}));
    renderer->popScissor();
    EXPECT_EQ(view->getScissorRect(), (engine::Rect{100, 100, 200, 200}));
    renderer->popScissor();
    EXPECT_FALSE(view->isScissorEnabled());
    renderer->popScissor();  // unbalanced: logged and ignored
    EXPECT_FALSE(view->isScissorEnabled());

    // Drawing through a clip touches only the clipped area.
    engine::Scene* scene = gl.runScene();
    scene->addChild(engine::LayerColor::create(kRed));
    scene->visit(renderer, engine::AffineTransform::identity(), engine::kTransformDirty);
    // visit() has only queued the layer, so nothing is drawn yet. The clear must come before the
    // clip is pushed, as glClear obeys the scissor too, and render() must come before it is
    // popped.
    glClear(GL_COLOR_BUFFER_BIT);
    renderer->pushScissor({10, 10, 20, 20});
    renderer->render();
    renderer->popScissor();
    EXPECT_TRUE(test::colorNear(gl.readPixel({15, 15}), kRed));
    EXPECT_TRUE(test::colorNear(gl.readPixel({35, 15}), kBlack));
}

TEST_F(Pixels, AFrameNotDrawnLeavesTheScreenAsItWasYetUpdatesAndDrawsRenderTextures) {
    engine::Scene* scene = gl.runScene();
    Sprite* sprite = Sprite::createWithTexture(test::solidTexture(kRed, 40, 40));
    sprite->setPosition(100, 100);
    scene->addChild(sprite);
    engine::RenderTexture* target = engine::RenderTexture::create(8, 8);
    ASSERT_NE(target, nullptr);
    scene->addChild(target);
    int updates = 0;
    sprite->schedule([&](float) {
        ++updates;
        target->clear(0, 1, 0, 1);
    }, 0, "frame");
    gl.step();
    sprite->setPosition(300, 100);
    // Blue marks the target, so the green found later must come from the update of the frame that
    // is not drawn.
    target->clear(0, 0, 1, 1);

    Director* director = Director::getInstance();
    // Switched off for exactly one pass of the main loop. The sprite has already moved, so the old
    // picture on the screen shows that nothing was redrawn, while the second update shows that the
    // loop still ran.
    director->setDrawsFrames(false);
    director->mainLoop();
    director->setDrawsFrames(true);
    EXPECT_EQ(updates, 2);
    EXPECT_TRUE(test::colorNear(test::pixelOf(*target->newImage(), 4, 4), kGreen));
    EXPECT_TRUE(test::colorNear(gl.readPixel({100, 100}), kRed)) << "the last frame drawn";
    EXPECT_TRUE(test::colorNear(gl.readPixel({300, 100}), kBlack));

    director->mainLoop();
    EXPECT_TRUE(test::colorNear(gl.readPixel({100, 100}), kBlack));
    EXPECT_TRUE(test::colorNear(gl.readPixel({300, 100}), kRed));
}

TEST(PixelsOnAWiderScreen, NoBorderScalesUpKeepsTheMiddleAndCropsTopAndBottom) {
    // The scale is the larger of 1080 / 768 = 1.40625 and 1440 / 1363, about 1.06, so the width
    // fits and the height is cut by 169.5 points at both top and bottom.
    test::GLTestEnvironment gl(1080, 1440);  // 1.40625 pixels a point; 1024 of 1363 points tall visible
    if (!gl.isReady()) SKIP_OUTSIDE_CI("no headless GL context");
    engine::Scene* scene = gl.runScene();
    Sprite* middle = Sprite::createWithTexture(test::solidTexture(kRed, 20, 20));
    middle->setPosition(384, 681.5f);
    Sprite* corner = Sprite::createWithTexture(test::solidTexture(kGreen, 20, 20));
    corner->setAnchorPoint({0, 0});
    corner->setPosition(Director::getInstance()->getVisibleOrigin());
    scene->addChild(middle);
    scene->addChild(corner);
    gl.step();
    EXPECT_TRUE(test::colorNear(gl.readPixelAt(540, 720), kRed));
    // 20 points are about 28 pixels here, 14 to each side of the centre: 12 away is inside, 16
    // away is outside. For the corner sprite, likewise, 26 is inside and 30 outside.
    EXPECT_TRUE(test::colorNear(gl.readPixelAt(540 + 12, 720 + 12), kRed));
    EXPECT_TRUE(test::colorNear(gl.readPixelAt(540 + 16, 720), kBlack));
    EXPECT_TRUE(test::colorNear(gl.readPixelAt(2, 2), kGreen));
    EXPECT_TRUE(test::colorNear(gl.readPixelAt(26, 26), kGreen));
    EXPECT_TRUE(test::colorNear(gl.readPixelAt(30, 2), kBlack));
}
