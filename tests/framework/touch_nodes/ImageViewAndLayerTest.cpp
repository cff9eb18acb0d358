// The image view's sizing and the touchable layer's hit area, picture forwarding, clipping and
// cloning.
#include "tests/support/SkipOutsideCI.h"
#include "tests/framework/touch/TouchFixture.h"
#include "tests/framework/touch_nodes/Pictures.h"

#include "engine/nodes/Layer.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/renderer/Renderer.h"
#include "framework/platform/ZKUtils.h"
#include "framework/touch/ZKLayer.h"
#include "framework/touch/ZKSpriteImageView.h"

namespace touchtest {
namespace {

using engine::Size;
using engine::Vec2;

// Puts image views and layers into a headless scene, then checks their sizes, touch events,
// texture pointers and drawn pixels. The three test pictures differ in shape or colour, so a size
// or a pixel tells which one is showing. A change to a node reaches readPixel() only after
// gl.step() has drawn another frame, and points are given in design space with y up. The capture
// test builds its own environment instead of using this fixture, because it needs a smaller
// screen.
class NodeClasses : public TouchTest {
protected:
    void SetUp() override {
        TouchTest::SetUp();
        // A skip in the base SetUp() returns from that function only, so this one has to stop by
        // itself.
        if (IsSkipped()) return;
        pictures.write("wide.png", {255, 0, 0, 255}, 60, 20);
        pictures.write("wide_s.png", {0, 255, 0, 255}, 60, 20);
        pictures.write("tall.png", {0, 0, 255, 255}, 10, 50);
    }
    // Built before SetUp() runs, so its folder is already searched first when the files are
    // written; its destructor puts the old search paths back.
    Pictures pictures;
};

TEST_F(NodeClasses, AnImageViewTakesThePictureSizeUnlessItKeepsAStoredOne) {
    ZKSpriteImageView* view = ZKSpriteImageView::create("wide.png", true);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getContentSize(), (Size{60, 20}));

    view->setContentSize({200, 80});
    view->keepContentSize(true);
    view->loadSpriteTexture("tall.png", false, true);
    EXPECT_EQ(view->getContentSize(), (Size{200, 80}));
    // Without nine-slicing the picture is scaled to the view.
    EXPECT_EQ(view->getImageSprite()->getContentSize(), (Size{10, 50}));
    // The 10 x 50 picture fills the 200 x 80 view: 200 / 10 = 20 across and 80 / 50 = 1.6 up.
    EXPECT_FLOAT_EQ(view->getImageSprite()->getScaleX(), 20);
    EXPECT_FLOAT_EQ(view->getImageSprite()->getScaleY(), 1.6f);
    view->setScale9Enabled(true);
    EXPECT_EQ(view->getImageSprite()->getContentSize(), (Size{200, 80}));
    EXPECT_EQ(view->getImageSprite()->getScaleX(), 1);

