// The panel's two lists under real touches: the icons scroll and fling, a tapped icon goes to the
// top while the others leave and the thumbnails slide in, the thumbnails scroll, page and fling
// and hand every touch to the scene's callbacks, and the copy at the top closes the category.
#include "PanelFixture.h"

#include "framework/touch/ZKSprite.h"
#include "tests/support/LogLines.h"

#include <vector>

namespace paneltest {
namespace {

using engine::Vec2;

constexpr float kThumbnailStep = 124 + 25;  // thumbnail height plus the list's spacing

// The thumbnail column's x and a height inside its view, in world points.
Vec2 inList(const ZKScrollLayer* list, float frameY) {
    // The scroll rectangle is in the space of the list's parent. Converting through the parent and
    // not the list keeps the point still on screen while the list scrolls, since scrolling changes
    // the list's own position.
    const engine::Rect view = list->getScrollRect();
    return list->getParent()->convertToWorldSpace({view.getMinX() + 65, frameY});
}

// A node's bounding box in world points.
engine::Rect worldBox(const engine::Node* node) {
    // A bounding box is given in the parent's space, hence the parent's transform.
    return node->getParent()->getNodeToWorldTransform().apply(node->getBoundingBox());
}

class PanelLists : public PanelTest {};

TEST_F(PanelLists, IconsScrollWithTheFingerFlingAndSettleInsideTheirRange) {
    SelectUILayer* panel = addPanel(DressUp);  // nine icons: longer than the view
    openFrame(panel);
    ZKVScrollLayer* icons = panel->getFirstScroll();
    // The slow drag below covers 200 points and has to end well inside the range, or the end of
    // the list would decide where it stops.
    ASSERT_GT(icons->getMaxPosition(), icons->getMinPosition() + 300);
    const Vec2 start = inList(icons, 300);

    press(start);
    move(start + Vec2(0, 200));
    EXPECT_FLOAT_EQ(icons->getPositionY(), 200);
    // The finger rests before it lifts, so the release has no speed left and starts no fling.
    waitMs(400);
    release(start + Vec2(0, 200));
    seconds(0.5f);
    EXPECT_FLOAT_EQ(icons->getPositionY(), 200) << "a slow release stays";

    swipe(start, {0, 150}, 40);  // quick: aims five swipes further on, past the end, and comes back
    // 200 from the drag plus 150 from the swipe. The fling then aims 5 x 150 = 750 points further,
    // at 1100.
    EXPECT_FLOAT_EQ(icons->getPositionY(), 350);
    seconds(0.1f);
    EXPECT_GT(icons->getPositionY(), icons->getMaxPosition());
    seconds(0.4f);
    EXPECT_FLOAT_EQ(icons->getPositionY(), icons->getMaxPosition());
}

TEST_F(PanelLists, TappedIconRisesToTheTopTheOthersLeaveAndItsThumbnailsSlideIn) {
    SelectUILayer* panel = addPanel(DressDesign);
    openFrame(panel);
    int created = 0;
    panel->setSecondScrollCreateEndCallBack([&] { ++created; });
    engine::Node* sleeve = icon(panel, 1);
    const float sleeveY = sleeve->getPositionY();
    // The heights are noted before the tap, because what the test compares afterwards is each
    // icon's distance to the chosen one: the coat stands above the sleeve, the belt below it.
    const float coatY = icon(panel, 0)->getPositionY(), beltY = icon(panel, 3)->getPositionY();
    tapNode(sleeve);
    EXPECT_EQ(panel->getFirstSelectIndex(), 1);
    EXPECT_TRUE(panel->getFirstScroll()->isScrollPaused());
    seconds(0.55f);

    // The sleeve icon rests with its top at the frame's height 650; the copy covers it.
    const float top =
        panel->getFrameSprite()
            ->convertToNodeSpace(sleeve->convertToWorldSpace({0, sleeve->getContentSize().height}))
            .y;
    EXPECT_NEAR(top, 650, 0.01);
    ZKSprite* copy = panel->getSelectedClone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getParent(), panel->getFrameSprite());
    EXPECT_EQ(copy->getLocalZOrder(), 50);
    EXPECT_EQ(copy->getSpriteFileName(), "game/02_dressDesign/icon/sleeve.png");
    EXPECT_NEAR(copy->getPositionY(), 650, 0.01);
    // Above it the coat went up by its distance; below, on this first opening, no list height yet.
    EXPECT_FALSE(icon(panel, 0)->isVisible());
    EXPECT_FALSE(icon(panel, 3)->isVisible());
    EXPECT_NEAR(icon(panel, 0)->getPositionY() - sleeve->getPositionY(), coatY - sleeveY, 0.01);
    EXPECT_NEAR(icon(panel, 3)->getPositionY() - sleeve->getPositionY(), beltY - sleeveY, 0.01);

