// Delivery order across fixed priorities and the scene graph, and what makes a listener take part.
#include "tests/engine/events/DispatchFixture.h"

#include <algorithm>

namespace engine::testing {
namespace {

using Order = std::vector<std::string>;

class ListenerOrder : public DispatchFixture {};

// Listeners on nodes hear events in the reverse of drawing order. A higher global z-order comes
// first; within the tree, children at z 0 or above precede their parent and those below zero
// follow it. That gives aChild, a, aBelow for one subtree, and puts back after scene.
TEST_F(ListenerOrder, FixedBelowZeroThenTopmostNodeFirstThenFixedAboveZero) {
    // scene
    //   back (z -1)
    //   a (z 0): aBelow (z -1), aChild (z 0)
    //   b (z 0, added after a)
    //   top (z 0, global z 1)
    Node* back = addNode(scene.get(), -1);
    // Nodes at the same z-order rank by when they were added, the latest on top, so b will come
    // before a.
    Node* a = addNode();
    Node* aBelow = addNode(a, -1);
    Node* aChild = addNode(a);
    Node* b = addNode();
    Node* top = addNode();
    top->setGlobalZOrder(1);

    // Added out of order so that the order of adding cannot explain the result.
    dispatcher->addEventListenerWithFixedPriority(recorder("fixed 5"), 5);
    dispatcher->addEventListenerWithSceneGraphPriority(recorder("aChild"), aChild);
    dispatcher->addEventListenerWithSceneGraphPriority(recorder("back"), back);
    dispatcher->addEventListenerWithFixedPriority(recorder("fixed -1"), -1);
    dispatcher->addEventListenerWithSceneGraphPriority(recorder("top"), top);
    dispatcher->addEventListenerWithFixedPriority(recorder("fixed 2"), 2);
    dispatcher->addEventListenerWithSceneGraphPriority(recorder("scene"), scene.get());
    dispatcher->addEventListenerWithSceneGraphPriority(recorder("b"), b);
    dispatcher->addEventListenerWithFixedPriority(recorder("fixed -10"), -10);
    dispatcher->addEventListenerWithSceneGraphPriority(recorder("a"), a);
    // Equal fixed priorities keep the order in which they were added, so this one follows the
    // first listener at 2.
    dispatcher->addEventListenerWithFixedPriority(recorder("fixed 2, later"), 2);
    dispatcher->addEventListenerWithSceneGraphPriority(recorder("aBelow"), aBelow);

    EXPECT_EQ(callsOfOneKey(), (Order{"fixed -10", "fixed -1", "top", "b", "aChild", "a", "aBelow", "scene",
                                      "back", "fixed 2", "fixed 2, later", "fixed 5"}));

    // Raising a above b and dropping top's global z-order take effect at the next dispatch.
    a->setLocalZOrder(2);
    top->setGlobalZOrder(0);
    // The whole subtree of a moves ahead as one block. With its global z-order back at 0, top
    // ranks by its place in the tree: behind a at z 2, but before b, which was added earlier.
    EXPECT_EQ(callsOfOneKey(), (Order{"fixed -10", "fixed -1", "aChild", "a", "aBelow", "top", "b", "scene",
                                      "back", "fixed 2", "fixed 2, later", "fixed 5"}));
}

// The dispatcher keeps the order it sorted: each step here changes the tree between dispatches.
TEST_F(ListenerOrder, KeptOrderFollowsEveryTreeChange) {
    Node* a = addNode();
    Node* b = addNode();
    Node* c = addNode();
    dispatcher->addEventListenerWithSceneGraphPriority(recorder("a"), a);
    dispatcher->addEventListenerWithSceneGraphPriority(recorder("b"), b);
    dispatcher->addEventListenerWithSceneGraphPriority(recorder("c"), c);
    EXPECT_EQ(callsOfOneKey(), (Order{"c", "b", "a"}));

    // Holds a while it has no parent, so that it can be added again below.
    RefPtr<Node> keep(a);
    a->removeFromParentAndCleanup(false);  // moved to the front, under c
    c->addChild(a);
    // As a child of c at z 0, a now comes just before c instead of last.
    EXPECT_EQ(callsOfOneKey(), (Order{"a", "c", "b"}));

    c->removeFromParentAndCleanup(false);  // leaves with a: both silent
    EXPECT_EQ(callsOfOneKey(), (Order{"b"}));
    scene->addChild(c, -1);  // back behind b
    // At z -1 the node c falls behind b, and its child a moves with it while still preceding it.
    EXPECT_EQ(callsOfOneKey(), (Order{"b", "a", "c"}));

    Node* d = addNode(b);
    dispatcher->addEventListenerWithSceneGraphPriority(recorder("d"), d);
    EXPECT_EQ(callsOfOneKey(), (Order{"d", "b", "a", "c"}));
    // Going from z 0 to -1 takes d from before its parent to just after it.
    b->reorderChild(d, -1);
    EXPECT_EQ(callsOfOneKey(), (Order{"b", "d", "a", "c"}));
    // Global z-order lifts only the node it is set on. The child a keeps its own value of 0 and
    // stays at the back, where the tree places it.
    c->setGlobalZOrder(3);
    EXPECT_EQ(callsOfOneKey(), (Order{"c", "b", "d", "a"}));
}

TEST_F(ListenerOrder, SetPriorityMovesFixedListenersOnly) {
    auto* early = recorder("early");
    auto* late = recorder("late");
    auto* node = recorder("node");
    dispatcher->addEventListenerWithFixedPriority(early, -1);
    dispatcher->addEventListenerWithFixedPriority(late, 1);
    dispatcher->addEventListenerWithSceneGraphPriority(node, addNode());

    // Going from -1 to 3 carries the listener across the whole scene graph block, from before the
    // node listeners to the very end.
    dispatcher->setPriority(early, 3);
    EXPECT_EQ(callsOfOneKey(), (Order{"node", "late", "early"}));

    test::LogLines log;
    // Priority 0 stands for scene graph listeners, so a fixed listener may not take it, and a node
    // listener may not leave it. Both calls log one line and leave priorities and order as they
    // were.
    dispatcher->setPriority(late, 0);
    dispatcher->setPriority(node, -5);
    EXPECT_EQ(late->getFixedPriority(), 1);
    EXPECT_EQ(node->getFixedPriority(), 0);
    EXPECT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(callsOfOneKey(), (Order{"node", "late", "early"}));
}

// Six refusals, one log line each: no listener, priority 0, no node, no callback, a listener
// already registered, and a custom listener without a callback.
TEST_F(ListenerOrder, RefusedRegistrationsAreLoggedAndChangeNothing) {
    auto* registered = recorder("registered");
    dispatcher->addEventListenerWithFixedPriority(registered, 1);
    auto* withoutCallback = EventListenerKeyboard::create();
    auto* offeredWithPriorityZero = recorder("priority 0");
    auto* offeredWithoutNode = recorder("no node");

    test::LogLines log;
    dispatcher->addEventListenerWithFixedPriority(nullptr, 1);
    dispatcher->addEventListenerWithFixedPriority(offeredWithPriorityZero, 0);
    dispatcher->addEventListenerWithSceneGraphPriority(offeredWithoutNode, nullptr);
    dispatcher->addEventListenerWithFixedPriority(withoutCallback, 1);
    // Adding a registered listener again does not move it: it keeps priority 1 and is called once
    // per key. Changing the priority takes setPriority.
    dispatcher->addEventListenerWithFixedPriority(registered, -1);
    EXPECT_EQ(dispatcher->addCustomEventListener("empty", nullptr), nullptr);

    EXPECT_EQ(log.lines.size(), 6u);
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the line begins with the prefix.
    for (const auto& line : log.lines) EXPECT_EQ(line.rfind("EventDispatcher: ", 0), 0u) << line;
    EXPECT_FALSE(offeredWithPriorityZero->isRegistered());
    EXPECT_FALSE(offeredWithoutNode->isRegistered());
    EXPECT_FALSE(withoutCallback->isRegistered());
    EXPECT_EQ(registered->getFixedPriority(), 1);
    EXPECT_EQ(callsOfOneKey(), (Order{"registered"}));
}

TEST_F(ListenerOrder, NodeIsNotRetainedAndItsListenerWaitsUntilItRuns) {
    RefPtr<Node> offstage(Node::create());
    // The count is compared before and after registration, because a reference held by the
    // dispatcher would keep the node from being destroyed and from taking its listeners along.
    const unsigned references = offstage->getReferenceCount();
    auto* listener = recorder("offstage");
    dispatcher->addEventListenerWithSceneGraphPriority(listener, offstage.get());
    EXPECT_EQ(offstage->getReferenceCount(), references);
    EXPECT_EQ(listener->getAssociatedNode(), offstage.get());
    // The node has not entered a running scene yet, so its listener is registered but paused.
    EXPECT_TRUE(listener->isPaused());
    EXPECT_TRUE(callsOfOneKey().empty());

    // Joining the running scene resumes the listener without a second registration.
    scene->addChild(offstage.get());
    EXPECT_EQ(callsOfOneKey(), (Order{"offstage"}));
}

// Tries each way to silence a listener and undoes it again. The fixed listener acts as a control
// in the node steps, showing that only the listener under the affected node falls silent.
TEST_F(ListenerOrder, ExitPauseAndDisableSilenceAListenerUntilUndone) {
    Node* parent = addNode();
    Node* child = addNode(parent);
    // Keeps the parent, and through it the child, alive while they are off the tree.
    RefPtr<Node> keep(parent);
    dispatcher->addEventListenerWithSceneGraphPriority(recorder("child"), child);
    auto* fixed = recorder("fixed");
    dispatcher->addEventListenerWithFixedPriority(fixed, 1);

    parent->removeFromParent();  // the child exits with its parent
    EXPECT_EQ(callsOfOneKey(), (Order{"fixed"}));
    // The registration outlives the removal, so adding the parent back is enough for the child to
    // hear keys again.
    scene->addChild(parent);
    EXPECT_EQ(callsOfOneKey(), (Order{"child", "fixed"}));

    child->pause();
    EXPECT_EQ(callsOfOneKey(), (Order{"fixed"}));
    child->resume();
    EXPECT_EQ(callsOfOneKey(), (Order{"child", "fixed"}));

    // The parent has no listener of its own. The child falls silent only because the call is
    // recursive.
    dispatcher->pauseEventListenersForTarget(parent, /*recursive*/ true);
    EXPECT_EQ(callsOfOneKey(), (Order{"fixed"}));
    dispatcher->resumeEventListenersForTarget(parent, /*recursive*/ true);

    // A fixed listener has no node to pause, so it is switched off by its own flag, which leaves
    // the child's listener alone.
    fixed->setEnabled(false);
    EXPECT_EQ(callsOfOneKey(), (Order{"child"}));
    fixed->setEnabled(true);
}

TEST_F(ListenerOrder, DisabledDispatcherDropsInputButDeliversCustomEvents) {
    dispatcher->addEventListenerWithFixedPriority(recorder("key"), 1);
    auto* touches = EventListenerTouchOneByOne::create();
    touches->onTouchBegan = [this](Touch*, Event*) {
        calls.push_back("touch");
        return true;
    };
    dispatcher->addEventListenerWithFixedPriority(touches, 1);
    dispatcher->addCustomEventListener("AsyncPreloadCompleteNotification",
                                       [this](EventCustom*) { calls.push_back("custom"); });
    // Held by the test because both rounds below send the same touch.
    RefPtr<Touch> finger(Touch::create(0, Vec2{}, Vec2{}));
    // Sends one event of each kind in a fixed order, so the names come back as key, touch, custom.
    // It clears the list itself, since callsOfOneKey would cover the key alone.
    auto sendAll = [&] {
        calls.clear();
        releaseKey();
        EventTouch began(EventTouch::EventCode::BEGAN, {finger.get()});
        dispatcher->dispatchEvent(&began);
        dispatcher->dispatchCustomEvent("AsyncPreloadCompleteNotification");
        return calls;
    };

    dispatcher->setEnabled(false);
    EXPECT_EQ(sendAll(), (Order{"custom"}));
    dispatcher->setEnabled(true);
    EXPECT_EQ(sendAll(), (Order{"key", "touch", "custom"}));
}

// The plain call removes the parent's listener and spares the child's. The parent's is then
// registered anew, so that the recursive call has both to remove.
TEST_F(ListenerOrder, RemovalForTargetIsRecursiveOnlyWhenAsked) {
    Node* parent = addNode();
    Node* child = addNode(parent);
    dispatcher->addEventListenerWithSceneGraphPriority(recorder("parent"), parent);
    dispatcher->addEventListenerWithSceneGraphPriority(recorder("child"), child);

    dispatcher->removeEventListenersForTarget(parent);
    EXPECT_EQ(callsOfOneKey(), (Order{"child"}));
    dispatcher->addEventListenerWithSceneGraphPriority(recorder("parent"), parent);
    dispatcher->removeEventListenersForTarget(parent, /*recursive*/ true);
    EXPECT_TRUE(callsOfOneKey().empty());
}

TEST_F(ListenerOrder, DestroyedNodeTakesItsListenersAlong) {
    // The extra reference keeps the listener readable after the dispatcher has dropped it, so the
    // checks can show that it no longer points at the destroyed node.
    RefPtr<EventListener> listener(recorder("doomed"));
    dispatcher->addEventListenerWithSceneGraphPriority(listener.get(), addNode());
    // Leaving the tree is not enough to destroy the node, since the autorelease pool still holds a
    // reference until it is cleared.
    scene->removeAllChildren();
    AutoreleasePool::current().clear();  // the node's last reference goes here
    EXPECT_FALSE(listener->isRegistered());
    EXPECT_EQ(listener->getAssociatedNode(), nullptr);
    EXPECT_TRUE(callsOfOneKey().empty());
}

}  // namespace
}  // namespace engine::testing
