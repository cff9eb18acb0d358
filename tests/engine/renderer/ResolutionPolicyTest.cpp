// Design resolution policies and letterboxing, point and pixel conversions, and touches and keys fed
// through the view, with none of them reaching the game while a native dialog is up.
#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "tests/support/AutoreleaseTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using engine::ResolutionPolicy;
using engine::Size;
using engine::Vec2;

namespace {

// Drives a GL view with no window behind it and checks three things: how a 768 × 1363 design is
// laid out on a frame, how pixels map to design points, and which input gets to the listeners.
// makeView gives a view its frame and then its policy, and the tests read sizes, origins and
// scales back. Input tests feed raw touches and keys to the view and record what comes out of the
// Director's shared dispatcher, so they clear its listeners before their locals go. For dialogs,
// showNativeDialog calls presentNativeDialog here, which plays the player's actions while the view
// counts as blocked and then returns the chosen button.
class FakeView : public engine::GLView {
public:
    bool isOpenGLReady() override { return true; }
    void swapBuffers() override {}
    void end() override {}

    // What the player does while the dialog is up, and the button it answers.
    std::function<void(FakeView&)> duringDialog;
    // The dialog test sets this to 2, so a result of 2 there must have come through
    // showNativeDialog from here and not from the default.
    int answer = 1;

protected:
    int presentNativeDialog(const std::string&, const std::string&, const std::vector<std::string>&) override {
        // The flag must already be up when the platform's part begins, since input handled inside
        // duringDialog is dropped on the strength of it.
        EXPECT_TRUE(isNativeDialogOpen());
        // Runs inside the showNativeDialog call, so what it feeds the view arrives between the
        // opening and the answer. An empty function means the player does nothing.
        if (duringDialog) duringDialog(*this);
        return answer;
    }
};

// Builds a view whose frame is in pixels and whose design is always 768 × 1363. The frame goes in
// before the policy, so a resize after the policy is a separate case, which the letterbox test
// covers.
engine::RefPtr<FakeView> makeView(float width, float height, ResolutionPolicy policy) {
    engine::RefPtr<FakeView> view(new FakeView());
    view->release();  // the RefPtr holds the only reference
    view->setFrameSize(width, height);
    view->setDesignResolutionSize(768, 1363, policy);
    return view;
}

// The touches the view makes are autoreleased.
class ViewInput : public test::AutoreleaseTest {};

}  // namespace

// Each row gives a frame and a policy with the layout they must produce. Sizes and origins are in
// design points, and scales are pixels per point. Under NO_BORDER the larger of the two ratios
// wins: for 1080 × 1440 that is max(1.406, 1.057), so the width fits exactly and the height
// overflows.
TEST(ResolutionPolicy, VisibleAreaFollowsThePolicy) {
    struct Case {
        const char* what;
        Size frame;
        ResolutionPolicy policy;
        Size design, visible;
        Vec2 origin;
        float scaleX, scaleY;
    };
    // Both are visible lengths in points, the frame's side divided by the scale in use. The first
    // is a height: 1440 / 1.40625 = 1024, which leaves (1363 - 1024) / 2 = 169.5 points cropped at
    // top and bottom. The second is a width: 720 / 1.1739 is about 613.4, cropping about 77.3
    // points a side.
    const float wide = 1440.f / (1080.f / 768), narrow = 720.f / (1600.f / 1363);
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
        // The two FIXED rows are where the design itself changes. The fixed side keeps its length
        // and the other is recomputed from the frame: a square 1363 frame at fixed height has
        // scale 1, so the width grows from 768 to 1363.
        EXPECT_EQ(view->getDesignResolutionSize(), c.design) << c.what;
        EXPECT_NEAR(view->getVisibleSize().width, c.visible.width, 0.01f) << c.what;
        EXPECT_NEAR(view->getVisibleSize().height, c.visible.height, 0.01f) << c.what;
        EXPECT_NEAR(view->getVisibleOrigin().x, c.origin.x, 0.01f) << c.what;
        EXPECT_NEAR(view->getVisibleOrigin().y, c.origin.y, 0.01f) << c.what;
        // The axes are checked separately because EXACT_FIT stretches them differently, here 1.406
        // across and 1.057 up. In the other rows both scales are equal.
        EXPECT_FLOAT_EQ(view->getScaleX(), c.scaleX) << c.what;
        EXPECT_FLOAT_EQ(view->getScaleY(), c.scaleY) << c.what;
        // What is visible is never more than the design under these policies.
        EXPECT_LE(view->getVisibleSize().width, view->getDesignResolutionSize().width + 0.01f) << c.what;
        EXPECT_LE(view->getVisibleSize().height, view->getDesignResolutionSize().height + 0.01f) << c.what;
    }
}