    ZKVScrollLayer* thumbnails = panel->getSecondScroll();
    ASSERT_NE(thumbnails, nullptr);
    // The callback has already run while the list is still on its way in, so it tells that the
    // list exists, not that it can be touched.
    EXPECT_EQ(created, 1);
    EXPECT_EQ(thumbnails->getLocalZOrder(), 10);
    EXPECT_EQ(thumbnails->getItemCount(), 30);
    EXPECT_EQ(thumbnails->getScrollRect().size, engine::Size(280, 720 - 220));
    EXPECT_FALSE(thumbnails->isEnabled()) << "frozen while they slide in";
    EXPECT_GT(thumbnails->getPositionY(), 0);
    seconds(1.25f);
    // 0.55 + 1.25 = 1.8 s since the tap, the same time openCategory waits.
    EXPECT_FLOAT_EQ(thumbnails->getPositionY(), 0);
    EXPECT_TRUE(thumbnails->isEnabled());
    EXPECT_TRUE(copy->isEnabled());
    auto* third = static_cast<ZKSprite*>(thumbnails->getItem(2)->getContentNode());
    // Items are counted from 0, but tags and file names from 1: item 2 carries tag 3 and shows
    // thum003.
    EXPECT_EQ(third->getSpriteFileName(), "game/02_dressDesign/02_sleeve/thum/thum003.png");
    EXPECT_FLOAT_EQ(third->getUserTag(), 3);
    // The first thumbnail's top edge starts 60 points below the view's top.
    EXPECT_FLOAT_EQ(thumbnails->getItem(0)->getContentNode()->getPositionY(), 80 + 500 - 60);
}

TEST_F(PanelLists, IconsBelowLeaveByTheHeightOfTheListThatWasShownBefore) {
    SelectUILayer* panel = addPanel(DressDesign);
    openFrame(panel);
    openCategory(panel, 0);
    // Closes the category again. The wait covers the icons' way back and the short pause before
    // their list scrolls again.
    tapNode(panel->getSelectedClone());
    seconds(0.7f);
    const float chosenY = icon(panel, 1)->getPositionY(), belowY = icon(panel, 2)->getPositionY();
    openCategory(panel, 1);
    // The coats' list, shown before, has a view 500 points high, so the icons below the chosen one
    // now go 500 further down than it does. On a first opening the distance stays as it was, as
    // the test above shows.
    EXPECT_NEAR(icon(panel, 2)->getPositionY() - icon(panel, 1)->getPositionY(), (belowY - chosenY) - 500,
                0.01);
}

TEST_F(PanelLists, TouchingTheCopyClosesTheCategoryAndBringsEveryIconBack) {
    SelectUILayer* panel = addPanel(MakeUp);
    openFrame(panel);
    // Noted before anything is opened, as the places the icons have to return to.
    std::vector<Vec2> rest;
    for (ZKScrollItem* item : panel->getFirstScroll()->getItems())
        rest.push_back(item->getContentNode()->getPosition());
    openCategory(panel, 2);
    ASSERT_NE(panel->getSecondScroll(), nullptr);
    // Puts the highlight on a thumbnail, so that the closing also has to let go of it; otherwise
    // the null check on the light below would prove nothing.
    panel->setVisbleWithSelectStateLight(panel->getSecondScrollItemSprite(2), true);

    tapNode(panel->getSelectedClone());
    EXPECT_EQ(panel->getFirstSelectIndex(), -1);
    // The selection is reset within the tap, but the list, the copy and the highlight are checked
    // a frame later, before the icons have finished their way back.
    gl.step();
    EXPECT_EQ(panel->getSecondScroll(), nullptr);
    EXPECT_EQ(panel->getSelectedClone(), nullptr);
    EXPECT_EQ(panel->getSelectLight(), nullptr);
    seconds(0.55f);
    for (int i = 0; i < int(rest.size()); ++i) {
        EXPECT_TRUE(icon(panel, i)->isVisible()) << i;
        EXPECT_NEAR(icon(panel, i)->getPositionY(), rest[size_t(i)].y, 0.01) << i;
    }
    EXPECT_TRUE(panel->getFirstScroll()->isScrollPaused()) << "resumes 0.1 s later";
    seconds(0.15f);
    EXPECT_FALSE(panel->getFirstScroll()->isScrollPaused());
    EXPECT_TRUE(panel->getFirstScroll()->isEnabled());

    openCategory(panel, 1);  // another category opens as the first did
    ASSERT_NE(panel->getSecondScroll(), nullptr);
    EXPECT_EQ(panel->getSecondScroll()->getItemCount(), 20);
}

TEST_F(PanelLists, ThumbnailsScrollPageByPageAndFlingToTheirEnd) {
    SelectUILayer* panel = addPanel(DressDesign);
    openFrame(panel);
    openCategory(panel, 0);  // fifty coats
    ZKVScrollLayer* list = panel->getSecondScroll();
    ASSERT_FLOAT_EQ(list->getPageCount(), 15);  // 50 x 149 points over pages of 500
    const Vec2 start = inList(list, 150);

    press(start);
    move(start + Vec2(0, 250));
    // The finger ends at frame height 150 + 500 = 650, above the view's top edge at 80 + 500 =
    // 580. The drag began inside the view, and the list follows it out.
    move(start + Vec2(0, 500));
    waitMs(400);
    release(start + Vec2(0, 500));
    EXPECT_FLOAT_EQ(list->getPositionY(), 500);
    EXPECT_FLOAT_EQ(list->getCurrentPage(), 1);

    swipe(start, {0, 400}, 20);  // flings ten swipes further on
    seconds(0.35f);
    // The three parts are the slow drag, the swipe itself and a fling of 10 x 400.
    EXPECT_FLOAT_EQ(list->getPositionY(), 500 + 400 + 4000);
    // 9.8 is not a whole page, so a fling comes to rest where it aims and does not snap to a page.
    EXPECT_FLOAT_EQ(list->getCurrentPage(), 4900.f / 500);
    // This one aims at 4900 + 400 + 4000 = 9300, while the list ends at 7000.
    swipe(start, {0, 400}, 20);  // past the end: overshoots and comes back to it
    seconds(0.15f);
    EXPECT_GT(list->getPositionY(), list->getMaxPosition());
    seconds(0.4f);
    EXPECT_FLOAT_EQ(list->getPositionY(), list->getMaxPosition());
    // 50 x 149 = 7450, less the view's 500, plus 50 points of room at the end: 7000.
    EXPECT_FLOAT_EQ(list->getMaxPosition(), 50 * kThumbnailStep - 500 + 50);
}

TEST_F(PanelLists, ThumbnailsPassOutOfSightBelowTheOpenCategorysCopy) {
    for (UIStyle group : {DressDesign, MakeUp, DressUp}) {
        SelectUILayer* panel = addPanel(group);
        openFrame(panel);
        openCategory(panel, 1);
        ZKVScrollLayer* list = panel->getSecondScroll();
        const engine::Node* copy = panel->getSelectedClone();
        ASSERT_TRUE(list && copy);
        // Taken before the drag, because the check below is about the first thumbnail's place at
        // rest; the drag then pushes it up towards the copy.
        const engine::Rect first = worldBox(list->getItem(0)->getContentNode());
        const Vec2 start = inList(list, 300);
        press(start);
        move(start + Vec2(0, 100));
        waitMs(400);
        release(start + Vec2(0, 100));
        gl.step();
        // The view is 1:1 with the design: the clip's frame pixels are world points.
        const engine::Rect clip = list->getClipScreenRect();
        // The clip's top edge has to lie between two limits: no higher than the copy's lower edge,
        // with half a point for rounding, and no lower than the top of the first thumbnail at
        // rest.
        EXPECT_LE(clip.getMaxY(), worldBox(copy).getMinY() + 0.5f)
            << group << ": the copy lies outside the clip";
        EXPECT_GE(clip.getMaxY(), first.getMaxY()) << group << ": the first thumbnail at rest lies inside it";
        // The clip is therefore separate from the scroll rectangle. Making the rectangle itself
        // shorter would change the page size and the scroll range with it.
        EXPECT_FLOAT_EQ(list->getScrollRect().size.height, 500) << group << ": pages keep the view's height";
        panel->removeFromParent();
    }
}

TEST_F(PanelLists, ThumbnailTouchesReachTheScenesCallbacksWithTheItemNumber) {
    SelectUILayer* panel = addPanel(DressUp);
    std::vector<std::string> calls;
    std::vector<float> numbers;
    // The callbacks are set before the frame is opened and still reach thumbnails that are created
    // later.
    panel->setSecondScrollOnTouchAbled([&](engine::Node* node, ZKTouchEvent*) {
        calls.push_back("touchAble");
        numbers.push_back(ZKBase::convertToZKBase(node)->getUserTag());
        return true;
    });
    panel->setSecondScrollOnWillMoveTo([&](engine::Node*, ZKTouchEvent* event) {
        if (event->isDragOutLeft(20, 50, 10)) calls.push_back("dragOutLeft");
        return false;  // the thumbnail itself never moves
    });
    panel->setSecondScrollOnTouchEnded(
        [&](engine::Node*, ZKTouchEvent* event) { calls.push_back(event->isClick() ? "click" : "ended"); });
    openFrame(panel);
    openCategory(panel, 8);  // shoes
    ZKVScrollLayer* list = panel->getSecondScroll();
    engine::Node* second = list->getItem(1)->getContentNode();
    const Vec2 centre = centreOf(second);
    const Vec2 atRest = second->getPosition();

    tap(centre);
    EXPECT_EQ(calls, (std::vector<std::string>{"touchAble", "click"}));
    EXPECT_EQ(numbers, (std::vector<float>{2}));

    calls.clear();
    press(centre);
    move(centre + Vec2(-30, 2));
    // Sixty points to the left and three up: mostly sideways, so it counts as a drag out, while
    // the list still follows the three points of height.
    move(centre + Vec2(-60, 3));
    release(centre + Vec2(-60, 3));
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "touchAble");
    EXPECT_EQ(calls.back(), "ended");
    // Several moves of one drag may each report the drag out, so the test asks whether it is there
    // and not how often.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "dragOutLeft"), calls.end());
    EXPECT_EQ(second->getPosition(), atRest);

