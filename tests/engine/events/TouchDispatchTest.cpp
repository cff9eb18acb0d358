// Touch delivery: one-by-one listeners claim and swallow touch by touch, moves and releases go
// only to the claimer, all-at-once listeners get what nobody swallowed.
#include "tests/engine/events/DispatchFixture.h"

#include "engine/events/Touch.h"

#include <map>

namespace engine::testing {
namespace {

using Code = EventTouch::EventCode;
using Calls = std::vector<std::string>;

// Drives the dispatcher with made-up fingers and compares the complete log of listener calls, so a
// wrong receiver, a missing call and a wrong order all fail alike. Tests register listeners on
// nodes, then `send` builds an event and dispatches it before returning. The listeners' callbacks
// append lines to `calls`, and what they return for a began decides who hears the later events of
// that finger. Both `calls` and `fingers` last for a whole test, so a test that cares about later
// events clears `calls` in between.
class TouchDispatch : public DispatchFixture {
protected:
    // Fingers kept across events, as the view keeps them.
    Touch* finger(int id) {
        // The lookup inserts an empty pointer for a new id, and the reference lets the next line
        // fill it in place, so later events with that id carry the same Touch. Finger 2 starts at
        // (20, 20) in the view and at (20, 500) as its location.
        auto& touch = fingers[id];
        if (!touch) touch = Touch::create(id, Vec2{10.f * id, 20}, Vec2{10.f * id, 500});
        return touch.get();
    }
    // The order of `ids` is the order of the touches in the event. The event and its vector end
    // with this call, so listeners must not keep them.
    void send(Code code, std::initializer_list<int> ids) {
        std::vector<Touch*> touches;
        for (int id : ids) touches.push_back(finger(id));
        EventTouch event(code, touches);
        dispatcher->dispatchEvent(&event);
    }

    // A one-by-one listener that claims the touch ids in `claims` and records every call as
    // "name began 0", "name moved 1", ….
    EventListenerTouchOneByOne* oneByOne(const std::string& name, std::vector<int> claims, bool swallow) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallow);
        // `name` and `claims` are captured by value because the callback outlives this function's
        // arguments. The call is logged before the claim is decided, so refused offers show up in
        // `calls` too.
        listener->onTouchBegan = [this, name, claims](Touch* touch, Event*) {
            calls.push_back(name + " began " + std::to_string(touch->getID()));
            return std::find(claims.begin(), claims.end(), touch->getID()) != claims.end();
        };
        // Makes one callback per event kind. Keeping `what` as a bare pointer works because string
        // literals are passed in.
        auto record = [this, name](const char* what) {
            return [this, name, what](Touch* touch, Event*) {
                calls.push_back(name + " " + what + " " + std::to_string(touch->getID()));
            };
        };
        listener->onTouchMoved = record("moved");
        listener->onTouchEnded = record("ended");
        listener->onTouchCancelled = record("cancelled");
        return listener;
    }
    // An all-at-once listener that records "name began 0 1" and so on.
    EventListenerTouchAllAtOnce* allAtOnce(const std::string& name) {
        auto* listener = EventListenerTouchAllAtOnce::create();
        // One call gives one line whatever the number of touches, so "all began 1 2" proves a
        // single batch, where two calls would give two lines.
        auto record = [this, name](const char* what) {
            return [this, name, what](const std::vector<Touch*>& touches, Event*) {
                std::string line = name + " " + what;
                for (Touch* touch : touches) line += " " + std::to_string(touch->getID());
                calls.push_back(line);
            };
        };
        listener->onTouchesBegan = record("began");
        listener->onTouchesMoved = record("moved");
        listener->onTouchesEnded = record("ended");
        listener->onTouchesCancelled = record("cancelled");
        return listener;
    }

    // Events carry raw pointers, so these references keep the touches alive from one `send` to the
    // next.
    std::map<int, RefPtr<Touch>> fingers;
};