// Screen y runs down from the top and design y runs up from the bottom, so the conversion has to
// flip as well as scale and shift. On this frame the visible rectangle spans x 0 to 768 and y
// 169.5 to 1193.5, so pixel (0, 0) lands on (0, 1193.5) and pixel (1080, 1440) on (768, 169.5).
TEST(ResolutionPolicy, ScreenCornersMapToTheVisibleRectangle) {
    auto view = makeView(1080, 1440, ResolutionPolicy::NO_BORDER);
    engine::Rect visible = view->getVisibleRect();
    Vec2 topLeft = view->convertScreenToDesign({0, 0});
    Vec2 bottomRight = view->convertScreenToDesign({1080, 1440});
    EXPECT_NEAR(topLeft.x, visible.getMinX(), 0.01f);
    EXPECT_NEAR(topLeft.y, visible.getMaxY(), 0.01f);
    EXPECT_NEAR(bottomRight.x, visible.getMaxX(), 0.01f);
    EXPECT_NEAR(bottomRight.y, visible.getMinY(), 0.01f);
    // The points are the design's corner, its centre and one near the bottom. The first and last
    // lie below the visible edge at y 169.5, so the round trip must hold for cropped points too,
    // without clamping.
    for (Vec2 point : {Vec2{0, 0}, Vec2{384, 681.5f}, Vec2{700, 100}}) {
        Vec2 back = view->convertScreenToDesign(view->convertDesignToScreen(point));
        EXPECT_NEAR(back.x, point.x, 0.01f);
        EXPECT_NEAR(back.y, point.y, 0.01f);
    }
}

TEST(ResolutionPolicy, BadDesignSizesAreRefused) {
    auto view = makeView(1080, 1440, ResolutionPolicy::NO_BORDER);
    // The zero width would make a scale meaningless. The call is refused as a whole: the policy
    // passed with it is not taken over either, so the view keeps the last good pair.
    view->setDesignResolutionSize(0, 100, ResolutionPolicy::SHOW_ALL);
    EXPECT_EQ(view->getDesignResolutionSize(), (Size{768, 1363}));
    EXPECT_EQ(view->getResolutionPolicy(), ResolutionPolicy::NO_BORDER);
}

TEST_F(ViewInput, TouchesArriveInDesignPointsWithSmallIdsAndKeysAsKeyboardEvents) {
    auto view = makeView(1536, 2726, ResolutionPolicy::NO_BORDER);  // two pixels a point
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // Records the small id and the design position of each touch. The lambdas below write here by
    // reference, so the listeners must not outlive this test.
    std::vector<std::pair<int, Vec2>> began, ended;
    auto* touches = engine::EventListenerTouchOneByOne::create();
    touches->onTouchBegan = [&](engine::Touch* touch, engine::Event*) {
        began.emplace_back(touch->getID(), touch->getLocation());
        // Claims the touch, so that this listener is also told of its end.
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

    // Platform ids can be large numbers, while the game sees the lowest free small id: 1000
    // becomes 0 and 2000 becomes 1.
    const intptr_t ids[] = {1000, 2000};
    const float xs[] = {200, 400}, ys[] = {2726, 0};
    view->handleTouchesBegin(2, ids, xs, ys);
    view->handleTouchesBegin(1, ids, xs, ys);  // already down: no second begin
    // Passing the address of the second element makes a one-finger call for platform id 2000,
    // which frees small id 1 while finger 1000 stays down on id 0.
    view->handleTouchesEnd(1, &ids[1], &xs[1], &ys[1]);
    const float x3[] = {10}, y3[] = {20};
    view->handleTouchesBegin(1, &ids[1], x3, y3);  // the freed small id is reused
    // Lifts both fingers that are still down. A cancel is not an end, which is why one ended touch
    // is expected below and not three.
    view->handleTouchesCancel(2, ids, xs, ys);
    view->handleKey(engine::EventKeyboard::KeyCode::BACK, true);
    view->handleKey(engine::EventKeyboard::KeyCode::BACK, false);

    ASSERT_EQ(began.size(), 3u);
    // Two pixels make a point and y is flipped: pixel (200, 2726) on the bottom edge becomes (100,
    // 0).
    EXPECT_EQ(began[0], (std::pair{0, Vec2{100, 0}}));
    EXPECT_EQ(began[1], (std::pair{1, Vec2{200, 1363}}));
    // Pixel (10, 20) is 5 points across and 10 points down from the top, so y is 1363 - 10 = 1353.
    // The id is 1 again because 2000 had been released.
    EXPECT_EQ(began[2], (std::pair{1, Vec2{5, 1353}}));
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].first, 1);
    EXPECT_EQ(keys, (std::vector{engine::EventKeyboard::KeyCode::BACK}));
    // The dispatcher belongs to the Director and outlives this test, while the listeners hold
    // references to its local vectors.
    dispatcher->removeAllEventListeners();
}

