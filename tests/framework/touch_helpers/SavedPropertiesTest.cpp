// Saving and restoring a touchable node's properties, at once and through actions.
#include "tests/framework/touch/TouchFixture.h"

namespace touchtest {
namespace {

using engine::Vec2;

// Stores a node's properties, changes them and restores them, then compares with the state at the
// time of saving. A restore with duration 0 takes effect within the call, while a positive
// duration starts an action that needs frames: 0.5 s is 30 steps. The enabled state has its own
// rules for how deep it reaches into the children.
class SavedProperties : public TouchTest {};

TEST_F(SavedProperties, EverySavedPropertyComesBack) {
    ZKSprite* sprite = addSprite({100, 200}, {10, 10}, nullptr, 3);
    sprite->setRotation(30);
    sprite->setScale(1.5f, 0.5f);
    // The fraction tells truncation from rounding: the saved value comes back as 2, where rounding
    // would give 3.
    sprite->setGlobalZOrder(2.7f);
    sprite->setOpacity(120);
    sprite->setEnabled(false, false);
    sprite->saveCurrentProperties();

    // Each property is moved away from its saved value first, so a restore that did nothing would
    // be noticed.
    sprite->setPosition(0, 0);
    sprite->setRotation(0);
    sprite->setScale(1);
    sprite->setLocalZOrder(0);
    sprite->setGlobalZOrder(0);
    sprite->setVisible(false);
    sprite->setEnabled(true, false);
    sprite->setOpacity(255);

    sprite->restoreSavedPosition(0);
    sprite->restoreSavedRotation(0);
    sprite->restoreSavedScale(0);
    sprite->restoreSavedZOrder();
    sprite->restoreSavedGlobalZOrder();
    sprite->restoreSavedVisible();
    sprite->restoreSavedEnabled(false);
    sprite->restoreSavedOpacity(0);
    EXPECT_EQ(sprite->getPosition(), (Vec2{100, 200}));
    EXPECT_EQ(sprite->getRotation(), 30);
    EXPECT_EQ(sprite->getScaleX(), 1.5f);
    EXPECT_EQ(sprite->getScaleY(), 0.5f);
    // With different scales on the two axes, the single saved scale reports the horizontal one,
    // 1.5.
    EXPECT_EQ(sprite->getSavedScale(), 1.5f);
    EXPECT_EQ(sprite->getLocalZOrder(), 3);
    EXPECT_EQ(sprite->getGlobalZOrder(), 2.0f);  // kept as an integer
    EXPECT_TRUE(sprite->isVisible());
    EXPECT_FALSE(sprite->isEnabled());
    EXPECT_EQ(sprite->getOpacity(), 120);
}

TEST_F(SavedProperties, RestoringWithADurationAnimates) {
    ZKSprite* sprite = addSprite({100, 100}, {10, 10});
    sprite->saveCurrentProperties();
    sprite->setPosition(200, 100);
    sprite->setScale(2);
    sprite->setRotation(90);
    sprite->setOpacity(0);
    // The four restores run side by side, so none may stop or replace another that is still in
    // progress.
    sprite->restoreSavedPosition(0.5f);
    sprite->restoreSavedScale(0.5f);
    sprite->restoreSavedRotation(0.5f);
    sprite->restoreSavedOpacity(0.5f);
    gl.step(15);
    // Halfway, after 15 of 30 frames, the position is between 200 and 100 at 150, and the scale
    // between 2 and 1 at 1.5. The end values below are compared exactly, because the animation
    // must land on the saved values and not merely near them.
    EXPECT_NEAR(sprite->getPositionX(), 150, 1);
    EXPECT_NEAR(sprite->getScale(), 1.5f, 0.02f);
    gl.step(15);
    EXPECT_EQ(sprite->getPosition(), (Vec2{100, 100}));
    EXPECT_EQ(sprite->getScale(), 1);
    EXPECT_EQ(sprite->getRotation(), 0);
    EXPECT_EQ(sprite->getOpacity(), 255);
}

TEST_F(SavedProperties, RestoreSavedPositionKeepsTheNodeDisabledOnTheWayBack) {
    ZKSprite* sprite = addSprite({100, 100}, {50, 50});
    ZKSprite* child = addSprite({0, 0}, {10, 10}, sprite);
    CallLog log;
    log.watchAll(sprite);
    sprite->saveCurrentPosition();
    sprite->setPosition(400, 100);
    bool back = false;
    // The wait of 0.25 s takes 15 frames and the way back 30. The steps below add up to 2 + 13 =
    // 15, just before movement shows, and then to 46, one frame past the end.
    sprite->restoreSavedPosition(0.5f, false, true, true, 0.25f, [&] { back = true; });
    gl.step(2);
    EXPECT_FALSE(sprite->isEnabled());
    EXPECT_FALSE(child->isEnabled());
    // The tap hits the sprite where it currently is, so the empty log comes from the disabled
    // state and not from a miss.
    tap(sprite->getPositionWorld());
    EXPECT_TRUE(log.take().empty());
    gl.step(13);
    EXPECT_EQ(sprite->getPosition(), (Vec2{400, 100}));  // still in the delay
    gl.step(31);
    EXPECT_EQ(sprite->getPosition(), (Vec2{100, 100}));
    EXPECT_TRUE(back);
    EXPECT_TRUE(child->isEnabled());
    tap({100, 100});
    EXPECT_EQ(log.take(), (Calls{"click", "ended"}));
}

TEST_F(SavedProperties, SavedEnabledReachesChildrenAsAsked) {
    ZKSprite* sprite = addSprite({100, 100}, {10, 10});
    ZKSprite* child = addSprite({0, 0}, {10, 10}, sprite);
    ZKSprite* grandchild = addSprite({0, 0}, {10, 10}, child);
    // Setting the saved flag with children goes down one level: the child gets it, the grandchild
    // keeps its own.
    sprite->setSavedEnabled(false, true);
    EXPECT_FALSE(sprite->getSavedEnabled());
    EXPECT_FALSE(child->getSavedEnabled());
    EXPECT_TRUE(grandchild->getSavedEnabled());

    sprite->setEnabled(false, true);
    // Saving and restoring with children go all the way down, unlike setSavedEnabled: the
    // grandchild is saved as disabled, enabled in between, and disabled again by the restore.
    sprite->saveCurrentEnabled(true);
    sprite->setEnabled(true, true);
    sprite->restoreSavedEnabled(true);
    EXPECT_FALSE(grandchild->isEnabled());
    grandchild->setEnabled(true, false);
    // Without children the restore acts on the sprite alone, so the grandchild that was just
    // enabled by hand stays enabled.
    sprite->restoreSavedEnabled(false);
    EXPECT_TRUE(grandchild->isEnabled());
}

}  // namespace
}  // namespace touchtest