TEST_F(TouchDispatch, TouchKeepsItsStartAndPreviousLocations) {
    RefPtr<Touch> touch(Touch::create(3, Vec2{1, 2}, Vec2{10, 20}));
    // Two moves are needed to tell the three positions apart: the start stays (10, 20), the
    // previous becomes (12, 25) and the current (15, 30), which makes the delta (3, 5). After a
    // single move the previous position would equal the start.
    touch->moveTo(Vec2{2, 4}, Vec2{12, 25});
    touch->moveTo(Vec2{5, 5}, Vec2{15, 30});
    EXPECT_EQ(touch->getID(), 3);
    EXPECT_EQ(touch->getLocation(), (Vec2{15, 30}));
    EXPECT_EQ(touch->getPreviousLocation(), (Vec2{12, 25}));
    EXPECT_EQ(touch->getStartLocation(), (Vec2{10, 20}));
    EXPECT_EQ(touch->getDelta(), (Vec2{3, 5}));
    EXPECT_EQ(touch->getLocationInView(), (Vec2{5, 5}));
    EXPECT_EQ(touch->getPreviousLocationInView(), (Vec2{2, 4}));
    EXPECT_EQ(touch->getStartLocationInView(), (Vec2{1, 2}));
}

TEST_F(TouchDispatch, BeganIsOfferedDownwardsUntilASwallowingClaim) {
    struct Case {
        std::vector<int> topClaims;
        bool topSwallows;
        Calls expected;
    };
    // Swallowing counts only together with a claim: in the first case the top listener is set to
    // swallow but refuses finger 0, so the bottom one is still asked.
    const Case cases[] = {
        {{}, true, {"top began 0", "bottom began 0"}},
        {{0}, true, {"top began 0"}},
        {{0}, false, {"top began 0", "bottom began 0"}},
    };
    for (const Case& c : cases) {
        // No case releases finger 0, so the listeners of the case before have to go, or they would
        // add their own calls to this one.
        dispatcher->removeAllEventListeners();
        // The node added later is offered the touch first, so the bottom one has to be made first.
        Node* bottom = addNode();
        Node* top = addNode();
        dispatcher->addEventListenerWithSceneGraphPriority(oneByOne("bottom", {0}, true), bottom);
        dispatcher->addEventListenerWithSceneGraphPriority(oneByOne("top", c.topClaims, c.topSwallows), top);
        calls.clear();
        send(Code::BEGAN, {0});
        EXPECT_EQ(calls, c.expected) << "top claims " << c.topClaims.size() << ", swallows " << c.topSwallows;
    }
}

TEST_F(TouchDispatch, MovesAndReleasesGoOnlyToTheClaimer) {
    dispatcher->addEventListenerWithSceneGraphPriority(oneByOne("bottom", {1}, true), addNode());
    dispatcher->addEventListenerWithSceneGraphPriority(oneByOne("top", {0}, true), addNode());

    // The offers run touch by touch, not listener by listener. Finger 0 stops at the top, finger 1
    // is refused there and claimed below, and finger 2 is refused by both.
    send(Code::BEGAN, {0, 1, 2});
    EXPECT_EQ(calls,
              (Calls{"top began 0", "top began 1", "bottom began 1", "top began 2", "bottom began 2"}));

    calls.clear();
    // Finger 2 is in this event too but leaves no line, since nobody claimed it when it began.
    send(Code::MOVED, {0, 1, 2});
    send(Code::ENDED, {1});
    send(Code::CANCELLED, {0});
    send(Code::MOVED, {0, 1});  // both released: nobody hears of them any more
    EXPECT_EQ(calls, (Calls{"top moved 0", "bottom moved 1", "bottom ended 1", "top cancelled 0"}));
}

TEST_F(TouchDispatch, NonSwallowingClaimersShareTheTouch) {
    dispatcher->addEventListenerWithSceneGraphPriority(oneByOne("bottom", {0}, true), addNode());
    // The top listener claims without swallowing, so finger 0 gets two claimers, and its moves and
    // releases reach both in the order of the offer.
    dispatcher->addEventListenerWithSceneGraphPriority(oneByOne("top", {0}, false), addNode());
    send(Code::BEGAN, {0});
    send(Code::MOVED, {0});
    send(Code::ENDED, {0});
    EXPECT_EQ(calls, (Calls{"top began 0", "bottom began 0", "top moved 0", "bottom moved 0", "top ended 0",
                            "bottom ended 0"}));
}

