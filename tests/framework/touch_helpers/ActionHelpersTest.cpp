// The canned action sequences: fades that reach into children, slides, delays and repeats.
#include "tests/framework/touch/TouchFixture.h"

#include "framework/touch/ZKLayer.h"

namespace touchtest {
namespace {

using engine::Vec2;

// Each test starts a canned sequence on a node, advances the frames with `gl.step()` and checks
// opacity, position or visibility partway and at the end. A frame lasts 1/60 s, so 0.1 s takes 6
// frames; the final checks come a frame or more later, leaving room for closing steps such as
// hiding. Whether a fade must visit the children depends on opacity cascading, and the depth
// argument limits how far down showing and hiding go.
class ActionHelpers : public TouchTest {};

TEST_F(ActionHelpers, FadingToTheCurrentOpacityReachesPlainChildrenOnlyWithoutCascading) {
    for (bool cascading : {false, true}) {
        ZKSprite* sprite = addSprite({100, 100}, {10, 10});
        engine::Sprite* child = engine::Sprite::create();
        sprite->addChild(child);
        sprite->setCascadeOpacityEnabled(cascading);
        sprite->setOpacity(180);
        child->setOpacity(100);
        sprite->setVisible(false);
        // The -1 stands for the opacity the node has now: the sprite drops to 0 and climbs back to
        // 180. Without cascading the child is faded as well, from 0 to its own 100; with cascading
        // it is left at 100.
        sprite->runActionFadeTo(0.3f, -1, 0, false, 0, false);
        EXPECT_EQ(sprite->getOpacity(), 0);
        EXPECT_EQ(child->getOpacity(), cascading ? 100 : 0) << cascading;
        // 9 of the 18 frames: half of 180 is 90.
        gl.step(9);
        EXPECT_NEAR(sprite->getOpacity(), 90, 3);
        gl.step(10);
        EXPECT_EQ(sprite->getOpacity(), 180);
        EXPECT_EQ(child->getOpacity(), 100);
        EXPECT_FALSE(sprite->isVisible());  // no show step
        sprite->removeFromParent();
    }
}

TEST_F(ActionHelpers, SavedAndMaskedOpacitiesAreFadeTargets) {
    ZKSprite* sprite = addSprite({100, 100}, {10, 10});
    sprite->setCascadeOpacityEnabled(false);
    engine::Sprite* plain = engine::Sprite::create();
    sprite->addChild(plain);
    sprite->setSavedOpacity(77);
    sprite->runActionFadeInSavedOpacity(0.1f, 0, true, 1, false);
    gl.step(8);
    EXPECT_EQ(sprite->getOpacity(), 77);
    EXPECT_EQ(plain->getOpacity(), 255);  // a plain child has no saved opacity

    // The target given here applies to the plain child too, unlike the saved opacity above.
    sprite->runActionFadeTo(0.1f, -56, 0, false, 0, true);  // -56 & 255 = 200
    gl.step(8);
    EXPECT_EQ(sprite->getOpacity(), 200);
    EXPECT_EQ(plain->getOpacity(), 200);
}

TEST_F(ActionHelpers, FadeOutHidesOnlyToTheGivenDepth) {
    ZKSprite* sprite = addSprite({100, 100}, {10, 10});
    sprite->setCascadeOpacityEnabled(false);
    ZKSprite* child = addSprite({0, 0}, {10, 10}, sprite);
    // The fade reaches the child, but depth 0 hides only the sprite.
    sprite->runActionFadeOut(0.5f, 0, true, 0, false);
    gl.step(31);
    EXPECT_EQ(sprite->getOpacity(), 0);
    EXPECT_EQ(child->getOpacity(), 0);
    EXPECT_FALSE(sprite->isVisible());
    EXPECT_TRUE(child->isVisible());
}

TEST_F(ActionHelpers, ALayerWithoutCascadingLetsItsChildrenFade) {
    ZKLayer* layer = ZKLayer::create();
    layer->setCascadeOpacityEnabled(false);
    scene->addChild(layer);
    ZKSprite* child = addSprite({0, 0}, {10, 10}, layer);
    layer->setVisible(false);
    child->setVisible(false);
    // The delay takes 30 frames and the fade 12. After 20 frames both nodes are still hidden,
    // after 32 they are shown, and after 44 the fade is complete.
    layer->runActionFadeIn(0.2f, 0.5f, true, 1, false);
    gl.step(20);
    EXPECT_FALSE(layer->isVisible());  // shown only after the delay
    gl.step(12);
    EXPECT_TRUE(layer->isVisible());
    EXPECT_TRUE(child->isVisible());
    gl.step(12);
    EXPECT_EQ(child->getOpacity(), 255);

    // 6 frames of delay and 12 of fading: still visible after 10, hidden after 20.
    layer->runActionFadeOut(0.2f, 0.1f, true, 0, false);
    gl.step(10);
    EXPECT_TRUE(layer->isVisible());
    gl.step(10);
    EXPECT_FALSE(layer->isVisible());
    EXPECT_EQ(child->getOpacity(), 0);
    EXPECT_TRUE(child->isVisible());  // depth 0
}

TEST_F(ActionHelpers, MoveOutEndsHiddenAtHomeAndMoveInBringsItBack) {
    ZKSprite* sprite = addSprite({100, 100}, {10, 10});
    // The vector is an offset from home: the way leads from x 100 to 400, so 6 of 12 frames reach
    // 250.
    sprite->runActionMoveOut(0.2f, {300, 0}, 0);
    gl.step(6);
    EXPECT_NEAR(sprite->getPositionX(), 250, 2);
    gl.step(8);
    EXPECT_FALSE(sprite->isVisible());
    // The position is restored once the node is hidden, so the move-in below starts out from the
    // right home.
    EXPECT_EQ(sprite->getPosition(), (Vec2{100, 100}));

    // Placed at home plus the offset, 100 - 300 = -200, at once, but shown only after the 6 frames
    // of delay.
    sprite->runActionMoveIn(0.2f, {-300, 0}, 0.1f);
    EXPECT_EQ(sprite->getPosition(), (Vec2{-200, 100}));
    EXPECT_FALSE(sprite->isVisible());
    gl.step(7);
    EXPECT_TRUE(sprite->isVisible());
    gl.step(13);
    EXPECT_EQ(sprite->getPosition(), (Vec2{100, 100}));

    // Here the vector is the target itself, not an offset; an offset would end at (150, 150).
    sprite->runActionMoveTo(0.1f, {50, 50}, 0.1f);
    gl.step(13);
    EXPECT_EQ(sprite->getPosition(), (Vec2{50, 50}));
}

TEST_F(ActionHelpers, DelaysRepeatsAndRemoval) {
    ZKSprite* sprite = addSprite({100, 100}, {10, 10});
    int calls = 0, forever = 0;
    sprite->runActionDelay(0.1f, [&] { ++calls; });
    sprite->runActionRepeat(0.1f, 3, [&] { ++calls; });
    sprite->runActionRepeatForever(0.5f, [&] { ++forever; });
    gl.step(7);
    // One call from the delay and the first of three repeats, which also waits out its interval
    // before calling.
    EXPECT_EQ(calls, 2);
    gl.step(60);
    EXPECT_EQ(calls, 4);
    // After 67 frames the endless repeat has fired at about frames 30 and 60.
    EXPECT_EQ(forever, 2);

    sprite->runActionDelayRemoveSelf(0.2f);
    gl.step(13);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

}  // namespace
}  // namespace touchtest
