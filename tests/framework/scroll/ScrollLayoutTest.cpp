// Scroll list layout: page counts, item placement, page walks, ranges and building from children.
#include "ScrollFixture.h"

#include "engine/nodes/Scene.h"
#include "tests/support/LogLines.h"

using scrolltest::ScrollTest;

namespace {
// Three 100-point items fill this view exactly, so a row of ten has 1000 points of content, four
// pages and a minimum position of 300 - 1000 = -700.
const engine::Rect kRowView{0, 500, 300, 100};
}

// A remainder of up to five percent of the view, here 15 of 300 points, adds no page: 900 + 15
// stays at 3 pages, 900 + 16 makes 4. Content shorter than the view still counts as one page.
TEST_F(ScrollTest, PageCountRoundsUpOnlyPastFivePercent) {
    struct Case {
        std::vector<float> widths;
        float pages;
    };
    std::vector<float> nine = same(9, 100);
    // Works on a copy, so both calls add their last item to the same 900 points.
    auto plus = [&](float last) {
        std::vector<float> widths = nine;
        widths.push_back(last);
        return widths;
    };
    for (const Case& c : {Case{same(10, 100), 4}, Case{nine, 3}, Case{plus(15), 3}, Case{plus(16), 4},
                          Case{same(1, 100), 1}, Case{same(3, 100), 1}}) {
        ZKHScrollLayer* list = addRow(c.widths, kRowView);
        float content = 0;
        for (float w : c.widths) content += w;
        EXPECT_EQ(list->getPageCount(), c.pages) << "content " << content;
    }
}

TEST_F(ScrollTest, ColumnPlacesTopEdgesFromTheViewTopWithSpacingAndOffset) {
    // The view's top is 80 + 500 = 580, and the start offset of 60 lowers the first edge to 520.
    // Each further item starts 100 + 25 points lower: 520, 395, 270. The anchor is moved to y 1 so
    // that a node's position is its top edge.
    ZKVScrollLayer* list = addColumn({100, 100, 100}, {75, 80, 200, 500}, false, 25, 60);
    for (int i = 0; i < 3; ++i) {
        engine::Node* node = list->getItem(i)->getContentNode();
        EXPECT_FLOAT_EQ(node->getAnchorPoint().y, 1) << i;
        EXPECT_FLOAT_EQ(node->getPositionY(), 520 - i * 125.f) << i;
        // The tag carries the item's index; click handlers that receive only the node can tell the
        // items apart by it.
        EXPECT_EQ(node->getTag(), i);
        EXPECT_EQ(node->getParent(), list);
    }
}

TEST_F(ScrollTest, RowWithoutSpacingKeepsAnchorsAndCentresItemsInTheirCells) {
    // The cells are 0..100, 100..150 and 150..250, so the centres fall at 50, 125 and 200.
    ZKHScrollLayer* list = addRow({100, 50, 100}, kRowView);
    const float expected[] = {50, 125, 200};
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(list->getItem(i)->getContentNode()->getPositionX(), expected[i]);
    // View minus content would be +50 here; the minimum stays at 0 instead, which leaves the list
    // a single resting position.
    EXPECT_FLOAT_EQ(list->getMinPosition(), 0);  // content (250) shorter than the view
    EXPECT_FLOAT_EQ(list->getMaxPosition(), 0);
}

