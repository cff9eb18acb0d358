// The touch event's offsets as a drag builds them, and its drag-out tests.
#include "tests/framework/touch/TouchFixture.h"

namespace touchtest {
namespace {

TEST(TouchEventDragOut, TestsReadTheWorldOffsetsAndTheirMaxima) {
    struct Case {
        float offsetX, offsetY, maxX, maxY;
        bool left, right, up, down, any;
    };
    // The scenes' parameters: 20 along, 50 across, 10 distance (slope steeper than 0.4).
    const Case cases[] = {
        {-11, 0, 11, 0, true, false, false, false, true},
        {-10, 0, 10, 0, false, false, false, false, false},   // not beyond the distance
        {30, 12, 30, 12, false, true, false, false, true},     // 30 / 12 = 2.5 > 0.4
        {30, 49, 30, 49, false, true, true, false, true},      // 49 across still inside 50
        {30, 10, 30, 50, false, false, false, false, false},   // once 50 across: never
        {4, 11, 4, 11, false, false, true, false, true},
        {4, -11, 4, 11, false, false, false, true, true},
        {60, -11, 60, 11, false, true, false, false, true},    // down fails: 60 across
    };
    for (const Case& c : cases) {
        ZKTouchEvent event;
        event.offsetWorldX = c.offsetX;
        event.offsetWorldY = c.offsetY;
        event.maxOffsetWorldX = c.maxX;
        event.maxOffsetWorldY = c.maxY;
        SCOPED_TRACE(testing::Message() << c.offsetX << ", " << c.offsetY);
        EXPECT_EQ(event.isDragOutLeft(20, 50, 10), c.left);
        EXPECT_EQ(event.isDragOutRight(20, 50, 10), c.right);
        EXPECT_EQ(event.isDragOutUp(20, 50, 10), c.up);
        EXPECT_EQ(event.isDragOutDown(20, 50, 10), c.down);
        EXPECT_EQ(event.isDragOutLeftRight(20, 50, 10), c.left || c.right);
        EXPECT_EQ(event.isDragOutUpDown(20, 50, 10), c.up || c.down);
        EXPECT_EQ(event.isDragOut(20, 50, 10), c.any);
    }
}

class TouchEventOffsets : public TouchTest {};

TEST_F(TouchEventOffsets, ADragReportsOffsetsDeltasMaximaAndDirectionChanges) {
    engine::Node* parent = engine::Node::create();
    parent->setPosition(100, 0);
    scene->addChild(parent);
    ZKSprite* sprite = addSprite({200, 300}, {100, 100}, parent);
    std::vector<ZKTouchEvent> seen;
    sprite->setOnMoving([&](engine::Node*, ZKTouchEvent* event) { seen.push_back(*event); });
    press({300, 300});
    move({340, 320});
    waitMs(40);
    move({310, 330});  // turned back by 30: the direction point moves to (340, 320)
    move({305, 335});
    ASSERT_EQ(seen.size(), 3u);
    const ZKTouchEvent& last = seen[1];
    EXPECT_FLOAT_EQ(last.x, 210);  // the node's target in the parent's space
    EXPECT_FLOAT_EQ(last.offsetX, 10);
    EXPECT_FLOAT_EQ(last.offsetWorldY, 30);
    EXPECT_FLOAT_EQ(last.maxOffsetWorldX, 40);
    EXPECT_FLOAT_EQ(last.deltaWorldX, -30);
    EXPECT_FLOAT_EQ(last.deltaWorldY, 10);
    EXPECT_EQ(last.elapsedMs, 40);
    EXPECT_FLOAT_EQ(seen.front().directionOffsetWorldX, 40);
    EXPECT_FLOAT_EQ(last.directionOffsetWorldX, 10);  // the turn counts from the next event
    EXPECT_FLOAT_EQ(seen[2].directionOffsetWorldX, -35);
    EXPECT_EQ(last.base, sprite);
    EXPECT_EQ(sprite->getPosition(), (engine::Vec2{205, 335}));

    // A callback can turn the touch into a non-click.
    sprite->setOnTouchAble([](engine::Node*, ZKTouchEvent* event) {
        event->setIsClick(false);
        return true;
    });
    bool clicked = false;
    sprite->setOnClick([&](engine::Node*, ZKTouchEvent*) { clicked = true; });
    release({305, 335});
    waitMs(1000);
    engine::Vec2 at = sprite->getPositionWorld();
    tap(at);
    EXPECT_FALSE(clicked);
}

}  // namespace
}  // namespace touchtest
