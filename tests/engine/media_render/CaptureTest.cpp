// Screen capture and parallax containers: what is captured matches what the screen shows.
#include "tests/support/SkipOutsideCI.h"
#include "tests/support/Textures.h"
#include "tests/support/GLTestEnvironment.h"

#include "engine/nodes/Layer.h"
#include "engine/nodes/ParallaxNode.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/ScreenCapture.h"
#include "engine/nodes/Sprite.h"
#include "engine/textures/FramebufferReadback.h"

#include <cstdlib>

using engine::Color4B;
using engine::ParallaxNode;
using engine::Sprite;
using engine::Vec2;

namespace {

const Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};

// Colour areas with edges at fractional pixels once scaled, and a sprite.
void fillScene(engine::Scene* scene) {
    scene->addChild(engine::LayerColor::create(kBlue, 300.5f, 700.25f));
    auto* band = engine::LayerColor::create(kGreen, 768, 101);
    band->setPosition(0, 900);
    scene->addChild(band);
    Sprite* sprite = Sprite::createWithTexture(test::solidTexture(kRed, 81, 61));
    sprite->setPosition(500, 400);
    sprite->setRotation(30);
    scene->addChild(sprite);
}

// Colour only: the screen is cleared opaque, a capture transparent.
int differingPixels(const engine::Image& a, const engine::Image& b, int tolerance) {
    int differing = 0;
    for (std::size_t i = 0; i < a.getDataLen(); i += 4)
        for (std::size_t c = i; c < i + 3; ++c)
            if (std::abs(int(a.getData()[c]) - int(b.getData()[c])) > tolerance) {
                ++differing;
                break;
            }
    return differing;
}

}  // namespace

class ScreenCapture : public ::testing::Test {
protected:
    void SetUp() override {
        if (!gl.isReady()) SKIP_OUTSIDE_CI("no headless GL context");
    }
    // Half-size frame whose shape differs a little from the design: a scale of about 0.5 and a
    // visible area cut at the sides.
    test::GLTestEnvironment gl{384, 682};
};

TEST_F(ScreenCapture, TheCaptureIsTheScreenAtFrameResolutionAndTheSceneIsPutBack) {
    engine::Scene* scene = gl.runScene();
    const Vec2 anchor = scene->getAnchorPoint();
    fillScene(scene);
    gl.step();
    engine::Image* screen = engine::readFramebufferToImage(0, 0, 384, 682);
    ASSERT_NE(screen, nullptr);

    engine::Image* capture = engine::captureScreen();
    ASSERT_NE(capture, nullptr);
    ASSERT_EQ(capture->getWidth(), 384);
    ASSERT_EQ(capture->getHeight(), 682);
    // A shift of even half a pixel would change every one of the ~2000 edge pixels; the rotated
    // sprite's slanted edges may rasterise a few pixels apart.
    EXPECT_LE(differingPixels(*screen, *capture, 2), 20);
    EXPECT_EQ(scene->getPosition(), (Vec2{0, 0}));
    EXPECT_EQ(scene->getScaleX(), 1);
    EXPECT_EQ(scene->getScaleY(), 1);
    EXPECT_EQ(scene->getAnchorPoint(), anchor);
}

TEST_F(ScreenCapture, AnAreaInDesignUnitsGivesOnePixelPerPoint) {
    engine::Scene* scene = gl.runScene();
    scene->setPosition(3, 5);
    fillScene(scene);
    engine::RenderTexture* target = engine::captureNode(scene, {250, 600, 100, 400}, /*inFramePixels*/ false);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->getPixelsWide(), 100);
    EXPECT_EQ(target->getPixelsHigh(), 400);
    // Row r shows design y = 1000 - r - 0.5.
    engine::Image* image = target->newImage();
    EXPECT_TRUE(test::colorNear(test::pixelOf(*image, 20, 349), kBlue));  // (270, 650)
    EXPECT_TRUE(test::colorNear(test::pixelOf(*image, 20, 49), kGreen));  // (270, 950)
    EXPECT_TRUE(test::colorNear(test::pixelOf(*image, 80, 199), Color4B(0, 0, 0, 0)));
    EXPECT_EQ(scene->getPosition(), (Vec2{3, 5}));
    EXPECT_EQ(engine::captureNode(nullptr, {}, true), nullptr);
}

class Parallax : public test::GLTest {};

TEST_F(Parallax, ChildrenFollowTheirRatioOfTheContainersMovement) {
    engine::Scene* scene = gl.runScene();
    ParallaxNode* parallax = ParallaxNode::create();
    auto* holder = engine::Node::create();
    holder->addChild(parallax);
    scene->addChild(holder);
    Sprite* child = Sprite::create();
    parallax->addChild(child, 0, {0.5f, 2}, {10, 20});
    for (Vec2 container : {Vec2{0, 0}, Vec2{100, 0}, Vec2{100, -40}}) {
        holder->setPosition(container.x / 2, 0);  // ancestors' moves count as well
        parallax->setPosition(container.x / 2, container.y);
        gl.step();
        Vec2 world = parallax->convertToWorldSpace(child->getPosition());
        EXPECT_TRUE(world.fuzzyEquals({container.x * 0.5f + 10, container.y * 2 + 20}, 1e-3f)) << container.x;
    }
    // A child taken out is an ordinary node again.
    engine::RefPtr<Sprite> keep(child);
    parallax->removeChild(child, false);
    scene->addChild(child);
    child->setPosition(7, 7);
    parallax->setPosition(300, 300);
    gl.step();
    EXPECT_EQ(child->getPosition(), (Vec2{7, 7}));
}

TEST_F(Parallax, CapturesShowParallaxLayersWhereTheScreenDoes) {
    engine::Scene* scene = gl.runScene();
    ParallaxNode* parallax = ParallaxNode::create();
    parallax->setPosition(100, 0);
    Sprite* sprite = Sprite::createWithTexture(test::solidTexture(kRed, 20, 20));
    parallax->addChild(sprite, 0, {0.5f, 1}, {200, 300});  // on screen at (250, 300)
    scene->addChild(parallax);
    gl.step();
    EXPECT_TRUE(test::colorNear(gl.readPixel({250, 300}), kRed));

    // Captured from x = 100 the scene shifts by 100 for the pass; the layer must not move by a ratio of it.
    engine::RenderTexture* target = engine::captureNode(scene, {100, 0, 400, 400}, false);
    ASSERT_NE(target, nullptr);
    engine::Image* image = target->newImage();
    EXPECT_TRUE(test::colorNear(test::pixelOf(*image, 150, 99), kRed));
    EXPECT_TRUE(test::colorNear(test::pixelOf(*image, 100, 99), Color4B(0, 0, 0, 0)));
    EXPECT_EQ(ParallaxNode::getVisitOffset(), (Vec2{0, 0}));
    gl.step();
    EXPECT_TRUE(test::colorNear(gl.readPixel({250, 300}), kRed));
}
