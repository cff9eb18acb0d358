// Scroll list pages and edits: showing pages with wrap-around, the page indicator, lazy loading
// of pictures, selection, the background, and animated removal and insertion with their callbacks.
#include "ScrollFixture.h"

#include "engine/textures/Image.h"
#include "framework/touch/ZKPageIndicator.h"
#include "tests/support/TempFolder.h"

using scrolltest::ScrollTest;

namespace {
// Builds rows of items 100 wide in a view 300 wide, so a page holds three items, and checks
// positions, tags and callbacks after paging, selecting, removing and inserting. Scrolling moves
// the list node itself to negative x, with page n at -300 * n. Animated edits change the item list
// at once but move nodes and call back over time, so tests look both right after the call and
// again after stepping seconds.
const engine::Rect kRowView{0, 500, 300, 100};

// Reads the nodes in list order, so the result shows both where the items stand and whether their
// order matches their places.
std::vector<float> positionsX(ZKScrollLayer* list) {
    std::vector<float> xs;
    for (ZKScrollItem* item : list->getItems()) xs.push_back(item->getContentNode()->getPositionX());
    return xs;
}
std::vector<int> tags(ZKScrollLayer* list) {
    std::vector<int> result;
    for (ZKScrollItem* item : list->getItems()) result.push_back(item->getContentNode()->getTag());
    return result;
}
}  // namespace

TEST_F(ScrollTest, ShowPageClampsWithPageAnimationAndWrapsWithout) {
    struct Case {
        bool animation;
        float from, asked;
        float shown;
    };
    // Ten items fill pages 0 to 3. With the page animation, asking for -1 or 4 stays at the near
    // end; without it, -1 wraps round to 3 and 4 to 0.
    for (const Case& c :
         {Case{true, 0, -1, 0}, Case{false, 0, -1, 3}, Case{true, 3, 4, 3}, Case{false, 3, 4, 0}}) {
        ZKHScrollLayer* list = addRow(same(10, 100), kRowView);
        list->_pageMode = true;
        list->showPage(c.from, false, false);
        list->setIsPageScrollAni(c.animation);
        list->showPage(c.asked, false, true);
        // Long enough for the animated move to end, so the position is read at rest.
        seconds(0.35f);
        EXPECT_EQ(list->getCurrentPage(), c.shown) << c.animation << " " << c.asked;
        // In page mode the last page starts at a full page step, 3 * 300 = 900, although it holds
        // only one item.
        EXPECT_FLOAT_EQ(list->getPositionX(), c.shown == 3 ? -900 : 0) << c.animation << " " << c.asked;
        list->removeFromParent();
    }
}

TEST_F(ScrollTest, NextAndLastPagesReportPageChangesOnce) {
    ZKHScrollLayer* list = addRow(same(10, 100), kRowView);
    list->_pageMode = true;
    std::vector<std::pair<int, int>> changes;
    list->setOnPageChange(
        [&](engine::Node*, int page, int previous) { changes.emplace_back(page, previous); });
    list->showNextPage();
    list->showNextPage();
    list->showCurrPage(true);
    list->showLast(false, false);
    list->showPrevPage();
    // Each pair is the new page and the one before. Showing the current page again adds no pair,
    // and the jump from 2 to 3 by showLast adds one like any other change.
    EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{1, 0}, {2, 1}, {3, 2}, {2, 3}}));
    ZKScrollItem* first = list->getCurrentPageFirstItem();
    ASSERT_NE(first, nullptr);
    // Page 2 begins with item 2 * 3 = 6.
    EXPECT_EQ(first->getContentNode()->getTag(), 6);
}

TEST_F(ScrollTest, FreeListShowLastGoesToTheEnd) {
    ZKHScrollLayer* list = addRow(same(10, 100), kRowView);
    list->showLast(false, false);
    // Without page mode the list stops when its end meets the view's edge, 1000 - 300 = 700, and
    // the page is then the fraction 700 / 300.
    EXPECT_FLOAT_EQ(list->getPositionX(), -700);
    EXPECT_FLOAT_EQ(list->getCurrentPage(), 7.f / 3);
}

TEST_F(ScrollTest, PageIndicatorCountsPagesFollowsThePageAndHidesForOnePage) {
    ZKHScrollLayer* list = addRow(same(10, 100), kRowView);
    list->_pageMode = true;
    ZKPageIndicator* dots = ZKPageIndicator::create();
    scene->addChild(dots);
    list->setPageChangedTrackbar(dots);
    // 1000 / 300 is rounded up, so the single item left over gets a dot of its own.
    EXPECT_EQ(dots->getCount(), 4);
    EXPECT_EQ(dots->getChildren().size(), 4u);
    EXPECT_TRUE(dots->isVisible());
    list->showPage(2, false, false);
    EXPECT_EQ(dots->getSelectIndex(), 2);

    ZKHScrollLayer* single = addRow(same(3, 100), kRowView);
    single->setPageChangedTrackbar(dots);
    EXPECT_EQ(dots->getCount(), 1);
    EXPECT_FALSE(dots->isVisible());
}