TEST_F(ScrollTest, RangeAndItemPositionsFollowTheContentAndTheSpaces) {
    ZKHScrollLayer* row = addRow(same(10, 100), kRowView);
    EXPECT_FLOAT_EQ(row->getMinPosition(), -700);
    EXPECT_FLOAT_EQ(row->getMaxPosition(), 0);
    // The first space raises the maximum from 0 to 20, and the last one lowers the minimum from
    // -700 to -750.
    row->setScrollFirstLastSpace(20, 50);
    EXPECT_FLOAT_EQ(row->getMinPosition(), -750);
    EXPECT_FLOAT_EQ(row->getMaxPosition(), 20);
    // The value follows the item's far edge: item 2 covers 200..300 and gives -300, just as item 1
    // of the column below gives 200.
    EXPECT_FLOAT_EQ(row->getItemScrollPosition(2), -300);
    EXPECT_FLOAT_EQ(row->getItemScrollPosition(9), -750);  // never below the minimum
    EXPECT_FLOAT_EQ(row->getLastPagePosition().x, -750);

    // A column counts the other way: y points up, so later items come into view as the position
    // grows from 0 to 1000 - 300 = 700.
    ZKVScrollLayer* column = addColumn(same(10, 100), {0, 0, 100, 300});
    EXPECT_FLOAT_EQ(column->getMinPosition(), 0);
    EXPECT_FLOAT_EQ(column->getMaxPosition(), 700);
    EXPECT_FLOAT_EQ(column->getItemScrollPosition(1), 200);
    // 450 / 300 = 1.5. Pages count from 0, so the last of the four is 3.
    EXPECT_FLOAT_EQ(column->getPageFromPosition(450), 1.5f);  // between pages: fractional
    EXPECT_FLOAT_EQ(column->getPageFromPosition(5000), 3);    // capped at the last page
}

TEST_F(ScrollTest, PageItemsNameTheFirstAndLastItemAndWhereThePageStarts) {
    ZKHScrollLayer* list = addRow(same(10, 100), kRowView);
    struct Case {
        float page;
        int first, last;
        float position;
    };
    // An item belongs to the page its leading edge falls in. Page 0.5 covers 150..450, where items
    // 2, 3 and 4 start at 200, 300 and 400; item 4 counts although it ends at 500. The position
    // returned is the first item's start, 200, and not the page's 150.
    for (const Case& c : {Case{0, 0, 2, 0}, Case{1, 3, 5, 300}, Case{3, 9, 9, 900}, Case{0.5f, 2, 4, 200}}) {
        // -2 differs from the -1 that stands for "no item", so an output left unwritten would be
        // noticed.
        int first = -2, last = -2;
        float position = -1;
        list->getPageItems(c.page, &first, &last, &position);
        EXPECT_EQ(first, c.first) << "page " << c.page;
        EXPECT_EQ(last, c.last) << "page " << c.page;
        EXPECT_FLOAT_EQ(position, c.position) << "page " << c.page;
    }
    // A spacing wider than the items: no item starts page 2, and showing it leaves the list alone.
    ZKHScrollLayer* sparse = addRow(same(3, 10), kRowView, false, 300);
    int first = 0, last = 0;
    float position = 0;
    sparse->getPageItems(2, &first, &last, &position);
    EXPECT_EQ(first, -1);
    // -123 is no multiple of the 300-point page, so a showPage that moved the list to a page start
    // would be caught.
    sparse->setPositionX(-123);
    sparse->showPage(2, false, false);
    EXPECT_FLOAT_EQ(sparse->getPositionX(), -123);
}

TEST_F(ScrollTest, EmptyItemListOnlyClearsTheChildren) {
    ZKHScrollLayer* list = addRow(same(10, 100), kRowView);
    // Items and children go, but the page count of the ten earlier items stays, so a page count
    // above zero does not prove that the list holds anything.
    list->initWithItems({}, kRowView, nullptr, false, 255, {255, 255, 255}, true, false, false, 0, 0);
    EXPECT_EQ(list->getItemCount(), 0);
    EXPECT_TRUE(list->getChildren().empty());
    EXPECT_EQ(list->getPageCount(), 4);  // kept from before
}

