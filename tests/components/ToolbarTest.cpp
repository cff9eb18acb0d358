// ToolbarTest.cpp — the toolbar's device keys through the view: the shared throttle that lets
// one press be handled once however many toolbars listen, the order of its back buttons, hidden
// toolbars passing the press on, the scene switch's silence; and the music switch, whose
// picture follows the stored mute setting across a restart.
#include "tests/components/ComponentFixture.h"

#include "components/QZPopupMenu.h"
#include "framework/platform/ZKActionCodes.h"
#include "framework/touch/ZKButton.h"

#include <string>
#include <vector>

namespace componenttest {
namespace {

// Sends key presses and taps to toolbars on a scene and counts what comes out: callback runs,
// button clicks by tag and platform actions. Back presses pass one throttle shared by the
// toolbars, so tests wait a second between presses that must both count. The derived fixture adds
// a toolbar with a music button at (300, 300) and compares that button's picture with the stored
// mute setting.
class Toolbar : public ComponentTest {
protected:
    // A back-key toolbar on the scene that counts its presses.
    QZToolbar* addBackKey(int& presses) {
        // The counter is captured by reference, so it has to outlive any press the toolbar can
        // receive.
        QZToolbar* toolbar = QZToolbar::createBackKey([&presses] { ++presses; });
        scene->addChild(toolbar);
        return toolbar;
    }
};

TEST_F(Toolbar, BackPressesCloserThan800MsCountOnce) {
    struct Case {
        double gapSeconds;
        int handled;
    };
    // 0.5 s lies inside the 800 ms window, so the second press is dropped; 0.9 s lies outside and
    // both count; with no gap at all one counts.
    for (Case c : {Case{0.5, 1}, Case{0.9, 2}, Case{0, 1}}) {
        int presses = 0;
        QZToolbar* toolbar = addBackKey(presses);
        back();
        wait(c.gapSeconds);
        back();
        EXPECT_EQ(presses, c.handled) << c.gapSeconds << " s apart";
        toolbar->removeFromParent();
        // Lets the window of the last press run out, or the next case would lose its first press.
        wait(1);
    }
}

TEST_F(Toolbar, OnePressIsHandledOnceByTheFrontMostOfSeveralToolbars) {
    int behind = 0, middle = 0, front = 0;
    addBackKey(behind);
    addBackKey(middle);
    addBackKey(front);
    // The toolbar added last is the front-most and takes the press; the two behind it hear
    // nothing.
    back();
    EXPECT_EQ(front, 1);
    EXPECT_EQ(behind + middle, 0);

    // The menu key is shared the same way: one platform action per press.
    for (int i = 0; i < 3; ++i) scene->addChild(QZToolbar::create({}));
    // Follows the back press with no wait between them, so the back key's throttle must not hold
    // up the menu key.
    menu();
    EXPECT_EQ(countSent(ZKActionCode::kConfirmQuit), 1);
    EXPECT_EQ(lastSent(ZKActionCode::kConfirmQuit)->param, "");
}

TEST_F(Toolbar, AHiddenToolbarOrOneWithoutBackLetsThePressPass) {
    int behind = 0, front = 0;
    addBackKey(behind);
    engine::Node* holder = engine::Node::create();
    scene->addChild(holder);
    QZToolbar* hidden = QZToolbar::createBackKey([&front] { ++front; });
    holder->addChild(hidden);
    scene->addChild(QZToolbar::create({}));  // neither a back button nor a callback
    // The toolbar's own visible flag stays set, so it has to look at its ancestors to know that it
    // is hidden.
    holder->setVisible(false);               // hidden through an ancestor

    back();
    EXPECT_EQ(front, 0);
    EXPECT_EQ(behind, 1);
}

TEST_F(Toolbar, BackClicksTheBackThenReturnThenCloseButton) {
    std::vector<int> clicked;
    QZToolbar* toolbar = QZToolbar::create([&clicked](engine::Node* node, ZKTouchEvent* event) {
        // A click made by the back key carries no touch event, so handlers must accept null here.
        EXPECT_EQ(event, nullptr);
        clicked.push_back(node->getTag());
    });
    scene->addChild(toolbar);
    // The buttons arrive in reverse order of rank with a press after each. Close is clicked while
    // it is alone, then return outranks it, then back outranks both.
    for (int tag : {QZToolbar::kTagClose, QZToolbar::kTagReturn, QZToolbar::kTagBack}) {
        ASSERT_NE(toolbar->addButton("button/return.png", 100, 100 * float(tag - 3100), tag, 1, "_",
                                     "selected", 0, 0),
                  nullptr);
        // Runs out the throttle, so that each of the three presses is handled.
        wait(1);
        back();
    }
    EXPECT_EQ(clicked, (std::vector<int>{QZToolbar::kTagClose, QZToolbar::kTagReturn, QZToolbar::kTagBack}));
}

TEST_F(Toolbar, AHiddenOrDisabledBackButtonIsNotClickedButTheCallbackRuns) {
    struct Case {
        bool visible, enabled, invisibleBackKey;
        int clicks;
    };
    // The columns are visible, enabled, invisibleBackKey and expected clicks. The third flag lets
    // the key click a hidden button, but the last row shows that it does not override a disabled
    // one.
    const Case cases[] = {
        {true, true, false, 1}, {false, true, false, 0}, {false, true, true, 1}, {true, false, true, 0}};
    for (const Case& c : cases) {
        int clicks = 0, callbacks = 0;
        QZToolbar* toolbar = QZToolbar::create([&clicks](engine::Node*, ZKTouchEvent*) { ++clicks; });
        toolbar->setOnBackKey([&callbacks] { ++callbacks; });
        toolbar->setInvisibleBackKey(c.invisibleBackKey);
        scene->addChild(toolbar);
        ZKButton* button =
            toolbar->addButton("button/return.png", 100, 100, QZToolbar::kTagBack, 1, "", "", 0, 0);
        button->setVisible(c.visible);
        button->setEnabled(c.enabled, false);
        wait(1);
        back();
        EXPECT_EQ(clicks, c.clicks) << c.visible << c.enabled << c.invisibleBackKey;
        // The callback runs in each row, whether or not the button was clicked as well.
        EXPECT_EQ(callbacks, 1);
        toolbar->removeFromParent();
    }
}

TEST_F(Toolbar, ThePopupMenuKeyClicksItsReturnButtonHiddenInTheClosedMenu) {
    std::vector<int> clicked;
    QZPopupMenu* menu = QZPopupMenu::create(
        [&clicked](engine::Node* node, ZKTouchEvent*) { clicked.push_back(node->getTag()); });
    menu->setMainButton("button/menu.png", 600, 1200, QZToolbar::kTagMainMenu, 1, "", "", 100, 0);
    menu->addHorizontalButton("button/return.png", QZToolbar::kTagReturn, 1, "", "", 0);
    scene->addChild(menu);
    wait(0.1);
    // Makes sure the return button really is hidden; the press below reaches it although this test
    // never calls setInvisibleBackKey.
    ASSERT_FALSE(menu->getButtonByTag(QZToolbar::kTagReturn)->isVisible());
    back();
    EXPECT_EQ(clicked, (std::vector<int>{QZToolbar::kTagReturn}));
}

TEST_F(Toolbar, SwitchedOffBackKeySilencesEveryToolbarButNotTheMenuKey) {
    int presses = 0;
    addBackKey(presses);
    // The switch is static and covers toolbars that already exist, so it has to be turned on again
    // before the test ends.
    QZToolbar::setBackKeyEnabled(false);
    back();
    menu();
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(countSent(ZKActionCode::kConfirmQuit), 1);

    QZToolbar::setBackKeyEnabled(true);
    // Rules out the throttle as a reason for the next press to go missing.
    wait(1);
    back();
    EXPECT_EQ(presses, 1);
}

TEST_F(Toolbar, AButtonWithoutItsPictureIsLoggedAndLeftOut) {
    QZPopupMenu* menu = QZPopupMenu::create({});
    scene->addChild(menu);
    // A missing picture yields null instead of a button, and the log names the file.
    EXPECT_EQ(menu->setMainButton("button/missing.png", 600, 1200, QZToolbar::kTagMainMenu, 1, "", "", 0, 0),
              nullptr);
    EXPECT_TRUE(logged("button/missing.png"));
    // List buttons can be added without a main button; opening the menu is what then does nothing.
    ASSERT_NE(menu->addVerticalButton("button/rate.png", 111, 1, "", "", 0), nullptr);
    menu->openMenu(true);  // nothing to open from
    EXPECT_FALSE(menu->isOpened());
}

class MusicSwitch : public Toolbar {
protected:
    // The button starts with the "on" picture whatever the mute setting is, so an "off" picture
    // seen later was put there by the toolbar.
    ZKButton* addMusicToolbar() {
        QZToolbar* toolbar = QZToolbar::create({});
        toolbar->setMusicButtonFile("button/music_on.png", "button/music_off.png");
        ZKButton* button =
            toolbar->addButton("button/music_on.png", 300, 300, QZToolbar::kTagMusic, 1, "", "", 0, 0);
        scene->addChild(toolbar);
        wait(0.1);
        return button;
    }
};

TEST_F(MusicSwitch, ATapMutesMusicAndEffectsTogetherAndShowsIt) {
    ZKButton* button = addMusicToolbar();
    ASSERT_EQ(button->getSpriteFileName(), "button/music_on.png");
    // One tap switches both mute flags, and the picture must have changed by the time the tap
    // returns.
    tap({300, 300});
    EXPECT_TRUE(ZKUtils::getIsBGMusicMute());
    EXPECT_TRUE(ZKUtils::getIsEffectMute());
    EXPECT_EQ(button->getSpriteFileName(), "button/music_off.png");

    wait(1);
    tap({300, 300});
    EXPECT_FALSE(ZKUtils::getIsBGMusicMute());
    EXPECT_FALSE(ZKUtils::getIsEffectMute());
    EXPECT_EQ(button->getSpriteFileName(), "button/music_on.png");
}

TEST_F(MusicSwitch, ThePictureFollowsTheStoredSettingAfterARestart) {
    addMusicToolbar();
    tap({300, 300});
    ASSERT_TRUE(ZKUtils::getIsBGMusicMute());

    // A new process: the stored settings are read again from their file.
    engine::UserDefault::destroyInstance();
    // The settings object is dropped first, so that the sound layer, once reset, cannot take the
    // mute flag from the old one in memory.
    ZKUtils::resetSoundLayer();
    // The fixture's scene pointer must move to the new scene, because addMusicToolbar() adds its
    // toolbar there.
    scene = gl.runScene();
    EXPECT_EQ(addMusicToolbar()->getSpriteFileName(), "button/music_off.png");
}

TEST_F(MusicSwitch, WithoutPicturesTheDefaultOnesAreShown) {
    QZToolbar* toolbar = QZToolbar::create({});
    ZKButton* button =
        toolbar->addButton("button/music_on.png", 300, 300, QZToolbar::kTagMusic, 1, "", "", 0, 0);
    // Muted after the button was made but before the toolbar joins the scene. The check follows
    // addChild with no wait, so the picture has to be right at once.
    ZKUtils::setIsBGMusicMute(true);
    scene->addChild(toolbar);
    EXPECT_EQ(button->getSpriteFileName(), QZToolbar::kDefaultMusicOffFile);
}

}  // namespace
}  // namespace componenttest
