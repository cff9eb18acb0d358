// PopupMenuTest.cpp — the popup menu through real taps: the lists open towards the middle of the
// window, fixed buttons wait beside the main button, a tap elsewhere closes an open menu (and
// tells the owner) without taking the touch, and the main button shows its opened picture.
#include "tests/components/ComponentFixture.h"

#include "components/QZPopupMenu.h"
#include "framework/touch/ZKButton.h"

#include <cmath>
#include <vector>

namespace componenttest {
namespace {

using engine::Vec2;

constexpr float kMainPicture = 110;  // points: button/menu.png

class PopupMenu : public ComponentTest {
protected:
    // A menu whose main button is 100 x 100 points at `main`, with three vertical buttons.
    QZPopupMenu* addMenu(Vec2 main) {
        menu = QZPopupMenu::create(
            [this](engine::Node* node, ZKTouchEvent*) { clicked.push_back(node->getTag()); });
        menu->setMainButton("button/menu.png", main.x, main.y, QZToolbar::kTagMainMenu, 100 / kMainPicture,
                            "", "", 100, 0);
        menu->addHorizontalButton("button/return.png", QZToolbar::kTagReturn, 1, "", "", 0);
        for (int tag : {111, 112, 113}) menu->addVerticalButton("button/rate.png", tag, 1, "", "", 0);
        scene->addChild(menu);
        wait(0.1);
        return menu;
    }
    Vec2 at(int tag) const { return menu->getButtonByTag(tag)->getPosition(); }
    static ::testing::AssertionResult near(Vec2 actual, Vec2 expected) {
        if (std::abs(actual.x - expected.x) < 0.01f && std::abs(actual.y - expected.y) < 0.01f)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "at (" << actual.x << ", " << actual.y << "), not ("
                                             << expected.x << ", " << expected.y << ")";
    }

    QZPopupMenu* menu = nullptr;
    std::vector<int> clicked;
};

TEST_F(PopupMenu, ListsOpenTowardsTheMiddleOfTheWindow) {
    struct Case {
        Vec2 main;
        Vec2 direction;  // sign of the horizontal and the vertical list
    };
    const Case cases[] = {{{650, 1250}, {-1, -1}}, {{100, 100}, {1, 1}}, {{650, 100}, {-1, 1}}};
    for (const Case& c : cases) {
        addMenu(c.main);
        tap(c.main);
        wait(0.5);
        ASSERT_TRUE(menu->isOpened());
        EXPECT_TRUE(near(at(QZToolbar::kTagReturn), c.main + Vec2{110 * c.direction.x, 0}))
            << c.main.x << ", " << c.main.y;
        // With space 10 the third button lies three steps of 110 away.
        EXPECT_TRUE(near(at(113), c.main + Vec2{0, 330 * c.direction.y})) << c.main.x << ", " << c.main.y;
        menu->removeFromParent();
        wait(1);
    }
}

TEST_F(PopupMenu, AFixedButtonWaitsBesideTheMainButtonAndTakesItsPlaceWhenOpen) {
    const Vec2 main{650, 1250};
    addMenu(main);
    menu->addFixedVerticalButton("button/moregame.png", 125, 1, "", "", 0);
    menu->closeMenu(false, true);
    EXPECT_TRUE(near(at(125), main + Vec2{0, -110}));
    EXPECT_TRUE(menu->getButtonByTag(125)->isVisible());
    EXPECT_FALSE(menu->getButtonByTag(113)->isVisible());

    menu->openMenu(false);
    wait(0.5);
    EXPECT_TRUE(near(at(125), main + Vec2{0, -440}));

    menu->closeMenu(false, false);
    wait(0.5);
    EXPECT_TRUE(near(at(125), main + Vec2{0, -110}));
    EXPECT_FALSE(menu->getButtonByTag(113)->isVisible());
    EXPECT_TRUE(near(at(113), main));
}

TEST_F(PopupMenu, WithAutoCloseATapElsewhereClosesTheOpenMenuAndLetsTheTouchThrough) {
    int below = 0;
    addCounter({200, 400}, {100, 100}, below);
    addMenu({650, 1250});
    menu->setAutoCloseMenu(true);

    tap({200, 400});  // closed: nothing to close, the node below hears the tap
    EXPECT_TRUE(clicked.empty());
    EXPECT_EQ(below, 1);

    tap({650, 1250});
    wait(0.5);
    ASSERT_TRUE(menu->isOpened());
    clicked.clear();
    wait(1);
    tap({200, 400});
    EXPECT_FALSE(menu->isOpened());
    EXPECT_EQ(clicked, (std::vector<int>{QZToolbar::kTagMainMenu}));
    EXPECT_EQ(below, 2);
}

TEST_F(PopupMenu, WithoutAutoCloseATapElsewhereLeavesItOpen) {
    addMenu({650, 1250});
    tap({650, 1250});
    wait(1);
    tap({200, 400});
    EXPECT_TRUE(menu->isOpened());
}

TEST_F(PopupMenu, AListButtonTapGoesToTheOwnerAndKeepsTheMenuOpen) {
    addMenu({650, 1250});
    menu->setAutoCloseMenu(true);
    tap({650, 1250});
    wait(1);
    clicked.clear();
    tap(at(112));
    EXPECT_EQ(clicked, (std::vector<int>{112}));
    EXPECT_TRUE(menu->isOpened());
}

TEST_F(PopupMenu, TheMainButtonShowsItsOpenedPictureWhileOpen) {
    addMenu({650, 1250});
    ZKButton* main = menu->getButtonByTag(QZToolbar::kTagMainMenu);
    menu->toggleMenu(false);
    EXPECT_EQ(main->getSpriteFileName(), "button/menu_opened.png");
    menu->toggleMenu(false);
    EXPECT_EQ(main->getSpriteFileName(), "button/menu.png");
}

TEST_F(PopupMenu, ARemovedItemLeavesTheListsAndTheMenu) {
    addMenu({650, 1250});
    menu->removeItem(112);
    EXPECT_EQ(menu->getButtonByTag(112), nullptr);
    EXPECT_EQ(menu->getVerticalButtonTags(), (std::vector<int>{111, 113}));

    menu->openMenu(false);
    menu->removeItem(111);
    EXPECT_FALSE(menu->isOpened());
    EXPECT_NE(menu->getButtonByTag(111), nullptr);  // goes once the menu has closed
    wait(0.6);
    EXPECT_EQ(menu->getButtonByTag(111), nullptr);
    EXPECT_EQ(menu->getVerticalButtonCount(), 1);
}

TEST_F(PopupMenu, WithoutAMainButtonTheOwnerHearsOfNoMainClick) {
    addMenu({650, 1250});
    menu->removeItem(QZToolbar::kTagMainMenu);
    menu->closeMenu(true, true);
    menu->toggleMenu(true);
    EXPECT_TRUE(clicked.empty());
}

}  // namespace
}  // namespace componenttest