TEST_F(ScrollTest, BuildingFromChildrenSortsThemAndSplitsTheGaps) {
    ZKHScrollLayer* list = ZKHScrollLayer::create();
    // Set before the list is built: the item height of 100 and the scroll width of 300 checked
    // below match this size.
    list->setContentSize({300, 100});
    // Added out of order; a plain node takes part in the boundaries but is not an item.
    for (float x : {250.f, 50.f, 150.f}) {
        ZKSprite* sprite = ZKSprite::create();
        sprite->setContentSize({60, 40});
        sprite->setPosition(x, 50);
        list->addChild(sprite);
    }
    // The sprites cover 20..80, 120..180 and 220..280, so the boundaries between them lie at 100
    // and 200. This node's left edge is at 380, which puts the third boundary at (280 + 380) / 2 =
    // 330.
    engine::Node* plain = engine::Node::create();
    plain->setContentSize({20, 20});
    plain->setPosition(380, 40);
    list->addChild(plain);
    scene->addChild(list);
    ASSERT_TRUE(list->initWithSubNodes(false));

    ASSERT_EQ(list->getItemCount(), 3);
    const float widths[] = {100, 100, 130};  // 0..100, 100..200, 200..330 (half the gap to the plain node)
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(list->getItem(i)->getContentNode()->getPositionX(), 50 + 100.f * i) << i;
        EXPECT_EQ(list->getItem(i)->getContentNode()->getTag(), i);
        EXPECT_FLOAT_EQ(list->getItem(i)->getWidth(), widths[i]) << i;
        EXPECT_FLOAT_EQ(list->getItem(i)->getHeight(), 100);
    }
    // The count goes by the sprites and not by the cells: the cells reach 330, which is more than
    // five percent past the view and would make a second page.
    EXPECT_FLOAT_EQ(list->getPageCount(), 1);  // widest item edge 280 in a 300 view
    EXPECT_FLOAT_EQ(list->getScrollRect().size.width, 300);
}

TEST_F(ScrollTest, ItemsFromFilesSkipPicturesThatDoNotLoad) {
    // Has to exist before the load, since it collects the lines logged from here on.
    test::LogLines log;
    engine::RefVector<ZKScrollItem> items = ZKScrollItem::create({"no/such/picture.png"}, 140, 62, 1);
    EXPECT_TRUE(items.empty());
    EXPECT_TRUE(log.contains("no/such/picture.png"));
    EXPECT_EQ(ZKScrollItem::create(nullptr, 1, 1), nullptr);
}

TEST_F(ScrollTest, LayerItemsAnswerTouchesAcrossTheWholeListDepth) {
    engine::RefVector<ZKScrollItem> items;
    for (int i = 0; i < 3; ++i) {
        ZKLayer* layer = ZKLayer::create();
        layer->setPositionX(30);
        items.pushBack(ZKScrollItem::create(layer, 80, 100));
    }
    ZKVScrollLayer* list = ZKVScrollLayer::create();
    // Twice as wide as the view and starting 10 points further right, so the item rectangles below
    // can only get their x and width from it.
    const engine::Rect touch{10, 300, 200, 300};
    list->initWithItems(items, {0, 300, 100, 300}, &touch, false, 255, {255, 255, 255}, true, true, false, 0,
                        0);
    scene->addChild(list);
    EXPECT_EQ(list->getTouchRect(), touch);
    for (int i = 0; i < 3; ++i) {
        ZKBase* base = list->getItem(i)->getContentBase();
        // The rectangle is relative to the layer, which stands at x 30: 10 - 30 = -20. Vertically
        // the 100-point cell is centred on the layer, hence -50 with a height of 100.
        ASSERT_TRUE(base->isCustomizeTouchRectOn());
        // x and width from the list's touch rectangle, y from the item's cell (anchor y 0.5).
        EXPECT_EQ(base->getCustomizeTouchRect(), (engine::Rect{-20, -50, 200, 100})) << i;
    }
}

TEST_F(ScrollTest, ScrollRectFromTheBoundingBoxStartsAtTheListPosition) {
    ZKHScrollLayer* list = addRow(same(10, 100), kRowView);
    list->setContentSize({300, 100});
    // Size and position must be in place before the reset, which reads both. The list's x then
    // shifts the whole range by 40: -700 becomes -660, and 0 becomes 40.
    list->setPosition(40, 500);
    list->resetScrollRectWithBoundingBox();
    EXPECT_EQ(list->getScrollRect(), (engine::Rect{40, 500, 300, 100}));
    EXPECT_EQ(list->getTouchRect(), list->getScrollRect());
    EXPECT_EQ(list->getFirstPagePosition(), (engine::Vec2{40, 500}));
    EXPECT_FLOAT_EQ(list->getMinPosition(), -660);
    EXPECT_FLOAT_EQ(list->getMaxPosition(), 40);
}
