// Listeners added, removed or re-added from inside a callback, nodes destroyed by their own
// listener, and dispatches nested inside a callback.
#include "tests/engine/events/DispatchFixture.h"

namespace engine::testing {
namespace {

using Calls = std::vector<std::string>;

// Adds listeners that change the dispatcher while it is delivering. They write to the same calls
// list as the fixture's recorders, and callsOfOneKey clears that list first, so each expectation
// covers exactly one key release.
class DispatchChanges : public DispatchFixture {
protected:
    // A key listener at fixed priority that records `name` and then runs `action`.
    EventListenerKeyboard* acting(const std::string& name, int priority, std::function<void()> action) {
        auto* listener = EventListenerKeyboard::create();
        // The name is recorded before the action runs, so a listener that removes itself still
        // shows up in the dispatch that removed it.
        listener->onKeyReleased = [this, name, action](EventKeyboard::KeyCode, Event*) {
            calls.push_back(name);
            action();
        };
        dispatcher->addEventListenerWithFixedPriority(listener, priority);
        return listener;
    }
};

// Covers a listener that removes itself while running and one removed by another before its turn
// came. The listener at priority 4 proves that delivery goes on past both gaps, and the second key
// release proves that the removals last.
TEST_F(DispatchChanges, RemovedListenersAreNeverCalledAgain) {
    // Both pointers are declared up front because the callbacks capture them by reference and read
    // them only when called, after they have been assigned.
    EventListener* self = nullptr;
    EventListener* later = nullptr;
    self = acting("self", 1, [&] { dispatcher->removeEventListener(self); });
    acting("remover", 2, [&] { dispatcher->removeEventListener(later); });
    later = recorder("later");
    dispatcher->addEventListenerWithFixedPriority(later, 3);
    acting("last", 4, [] {});

    EXPECT_EQ(callsOfOneKey(), (Calls{"self", "remover", "last"}));
    EXPECT_EQ(callsOfOneKey(), (Calls{"remover", "last"}));
}

TEST_F(DispatchChanges, RemovingEverythingStopsTheDispatch) {
    acting("first", 1, [&] { dispatcher->removeAllEventListeners(); });
    acting("second", 2, [] {});
    EXPECT_EQ(callsOfOneKey(), (Calls{"first"}));
    EXPECT_TRUE(callsOfOneKey().empty());
}

// One new listener sorts before the running one and one after it. Even the later one, whose place
// has not been reached yet, must wait for the next dispatch.
TEST_F(DispatchChanges, AListenerAddedDuringADispatchJoinsTheNextOne) {
    bool added = false;
    acting("adder", 1, [&] {
        // Without this guard the second key release would add two more listeners.
        if (added) return;
        added = true;
        dispatcher->addEventListenerWithFixedPriority(recorder("new, before"), -1);
        dispatcher->addEventListenerWithFixedPriority(recorder("new, after"), 2);
    });
    EXPECT_EQ(callsOfOneKey(), (Calls{"adder"}));
    EXPECT_EQ(callsOfOneKey(), (Calls{"new, before", "adder", "new, after"}));
}

// Re-adding counts as a new registration, even though the listener was due at priority 2 in this
// very dispatch and moves to 3. It therefore misses the current key and is called once, not twice,
// for the next one.
TEST_F(DispatchChanges, AListenerRemovedAndAddedAgainInOneDispatchIsCalledOnce) {
    auto* again = recorder("again");
    dispatcher->addEventListenerWithFixedPriority(again, 2);
    bool done = false;
    acting("juggler", 1, [&] {
        if (done) return;
        done = true;
        dispatcher->removeEventListener(again);
        dispatcher->addEventListenerWithFixedPriority(again, 3);
    });
    EXPECT_EQ(callsOfOneKey(), (Calls{"juggler"}));
    EXPECT_EQ(callsOfOneKey(), (Calls{"juggler", "again"}));
}

TEST_F(DispatchChanges, ACallbackMayDestroyItsOwnNode) {
    Node* first = addNode();
    Node* second = addNode(first);
    AutoreleasePool::current().clear();  // the tree holds the only references now
    // This reference keeps the listener alive after its node is gone, so its state can be checked
    // below.
    RefPtr<EventListenerKeyboard> own(EventListenerKeyboard::create());
    own->onKeyReleased = [&](EventKeyboard::KeyCode, Event* event) {
        calls.push_back("own");
        EXPECT_EQ(event->getCurrentTarget(), second);
        first->removeFromParent();  // frees both nodes
    };
    // The child's listener runs before its parent's, so freeing both nodes here also has to drop
    // the parent's listener, which is still waiting. The fixed listener belongs to no node and
    // still gets the key.
    dispatcher->addEventListenerWithSceneGraphPriority(own.get(), second);
    dispatcher->addEventListenerWithSceneGraphPriority(recorder("parent"), first);
    dispatcher->addEventListenerWithFixedPriority(recorder("fixed"), 1);

    EXPECT_EQ(callsOfOneKey(), (Calls{"own", "fixed"}));
    EXPECT_FALSE(own->isRegistered());
    EXPECT_EQ(own->getAssociatedNode(), nullptr);
    EXPECT_EQ(callsOfOneKey(), (Calls{"fixed"}));
}

TEST_F(DispatchChanges, ReleasingAListenerThatOwnsANodeRemovesThatNodesListeners) {
    // The last reference to the node sits in a listener's callback: purging the listener destroys
    // the node, whose destructor removes further listeners while the purge is under way.
    RefPtr<Node> held(Node::create());
    scene->addChild(held.get());
    dispatcher->addEventListenerWithSceneGraphPriority(recorder("held"), held.get());
    EventListener* owner = nullptr;
    // The init capture copies the reference into the callback. Once the tree, the local variable
    // and the autorelease pool let go, that copy alone keeps the node alive.
    owner = acting("owner", 1, [&, node = held] { dispatcher->removeEventListener(owner); });
    held->removeFromParent();
    held = nullptr;
    AutoreleasePool::current().clear();

    EXPECT_EQ(callsOfOneKey(), (Calls{"owner"}));
    EXPECT_TRUE(callsOfOneKey().empty());
}

// The outer dispatch is at priority 1 when the nested one removes the listener waiting at priority
// 2. The outer one must notice this when it resumes, so "below" never appears.
TEST_F(DispatchChanges, NestedDispatchesSeeRemovalsOfTheOuterOne) {
    EventListener* keyBelow = nullptr;
    std::vector<std::string> data;
    dispatcher->addCustomEventListener("nested", [&](EventCustom* event) {
        data.push_back(static_cast<const char*>(event->getUserData()));
        dispatcher->removeEventListener(keyBelow);
    });
    // A writable array, since user data travels as a plain void pointer and a string literal is
    // const. The custom listener casts it back to text.
    char text[] = "from the key";
    acting("key", 1, [&] { dispatcher->dispatchCustomEvent("nested", text); });
    keyBelow = recorder("below");
    dispatcher->addEventListenerWithFixedPriority(keyBelow, 2);

    EXPECT_EQ(callsOfOneKey(), (Calls{"key"}));
    EXPECT_EQ(data, (std::vector<std::string>{"from the key"}));
}

}  // namespace
}  // namespace engine::testing
