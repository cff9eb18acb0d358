// The fairy and her frame under real touches: where they wait, the flight that opens the frame on
// the group's icons and the one that closes it, the notifications around both, touches while she
// flies, whoever sent her flying, and the group change with its one-second throttle.
#include "PanelFixture.h"

#include "framework/touch/ZKSprite.h"

#include <functional>
#include <vector>

namespace paneltest {
namespace {

using engine::Vec2;

// Needs an open frame, since the icon list is null while the frame is closed.
std::vector<std::string> iconFiles(SelectUILayer* panel) {
    std::vector<std::string> files;
    // The cast is unchecked, so it holds as long as the content node of each icon is a ZKSprite.
    for (ZKScrollItem* item : panel->getFirstScroll()->getItems())
        files.push_back(static_cast<ZKSprite*>(item->getContentNode())->getSpriteFileName());
    return files;
}

class PanelFrame : public PanelTest {
protected:
    // Every notification as "name", in order.
    void watch(SelectUILayer* panel) {
        // The callbacks write into the fixture, so whatever the panel did before this call is not
        // recorded. A test that wants the closing alone calls watch() after it has opened the
        // frame.
        panel->setOnSelectUIShownWithBegin([this](engine::Node*) { calls.push_back("shownBegin"); });
        panel->setOnSelectUIShownWithEnded([this](engine::Node*) { calls.push_back("shownEnded"); });
        panel->setOnSelectUIClosedWithBegin([this](engine::Node*) { calls.push_back("closedBegin"); });
        panel->setOnSelectUIClosedWithEnded([this](engine::Node*) { calls.push_back("closedEnded"); });
    }
    // GoogleTest builds a new fixture for each test, so the list starts empty; a test that runs
    // several panels in turn has to clear it itself.
    std::vector<std::string> calls;
};

TEST_F(PanelFrame, FairyWaitsAtTheRightEdgeWithTheGroupsFrameClosed) {
    SelectUILayer* panel = addPanel(DressDesign);
    ZKSkeletonAnimation* fairy = panel->getFairySkeleton();
    ASSERT_NE(fairy, nullptr);
    EXPECT_EQ(fairy->getParent(), panel);
    EXPECT_EQ(fairy->getLocalZOrder(), 100);
    // That is (718, 992.25). The later flights are measured from this point.
    EXPECT_EQ(fairy->getPosition(), Vec2(768 - 50, 1363 * 0.75f - 30));
    EXPECT_EQ(fairy->getSavedPosition(), fairy->getPosition());
    EXPECT_EQ(fairy->getUserString(), "hideFramePos");
    EXPECT_EQ(fairy->getAnimationName(0), "aniIdle");

    ZKSprite* frame = panel->getFrameSprite();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getParent(), fairy);
    EXPECT_EQ(frame->getAnchorPoint(), Vec2(0, 1));
    // The position is in the fairy's own space, because the frame is her child and travels with
    // her. With the anchor at the top left corner, this point is where that corner lies.
    EXPECT_EQ(frame->getPosition(), Vec2(50, 50));
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(frame->getSpriteFileName(), "game/05_UI/frame/frame001.png");
    EXPECT_EQ(panel->getFirstScroll(), nullptr);
    EXPECT_EQ(panel->getSecondScroll(), nullptr);
}

TEST_F(PanelFrame, TouchingTheFairyFliesHerLeftAndOpensTheFrameOnTheGroupsIcons) {
    SelectUILayer* panel = addPanel(DressUp);
    watch(panel);
    ZKSkeletonAnimation* fairy = panel->getFairySkeleton();
    const Vec2 closed = fairy->getPosition();
    tap(closed);
    EXPECT_EQ(calls, (std::vector<std::string>{"shownBegin"}));
    EXPECT_EQ(fairy->getAnimationName(0), "aniaAtion");
    EXPECT_TRUE(panel->getFrameSprite()->isVisible());
    EXPECT_FALSE(fairy->isEnabled());

    seconds(0.15f);
    tap(fairy->getPosition());  // she is disabled while she flies
    seconds(0.25f);
    // Had the tap in mid-flight been taken, a "closedBegin" would stand in this list too.
    EXPECT_EQ(calls, (std::vector<std::string>{"shownBegin", "shownEnded"}));
    // She flies 230 points to the left, from x 718 to 488. The frame meanwhile moves from 50 to 0
    // in her space, so its left edge travels 50 points further than she does.
    EXPECT_EQ(fairy->getPosition(), Vec2(closed.x - (280 - 50), closed.y));
    EXPECT_EQ(panel->getFrameSprite()->getPosition(), Vec2(0, 50));
    EXPECT_EQ(fairy->getUserString(), "openFramePos");
    EXPECT_EQ(fairy->getAnimationName(0), "aniIdle");
    EXPECT_TRUE(fairy->isEnabled());

    ZKVScrollLayer* icons = panel->getFirstScroll();
    ASSERT_NE(icons, nullptr);
    EXPECT_EQ(icons->getParent(), panel->getFrameSprite());
    EXPECT_EQ(icons->getScrollRect().origin, Vec2(35, 80));
    EXPECT_EQ(icons->getScrollRect().size, engine::Size(280, 720 - 160));
    std::vector<std::string> expected;
    for (const char* key :
         {"hair", "tiara", "flower", "earings", "necklace", "mask", "wing", "dress", "shoe"})
        expected.push_back(std::string("game/04_dressUp/icon/") + key + ".png");
    EXPECT_EQ(iconFiles(panel), expected);
    // The whole frame is on screen.
    const engine::Rect frame = panel->getFrameSprite()->getBoundingBox();
    // The bounding box is in the space of the frame's parent, the fairy, so the conversion goes
    // through her. Its origin is the bottom left corner; adding the height gives the top left one.
    const Vec2 topLeft = fairy->convertToWorldSpace(frame.origin + Vec2(0, frame.size.height));
    EXPECT_GE(topLeft.x, 0);
    EXPECT_LE(topLeft.x + frame.size.width, 768);
}

TEST_F(PanelFrame, TouchingTheOpenFairyClosesTheFrameAndDropsItsLists) {
    SelectUILayer* panel = addPanel(DressDesign);
    openFrame(panel);
    openCategory(panel, 1);
    ASSERT_NE(panel->getSecondScroll(), nullptr);
    // Watching starts after the opening, so the list below holds nothing but the closing.
    watch(panel);
    ZKSkeletonAnimation* fairy = panel->getFairySkeleton();
    tap(fairy->getPosition());
    EXPECT_EQ(calls, (std::vector<std::string>{"closedBegin"}));
    seconds(0.4f);
    EXPECT_EQ(calls, (std::vector<std::string>{"closedBegin", "closedEnded"}));
    EXPECT_EQ(fairy->getPosition(), fairy->getSavedPosition());
    EXPECT_EQ(fairy->getUserString(), "hideFramePos");
    EXPECT_TRUE(fairy->isEnabled());
    EXPECT_FALSE(panel->getFrameSprite()->isVisible());
    EXPECT_EQ(panel->getFrameSprite()->getPosition(), Vec2(50, 50));
    EXPECT_EQ(panel->getFirstScroll(), nullptr);
    EXPECT_EQ(panel->getSecondScroll(), nullptr);
    EXPECT_EQ(panel->getSelectedClone(), nullptr);
    EXPECT_EQ(panel->getFirstSelectIndex(), -1);
    // The icon list and the copy of the chosen icon are children of the frame, so a count of zero
    // shows that they were removed and not merely forgotten by the getters.
    EXPECT_EQ(panel->getFrameSprite()->getChildrenCount(), 0u);

    // Opening again rebuilds the icons from the tables.
    openFrame(panel);
    ASSERT_NE(panel->getFirstScroll(), nullptr);
    EXPECT_EQ(panel->getFirstScroll()->getItemCount(), 6);
}

TEST_F(PanelFrame, ClosingAClosedFrameRunsTheCallbackOnTheNextFrameAndNothingElse) {
    SelectUILayer* panel = addPanel(DressDesign);
    watch(panel);
    int done = 0;
    panel->hideSelectFrame(true, [&] { ++done; });
    // The callback must not run inside the call itself, even with nothing to close, so a caller
    // may finish its own work before it is called back.
    EXPECT_EQ(done, 0);
    gl.step();
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(calls.empty());
}

TEST_F(PanelFrame, GroupChangeReopensOnTheOtherGroupAtMostOnceASecond) {
    SelectUILayer* panel = addPanel(DressDesign);
    openFrame(panel);
    watch(panel);
    panel->changeThisStyle(MakeUp, {});
    seconds(0.5f);
    // The frame is taken to MakeUp by the first call and this one leaves no trace: the four
    // notifications below are those of a single close and reopen.
    panel->changeThisStyle(DressUp, {});  // within the second: ignored
    seconds(0.4f);
    EXPECT_EQ(calls, (std::vector<std::string>{"closedBegin", "closedEnded", "shownBegin", "shownEnded"}));
    EXPECT_EQ(panel->getUIStyle(), MakeUp);
    EXPECT_EQ(panel->getFrameSprite()->getSpriteFileName(), "game/05_UI/frame/frame002.png");
    EXPECT_EQ(iconFiles(panel).front(), "game/03_makeUp/icon/eyeBrow.png");
    EXPECT_EQ(panel->getFairySkeleton()->getUserString(), "openFramePos");

    // 0.5 + 0.4 + 0.2 = 1.1 s have passed by now. The ignored call in between must not have
    // restarted the second, or the next change would be refused as well.
    seconds(0.2f);  // more than a second since the accepted change
    panel->changeThisStyle(DressUp, {});
    seconds(0.8f);
    EXPECT_EQ(panel->getUIStyle(), DressUp);
    EXPECT_EQ(iconFiles(panel).size(), 9u);
}

TEST_F(PanelFrame, ChangeToTheShowOnlyClosesAndThenCallsBack) {
    SelectUILayer* panel = addPanel(DressUp);
    openFrame(panel);
    int done = 0;
    panel->changeThisStyle(SelectUILayer::kShowStyle, [&] {
        ++done;
        // By the time the caller is told, the lists are already gone, so the callback may rely on
        // an empty frame.
        EXPECT_EQ(panel->getFirstScroll(), nullptr);
    });
    seconds(0.2f);
    EXPECT_EQ(done, 0);
    seconds(0.3f);
    EXPECT_EQ(done, 1);
    // A group change would reopen the frame in this time; the extra second shows that no such
    // flight follows.
    seconds(1);
    EXPECT_FALSE(panel->getFrameSprite()->isVisible());
    EXPECT_EQ(panel->getFairySkeleton()->getUserString(), "hideFramePos");
    // The panel keeps its old group through the closing. Whoever closes it for the show sets the
    // show style itself, as closeForTheShow does in the next test.
    EXPECT_EQ(panel->getUIStyle(), DressUp);
}

// Flights the dressing scene starts, not a touch of hers, and the panel closed for the show: taps
// on the fairy change nothing (before, a tap mid-flight turned her back to close and reopen, and a
// tap while closed for the show opened an empty frame and shifted the scenery for an open panel).
TEST_F(PanelFrame, FairyTakesNoTapOnAFlightTheSceneStartsNorWhileClosedForTheShow) {
    using Step = std::function<void(SelectUILayer*)>;
    const Step closeForTheShow = [](SelectUILayer* panel) {
        // The style is set from the callback, that is after the closing flight, so the panel still
        // has its group while the frame closes.
        panel->changeThisStyle(SelectUILayer::kShowStyle,
                               [panel] { panel->setUIStyle(SelectUILayer::kShowStyle); });
    };
    // The loop calls both steps of each case without a check, and calling an empty std::function
    // throws, so a case with nothing to do needs this one.
    const Step none = [](SelectUILayer*) {};
    const Step open = [](SelectUILayer* panel) { panel->showSelectFrame(true, {}); };
    auto changeTo = [](UIStyle style) -> Step {
        // The style is captured by value because the returned step outlives this call.
        return [style](SelectUILayer* panel) { panel->changeThisStyle(style, {}); };
    };
    const std::vector<std::string> opened{"shownBegin", "shownEnded"};
    const struct {
        const char* flight;
        bool openFirst;
        Step before;              // settled before the start
        Step start;               // what the scene does
        std::vector<float> taps;  // seconds after the start
        std::vector<std::string> calls;
        bool endsOpen;
    } cases[] = {
        {"the greeting's end opens", false, none, open, {0.15f}, opened, true},
        {"a stage change closes and reopens", true, none, changeTo(MakeUp), {0.15f, 0.45f},
         {"closedBegin", "closedEnded", "shownBegin", "shownEnded"}, true},
        {"the return from the show opens", true, closeForTheShow, changeTo(DressUp), {0.15f}, opened, true},
        {"closed for the show, no flight", true, closeForTheShow, none, {0.1f, 0.5f}, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flight);
        SelectUILayer* panel = addPanel(DressUp);
        if (c.openFirst) openFrame(panel);
        c.before(panel);
        seconds(1.1f);  // settled, and past the group change's one-second throttle
        // The entries of the case before are dropped here. The new panel is watched from the next
        // line on, so its preparation in openFrame and c.before stays out of the list.
        calls.clear();
        watch(panel);
        ZKSkeletonAnimation* fairy = panel->getFairySkeleton();
        c.start(panel);
        float at = 0;
        for (float tapAt : c.taps) {
            // The tap times count from the start of the flight, so each wait is the difference to
            // the tap before: 0.15 and 0.45 give waits of 0.15 s and 0.3 s.
            seconds(tapAt - at);
            at = tapAt;
            tap(fairy->getPosition());
        }
        // Fills the case up to about 1.1 s after its start, time enough for a closing flight and
        // an opening one.
        seconds(1.1f - at);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(panel->getFrameSprite()->isVisible(), c.endsOpen);
        EXPECT_EQ(fairy->getUserString(), c.endsOpen ? "openFramePos" : "hideFramePos");
        EXPECT_TRUE(fairy->isEnabled()) << "enabled again once her flight is over";
        // The next case adds its own panel to the same scene, and with this one left in place two
        // fairies would lie under the same finger.
        panel->removeFromParent();
    }
}

}  // namespace
}  // namespace paneltest
