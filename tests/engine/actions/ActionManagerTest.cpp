// ActionManagerTest.cpp — running, finding, pausing and removing actions, targets kept alive
// while they have actions, and call-backs that stop their own action or remove their target.
#include "ActionFixture.h"

#include <string>

namespace engine::test {
namespace {

using ActionManagerTest = ActionFixture;

// A node that notes its destruction.
struct Watched : Node {
    // Must be set before the node dies, since the destructor writes through it unchecked; the bool
    // has to outlive the node.
    bool* destroyed = nullptr;
    ~Watched() override { *destroyed = true; }
};

// Tags need not be unique. A lookup gives the earliest match and stopActionByTag() removes just
// that one, while stopAllActionsByTag() removes the rest. With tags 5, 5, 6 and one more 5, only
// `third` is left at the end.
TEST_F(ActionManagerTest, TagsFindAndStopActions) {
    auto* first = run(DelayTime::create(1));
    auto* second = run(DelayTime::create(1));
    auto* third = run(DelayTime::create(1));
    first->setTag(5);
    second->setTag(5);
    third->setTag(6);
    EXPECT_EQ(node->getActionByTag(5), first);
    EXPECT_EQ(node->getActionByTag(9), nullptr);
    node->stopActionByTag(5);
    EXPECT_EQ(node->getActionByTag(5), second);
    run(DelayTime::create(1))->setTag(5);
    node->stopAllActionsByTag(5);
    EXPECT_EQ(node->getActionByTag(5), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    node->stopAction(third);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, ActionsOfATargetStepInTheOrderRun) {
    std::string order;
    // Each delay of 0.01 s is shorter than a frame of 1/60 s, so all three letters are written in
    // a single update and show the order within it.
    for (char letter : std::string("abc"))
        run(Sequence::create(DelayTime::create(0.01f),
                             CallFunc::create([&order, letter] { order += letter; })));
    stepFrames(1);
    EXPECT_EQ(order, "abc");
}

// At 60 points a second, 10 frames move the node to 10. The 100 paused frames add nothing and do
// not use up the action's time, so 50 more frames complete the second at 60.
TEST_F(ActionManagerTest, PausedTargetsAreSkipped) {
    run(MoveBy::create(1, {60, 0}));
    stepFrames(10);
    manager()->pauseTarget(node);
    stepFrames(100);
    EXPECT_NEAR(node->getPositionX(), 10, 1e-4f);
    manager()->resumeTarget(node);
    stepFrames(50);
    EXPECT_EQ(node->getPositionX(), 60);

    // Actions run on a node outside a running scene start paused.
    Node* idle = Node::create();
    // runAction() takes the paused state from the node, while the fixture's run() passes false for
    // it.
    idle->runAction(MoveBy::create(1, {60, 0}));
    stepFrames(10);
    EXPECT_EQ(idle->getPositionX(), 0);
}

TEST_F(ActionManagerTest, TargetIsKeptWhileItHasActions) {
    bool destroyed = false;
    auto* target = new Watched;
    target->destroyed = &destroyed;
    run(DelayTime::create(0.5f), target);
    target->release();  // only the action manager holds it now
    AutoreleasePool::current().clear();
    EXPECT_FALSE(destroyed);
    // 30 frames of 1/60 s complete the 0.5 s delay, after which the manager gives up the target.
    stepFrames(30);
    EXPECT_FALSE(destroyed);  // released to the pool, not under the caller
    AutoreleasePool::current().clear();
    EXPECT_TRUE(destroyed);
}

TEST_F(ActionManagerTest, ActionAddedDuringAnUpdateStepsFromTheNextOne) {
    Node* other = Node::create();
    // Covers two ways of changing the lists during an update: another action for the target being
    // stepped, and a target that is new to the manager. Neither moves in this frame; in the next
    // each moves 60 / 60 = 1 point.
    run(CallFunc::create([&] {
        run(MoveBy::create(1, {60, 0}));
        run(MoveBy::create(1, {60, 0}), other);
    }));
    stepFrames(1);
    EXPECT_EQ(node->getPositionX(), 0);
    EXPECT_EQ(other->getPositionX(), 0);
    stepFrames(1);
    EXPECT_NEAR(node->getPositionX(), 1, 1e-4f);
    EXPECT_NEAR(other->getPositionX(), 1, 1e-4f);
}

// Runs each call-back from inside a sequence, then again with the sequence inside a RepeatForever.
// Whatever was stopped must not go on: the call-back runs once, the steps after it do not run, and
// the child stays at 1.
TEST_F(ActionManagerTest, CallBacksMayStopOrRemoveWhatRunsThem) {
    struct Case {
        const char* name;
        std::function<void(Node* target, Action* running)> callBack;
        // Told apart from having no actions: removing everything from the manager leaves the child
        // with its parent.
        bool removedFromParent;
        bool neighbourStops;  // the target's other action
    };
    const Case cases[] = {
        {"stops its own action", [](Node* n, Action* a) { n->stopAction(a); }, false, false},
        {"stops all actions", [](Node* n, Action*) { n->stopAllActions(); }, false, true},
        {"stops by tag", [](Node* n, Action*) { n->stopAllActionsByTag(42); }, false, false},
        {"removes the target", [](Node* n, Action*) { n->removeFromParentAndCleanup(true); }, true, true},
        {"removes everything", [](Node*, Action*) { manager()->removeAllActions(); }, false, true},
    };
    for (bool forever : {false, true}) {
        for (const Case& c : cases) {
            std::string name = std::string(c.name) + (forever ? " (forever)" : "");
            Node* parent = Node::create();
            Node* child = Node::create();
            parent->addChild(child);
            int calls = 0, after = 0;
            // Captured by reference, because the sequence is built before the outer action exists.
            // It is assigned below, before the first step.
            Action* running = nullptr;
            auto* sequence =
                Sequence::create(MoveBy::create(0.1f, {1, 0}), CallFuncN::create([&](Node* target) {
                                     ++calls;
                                     c.callBack(target, running);
                                 }),
                                 CallFunc::create([&] { ++after; }), MoveBy::create(0.1f, {1, 0}));
            // The action given to the manager is the wrapper in the forever case. Stopping has to
            // name this one, not the inner sequence, so the tag goes on it too.
            running = forever ? static_cast<Action*>(RepeatForever::create(sequence)) : sequence;
            running->setTag(42);
            run(running, child);
            // The neighbour lasts 5 s, far beyond the 0.5 s stepped, so it can vanish only by
            // being stopped.
            run(DelayTime::create(5), child);
            // 0.5 s is more than twice the sequence's 0.2 s. A sequence that went on would reach
            // position 2 and set `after`, and a repeating one would call back again.
            stepFrames(30);
            EXPECT_EQ(calls, 1) << name;
            EXPECT_EQ(after, 0) << name;
            EXPECT_EQ(child->getPositionX(), 1) << name;
            EXPECT_EQ(child->getParent() == nullptr, c.removedFromParent) << name;
            EXPECT_EQ(child->getNumberOfRunningActions(), c.neighbourStops ? 0u : 1u) << name;
            manager()->removeAllActions();
            // Cleared after the checks, which still read a child that may have lost its parent and
            // its actions.
            AutoreleasePool::current().clear();
        }
    }
}

// Three runs of 0.5 s take about 90 frames, and 120 leave room to spare. Each run moves the node
// by 1, giving 3; the third call does not restart, so no action remains.
TEST_F(ActionManagerTest, CallBackMayRestartItsOwnSequence) {
    int calls = 0;
    Sequence* sequence = nullptr;
    sequence = Sequence::create(MoveBy::create(0.5f, {1, 0}), CallFunc::create([&] {
                                    if (++calls < 3) {
                                        // The stop must come first, since an action that is still
                                        // running is refused when run again.
                                        node->stopAction(sequence);
                                        node->runAction(sequence);
                                        // The node is outside a running scene, so runAction()
                                        // starts it paused; without this the second run would
                                        // never step.
                                        manager()->resumeTarget(node);
                                    }
                                }));
    run(sequence);
    stepFrames(120);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(node->getPositionX(), 3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// Each refused call must leave the counts as they were: nothing is added for a null action or
// target, the one valid run stays single, and removing null or an unknown action does not disturb
// it.
TEST_F(ActionManagerTest, BadCallsAreRefused) {
    auto* action = DelayTime::create(1);
    manager()->addAction(nullptr, node, false);
    manager()->addAction(action, nullptr, false);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    run(action);
    run(action);  // already running here
    Node* other = Node::create();
    run(action, other);  // running elsewhere: sharing it would corrupt both
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(other->getNumberOfRunningActions(), 0u);
    manager()->removeAction(nullptr);
    manager()->removeAction(DelayTime::create(1));  // never run
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

}  // namespace
}  // namespace engine::test
