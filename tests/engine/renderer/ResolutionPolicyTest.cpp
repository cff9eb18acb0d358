// Design resolution policies, point and pixel conversions, and touches fed through the view.
#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "tests/support/AutoreleaseTest.h"

#include <gtest/gtest.h>

using engine::ResolutionPolicy;
using engine::Size;
using engine::Vec2;

namespace {

// Stands in for a window: the three overrides do nothing beyond reporting ready, so the size,
// conversion and input code of GLView can be tested without a GL context.
class FakeView : public engine::GLView {
public:
    bool isOpenGLReady() override { return true; }
    void swapBuffers() override {}
    void end() override {}
};

// The design size is the same for each view, so a test varies just the frame and the policy.
engine::RefPtr<FakeView> makeView(float width, float height, ResolutionPolicy policy) {
    engine::RefPtr<FakeView> view(new FakeView());
    // The object starts with one reference and the RefPtr adds its own. Without this release the
    // count would never reach zero and the view would leak.
    view->release();  // the RefPtr holds the only reference
    view->setFrameSize(width, height);
    view->setDesignResolutionSize(768, 1363, policy);
    return view;
}

// The touches the view makes are autoreleased.
class ViewInput : public test::AutoreleaseTest {};

}  // namespace

TEST(ResolutionPolicy, VisibleAreaFollowsThePolicy) {
    struct Case {
        const char* what;
        Size frame;
        ResolutionPolicy policy;
        Size design, visible;
        Vec2 origin;
        float scaleX, scaleY;
    };
    // At 1080x1440 the scale is 1080 / 768 = 1.40625, so 1440 / 1.40625 = 1024 points of height
    // stay visible. At 720x1600 it is 1600 / 1363, about 1.174, which leaves about 613 points of
    // width.
    const float wide = 1440.f / (1080.f / 768), narrow = 720.f / (1600.f / 1363);
    // NO_BORDER takes the larger of the two axis ratios and SHOW_ALL the smaller: for 1080x1440
    // these are 1.40625 and about 1.057. EXACT_FIT keeps one ratio for each axis. The fixed
    // policies keep one design side and change the other to the shape of the frame, so 1363x1363
    // turns the design width from 768 into 1363.
    const Case cases[] = {
        {"no border, same shape",
         {1536, 2726},
         ResolutionPolicy::NO_BORDER,
         {768, 1363},
         {768, 1363},
         {0, 0},
         2,
         2},
        {"no border, wider screen crops top and bottom",
         {1080, 1440},
         ResolutionPolicy::NO_BORDER,
         {768, 1363},
         {768, wide},
         {0, (1363 - wide) / 2},
         1080.f / 768,
         1080.f / 768},
        {"no border, narrower screen crops the sides",
         {720, 1600},
         ResolutionPolicy::NO_BORDER,
         {768, 1363},
         {narrow, 1363},
         {(768 - narrow) / 2, 0},
         1600.f / 1363,
         1600.f / 1363},
        {"show all",
         {1080, 1440},
         ResolutionPolicy::SHOW_ALL,
         {768, 1363},
         {768, 1363},
         {0, 0},
         1440.f / 1363,
         1440.f / 1363},
        {"exact fit",
         {1080, 1440},
         ResolutionPolicy::EXACT_FIT,
         {768, 1363},
         {768, 1363},
         {0, 0},
         1080.f / 768,
         1440.f / 1363},
        {"fixed height",
         {1363, 1363},
         ResolutionPolicy::FIXED_HEIGHT,
         {1363, 1363},
         {1363, 1363},
         {0, 0},
         1,
         1},
        {"fixed width", {768, 768}, ResolutionPolicy::FIXED_WIDTH, {768, 768}, {768, 768}, {0, 0}, 1, 1},
    };
    for (const Case& c : cases) {
        auto view = makeView(c.frame.width, c.frame.height, c.policy);
        EXPECT_EQ(view->getDesignResolutionSize(), c.design) << c.what;
        EXPECT_NEAR(view->getVisibleSize().width, c.visible.width, 0.01f) << c.what;
        EXPECT_NEAR(view->getVisibleSize().height, c.visible.height, 0.01f) << c.what;
        // What is cropped is split evenly between both sides, so the wide case starts at (1363 -
        // 1024) / 2 = 169.5.
        EXPECT_NEAR(view->getVisibleOrigin().x, c.origin.x, 0.01f) << c.what;
        EXPECT_NEAR(view->getVisibleOrigin().y, c.origin.y, 0.01f) << c.what;
        EXPECT_FLOAT_EQ(view->getScaleX(), c.scaleX) << c.what;
        EXPECT_FLOAT_EQ(view->getScaleY(), c.scaleY) << c.what;
        // What is visible is never more than the design under these policies.
        EXPECT_LE(view->getVisibleSize().width, view->getDesignResolutionSize().width + 0.01f) << c.what;
        EXPECT_LE(view->getVisibleSize().height, view->getDesignResolutionSize().height + 0.01f) << c.what;
    }
}

