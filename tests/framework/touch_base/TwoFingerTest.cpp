// Two-finger zoom and rotation through the view, with fingers coming down one after the other
// and then moving in one event, as the host's pinch line and its right-button gesture send them.
#include "tests/framework/touch/TouchFixture.h"

#include <cmath>

namespace touchtest {
namespace {

using engine::Vec2;

// A quarter of the 768-point window: each such step of finger distance scales by 1.5.
constexpr float kQuarter = 192;

class TwoFingers : public TouchTest {
protected:
    // A zoom-able node under both fingers; finger 0 stays at `first`.
    ZKSprite* pinchable() { return addSprite({384, 600}, {600, 400}); }
    Vec2 first{184, 600};

    void fingersDown(float distance) {
        press(first, 0);
        press(first + Vec2{distance, 0}, 1);
    }
    // The first move of the second finger only measures the distance.
    void stretchTo(float distance) { moveBoth(first, first + Vec2{distance, 0}); }
    void liftBoth(float distance) {
        release(first + Vec2{distance, 0}, 1);
        release(first, 0);
    }
};

TEST_F(TwoFingers, ZoomScalesByTheDistanceChangeWithinTheLimitsKeepingTheSign) {
    struct Case {
        float startScale;
        std::vector<float> distances;  // after the first (measuring) move
        std::vector<float> scales;
        float minScale = 0.5f;
    };
    const Case cases[] = {
        {1, {100 + kQuarter}, {1.5f}},
        {1, {100 + kQuarter, 100 + 2 * kQuarter}, {1.5f, 2.0f}},  // 2.25 clamped
        {-1, {100 + 2 * kQuarter, 100 + kQuarter, 100}, {-2.0f, -1.0f, -0.5f}},
        {-1, {4}, {-0.8f}, 0.8f},  // 0.75 times: -0.75, clamped to the minimum, still mirrored
    };
    for (const Case& c : cases) {
        ZKSprite* sprite = pinchable();
        sprite->setZoomAble(true, false);
        sprite->setZoomMinScale(c.minScale);
        sprite->setScale(c.startScale);
        fingersDown(100);
        stretchTo(100);
        for (std::size_t i = 0; i < c.distances.size(); ++i) {
            stretchTo(c.distances[i]);
            EXPECT_NEAR(sprite->getScaleX(), c.scales[i], 1e-4) << c.startScale << " step " << i;
            EXPECT_EQ(sprite->getScaleX(), sprite->getScaleY());
        }
        liftBoth(c.distances.back());
        sprite->removeFromParent();
    }
}

TEST_F(TwoFingers, UnevenScalesZoomPerAxis) {
    ZKSprite* sprite = pinchable();
    sprite->setZoomAble(true, false);
    sprite->setScale(1, -1.5f);
    fingersDown(100);
    stretchTo(100);
    stretchTo(100 + kQuarter);
    EXPECT_FLOAT_EQ(sprite->getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(sprite->getScaleY(), -2.0f);
    liftBoth(100 + kQuarter);
}

TEST_F(TwoFingers, TurningTheFingersTurnsTheNodeFromTheThirdMove) {
    ZKSprite* sprite = pinchable();
    sprite->setRotateAble(true, false);
    auto at = [this](float degrees) {
        float radians = degrees * 3.14159265f / 180;
        return first + Vec2{200 * std::cos(radians), 200 * std::sin(radians)};
    };
    press(first, 0);
    press(at(30), 1);
    moveBoth(first, at(30));  // distance
    moveBoth(first, at(45));  // first angle
    EXPECT_EQ(sprite->getRotation(), 0);
    moveBoth(first, at(75));  // counter-clockwise on screen: the engine's rotation goes down
    EXPECT_NEAR(sprite->getRotation(), 330, 1e-3);
    moveBoth(first, at(45));
    EXPECT_NEAR(sprite->getRotation(), 360, 1e-3);  // only beyond 360 wraps
    moveBoth(first, at(0.5f));
    EXPECT_NEAR(sprite->getRotation(), 44.5, 1e-3);
    // Straight down from the first finger is 270 degrees, not 90.
    moveBoth(first, first + Vec2{0, -200});
    EXPECT_NEAR(sprite->getRotation(), 44.5 - 269.5 + 360, 1e-3);
    release(first + Vec2{0, -200}, 1);
    release(first, 0);
}

TEST_F(TwoFingers, AroundTheFingersTheAnchorMovesToTheirMidpointWithoutAJump) {
    ZKSprite* sprite = pinchable();  // spans (84, 400) to (684, 800)
    sprite->setZoomAble(true, true);
    press({284, 600}, 0);
    press({484, 700}, 1);
    EXPECT_NEAR(sprite->getAnchorPoint().x, 0.5, 1e-5);
    EXPECT_NEAR(sprite->getAnchorPoint().y, 250.f / 400, 1e-5);
    EXPECT_EQ(sprite->getPosition(), (Vec2{384, 650}));
    EXPECT_EQ(sprite->convertToWorldSpace({0, 0}), (Vec2{84, 400}));
    release({484, 700}, 1);
    release({284, 600}, 0);
}

TEST_F(TwoFingers, AGestureIsNeverAClickAndDraggingResumesAfterIt) {
    ZKSprite* sprite = pinchable();
    sprite->setZoomAble(true, false);
    CallLog log;
    log.watchAll(sprite);
    log.watchMoves(sprite);
    fingersDown(100);
    stretchTo(110);
    EXPECT_EQ(sprite->getPosition(), (Vec2{384, 600}));  // no drag while pinching
    release(first + Vec2{110, 0}, 1);
    move(first + Vec2{5, 0}, 0);
    EXPECT_EQ(sprite->getPosition(), (Vec2{389, 600}));
    release(first + Vec2{5, 0}, 0);
    EXPECT_EQ(log.take(), (Calls{"moving", "moveEnded", "ended"}));

    // A new single touch clicks again.
    waitMs(1000);
    tap({384, 600});
    EXPECT_EQ(log.take(), (Calls{"click", "ended"}));
}

TEST_F(TwoFingers, MirroredMouseFingersZoomAndTurn) {
    // The desktop host's right-button gesture: finger 1 mirrors finger 0 around its start.
    ZKSprite* sprite = pinchable();
    sprite->setZoomAble(true, true);
    sprite->setRotateAble(true, true);
    const Vec2 start{384, 600};
    auto mirrored = [&](Vec2 finger) { return start * 2 - finger; };
    Vec2 finger = start + Vec2{50, 20};
    press(finger, 0);
    press(mirrored(finger), 1);
    for (int i = 1; i <= 6; ++i) {
        finger = start + Vec2{50.f + 10 * i, 20.f + 15 * i};
        moveBoth(finger, mirrored(finger));
    }
    EXPECT_GT(sprite->getScaleX(), 1.1f);
    EXPECT_GT(sprite->getRotation(), 1.f);
    EXPECT_LT(sprite->getRotation(), 359.f);
    release(mirrored(finger), 1);
    release(finger, 0);
}

}  // namespace
}  // namespace touchtest