TEST(ResolutionPolicy, LetterboxedViewShowsTheWholeDesignCentredAtEveryShape) {
    struct Case {
        Size frame;
        ResolutionPolicy asked;
    };
    const Case cases[] = {{{1920, 1080}, ResolutionPolicy::NO_BORDER}, {{100, 2000}, ResolutionPolicy::NO_BORDER},
                          {{540, 960}, ResolutionPolicy::NO_BORDER},   {{768, 1363}, ResolutionPolicy::NO_BORDER},
                          {{1920, 1080}, ResolutionPolicy::EXACT_FIT}, {{300, 300}, ResolutionPolicy::FIXED_WIDTH}};
    for (const Case& c : cases) {
        const std::string what = std::to_string(int(c.frame.width)) + "x" + std::to_string(int(c.frame.height));
        // Starts from a square frame so that the resize below has to redo the layout. Values left
        // over from 400 × 400 would fail the checks for the final shape.
        auto view = makeView(400, 400, c.asked);
        view->setLetterboxed(true);
        view->setFrameSize(c.frame.width, c.frame.height);  // a resize, after the game chose its policy
        // Letterboxing overrides how the view lays out, not what it reports: the game still reads
        // back the policy it asked for, even EXACT_FIT or FIXED_WIDTH.
        EXPECT_EQ(view->getResolutionPolicy(), c.asked) << what;
        EXPECT_EQ(view->getDesignResolutionSize(), (Size{768, 1363})) << what;
        EXPECT_EQ(view->getVisibleSize(), (Size{768, 1363})) << what;
        EXPECT_EQ(view->getVisibleOrigin(), (Vec2{0, 0})) << what;
        // The design fills one side and is centred along the other, with equal bars.
        const float scale = std::min(c.frame.width / 768, c.frame.height / 1363);
        const engine::Rect& port = view->getViewPortRect();
        EXPECT_NEAR(port.size.width, 768 * scale, 0.01f) << what;
        EXPECT_NEAR(port.size.height, 1363 * scale, 0.01f) << what;
        // Twice the origin plus the size equals the frame only when the far bar is as wide as the
        // near one, so this checks the centring.
        EXPECT_NEAR(port.origin.x * 2 + port.size.width, c.frame.width, 0.01f) << what;
        EXPECT_NEAR(port.origin.y * 2 + port.size.height, c.frame.height, 0.01f) << what;
        // Screen pixels map through the same bars: the design's corners sit on the viewport's.
        const Vec2 topLeft = view->convertScreenToDesign({port.origin.x, c.frame.height - port.getMaxY()});
        const Vec2 bottomRight = view->convertScreenToDesign({port.getMaxX(), c.frame.height - port.origin.y});
        // The tolerance is wider here because small pixel errors grow in design points: on the 100
        // × 2000 frame one pixel is 7.68 points.
        EXPECT_NEAR(topLeft.x, 0, 0.05f) << what;
        EXPECT_NEAR(topLeft.y, 1363, 0.05f) << what;
        EXPECT_NEAR(bottomRight.x, 768, 0.05f) << what;
        EXPECT_NEAR(bottomRight.y, 0, 0.05f) << what;
    }
}

