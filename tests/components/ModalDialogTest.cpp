// ModalDialogTest.cpp — the modal dialog through real taps and keys: it takes every touch of the
// window from what lies below, closes on a tap outside only when asked, turns the back key into a
// click on its close button (or a close), and with two dialogs open one press closes only the top.
#include "tests/components/ComponentFixture.h"

#include "components/QZModalDialog.h"
#include "engine/nodes/Layer.h"

namespace componenttest {
namespace {

using engine::Vec2;

constexpr Vec2 kCentre{384, 681.5f};
constexpr Vec2 kOutside{100, 100};    // outside the content
constexpr Vec2 kInside{300, 681.5f};  // on the content, away from its button
constexpr Vec2 kButton{520, 780};

class ModalDialog : public ComponentTest {
protected:
    // A 400 x 300 content at the centre; with `buttonTag` a 100 x 100 button in its top right.
    QZModalDialog* addDialog(bool removeOnClose, int buttonTag = 0) {
        ZKSprite* content = ZKSprite::create();
        content->setContentSize({400, 300});
        content->setPosition(kCentre);
        if (buttonTag) {
            button = ZKSprite::create();
            button->setContentSize({100, 100});
            button->setPosition(kButton - (kCentre - Vec2{200, 150}));
            button->setTag(buttonTag);
            button->setOnClick([this](engine::Node*, ZKTouchEvent*) { ++buttonClicks; });
            content->addChild(button);
        }
        QZModalDialog* dialog = QZModalDialog::create(content, removeOnClose);
        dialog->setOnDialogClose([this](QZModalDialog*) { ++closes; });
        scene->addChild(dialog);
        dialog->show(QZModalDialogAnimationBounce);
        wait(1);
        return dialog;
    }