    calls.clear();
    const float before = list->getPositionY();  // the drag out above moved it by its height
    press(centre);
    move(centre + Vec2(0, 100));
    waitMs(400);
    release(centre + Vec2(0, 100));
    // A vertical drag brings no "dragOutLeft" either, since the list is compared as a whole.
    EXPECT_EQ(calls, (std::vector<std::string>{"touchAble", "ended"})) << "a scroll is not a click";
    EXPECT_FLOAT_EQ(list->getPositionY(), before + 100);
}

TEST_F(PanelLists, TapsWhileTheThumbnailsSlideInChooseNothingAndThenTheOneUnderTheFinger) {
    SelectUILayer* panel = addPanel(DressDesign);
    std::vector<float> chosen;
    panel->setSecondScrollOnTouchEnded([&](engine::Node* node, ZKTouchEvent* event) {
        if (event->isClick()) chosen.push_back(ZKBase::convertToZKBase(node)->getUserTag());
    });
    openFrame(panel);
    tapNode(icon(panel, 0));  // fifty coats roll in
    seconds(0.5f);
    ZKVScrollLayer* list = panel->getSecondScroll();
    ASSERT_NE(list, nullptr);
    const Vec2 finger = inList(list, 300);
    // The number of the thumbnail under the finger, 0 for none.
    auto underFinger = [&] {
        // Neighbouring thumbnails have 25 points between them, so the finger can also point at
        // nothing. Numbers start at 1, which leaves 0 free for that.
        for (ZKScrollItem* item : list->getItems())
            if (worldBox(item->getContentNode()).containsPoint(finger))
                return item->getContentBase()->getUserTag();
        return 0.f;
    };
    // A child's taps all through the slide, each held long enough for the list to roll on.
    int rolledUnder = 0;
    // The slide is an action on the list, so the loop ends when it does. The finger stays on one
    // spot; without the freeze each press and release would count as a click.
    while (list->getNumberOfRunningActions() > 0) {
        const float before = underFinger();
        press(finger);
        seconds(0.05f);
        // Counts the presses during which the thumbnail under the finger changed. If there were
        // none, the empty list of choices below would say little about the slide.
        rolledUnder += underFinger() != before;
        release(finger);
        seconds(0.05f);
    }
    EXPECT_GT(rolledUnder, 0) << "thumbnails went by under a finger";
    EXPECT_EQ(chosen, std::vector<float>{}) << "the lists are frozen while they slide";

    // At rest the first thumbnail reaches from 520 down to 396 and the second, 149 lower, from 371
    // to 247. Height 300 therefore lies on number 2 and not in a gap.
    const float resting = underFinger();
    ASSERT_GT(resting, 0);
    tap(finger);
    EXPECT_EQ(chosen, std::vector<float>{resting});
}