    // With the stored size given up, the next load resizes the view from 200 x 80 to the picture's
    // 60 x 20.
    view->keepContentSize(false);
    view->loadSpriteTexture("wide.png", false, true);
    EXPECT_EQ(view->getContentSize(), (Size{60, 20}));
}

TEST_F(NodeClasses, AnImageViewDrawsAndUnloadsItsPicture) {
    ZKSpriteImageView* view = ZKSpriteImageView::create("wide.png", true);
    view->setPosition(300, 300);
    view->setContentSize({120, 40});
    scene->addChild(view);
    gl.step();
    EXPECT_TRUE(test::colorNear(gl.readPixel({290, 300}), {255, 0, 0, 255}));
    view->unloadSpriteTexture();
    EXPECT_FALSE(view->isSpriteLoaded());
    gl.step();
    EXPECT_TRUE(test::colorNear(gl.readPixel({300, 300}), {0, 0, 0, 255}));  // transparent placeholder
    // No wait for loading threads follows, so the picture must be there by the very next frame.
    view->loadSpriteTexture(true);  // always at once
    EXPECT_TRUE(view->isSpriteLoaded());
    gl.step();
    EXPECT_TRUE(test::colorNear(gl.readPixel({290, 300}), {255, 0, 0, 255}));

    view->setGrayEnabled(true, false);
    gl.step();
    // Pure red turns into its luma, 0.299 * 255, about 76, in all three channels.
    EXPECT_TRUE(test::colorNear(gl.readPixel({290, 300}), {76, 76, 76, 255}, 3));
}

TEST_F(NodeClasses, AClonedImageViewShowsTheSamePictureAtTheSameSize) {
    ZKSpriteImageView* view = ZKSpriteImageView::create("wide.png", true);
    auto* plain = dynamic_cast<ZKSpriteImageView*>(view->clone(false, false));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getContentSize(), (Size{60, 20}));
    // A size other than the picture's 60 x 20 shows that the clone copies the view's size and does
    // not measure the picture again.
    view->setContentSize({90, 30});
    view->setCapInsets({5, 5, 10, 10});
    auto* copy = dynamic_cast<ZKSpriteImageView*>(view->clone(false, false));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getSpriteFileName(), "wide.png");
    EXPECT_EQ(copy->getContentSize(), (Size{90, 30}));
    EXPECT_EQ(copy->getCapInsets(), (engine::Rect{5, 5, 10, 10}));
}

TEST_F(NodeClasses, ALayerIsHitOnItsOwnRectangleOrOnTheSpanOfItsTouchableChildren) {
    ZKLayer* layer = ZKLayer::create();
    layer->setContentSize({100, 100});
    layer->setPosition(50, 50);
    scene->addChild(layer);
    CallLog log;
    log.watchAll(layer);
    tap({140, 140});
    EXPECT_EQ(log.take(), (Calls{"click", "ended"}));
    tap({300, 300});
    EXPECT_TRUE(log.take().empty());

    engine::Sprite* plain = engine::Sprite::create();  // plain children do not count
    layer->addChild(plain);
    waitMs(1000);
    tap({140, 140});
    EXPECT_EQ(log.take(), (Calls{"click", "ended"}));

    // The two sprites span 90 to 510 across and 90 to 610 up in layer points, hence the 420 x 520
    // below. The layer sits at (50, 50), so the later tap at (60, 60) is (10, 10) in its space:
    // inside its 100 x 100 but short of the span.
    addSprite({100, 100}, {20, 20}, layer);
    addSprite({500, 600}, {20, 20}, layer);
    waitMs(1000);
    tap({140, 140});  // inside the span, between the two
    EXPECT_EQ(log.take(), (Calls{"click", "ended"}));
    waitMs(1000);
    tap({60, 60});  // on the layer's own rectangle, outside the span
    EXPECT_TRUE(log.take().empty());
    EXPECT_EQ(layer->getContentScaleSize(), (Size{420, 520}));
}

TEST_F(NodeClasses, ALayerPassesPicturesAndSuffixesToItsChildren) {
    ZKLayer* layer = ZKLayer::create();
    scene->addChild(layer);
    ZKSprite* sprite = ZKSprite::create("wide.png", true);
    layer->addChild(sprite);
    // Unloading a layer also hides it, and loading shows it again, so both the layer and its child
    // are checked.
    layer->unloadSpriteTexture();
    EXPECT_FALSE(layer->isVisible());
    EXPECT_FALSE(sprite->isSpriteLoaded());
    layer->loadSpriteTexture(false);
    EXPECT_TRUE(layer->isVisible());
    EXPECT_EQ(sprite->getTexture(), Pictures::texture("wide.png"));

    // The suffix goes before the extension: "wide.png" becomes "wide_s.png".
    layer->loadSpriteTextureAddSuffix("_s", "", false);
    EXPECT_EQ(sprite->getTexture(), Pictures::texture("wide_s.png"));
    layer->loadSpriteTextureRemoveSuffix("_s", false);
    EXPECT_EQ(sprite->getTexture(), Pictures::texture("wide.png"));
}