TEST_F(TouchDispatch, AllAtOnceListenersGetTheTouchesNobodySwallowed) {
    dispatcher->addEventListenerWithSceneGraphPriority(allAtOnce("all"), addNode());
    dispatcher->addEventListenerWithSceneGraphPriority(oneByOne("shares", {1}, false), addNode());
    dispatcher->addEventListenerWithSceneGraphPriority(oneByOne("swallows", {0}, true), addNode());

    // Finger 0 is swallowed, finger 1 is claimed but not swallowed, and finger 2 is refused by
    // both. A claim alone does not take a touch out of the batch, so "all" gets 1 and 2.
    send(Code::BEGAN, {0, 1, 2});
    send(Code::MOVED, {0, 1, 2});
    send(Code::ENDED, {0});  // swallowed entirely: the all-at-once listener is not called
    send(Code::ENDED, {1, 2});
    EXPECT_EQ(calls, (Calls{"swallows began 0", "swallows began 1", "shares began 1", "swallows began 2",
                            "shares began 2", "all began 1 2", "swallows moved 0", "shares moved 1",
                            "all moved 1 2", "swallows ended 0", "shares ended 1", "all ended 1 2"}));
}

TEST_F(TouchDispatch, ABeganUnderAStaleIdIsOfferedAfresh) {
    // The first release of finger 0 was never delivered: its next touch-down starts a new claim.
    std::vector<int> topClaims{0};
    auto* top = oneByOne("top", {}, true);
    // Replaces the recorder made by `oneByOne`, while its "top moved" recorder stays and would
    // expose a surviving claim. `topClaims` is captured by reference so that clearing it changes
    // the next answer, which also means the callback must not run after the test body.
    top->onTouchBegan = [&](Touch* touch, Event*) {
        calls.push_back("top began");
        return std::find(topClaims.begin(), topClaims.end(), touch->getID()) != topClaims.end();
    };
    dispatcher->addEventListenerWithSceneGraphPriority(oneByOne("bottom", {0}, true), addNode());
    dispatcher->addEventListenerWithSceneGraphPriority(top, addNode());
    send(Code::BEGAN, {0});
    topClaims.clear();
    // There was no release in between. The top listener refuses this time and the bottom one
    // claims, so the move has to go to the bottom alone.
    send(Code::BEGAN, {0});
    send(Code::MOVED, {0});
    EXPECT_EQ(calls, (Calls{"top began", "top began", "bottom began 0", "bottom moved 0"}));
}

TEST_F(TouchDispatch, AListenerThatRemovesItselfSeesNoFurtherTouchOfTheEvent) {
    // The top listener takes finger 0 and leaves at once: finger 0 is swallowed all the same but
    // nobody claims it, so its move goes to the all-at-once listener; finger 1 skips the leaver.
    auto* leaving = oneByOne("leaving", {0}, true);
    // The listener is removed while its own callback is running, so the dispatcher must keep it
    // alive until the callback has returned.
    leaving->onTouchBegan = [this, leaving](Touch* touch, Event*) {
        calls.push_back("leaving began " + std::to_string(touch->getID()));
        dispatcher->removeEventListener(leaving);
        return true;
    };
    dispatcher->addEventListenerWithSceneGraphPriority(oneByOne("bottom", {0, 1}, true), addNode());
    dispatcher->addEventListenerWithSceneGraphPriority(leaving, addNode());
    dispatcher->addEventListenerWithSceneGraphPriority(allAtOnce("all"), addNode(nullptr, -1));

    // Finger 0 is swallowed by the leaver and finger 1 by the bottom listener, so nothing is left
    // for an "all began" line.
    send(Code::BEGAN, {0, 1});
    send(Code::MOVED, {0, 1});
    EXPECT_EQ(calls, (Calls{"leaving began 0", "bottom began 1", "bottom moved 1", "all moved 0"}));
}

TEST_F(TouchDispatch, CurrentTargetIsTheListenersNode) {
    Node* node = addNode();
    Node* seen = nullptr;
    auto* listener = EventListenerTouchOneByOne::create();
    // The target is read during the call because the event is gone once `send` returns. Refusing
    // the touch does not matter here, as the offer alone sets the target.
    listener->onTouchBegan = [&seen](Touch*, Event* event) {
        seen = event->getCurrentTarget();
        return false;
    };
    dispatcher->addEventListenerWithSceneGraphPriority(listener, node);
    send(Code::BEGAN, {0});
    EXPECT_EQ(seen, node);
}

}  // namespace
}  // namespace engine::testing