TEST_F(PanelLists, HighlightSitsBehindTheChosenThumbnailInTheGroupsPicture) {
    struct Case {
        UIStyle group;
        int category;
        const char* picture;
    };
    // The picture does not follow from the group alone: MakeUp appears twice, with a different one
    // for category 1 and category 5.
    for (const Case& c :
         {Case{DressDesign, 0, "game/05_UI/choose02.png"}, Case{MakeUp, 1, "game/05_UI/choose.png"},
          Case{MakeUp, 5, "game/05_UI/choose03.png"}, Case{DressUp, 2, "game/05_UI/choose02.png"}}) {
        SelectUILayer* panel = addPanel(c.group);
        openFrame(panel);
        openCategory(panel, c.category);
        // The argument is the position in the list counted from 1, unlike getItem, which counts
        // from 0.
        ZKSprite* third = panel->getSecondScrollItemSprite(3);
        ASSERT_NE(third, nullptr);
        panel->setVisbleWithSelectStateLight(third, true);
        ZKSprite* light = panel->getSelectLight();
        ASSERT_NE(light, nullptr);
        EXPECT_EQ(light->getSpriteFileName(), c.picture) << c.group << " " << c.category;
        EXPECT_EQ(light->getParent(), third);
        // A negative order draws a child before its parent, which puts the highlight behind the
        // thumbnail.
        EXPECT_EQ(light->getLocalZOrder(), -1);
        // Half of the thumbnail's height of 124 in both directions.
        EXPECT_EQ(light->getPosition(), Vec2(62, 62));
        EXPECT_TRUE(light->isVisible());

        ZKSprite* fifth = panel->getSecondScrollItemSprite(5);
        panel->setVisbleWithSelectStateLight(fifth, true);
        EXPECT_EQ(panel->getSelectLight(), light) << "one highlight moves";
        EXPECT_EQ(light->getParent(), fifth);
        EXPECT_EQ(third->getChildrenCount(), 0u);
        // Hiding needs no thumbnail. The highlight is kept and made invisible, so the pointer can
        // still be read on the next line.
        panel->setVisbleWithSelectStateLight(nullptr, false);
        EXPECT_FALSE(light->isVisible());
        panel->removeFromParent();
    }
}