TEST_F(NodeClasses, NestedClipsDrawOnlyWhereBothBoxesAgree) {
    struct Case {
        engine::Rect inner;
        Vec2 inside;  // red expected here, when set
    };
    // The outer box covers 100 to 300 both ways. The first inner box, 200 to 400, leaves an
    // overlap of 200 to 300; the second, 400 to 450, leaves none, and its unset point selects the
    // empty-rectangle check.
    const Case cases[] = {{{200, 200, 200, 200}, {250, 250}}, {{400, 400, 50, 50}, {}}};
    for (const Case& c : cases) {
        ZKLayer* outer = ZKLayer::create();
        outer->setClipArea({100, 100, 200, 200}, false);
        scene->addChild(outer);
        ZKLayer* inner = ZKLayer::create();
        inner->setClipArea(c.inner, true);
        outer->addChild(inner);
        inner->addChild(engine::LayerColor::create({255, 0, 0, 255}));
        gl.step();
        // These points lie in the outer box alone, the first inner box alone and the second inner
        // box alone, so red at one of them means that a clip was ignored.
        for (Vec2 probe : {Vec2{150, 150}, Vec2{350, 350}, Vec2{420, 420}})
            EXPECT_TRUE(test::colorNear(gl.readPixel(probe), {0, 0, 0, 255})) << probe.x;
        if (c.inside != Vec2{}) {
            EXPECT_TRUE(test::colorNear(gl.readPixel(c.inside), {255, 0, 0, 255}));
            EXPECT_EQ(inner->getClipScreenRect(), (engine::Rect{200, 200, 100, 100}));
        } else {
            EXPECT_EQ(inner->getClipScreenRect(), engine::Rect{});
        }
        // Without this the first case's red would still be drawn during the second.
        outer->removeFromParent();
    }
    // After the clips the whole frame draws again.
    scene->addChild(engine::LayerColor::create({0, 0, 255, 255}));
    gl.step();
    // This point is outside every box used above, so a clip left switched on would keep it black.
    EXPECT_TRUE(test::colorNear(gl.readPixel({600, 900}), {0, 0, 255, 255}));
}

// Pictures wholly outside the clip are not drawn at all; one across its edge still shows its
// inner part, and one scrolled in (the layer moving under a clip fixed in its parent) shows.
TEST_F(NodeClasses, PicturesOutsideTheClipCostNoDrawCallAndShowOnceScrolledIn) {
    ZKLayer* list = ZKLayer::create();
    list->setClipArea({100, 100, 200, 200}, true);
    scene->addChild(list);
    // Against a clip of 100 to 300, the red picture spans 170 to 230 and lies inside, the blue one
    // spans 295 to 305 and crosses the right edge, and the green one spans 470 to 530 and lies
    // outside.
    const struct {
        const char* file;
        Vec2 at;
    } placed[] = {{"wide.png", {200, 200}}, {"tall.png", {300, 200}}, {"wide_s.png", {500, 150}}};
    for (const auto& picture : placed) {
        ZKSprite* sprite = ZKSprite::create(picture.file, true);
        sprite->setPosition(picture.at);
        list->addChild(sprite);
    }
    // Draws a frame and returns its count. Comparing with the unclipped frame keeps the test
    // independent of whatever else the scene draws.
    auto drawCalls = [&] {
        gl.step();
        return engine::Director::getInstance()->getRenderer()->getFrameStats().drawCalls;
    };
    list->setClipEnabled(false);
    const unsigned unclipped = drawCalls();
    list->setClipEnabled(true);
    EXPECT_EQ(drawCalls(), unclipped - 1) << "the green picture lies wholly outside";
    EXPECT_TRUE(test::colorNear(gl.readPixel({200, 200}), {255, 0, 0, 255}));
    EXPECT_TRUE(test::colorNear(gl.readPixel({297, 200}), {0, 0, 255, 255})) << "inside the edge";
    EXPECT_TRUE(test::colorNear(gl.readPixel({303, 200}), {0, 0, 0, 255})) << "outside the edge";

    // The clip stays at 100 to 300 while the pictures move: red is now centred at x = -100, blue
    // at 0 and green at 200.
    list->setPosition(-300, 0);
    EXPECT_EQ(drawCalls(), unclipped - 2) << "now only the green picture is inside";
    EXPECT_TRUE(test::colorNear(gl.readPixel({200, 150}), {0, 255, 0, 255}));
}