TEST(ResolutionPolicy, ScreenCornersMapToTheVisibleRectangle) {
    auto view = makeView(1080, 1440, ResolutionPolicy::NO_BORDER);
    engine::Rect visible = view->getVisibleRect();
    // Screen y runs down from the top and design y runs up from the bottom, so screen (0, 0) is
    // the top of the visible area: 169.5 + 1024 = 1193.5. The opposite corner comes out at (768,
    // 169.5).
    Vec2 topLeft = view->convertScreenToDesign({0, 0});
    Vec2 bottomRight = view->convertScreenToDesign({1080, 1440});
    EXPECT_NEAR(topLeft.x, visible.getMinX(), 0.01f);
    EXPECT_NEAR(topLeft.y, visible.getMaxY(), 0.01f);
    EXPECT_NEAR(bottomRight.x, visible.getMaxX(), 0.01f);
    EXPECT_NEAR(bottomRight.y, visible.getMinY(), 0.01f);
    // Only the middle point is visible here. The other two lie below y 169.5, so the conversions
    // have to work outside the visible area too, without clamping.
    for (Vec2 point : {Vec2{0, 0}, Vec2{384, 681.5f}, Vec2{700, 100}}) {
        Vec2 back = view->convertScreenToDesign(view->convertDesignToScreen(point));
        EXPECT_NEAR(back.x, point.x, 0.01f);
        EXPECT_NEAR(back.y, point.y, 0.01f);
    }
}

TEST(ResolutionPolicy, BadDesignSizesAreRefused) {
    auto view = makeView(1080, 1440, ResolutionPolicy::NO_BORDER);
    // A width of zero makes the whole call void. The policy passed differs from the current one,
    // so the checks would also notice a call that was applied in part.
    view->setDesignResolutionSize(0, 100, ResolutionPolicy::SHOW_ALL);
    EXPECT_EQ(view->getDesignResolutionSize(), (Size{768, 1363}));
    EXPECT_EQ(view->getResolutionPolicy(), ResolutionPolicy::NO_BORDER);
}

TEST_F(ViewInput, TouchesArriveInDesignPointsWithSmallIdsAndKeysAsKeyboardEvents) {
    auto view = makeView(1536, 2726, ResolutionPolicy::NO_BORDER);  // two pixels a point
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // Each entry holds the small id and the design position, in the order in which the events
    // arrive.
    std::vector<std::pair<int, Vec2>> began, ended;
    auto* touches = engine::EventListenerTouchOneByOne::create();
    touches->onTouchBegan = [&](engine::Touch* touch, engine::Event*) {
        began.emplace_back(touch->getID(), touch->getLocation());
        return true;
    };
    touches->onTouchEnded = [&](engine::Touch* touch, engine::Event*) {
        ended.emplace_back(touch->getID(), touch->getLocation());
    };
    dispatcher->addEventListenerWithFixedPriority(touches, -1);
    std::vector<engine::EventKeyboard::KeyCode> keys;
    auto* keyboard = engine::EventListenerKeyboard::create();
    keyboard->onKeyReleased = [&](engine::EventKeyboard::KeyCode key, engine::Event*) {
        keys.push_back(key);
    };
    dispatcher->addEventListenerWithFixedPriority(keyboard, -1);

    // The platform's ids may be large, while listeners see the lowest free number: 1000 becomes 0
    // and 2000 becomes 1.
    const intptr_t ids[] = {1000, 2000};
    // Halved and turned upside down, pixel (200, 2726) becomes point (100, 0), and (400, 0)
    // becomes (200, 1363).
    const float xs[] = {200, 400}, ys[] = {2726, 0};
    view->handleTouchesBegin(2, ids, xs, ys);
    view->handleTouchesBegin(1, ids, xs, ys);  // already down: no second begin
    // The pointers start at the second element, so this ends touch 2000 alone and frees small id 1
    // while 1000 keeps 0.
    view->handleTouchesEnd(1, &ids[1], &xs[1], &ys[1]);
    const float x3[] = {10}, y3[] = {20};
    view->handleTouchesBegin(1, &ids[1], x3, y3);  // the freed small id is reused
    // Both touches are down at this point, but a cancel is not an end, so the list of ended
    // touches stays at one entry.
    view->handleTouchesCancel(2, ids, xs, ys);
    view->handleKey(engine::EventKeyboard::KeyCode::BACK, true);
    // The listener handles releases only, so the press before this adds nothing and the key is
    // recorded once.
    view->handleKey(engine::EventKeyboard::KeyCode::BACK, false);

    // The size is asserted because the next lines index into the list.
    ASSERT_EQ(began.size(), 3u);
    EXPECT_EQ(began[0], (std::pair{0, Vec2{100, 0}}));
    EXPECT_EQ(began[1], (std::pair{1, Vec2{200, 1363}}));
    // Pixel (10, 20) is 5 points from the left and 10 from the top, and 1363 - 10 = 1353.
    EXPECT_EQ(began[2], (std::pair{1, Vec2{5, 1353}}));
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].first, 1);
    EXPECT_EQ(keys, (std::vector{engine::EventKeyboard::KeyCode::BACK}));
    // The dispatcher belongs to the shared Director and outlives this test, while the callbacks
    // refer to local lists. Left registered, they would write to dead objects on a later event.
    dispatcher->removeAllEventListeners();
}