TEST_F(PanelLists, ThumbnailsComeFromThePrincesssOwnFolderForEyeShadowAndMascara) {
    for (int princess : {1, 2, 3}) {
        // Set before the panel is made, because the thumbnails' folder depends on it.
        g_selectPrincess = princess;
        SelectUILayer* panel = addPanel(MakeUp);
        openFrame(panel);
        for (int category : {2, 3}) {
            openCategory(panel, category);
            const std::string file = panel->getSecondScrollItemSprite(1)->getSpriteFileName();
            // Just the end of the path is compared, as both categories share it: princess 2 gives
            // "/thum/modle02/thum001.png".
            EXPECT_NE(file.find("/thum/modle0" + std::to_string(princess) + "/thum001.png"),
                      std::string::npos)
                << file;
            // The open category has to be closed before the next one can be tapped, since the
            // other icons are hidden while it is open.
            tapNode(panel->getSelectedClone());
            seconds(0.7f);
        }
        panel->removeFromParent();
    }
}

TEST_F(PanelLists, ThumbnailsThatDoNotLoadAreLeftOutAndPositionsCountTheListedOnes) {
    // A broken third tiara in front of the pack.
    test::TempFolder front;
    front.write("game/04_dressUp/02_tiara/thum/thum003.png", "not a picture");
    // Search paths are tried in order, so the broken file hides the pack's picture of the same
    // name and the other files still come from the pack.
    engine::FileUtils::getInstance()->setSearchPaths({front.path(), VELORINE_ASSETS});
    test::LogLines log;
    SelectUILayer* panel = addPanel(DressUp);
    openFrame(panel);
    openCategory(panel, 1);
    ASSERT_NE(panel->getSecondScroll(), nullptr);
    EXPECT_EQ(panel->getSecondScroll()->getItemCount(), 14);
    EXPECT_FLOAT_EQ(panel->getSecondScrollItemSprite(2)->getUserTag(), 2);
    // The two numberings part here: position 3 holds the thumbnail with tag 4, since the tag keeps
    // the number of the file. Code that stores a choice has to know which of the two it holds.
    EXPECT_FLOAT_EQ(panel->getSecondScrollItemSprite(3)->getUserTag(), 4);
    EXPECT_EQ(panel->getSecondScrollItemSprite(3)->getSpriteFileName(),
              "game/04_dressUp/02_tiara/thum/thum004.png");
    // One past the 14 listed thumbnails, and below the first: both give null, so callers have to
    // check.
    EXPECT_EQ(panel->getSecondScrollItemSprite(15), nullptr);
    EXPECT_EQ(panel->getSecondScrollItemSprite(-1), nullptr);
    EXPECT_EQ(panel->getSecondScrollItems().size(), 14u);
    // The vector counts from 0, so its index 2 is position 3.
    EXPECT_EQ(panel->getSecondScrollItems().at(2), panel->getSecondScrollItemSprite(3));
}