// On a half-size screen, so that a capture at one pixel per point differs from the frame.
TEST(ClipCapture, AScreenCaptureKeepsTheClipOfTheLastFrame) {
    test::GLTestEnvironment gl(384, 682, engine::ResolutionPolicy::SHOW_ALL);
    if (!gl.isReady()) SKIP_OUTSIDE_CI("no headless GL context");
    engine::Scene* scene = gl.runScene();
    ZKLayer* clip = ZKLayer::create();
    clip->setClipArea({100, 100, 200, 200}, false);
    clip->addChild(engine::LayerColor::create({255, 0, 0, 255}));
    scene->addChild(clip);
    gl.step();
    EXPECT_TRUE(test::colorNear(gl.readPixel({150, 150}), {255, 0, 0, 255}));
    EXPECT_TRUE(test::colorNear(gl.readPixel({350, 350}), {0, 0, 0, 255}));

    // A capture of the area from (50, 50) at one pixel per point: the clip box moves with it.
    ASSERT_NE(ZKUtils::captureScreen(scene, {50, 50, 400, 400}, false), nullptr);
    engine::Image* image = ZKUtils::getLastScreenShotImage();
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->getWidth(), 400);
    // Takes y from the bottom and flips it: in a 400 pixel high image, yUp 60 is row 339. It has
    // no range check, so callers must stay inside the image.
    auto redAt = [image](int x, int yUp) {  // image rows run from the top
        const uint8_t* pixel = image->getData() + ((image->getHeight() - 1 - yUp) * image->getWidth() + x) * 4;
        return pixel[0] > 200 && pixel[1] < 50;
    };
    // The box of 100 to 300 becomes 50 to 250 in the capture. A box left in the half-size frame's
    // pixels, 50 to 150, would fail at 240, and one not shifted by the capture's origin would fail
    // at 60.
    EXPECT_TRUE(redAt(60, 60));     // design (110, 110)
    EXPECT_TRUE(redAt(240, 240));   // design (290, 290)
    EXPECT_FALSE(redAt(20, 20));    // design (70, 70)
    EXPECT_FALSE(redAt(270, 270));  // design (320, 320)
    // The image pointer must not be used after this call.
    ZKUtils::releaseLastScreenShot();
}

TEST_F(NodeClasses, AClonedLayerCopiesSizeAndChildrenButNotItsLook) {
    ZKLayer* layer = ZKLayer::create();
    layer->setContentSize({30, 40});
    layer->setOpacity(100);
    layer->setOnClick([](engine::Node*, ZKTouchEvent*) {});
    addSprite({1, 2}, {3, 4}, layer, 2)->setTag(5);
    auto* copy = dynamic_cast<ZKLayer*>(layer->clone(true, false));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getContentSize(), (Size{30, 40}));
    EXPECT_TRUE(copy->isClickAble());
    // The original has opacity 100, so 255 shows that the copy kept a new layer's value.
    EXPECT_EQ(copy->getOpacity(), 255);
    ASSERT_NE(copy->getChildByTag(5), nullptr);
    EXPECT_EQ(copy->getChildByTag(5)->getPosition(), (Vec2{1, 2}));
}

}  // namespace
}  // namespace touchtest