TEST_F(ScrollTest, LazyListLoadsAndShowsOnlyTheShownPageAndItsNeighbours) {
    test::TempFolder folder;
    engine::Image image;
    const std::vector<uint8_t> pixels(size_t(100 * 80 * 4), 200);
    ASSERT_TRUE(image.initWithRawData(pixels.data(), 100, 80, false));
    const std::string file = folder.path() + "thumb.png";
    ASSERT_TRUE(image.saveToFile(file));

    engine::RefVector<ZKScrollItem> items;
    std::vector<ZKSprite*> sprites;
    for (int i = 0; i < 10; ++i) {
        sprites.push_back(ZKSprite::spriteWithoutLoad(file.c_str()));
        items.pushBack(ZKScrollItem::create(sprites.back(), 100, 80));
    }
    ZKHScrollLayer* list = ZKHScrollLayer::create();
    list->initWithItems(items, kRowView, nullptr, true, 255, {255, 255, 255}, true, false, true, 0, 0);
    // Must be set before the list enters the scene, because entering already shows the first page
    // and picks the items to load.
    list->_pageMode = true;
    scene->addChild(list);  // entering shows page 0, loading in the background
    // Loading runs in the background, so frames are stepped until item 5, the last one of page 1,
    // has its picture, with 120 frames as the limit.
    for (int frame = 0; frame < 120 && !sprites[5]->isSpriteLoaded(); ++frame) gl.step();
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(sprites[size_t(i)]->isSpriteLoaded(), i < 6) << i;
        EXPECT_EQ(sprites[size_t(i)]->isVisible(), i < 6) << i;
    }

    // There is no page 4, so the only neighbour is page 2. No frame is stepped after this call, so
    // items 6 to 9 must be loaded by the time it returns.
    list->showPage(3, false, false);  // pages 2 and 3: items 6 to 9
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(sprites[size_t(i)]->isVisible(), i >= 6) << i;
        EXPECT_EQ(sprites[size_t(i)]->isSpriteLoaded(), true) << "loaded pictures stay: " << i;
    }
    // Unlike showPage, this leaves the neighbours hidden too, and only items 3 to 5 of page 1 stay
    // visible.
    list->showPageAndHideOther(1);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(sprites[size_t(i)]->isVisible(), i >= 3 && i <= 5) << i;
}

TEST_F(ScrollTest, SelectionMovesTheSelectedLookAndRemembersThePrevious) {
    ZKHScrollLayer* list = addRow(same(5, 100), kRowView);
    list->setSelectedItem(1);
    list->setSelectedItem(3);
    EXPECT_EQ(list->getSelectedItem(), 3);
    EXPECT_EQ(list->getPreSelectedItem(), 1);
    EXPECT_FALSE(list->getItem(1)->getContentBase()->isSelected());
    EXPECT_TRUE(list->getItem(3)->getContentBase()->isSelected());
    // An index past the end is stored as given; no item gets the selected look, but the old one
    // still loses it.
    list->setSelectedItem(99);
    EXPECT_EQ(list->getSelectedItem(), 99);
    EXPECT_FALSE(list->getItem(3)->getContentBase()->isSelected());
}

TEST_F(ScrollTest, BackgroundSitsBehindTheItemsAndIsReplaced) {
    ZKHScrollLayer* list = addRow(same(5, 100), kRowView);
    ZKSprite* first = ZKSprite::create();
    list->setBackground(first, 10, 20);
    EXPECT_EQ(first->getParent(), list);
    EXPECT_EQ(first->getLocalZOrder(), -1000);
    EXPECT_FLOAT_EQ(first->getPositionY(), 20);
    // Keeps the sprite alive after the list lets go of it, so that its parent can still be read.
    engine::RefPtr<ZKSprite> held(first);
    list->setBackground(nullptr, 0, 0);
    EXPECT_EQ(first->getParent(), nullptr);
}