    ZKSprite* button = nullptr;
    int buttonClicks = 0;
    int closes = 0;
};

TEST_F(ModalDialog, TakesEveryTouchFromWhatLiesBelowUntilItIsHidden) {
    int outside = 0, inside = 0;
    addCounter(kOutside, {100, 100}, outside);
    addCounter(kInside, {100, 100}, inside);
    QZModalDialog* dialog = addDialog(false, QZToolbar::kTagClose);
    ASSERT_TRUE(dialog->isShown());

    tap(kOutside);
    tap(kInside);
    EXPECT_EQ(outside + inside, 0);
    EXPECT_TRUE(dialog->isShown());  // no tap-outside close unless asked

    dialog->close(QZModalDialog::kLastShowType);
    wait(0.3);  // closing: the content no longer listens, the dialog still covers the window
    tap(kInside);
    tap(kOutside);
    EXPECT_EQ(outside + inside, 0);

    wait(0.5);
    ASSERT_FALSE(dialog->isShowing());
    tap(kOutside);
    wait(1);
    tap(kInside);
    EXPECT_EQ(outside, 1);
    EXPECT_EQ(inside, 1);
}

TEST_F(ModalDialog, ATapOutsideClosesOnlyWhenAskedAndNeverOnTheContent) {
    int below = 0;
    addCounter(kOutside, {100, 100}, below);
    QZModalDialog* dialog = addDialog(false);
    dialog->setClickOutsideClose(true);
    tap(kInside);
    EXPECT_EQ(closes, 0);
    wait(1);
    tap(kOutside);
    EXPECT_EQ(closes, 1);

    wait(1);
    dialog->show(QZModalDialogAnimationEaseBack);
    wait(1);
    dialog->setClickOutsideClose(false);
    tap(kOutside);
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(dialog->isShown());
    EXPECT_EQ(below, 0);  // without a tap-outside callback the dialog still takes the touch
}

TEST_F(ModalDialog, TheMaskCoversTheWindowWhereverTheDialogSitsEveryTimeItShows) {
    scene->addChild(engine::LayerColor::create({255, 255, 255, 255}), -1);
    QZModalDialog* dialog = addDialog(false);
    dialog->setPosition(100, 50);
    const engine::Color4B masked{105, 105, 105, 255};  // white under 150 of 255 black
    for (int time = 0; time < 2; ++time) {
        dialog->close(QZModalDialog::kLastShowType);
        wait(1);
        dialog->show(QZModalDialogAnimationEaseBack);
        wait(1);
        EXPECT_TRUE(test::colorNear(gl.readPixel({5, 5}), masked, 3)) << "show " << time + 2;
        EXPECT_TRUE(test::colorNear(gl.readPixel({760, 1355}), masked, 3)) << "show " << time + 2;
    }
}

TEST_F(ModalDialog, TheBackKeyClicksTheCloseButtonWhenItCanBeUsed) {
    struct Case {
        int tag;
        bool visible;
        int clicks, closes;
    };
    const Case cases[] = {
        {QZToolbar::kTagBack, true, 1, 0},
        {QZToolbar::kTagClose, true, 1, 0},
        {QZToolbar::kTagBack, false, 0, 0},  // an unavailable button: nothing at all
        {0, true, 0, 1},                     // no button: the dialog closes
    };
    for (const Case& c : cases) {
        buttonClicks = closes = 0;
        QZModalDialog* dialog = addDialog(true, c.tag);
        if (c.tag) button->setVisible(c.visible);
        back();
        EXPECT_EQ(buttonClicks, c.clicks) << c.tag << (c.visible ? " shown" : " hidden");
        EXPECT_EQ(closes, c.closes) << c.tag << (c.visible ? " shown" : " hidden");
        dialog->removeFromParent();
    }
}

TEST_F(ModalDialog, TheBackKeyClosesAButtonlessDialogWithItsShowAnimation) {
    QZModalDialog* dialog = addDialog(true);
    engine::Node* content = dialog->getContentNode();
    back();
    wait(0.2);  // the bounce's way out grows the content first
    EXPECT_GT(content->getScaleX(), 1.f);
    EXPECT_TRUE(dialog->isShowing());
}

TEST_F(ModalDialog, WithTwoDialogsOpenBackClosesOnlyTheTopOne) {
    QZModalDialog* lower = addDialog(true);
    engine::RefPtr<QZModalDialog> upper(addDialog(true));  // kept to see it leave
    back();
    EXPECT_EQ(closes, 1);
    wait(1);
    EXPECT_EQ(upper->getParent(), nullptr);
    EXPECT_TRUE(lower->isShown());

    back();
    EXPECT_EQ(closes, 2);
}

TEST_F(ModalDialog, TakesTheBackKeyFromTheSceneBelow) {
    int scenePresses = 0;
    scene->addChild(QZToolbar::createBackKey([&scenePresses] { ++scenePresses; }));
    addDialog(true);
    back();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(scenePresses, 0);

    wait(1);  // the dialog is gone: the scene has the key again
    back();
    EXPECT_EQ(scenePresses, 1);
}

TEST_F(ModalDialog, ClosesOnceTellsAtOnceHidesThenGoes) {
    engine::RefPtr<QZModalDialog> dialog(addDialog(true));  // kept to see it leave
    dialog->close(QZModalDialog::kLastShowType);
    dialog->close(QZModalDialog::kLastShowType);
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(dialog->getContentNode()->isVisible());  // told before the content has gone

    wait(0.55);
    EXPECT_TRUE(dialog->isShowing());
    wait(0.1);
    EXPECT_FALSE(dialog->isShowing());
    EXPECT_EQ(dialog->getParent(), scene);
    wait(0.1);
    EXPECT_EQ(dialog->getParent(), nullptr);
}

TEST_F(ModalDialog, IsShownOnlyOnceItsAnimationHasEnded) {
    for (auto [type, seconds] :
         {std::pair{QZModalDialogAnimationBounce, 0.4}, {QZModalDialogAnimationEaseBack, 0.5}}) {
        ZKSprite* content = ZKSprite::create();
        content->setContentSize({400, 300});
        QZModalDialog* dialog = QZModalDialog::create(content, false);
        int shown = 0;
        dialog->setOnDialogShown([&shown](QZModalDialog*) { ++shown; });
        scene->addChild(dialog);
        dialog->show(type);
        wait(seconds - 0.05);
        EXPECT_FALSE(dialog->isShown()) << type;
        dialog->show(type);  // ignored while visible
        wait(0.1);
        EXPECT_TRUE(dialog->isShown()) << type;
        EXPECT_EQ(shown, 1) << type;
        dialog->removeFromParent();
    }
}

}  // namespace
}  // namespace componenttest
