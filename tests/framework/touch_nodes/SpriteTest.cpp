// The touchable sprite: creation, suffix pictures on press and disable, lazy and background
// loading through the texture cache, and the protected node's place in the drawing.
#include "tests/framework/touch/TouchFixture.h"
#include "tests/framework/touch_nodes/Pictures.h"

#include "engine/base/Scheduler.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/textures/SpriteFrameCache.h"
#include "tests/support/LogLines.h"

namespace touchtest {
namespace {

using engine::Vec2;

// Drives a touchable sprite through presses, disabling, unloading and loading, and checks which
// picture it ends up with. Pictures::texture() asks the same texture cache that the sprites load
// through, so equal pointers mean the same picture. Immediate loads can be checked on the next
// line, while background loads need pumpLoads() first, because their results arrive while frames
// run. Several tests also compare reference counts, since a load in flight holds the sprite.
class SpritePictures : public TouchTest {
protected:
    void SetUp() override {
        TouchTest::SetUp();
        if (IsSkipped()) return;
        pictures.write("btn.png", {255, 0, 0, 255}, 40, 40);
        pictures.write("btn_s.png", {0, 255, 0, 255}, 40, 40);
        pictures.write("btn_d.png", {0, 0, 255, 255}, 40, 40);
        // Half the size of the other pictures, so that a swap to it also shows in the content
        // size.
        pictures.write("sel.png", {255, 255, 0, 255}, 20, 20);
    }
    // The scene keeps the sprite alive, so the returned pointer is good while the sprite stays a
    // child. It covers 180 to 220 both ways.
    ZKSprite* button() {
        ZKSprite* sprite = ZKSprite::create("btn.png", true);
        sprite->setPosition(200, 200);
        scene->addChild(sprite);
        return sprite;
    }
    // Runs frames until the texture cache has answered every background load.
    void pumpLoads() {
        // Each round lets the loading threads finish and then draws a frame, in which the main
        // thread can take the results. The limit of 600 rounds keeps a load that never ends from
        // hanging the test.
        for (int i = 0; i < 600 && engine::Director::getInstance()->getTextureCache()->getPendingDecodeCount(); ++i) {
            test::waitForLoadingThreads();
            gl.step();
        }
        // Runs even when nothing was pending, so a caller always gets at least one frame.
        gl.step();
    }
    Pictures pictures;
};

TEST_F(SpritePictures, PressingShowsTheSuffixPictureOnceAndReleasingGoesBack) {
    ZKSprite* sprite = button();
    sprite->setOnClick([](engine::Node*, ZKTouchEvent*) {});
    sprite->setSelectedSpriteSuffix("_s", nullptr, false);
    // The second round shows that release really restored the plain name; a suffix left behind
    // would make the next press ask for "btn_s_s.png".
    for (int round = 0; round < 2; ++round) {
        press({200, 200});
        EXPECT_EQ(sprite->getSpriteFileName(), "btn_s.png");
        EXPECT_EQ(sprite->getTexture(), Pictures::texture("btn_s.png"));
        sprite->setEffect(true);  // pressed again while pressed: no second suffix
        EXPECT_EQ(sprite->getSpriteFileName(), "btn_s.png");
        release({200, 200});
        EXPECT_EQ(sprite->getSpriteFileName(), "btn.png");
        EXPECT_EQ(sprite->getTexture(), Pictures::texture("btn.png"));
    }
}

TEST_F(SpritePictures, TheBarMarkerNamesTheFilesThemselves) {
    ZKSprite* sprite = button();
    sprite->setOnClick([](engine::Node*, ZKTouchEvent*) {});
    // No suffix turns "btn.png" into "sel.png", so both states are given whole file names, and the
    // normal one tells release what to go back to.
    sprite->setSelectedFileName("sel.png");
    sprite->setNormalFileName("btn.png");
    press({200, 200});
    EXPECT_EQ(sprite->getTexture(), Pictures::texture("sel.png"));
    // The sprite shrinks to 190 to 210 around its centre, so the release at (200, 200) still lands
    // on it.
    EXPECT_EQ(sprite->getContentSize(), (engine::Size{20, 20}));
    release({200, 200});
    EXPECT_EQ(sprite->getTexture(), Pictures::texture("btn.png"));
}

TEST_F(SpritePictures, DisablingShowsTheDisabledPicture) {
    ZKSprite* sprite = button();
    sprite->setDisabledSpriteSuffix("_d", nullptr);
    sprite->setEnabled(false, false);
    EXPECT_EQ(sprite->getTexture(), Pictures::texture("btn_d.png"));
    sprite->setEnabled(true, false);
    EXPECT_EQ(sprite->getTexture(), Pictures::texture("btn.png"));

    ZKSprite* nameless = ZKSprite::create();
    nameless->setDisabledSpriteSuffix("_d", nullptr);
    nameless->setEnabled(false, false);  // no file name: nothing to swap
    EXPECT_EQ(nameless->getTexture(), nullptr);
}

TEST_F(SpritePictures, UnloadingShowsThePlaceholderAndLoadingRestoresTheLook) {
    ZKSprite* sprite = button();
    // Values unlike a new sprite's defaults, so that a picture swap which resets one of them is
    // noticed.
    sprite->setAnchorPoint({0.2f, 0.7f});
    sprite->setOpacity(90);
    sprite->setColor({10, 20, 30});
    sprite->setFlippedX(true);
    sprite->setFlippedY(true);
    sprite->unloadSpriteTexture();
    EXPECT_FALSE(sprite->isSpriteLoaded());
    EXPECT_EQ(sprite->getTexture(), Pictures::texture(ZKSprite::kPlaceholderFile));
    EXPECT_EQ(sprite->getAnchorPoint(), (Vec2{0.2f, 0.7f}));
    // The name outlives the unload; the load below passes none and depends on it.
    EXPECT_EQ(sprite->getSpriteFileName(), "btn.png");

    sprite->loadSpriteTexture(false);
    EXPECT_TRUE(sprite->isSpriteLoaded());
    EXPECT_EQ(sprite->getTexture(), Pictures::texture("btn.png"));
    EXPECT_EQ(sprite->getAnchorPoint(), (Vec2{0.2f, 0.7f}));
    EXPECT_EQ(sprite->getOpacity(), 90);
    EXPECT_EQ(sprite->getColor(), (engine::Color3B{10, 20, 30}));
    EXPECT_TRUE(sprite->isFlippedX());
    EXPECT_TRUE(sprite->isFlippedY());
}

TEST_F(SpritePictures, BackgroundLoadsKeepTheSpriteAliveAndArriveOnTheMainThread) {
    ZKSprite* sprite = ZKSprite::spriteWithoutLoad("btn.png");
    ASSERT_NE(sprite, nullptr);
    scene->addChild(sprite);
    // Carries out the release still owed from creation. Left for a later frame, it would lower the
    // count during pumpLoads() and spoil the comparison. The scene must already hold the sprite
    // here, or this would destroy it.
    engine::AutoreleasePool::current().clear();
    EXPECT_FALSE(sprite->isSpriteLoaded());
    unsigned references = sprite->getReferenceCount();

    sprite->loadSpriteTexture(true);
    EXPECT_TRUE(sprite->isSpriteLoaded());  // at once, before the picture is there
    // The extra reference belongs to the load, so the sprite would outlive its removal from the
    // scene until the answer comes.
    EXPECT_EQ(sprite->getReferenceCount(), references + 1);
    pumpLoads();
    EXPECT_EQ(sprite->getTexture(), Pictures::texture("btn.png"));
    EXPECT_EQ(sprite->getContentSize(), (engine::Size{40, 40}));
    EXPECT_EQ(sprite->getReferenceCount(), references);
}

TEST_F(SpritePictures, AnOvertakenBackgroundLoadPutsNothingBack) {
    ZKSprite* sprite = ZKSprite::spriteWithoutLoad("btn.png");
    scene->addChild(sprite);
    sprite->loadSpriteTexture(true);
    // No frame may run between the load and this call, or the picture could arrive first and
    // nothing would be overtaken.
    sprite->unloadSpriteTexture();  // scrolled away before the picture came
    pumpLoads();
    EXPECT_EQ(sprite->getTexture(), Pictures::texture(ZKSprite::kPlaceholderFile));

    sprite->loadSpriteTexture("btn_s.png", true, true);
    sprite->loadSpriteTexture("btn_d.png", false, true);  // a newer picture wins
    pumpLoads();
    EXPECT_EQ(sprite->getTexture(), Pictures::texture("btn_d.png"));
}

TEST_F(SpritePictures, AFailedBackgroundLoadOnlyLetsGo) {
    test::LogLines log;
    ZKSprite* sprite = ZKSprite::spriteWithoutLoad("missing.png");
    scene->addChild(sprite);
    engine::AutoreleasePool::current().clear();
    unsigned references = sprite->getReferenceCount();
    sprite->loadSpriteTexture(true);
    pumpLoads();
    // A failed load must give back its reference too, or the sprite would never be freed.
    EXPECT_EQ(sprite->getReferenceCount(), references);
    EXPECT_EQ(sprite->getTexture(), Pictures::texture(ZKSprite::kPlaceholderFile));
}

TEST_F(SpritePictures, CreationFailsCleanlyOnMissingPicturesAndFrames) {
    test::LogLines log;
    EXPECT_EQ(ZKSprite::create("missing.png", true), nullptr);
    EXPECT_EQ(ZKSprite::createWithSpriteFrameName("no such frame"), nullptr);
    EXPECT_EQ(ZKSprite::createWithSpriteFrame(nullptr), nullptr);
    EXPECT_TRUE(log.contains("no sprite frame named no such frame"));

    // The premultiply switch is shared by all images, so a load that left it off would change how
    // later PNG files are read.
    ZKSprite* straight = ZKSprite::create("btn.png", false);
    ASSERT_NE(straight, nullptr);
    EXPECT_TRUE(engine::Image::isPNGPremultipliedAlphaEnabled());  // switched back after the load
}

TEST_F(SpritePictures, FrameSpritesLoadTheirFrameByName) {
    // The frame is a 10 x 20 piece of the 40 x 40 picture, so the rectangle checked after
    // reloading tells the frame from the whole file.
    engine::SpriteFrameCache::getInstance()->addSpriteFrame(
        engine::SpriteFrame::create(Pictures::texture("btn.png"), {0, 0, 10, 20}), "piece-frame");
    ZKSprite* sprite = ZKSprite::createWithSpriteFrameName("piece-frame");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getSpriteFileName(), "piece-frame");
    EXPECT_TRUE(sprite->isSpriteFrameMode());
    sprite->setAnchorPoint({0, 0});
    sprite->unloadSpriteTexture();
    sprite->loadSpriteTexture(false);
    EXPECT_EQ(sprite->getTextureRect(), (engine::Rect{0, 0, 10, 20}));
    EXPECT_EQ(sprite->getAnchorPoint(), (Vec2{0, 0}));
    // The frame cache is shared, so the entry is taken out again for the tests that follow.
    engine::SpriteFrameCache::getInstance()->removeSpriteFrameByName("piece-frame");
}

TEST_F(SpritePictures, TheProtectedNodeDrawsBetweenNegativeAndPositiveChildren) {
    ZKSprite* sprite = button();  // red, 40 x 40 around (200, 200)
    sprite->setScale(2);
    auto square = [](const char* key, engine::Color4B color, Vec2 at) {
        engine::Sprite* s = engine::Sprite::createWithTexture(solidTexture(key, color, 20, 20));
        s->setPosition(at);
        return s;
    };
    // Scaled by 2, the sprite covers 160 to 240 in the world, blue 160 to 200, green 180 to 220
    // and white 200 to 240. The probe at 162 meets blue and red, 185 meets blue, red and green,
    // and 215 meets red, green and white.
    sprite->addChild(square("pn-blue", {0, 0, 255, 255}, {10, 10}), -1);      // under the sprite
    sprite->getProtectedNode()->addChild(square("pn-green", {0, 255, 0, 255}, {20, 20}));
    sprite->addChild(square("pn-white", {255, 255, 255, 255}, {30, 30}), 1);  // over everything
    gl.step();
    // Sprite space to world: (200, 200) + (p - (20, 20)) * 2.
    EXPECT_TRUE(test::colorNear(gl.readPixel({162, 162}), {255, 0, 0, 255}));    // blue covered by red
    EXPECT_TRUE(test::colorNear(gl.readPixel({185, 185}), {0, 255, 0, 255}));    // green over red
    EXPECT_TRUE(test::colorNear(gl.readPixel({215, 215}), {255, 255, 255, 255}));
    sprite->setOpacity(0);  // the protected node follows the cascade
    gl.step();
    // Blue lies here as well, so black means that the ordinary child faded along with the
    // protected one.
    EXPECT_TRUE(test::colorNear(gl.readPixel({185, 185}), {0, 0, 0, 255}));
}

}  // namespace
}  // namespace touchtest