TEST_F(ScrollTest, RemovingAnItemSlidesTheFollowingOnesAndCallsDoneAfterTheDuration) {
    ZKHScrollLayer* list = addRow(same(5, 100), kRowView);
    // Removal detaches the node from its parent, and this reference keeps it valid for the check
    // that follows.
    engine::RefPtr<engine::Node> removed(list->getItem(1)->getContentNode());
    int done = 0;
    list->removeItem(1, 0.2f, true, [&](ZKScrollLayer* edited) {
        EXPECT_EQ(edited, list);
        ++done;
    });
    EXPECT_EQ(removed->getParent(), nullptr);
    EXPECT_EQ(list->getItemCount(), 4);
    // Tags follow the list index, so the items after the gap are renumbered at once, before they
    // have slid into place.
    EXPECT_EQ(tags(list), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(done, 0);
    seconds(0.25f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(positionsX(list), (std::vector<float>{50, 150, 250, 350}));
    // The saved position has to move along with the node, or a later return to it would put the
    // item back in its old place.
    EXPECT_FLOAT_EQ(list->getItem(2)->getContentBase()->getSavedPosition().x, 250);
    EXPECT_FLOAT_EQ(list->getMinPosition(), -100);  // content is 400 now

    // Four items are left, so 4 is just past the end. Invalid removals change nothing and do not
    // call back either.
    for (int bad : {-1, 4}) list->removeItem(bad, 0, true, [&](ZKScrollLayer*) { ++done; });
    // The cast picks the overload for items, since a bare nullptr would fit the one for nodes as
    // well.
    list->removeItem(static_cast<ZKScrollItem*>(nullptr), 0, true, [&](ZKScrollLayer*) { ++done; });
    seconds(0.1f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(list->getItemCount(), 4);
}

TEST_F(ScrollTest, RemovingByNodeKeepsTheNodeWhenAsked) {
    ZKHScrollLayer* list = addRow(same(3, 100), kRowView);
    engine::Node* last = list->getItem(2)->getContentNode();
    list->removeItem(last, 0.1f, false, {});
    // With false the node stays a child of the list although it is no longer one of its items.
    EXPECT_EQ(last->getParent(), list);
    EXPECT_EQ(list->getItemCount(), 2);
}

TEST_F(ScrollTest, InsertingPlacesTheNewNodeWhenTheFollowingItemsHaveMoved) {
    ZKHScrollLayer* list = addRow(same(3, 100), kRowView);
    ZKSprite* sprite = ZKSprite::create();
    sprite->setContentSize({100, 80});
    // The list works out x from the index and keeps the y set here.
    sprite->setPositionY(550);
    int done = 0;
    // The move takes 0.2 s after a delay of 0.1 s, so at 0.2 s nothing is done yet and at 0.35 s
    // it is. The place is returned at once: slot 1 has its centre at 150.
    const engine::Vec2 at = list->insertItem(
        1, ZKScrollItem::create(sprite, 100, 80), 0.2f, [&](ZKScrollLayer*) { ++done; }, 0.1f);
    EXPECT_FLOAT_EQ(at.x, 150);
    EXPECT_FLOAT_EQ(at.y, 550);
    EXPECT_EQ(tags(list), (std::vector<int>{0, 1, 2, 3}));
    // The item is already counted and tagged, but its node joins the list only when the others
    // have made room.
    EXPECT_EQ(sprite->getParent(), nullptr);
    seconds(0.2f);
    EXPECT_EQ(done, 0);
    seconds(0.15f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(sprite->getParent(), list);
    EXPECT_EQ(positionsX(list), (std::vector<float>{50, 150, 250, 350}));
    EXPECT_FLOAT_EQ(list->getMinPosition(), -100);

    // Out-of-range indices are clamped: far past the end appends, negative goes first.
    ZKSprite* tail = ZKSprite::create();
    tail->setContentSize({100, 80});
    EXPECT_FLOAT_EQ(list->addItem(ZKScrollItem::create(tail, 100, 80), 0, {}, 0).x, 450);
    ZKSprite* head = ZKSprite::create();
    head->setContentSize({100, 80});
    EXPECT_FLOAT_EQ(list->insertItem(-5, ZKScrollItem::create(head, 100, 80), 0, {}, 0).x, 50);
    // Edits with no duration still need frames to finish.
    seconds(0.05f);
    EXPECT_EQ(list->getItemCount(), 6);
    EXPECT_EQ(list->getItem(0)->getContentNode(), head);
    EXPECT_EQ(list->getItem(5)->getContentNode(), tail);
    EXPECT_EQ(tags(list), (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST_F(ScrollTest, LockedLayoutBackgroundStaysInTheMiddleOfTheView) {
    ZKHScrollLayer* list = addRow(same(10, 100), kRowView);
    engine::Node* background = engine::Node::create();
    background->setTag(ZKScrollLayer::kLockedBackgroundTag);
    engine::Node* other = engine::Node::create();
    list->getProtectedNode()->addChild(background);
    list->getProtectedNode()->addChild(other);
    list->lockLayerJsonBackground();
    list->setPositionX(-200);
    gl.step();
    // The middle of the view is (150, 550). The list has moved by -200, so the background must
    // stand at 150 + 200 = 350 inside it to look still. The node without the tag is left alone.
    EXPECT_EQ(background->getPosition(), (engine::Vec2{350, 550}));
    EXPECT_EQ(other->getPosition(), (engine::Vec2{0, 0}));
}
