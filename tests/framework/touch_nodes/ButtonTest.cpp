// The button's click animations and their dropped clicks, the press squash, idle animations
// that wait for the scene's entry, and the title label.
#include "tests/framework/touch/TouchFixture.h"
#include "tests/framework/touch_nodes/Pictures.h"

#include "engine/nodes/Label.h"
#include "framework/touch/ZKButton.h"
#include "tests/support/LogLines.h"

namespace touchtest {
namespace {

using engine::Vec2;

// Drives buttons with simulated touches and stepped frames, and reads scale, position and tagged
// actions to see which animation is playing. SetUp writes a red picture of 100 by 60, and button()
// makes a button from it around (300, 300) whose clicks are recorded in the clicks list. Clicks
// are compared as a running list, so a dropped one shows as an unchanged list.
class Buttons : public TouchTest {
protected:
    void SetUp() override {
        TouchTest::SetUp();
        if (IsSkipped()) return;
        pictures.write("button.png", {255, 0, 0, 255}, 100, 60);
    }
    ZKButton* button(ZKButton::ClickAniType type) {
        ZKButton* b = ZKButton::create("button.png");
        b->setPosition(300, 300);
        b->setClickAniType(type);
        b->setOnClick([this](engine::Node*, ZKTouchEvent*) { clicks.push_back("click"); });
        scene->addChild(b);
        return b;
    }
    // Converts seconds to frames at 60 per second. Adding 0.5 before the cast rounds to the
    // nearest frame, so a product slightly below a whole number does not lose one: 0.7 s gives 42.
    void frames(double seconds) { gl.step(static_cast<int>(seconds * 60 + 0.5)); }
    Pictures pictures;
    Calls clicks;
};

TEST_F(Buttons, ABounceDropsTheClicksThatComeWhileItPlays) {
    ZKButton* b = button(ZKButton::ClickAniScale);
    EXPECT_TRUE(b->getClickSoundName().empty());  // no sound unless one is set
    tap({300, 300});
    EXPECT_EQ(clicks, (Calls{"click"}));
    EXPECT_NE(b->getActionByTag(ZKButton::kTagClickBounce), nullptr);
    frames(0.3);
    // At 0.3 s the bounce is still playing, so this tap adds nothing to the list. At 0.7 s the
    // scale is back at exactly 1 and the next tap counts again.
    tap({300, 300});
    EXPECT_EQ(clicks, (Calls{"click"}));
    frames(0.4);  // 0.7 s after the first
    EXPECT_EQ(b->getScale(), 1);
    tap({300, 300});
    EXPECT_EQ(clicks, (Calls{"click", "click"}));
}

TEST_F(Buttons, ThePressSquashFollowsTheFingerAndTheButtonNeverMoves) {
    ZKButton* b = button(ZKButton::ClickAniPress);
    EXPECT_TRUE(b->isMoveAble());
    int willMove = 0;
    // The callback allows each move, yet the position checked later is unchanged, so it is the
    // press style that holds the button in place and not a refusal here. The count of 2 matches
    // the two move() calls below.
    b->setOnWillMoveTo([&](engine::Node*, ZKTouchEvent*) {
        ++willMove;
        return true;
    });
    press({300, 300});
    frames(0.1);
    EXPECT_FLOAT_EQ(b->getScaleX(), 1.1f);
    EXPECT_FLOAT_EQ(b->getScaleY(), 0.8f);
    // The button reaches from 270 to 330 vertically at full size, so y = 420 is clearly outside.
    // Leaving it starts the release wobble while the finger is still down.
    move({300, 420});  // off the button
    EXPECT_NE(b->getActionByTag(ZKButton::kTagReleaseWobble), nullptr);
    frames(0.7);
    EXPECT_EQ(b->getScale(), 1);
    move({300, 310});  // back on: squashed again
    frames(0.1);
    EXPECT_FLOAT_EQ(b->getScaleY(), 0.8f);
    release({300, 310});
    EXPECT_EQ(b->getPosition(), (Vec2{300, 300}));
    EXPECT_EQ(willMove, 2);
    // Coming back onto the button squashes it again but does not bring the click back: having left
    // the click zone once rules it out for the whole touch.
    EXPECT_TRUE(clicks.empty());  // the finger left the click zone
    frames(0.6);
    EXPECT_EQ(b->getScale(), 1);

    waitMs(1000);
    tap({300, 300});
    EXPECT_EQ(clicks, (Calls{"click"}));
}

TEST_F(Buttons, IdleAnimationsWaitForTheSceneEntryAndUseTheSavedScale) {
    ZKButton* b = ZKButton::create("button.png");
    b->setScale(2);
    // Off the scene the type is only remembered. The action starts when addChild makes the button
    // enter the running scene, and the scale of 2 is then available as the saved scale.
    b->setNormalAniType(ZKButton::NormalAniPulse);
    EXPECT_EQ(b->getActionByTag(ZKButton::kTagNormalAni), nullptr);
    scene->addChild(b);  // the running scene has finished its entry
    EXPECT_NE(b->getActionByTag(ZKButton::kTagNormalAni), nullptr);
    EXPECT_EQ(b->getSavedScale(), 2);
    frames(1);
    // The pulse works relative to the saved scale: down to 2 * 0.8 = 1.6 after one second and back
    // to 2 after another. A pulse based on 1 would lose the button's own size.
    EXPECT_NEAR(b->getScale(), 1.6f, 1e-4);
    frames(1);
    EXPECT_NEAR(b->getScale(), 2, 1e-4);

    b->setNormalAniType(ZKButton::NormalAniSquash);
    frames(1);
    // The squash is relative as well: 2 * 0.95 = 1.9 across, while the height is back at 2 at this
    // moment.
    EXPECT_NEAR(b->getScaleX(), 1.9f, 1e-4);
    EXPECT_NEAR(b->getScaleY(), 2, 1e-4);

    b->playJumpAni();
    EXPECT_EQ(b->getActionByTag(ZKButton::kTagNormalAni), nullptr);
    frames(0.3);
    // The button was never given a position, so it rests at y = 0 and the 5 is the height of the
    // jump alone.
    EXPECT_NEAR(b->getPositionY(), 5, 1e-3);
    b->setNormalAniType(static_cast<ZKButton::NormalAniType>(9));  // unknown: nothing
    EXPECT_EQ(b->getActionByTag(ZKButton::kTagNormalAni), nullptr);
}

TEST_F(Buttons, DefaultsApplyToButtonsMadeAfterwards) {
    ZKButton::setDefaultClickAniType(ZKButton::ClickAniScale);
    ZKButton::setDefaultClickSoundName("Common:button");
    ZKButton* b = ZKButton::create();
    // The defaults are static and shared by all buttons, so they are put back before the first
    // assertion; a failing ASSERT returns early and would otherwise leak them into later tests.
    // The button b keeps the values it took when it was created.
    ZKButton::setDefaultClickAniType(ZKButton::ClickAniNone);
    ZKButton::setDefaultClickSoundName(nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getClickAniType(), ZKButton::ClickAniScale);
    EXPECT_EQ(b->getClickSoundName(), "Common:button");
    EXPECT_EQ(ZKButton::create()->getClickAniType(), ZKButton::ClickAniNone);
}

TEST_F(Buttons, TheTitleIsALabelInTheMiddle) {
    ZKButton* b = button(ZKButton::ClickAniNone);
    // A null title still creates the label, but empty and hidden. Its position (50, 30) is half of
    // the 100 by 60 picture, and later calls work on this same label.
    b->setTitle(nullptr);
    engine::Label* label = b->getTitleControl();
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->isVisible());
    EXPECT_EQ(label->getString(), "");
    EXPECT_EQ(label->getPosition(), (Vec2{50, 30}));
    b->setTitle("Go");
    EXPECT_TRUE(label->isVisible());
    b->setTitleColor({1, 2, 3});
    EXPECT_EQ(label->getColor(), (engine::Color3B{1, 2, 3}));
    b->setTitleFontSize(20);
    EXPECT_EQ(label->getSystemFontSize(), 20);
    b->setTitle("Other", "fonts/missing.ttf", 20, {0, 0, 0});  // a title exists: nothing
    EXPECT_EQ(label->getString(), "Go");

    test::LogLines log;
    ZKButton* plain = button(ZKButton::ClickAniNone);
    // The font file does not exist, so no label is made and no half-built title stays behind. That
    // is why the plain setTitle afterwards can still create one.
    plain->setTitle("Go", "fonts/missing.ttf", 20, {0, 0, 0});
    EXPECT_EQ(plain->getTitleControl(), nullptr);
    plain->setTitle("Go");
    EXPECT_NE(plain->getTitleControl(), nullptr);
}

TEST_F(Buttons, AMissingPictureMakesNoButton) {
    test::LogLines log;
    // Creation reports a missing picture by returning nullptr, so callers that load by name have
    // to check the result.
    EXPECT_EQ(ZKButton::create("missing.png"), nullptr);
}

}  // namespace
}  // namespace touchtest