TEST_F(PanelLists, ListsFreezeAndThawTogether) {
    SelectUILayer* panel = addPanel(DressDesign);
    // With the frame closed there is no list to ask, and the getter answers null.
    EXPECT_EQ(panel->getSecondScrollItemSprite(1), nullptr);
    panel->setScorllLayerEnabled(false);  // nothing to freeze yet
    openFrame(panel);
    openCategory(panel, 2);
    panel->setScorllLayerEnabled(false);
    EXPECT_FALSE(panel->getFirstScroll()->isEnabled());
    EXPECT_FALSE(panel->getSecondScroll()->isEnabled());
    // The freeze reaches the thumbnails and the copy as well as the lists, since these nodes take
    // touches of their own.
    EXPECT_FALSE(panel->getSecondScrollItemSprite(1)->isEnabled());
    EXPECT_FALSE(panel->getSelectedClone()->isEnabled());
    const Vec2 start = inList(panel->getSecondScroll(), 300);
    press(start);
    move(start + Vec2(0, 100));
    release(start + Vec2(0, 100));
    // The same drag moves a list that is enabled by 100 points, so this checks the effect of the
    // freeze and not just its flags.
    EXPECT_FLOAT_EQ(panel->getSecondScroll()->getPositionY(), 0);
    panel->setScorllLayerEnabled(true);
    EXPECT_TRUE(panel->getSecondScrollItemSprite(1)->isEnabled());
    EXPECT_TRUE(panel->getSelectedClone()->isEnabled());
}

}  // namespace
}  // namespace paneltest