// A reset tapped, the confirm box up, next tapped twice meanwhile, the box answered: on a phone the
// system dialog takes those taps, and so must the view.
TEST_F(ViewInput, NothingThePlayerDoesWhileANativeDialogIsUpReachesTheGame) {
    using Key = engine::EventKeyboard::KeyCode;
    const intptr_t kMouse = 100, kOther = 200;
    // The view takes arrays, so the by-value parameters serve as arrays of one element for the
    // length of the call. The height is fixed because the records below keep x alone.
    auto press = [](FakeView& v, intptr_t id, float x) {
        const float y = 50;
        v.handleTouchesBegin(1, &id, &x, &y);
    };
    auto move = [](FakeView& v, intptr_t id, float x) {
        const float y = 50;
        v.handleTouchesMove(1, &id, &x, &y);
    };
    auto release = [](FakeView& v, intptr_t id, float x) {
        const float y = 50;
        v.handleTouchesEnd(1, &id, &x, &y);
    };
    struct Case {
        const char* what;
        // The first two may be null, for a player who does nothing at that stage. The last is
        // called without a check, so a new case must supply it.
        std::function<void(FakeView&)> before, during, after;
        // Entries read as event, small touch id and whole design x, so a press at pixel 10 is
        // "began 0 at 5". Keys are written with their numeric code.
        std::vector<std::string> seen;  // by the game, after the dialog was asked for
    };
    const Case cases[] = {
        {"taps during the dialog are dropped, taps after it arrive",
         nullptr,
         [&](FakeView& v) {
             for (float x : {700.f, 700.f}) {
                 press(v, kMouse, x);
                 release(v, kMouse, x);
             }
         },
         [&](FakeView& v) {
             press(v, kMouse, 10);
             release(v, kMouse, 10);
         },
         {"began 0 at 5", "ended 0 at 5"}},
        {"a finger held when it opens is cancelled; its moves and release after it are not the game's",
         [&](FakeView& v) { press(v, kOther, 300); },
         [&](FakeView& v) { move(v, kOther, 320); },
         [&](FakeView& v) {
             move(v, kOther, 340);
             release(v, kOther, 340);
         },
         {"cancelled 0 at 150"}},
        {"a press during the dialog released after it does not end anywhere",
         nullptr,
         [&](FakeView& v) { press(v, kMouse, 600); },
         [&](FakeView& v) {
             move(v, kMouse, 620);
             release(v, kMouse, 620);
         },
         {}},
        {"a key held when it opens, or pressed on the dialog, is not released into the game",
         [](FakeView& v) { v.handleKey(Key::MENU, true); },
         [](FakeView& v) { v.handleKey(Key::BACK, true); },
         [](FakeView& v) {
             // Neither release may arrive: one belongs to a press on the dialog, the other to a
             // press made before it opened. The fresh press and release that follow must arrive,
             // which shows the key is not left blocked.
             v.handleKey(Key::BACK, false);
             v.handleKey(Key::MENU, false);
             v.handleKey(Key::BACK, true);
             v.handleKey(Key::BACK, false);
         },
         {"key down 6", "key up 6"}},
    };
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    for (const Case& c : cases) {
        // A new view for each case keeps fingers and keys still held in one case from affecting
        // the next.
        auto view = makeView(1536, 2726, ResolutionPolicy::NO_BORDER);  // two pixels a point
        std::vector<std::string> seen;
        bool recording = false;
        auto note = [&](const char* what, engine::Touch* touch) {
            if (recording)
                seen.push_back(std::string(what) + " " + std::to_string(touch->getID()) + " at " +
                               std::to_string(int(touch->getLocation().x)));
        };
        auto* touches = engine::EventListenerTouchOneByOne::create();
        touches->onTouchBegan = [&](engine::Touch* touch, engine::Event*) {
            note("began", touch);
            return true;
        };
        touches->onTouchEnded = [&](engine::Touch* touch, engine::Event*) { note("ended", touch); };
        touches->onTouchCancelled = [&](engine::Touch* touch, engine::Event*) { note("cancelled", touch); };
        touches->onTouchMoved = [&](engine::Touch* touch, engine::Event*) { note("moved", touch); };
        dispatcher->addEventListenerWithFixedPriority(touches, -1);
        auto* keyboard = engine::EventListenerKeyboard::create();
        keyboard->onKeyPressed = [&](Key key, engine::Event*) {
            if (recording) seen.push_back("key down " + std::to_string(int(key)));
        };
        keyboard->onKeyReleased = [&](Key key, engine::Event*) {
            if (recording) seen.push_back("key up " + std::to_string(int(key)));
        };
        dispatcher->addEventListenerWithFixedPriority(keyboard, -1);

        if (c.before) c.before(*view);
        // Switched on after the earlier presses, so they stay out of the record, but before the
        // dialog is asked for, because the cancel of a held finger is sent while it opens.
        recording = true;
        view->duringDialog = c.during;
        view->answer = 2;
        EXPECT_EQ(view->showNativeDialog("", "Go home?", {"Yes", "No"}), 2) << c.what;
        // The view must be open for input again once the answer is back, or the presses in the
        // last stage would be dropped too.
        EXPECT_FALSE(view->isNativeDialogOpen()) << c.what;
        c.after(*view);
        EXPECT_EQ(seen, c.seen) << c.what;
        // These listeners refer to this iteration's locals and would also record the next case's
        // input, so they go before the loop turns.
        dispatcher->removeAllEventListeners();
    }
}
