// Ending and cancelling a touch from code, and the listeners' life with the node.
#include "tests/framework/touch/TouchFixture.h"

#include "engine/base/Scheduler.h"
#include "engine/events/EventDispatcher.h"
#include "framework/touch/ZKLayer.h"

namespace touchtest {
namespace {

using engine::Vec2;

// Feeds presses and moves to sprites whose callbacks end or cancel the touch through the event's
// base, then compares the logged callbacks. Ending is deferred: its callbacks arrive with the next
// frame step, while cancelling acts within the event and reports nothing. Because a scheduled
// ending and the registered listeners can outlive a scene change, the later tests free nodes, move
// them between scenes and clear the dispatcher.
class EndingTouches : public TouchTest {};

TEST_F(EndingTouches, EndThisTouchInWillMoveToEndsItOnTheNextFrame) {
    ZKSprite* sprite = addSprite({300, 300}, {100, 100});
    CallLog log;
    log.watchAll(sprite);
    log.watchMoves(sprite);
    sprite->setOnWillMoveTo([&](engine::Node*, ZKTouchEvent* event) {
        log.calls.push_back("willMove");
        event->base->endThisTouch(event->touch);
        return true;
    });
    press({300, 300});
    move({340, 300});
    move({360, 300});  // ignored: the touch has ended
    EXPECT_EQ(log.take(), (Calls{"willMove"}));
    // The scheduled ending runs in this step. It reports moveEnded although no moving was ever
    // logged, since the touch ended inside willMove.
    gl.step();
    EXPECT_EQ(log.take(), (Calls{"moveEnded", "ended"}));
    // Lifting the real finger later must not deliver the ending a second time.
    release({360, 300});
    gl.step();
    EXPECT_TRUE(log.take().empty());
    EXPECT_EQ(ZKBase::globalMovingTouchId, -1);

    // The next touch works as usual.
    waitMs(1000);
    tap({300, 300});
    EXPECT_EQ(log.take(), (Calls{"click", "ended"}));
}

TEST_F(EndingTouches, EndThisTouchWithinTheZoneGivesTheClickNextFrame) {
    ZKSprite* sprite = addSprite({300, 300}, {100, 100});
    CallLog log;
    log.watchAll(sprite);
    sprite->setOnWillMoveTo([](engine::Node*, ZKTouchEvent* event) {
        event->base->endThisTouch(event->touch);
        return false;
    });
    press({300, 300});
    // Nothing is released in this test, so the click can only come from endThisTouch. A shift of 2
    // points still counts as a click, unlike the 40 points in the test above.
    move({302, 300});
    gl.step();
    EXPECT_EQ(log.take(), (Calls{"click", "ended"}));
}

TEST_F(EndingTouches, ANodeFreedBeforeItsEndingFrameIsLeftAlone) {
    ZKSprite* sprite = addSprite({300, 300}, {100, 100});
    sprite->setOnWillMoveTo([](engine::Node*, ZKTouchEvent* event) {
        event->base->endThisTouch(event->touch);
        return true;
    });
    // Drops the pool's reference, leaving the scene as the last owner, so that removeFromParent
    // really frees the sprite.
    engine::AutoreleasePool::current().clear();
    press({300, 300});
    move({340, 300});
    // Converted while the sprite is alive, because the ZKBase part may sit at another address than
    // the sprite. Afterwards the pointer serves only as a lookup key and is not dereferenced.
    const ZKBase* touchBase = sprite;  // what the ending call is scheduled for
    sprite->removeFromParent();  // frees it
    EXPECT_FALSE(engine::Director::getInstance()->getScheduler()->isTargetScheduled(touchBase))
        << "its ending call would run on freed memory";
    gl.step(2);
    release({340, 300});
}

TEST_F(EndingTouches, CancelThisTouchDeliversNothingAndRestoresTheSelectedLook) {
    ZKSprite* sprite = addSprite({300, 300}, {100, 100});
    CallLog log;
    log.watchAll(sprite);
    sprite->setOnMoving([&](engine::Node*, ZKTouchEvent* event) {
        log.calls.push_back("moving");
        event->base->cancelThisTouch(event->touch);
    });
    press({300, 300});
    EXPECT_EQ(sprite->getColor(), (engine::Color3B{166, 166, 166}));
    move({340, 300});
    // The tint is gone before any frame step, so cancelling restores the look at once.
    EXPECT_EQ(sprite->getColor(), engine::Color3B::white());
    move({360, 300});
    release({360, 300});
    gl.step();
    EXPECT_EQ(log.take(), (Calls{"moving"}));
    EXPECT_EQ(ZKBase::globalMovingTouchId, -1);
}

TEST_F(EndingTouches, ATouchAbleCallbackThatEndsTheTouchStillClaimsIt) {
    ZKSprite* under = addSprite({300, 300}, {100, 100});
    CallLog below;
    below.watchAll(under);
    // Same place and z order, added later, so this sprite is offered the touch first.
    ZKSprite* top = addSprite({300, 300}, {100, 100});
    CallLog above;
    above.watchAll(top);
    top->setOnTouchAble([](engine::Node*, ZKTouchEvent* event) {
        event->base->cancelThisTouch(event->touch);
        return true;
    });
    tap({300, 300});
    EXPECT_TRUE(above.take().empty());
    // Returning true keeps the touch from falling through to the lower sprite, even though it was
    // cancelled inside the callback.
    EXPECT_TRUE(below.take().empty());
    EXPECT_EQ(top->getColor(), engine::Color3B::white());
}

TEST_F(EndingTouches, ListenersComeWithAbilitiesAndGoWithTheScene) {
    ZKSprite* sprite = addSprite({300, 300}, {100, 100});
    CallLog log;
    // Ended and cancelled callbacks alone don't make a node touchable, unlike the click callback
    // that watchAll sets.
    log.watchEnds(sprite);
    tap({300, 300});
    EXPECT_TRUE(log.take().empty());  // no ability yet

    sprite->setClickAble(true);  // while running: registers at once
    tap({300, 300});
    EXPECT_EQ(log.take(), (Calls{"ended"}));

    // With automatic registration off, the owner adds the listeners.
    engine::RefPtr<ZKLayer> layer(ZKLayer::create());
    ZKSprite* child = addSprite({500, 500}, {100, 100}, layer.get());
    CallLog childLog;
    childLog.watchAll(child);
    // Set before the layer enters the scene, since entering is when listeners would be registered.
    layer->setAutoRegisterTouchEventListener(false, true);
    scene->addChild(layer.get());
    tap({500, 500});
    EXPECT_TRUE(childLog.take().empty());
    child->addTouchEventListener(true, false);
    waitMs(1000);
    tap({500, 500});
    EXPECT_EQ(childLog.take(), (Calls{"click", "ended"}));
    layer->removeFromParent();  // the owner's listeners stay until it removes them
    child->removeTouchEventListener();
}

TEST_F(EndingTouches, ADirectorResetDoesNotLeaveANodeDeaf) {
    // The reference keeps the sprite alive while it has no parent between the two scenes.
    engine::RefPtr<ZKSprite> sprite(ZKSprite::create());
    sprite->setContentSize({100, 100});
    sprite->setPosition(300, 300);
    CallLog log;
    log.watchAll(sprite.get());
    scene->addChild(sprite.get());
    // Drops the listeners without telling the sprite. Entering the next scene must register new
    // ones, not rely on the old registration.
    engine::Director::getInstance()->getEventDispatcher()->removeAllEventListeners();
    sprite->removeFromParent();
    engine::Scene* next = gl.runScene();
    next->addChild(sprite.get());
    tap({300, 300});
    EXPECT_EQ(log.take(), (Calls{"click", "ended"}));
}

}  // namespace
}  // namespace touchtest
