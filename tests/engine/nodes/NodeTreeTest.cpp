// The child list: z-order, removal from callbacks, lifecycle notifications, cascading colour.
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"
#include "tests/support/AutoreleaseTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Color3B;
using engine::Node;

namespace {

// Exercises the child list of a node: its sorting, the order of enter, exit and cleanup calls
// through a subtree, refused additions, changes made from inside callbacks, and cascaded opacity
// and colour. Recorder nodes append each lifecycle call to a log owned by the test, so an expected
// vector of strings pins both which calls were made and in what order. runningRoot enters a scene
// by hand, without a director, so children added to it start running at once.
std::vector<std::string> childNames(Node* parent) {
    // Sorted first, so the names come out in drawing order and not in whatever order the list has
    // between sorts.
    parent->sortAllChildren();
    std::vector<std::string> names;
    for (Node* child : parent->getChildren()) names.push_back(child->getName());
    return names;
}

// Records its lifecycle calls into a shared log and runs an optional hook on enter or exit.
class Recorder : public Node {
public:
    static Recorder* create(std::vector<std::string>* log, const std::string& name) {
        auto* node = engine::createAutoreleased<Recorder>();
        // Must be set before the node can receive a lifecycle call, because each override writes
        // through this pointer without checking it.
        node->_log = log;
        node->setName(name);
        return node;
    }
    void onEnter() override {
        // The base call comes first and passes the event to the children, so a child's entry
        // precedes its parent's in the log. The other overrides keep the same order.
        Node::onEnter();
        _log->push_back(getName() + ":enter");
        // Runs after the base call and the log entry, so the hook finds this node already entered
        // and recorded.
        if (onEnterHook) onEnterHook();
    }
    void onEnterTransitionDidFinish() override {
        Node::onEnterTransitionDidFinish();
        _log->push_back(getName() + ":entered");
    }
    void onExitTransitionDidStart() override {
        Node::onExitTransitionDidStart();
        _log->push_back(getName() + ":leaving");
    }
    void onExit() override {
        Node::onExit();
        _log->push_back(getName() + ":exit");
        if (onExitHook) onExitHook();
    }
    void cleanup() override {
        Node::cleanup();
        _log->push_back(getName() + ":cleanup");
    }
    // Empty by default and tested before use. A hook may change the tree while the parent is still
    // walking its children.
    std::function<void()> onEnterHook, onExitHook;

private:
    // Borrowed from the test, which must keep the vector alive as long as the node can still be
    // called.
    std::vector<std::string>* _log = nullptr;
};

Node* named(const std::string& name) {
    Node* node = Node::create();
    node->setName(name);
    return node;
}

// A running root, as the director would have it.
Node* runningRoot() {
    Node* root = engine::Scene::create();
    // Entering comes before the end of the transition, the same order the log tests expect of a
    // child.
    root->onEnter();
    root->onEnterTransitionDidFinish();
    return root;
}

// The nodes a test makes are released when it ends.
class NodeTree : public test::AutoreleaseTest {};

}  // namespace

TEST_F(NodeTree, ZOrderSortsChildrenAndTiesKeepInsertionOrder) {
    Node* parent = Node::create();
    parent->addChild(named("a"), 1);
    parent->addChild(named("b"), -1);
    parent->addChild(named("c"), 1);
    parent->addChild(named("d"), 0);
    parent->addChild(named("e"), -1);
    // The two nodes at -1 come first in the order they were added, then d at 0, then a and c at 1.
    EXPECT_EQ(childNames(parent), (std::vector<std::string>{"b", "e", "d", "a", "c"}));

    // Reordering to an equal z puts the child behind its new peers' ties: it arrived last.
    parent->getChildByName("a")->setLocalZOrder(1);
    // a already had z 1, yet setting it again moves it behind c: the tie is broken by the latest
    // ordering, not by the first insertion.
    EXPECT_EQ(childNames(parent), (std::vector<std::string>{"b", "e", "d", "c", "a"}));
    parent->reorderChild(parent->getChildByName("d"), 5);
    EXPECT_EQ(childNames(parent), (std::vector<std::string>{"b", "e", "c", "a", "d"}));
}

TEST_F(NodeTree, AddingToARunningParentEntersTheChildAndRemovingExitsAndCleansItUp) {
    std::vector<std::string> log;
    Node* root = runningRoot();
    Recorder* child = Recorder::create(&log, "child");
    // The grandchild is attached while nothing runs, so the single addChild on the root has to
    // enter the whole subtree.
    child->addChild(Recorder::create(&log, "grandchild"));
    root->addChild(child);
    EXPECT_TRUE(child->isRunning());
    EXPECT_EQ(log, (std::vector<std::string>{"grandchild:enter", "child:enter", "grandchild:entered",
                                             "child:entered"}));

    log.clear();
    // The test's own reference, so child can be inspected and added again after the root lets go;
    // the release below pairs with it.
    child->retain();
    root->removeChild(child);
    EXPECT_FALSE(child->isRunning());
    EXPECT_EQ(child->getParent(), nullptr);
    // Each phase covers the whole subtree, children first, before the next phase starts: leaving,
    // then exit, then cleanup.
    EXPECT_EQ(log, (std::vector<std::string>{"grandchild:leaving", "child:leaving", "grandchild:exit",
                                             "child:exit", "grandchild:cleanup", "child:cleanup"}));

    log.clear();
    root->addChild(child);
    // Passing false takes the child out without cleanup, which is what allows a node to be moved
    // or put back with its state kept.
    root->removeChild(child, false);
    EXPECT_EQ(std::count(log.begin(), log.end(), "child:cleanup"), 0);
    child->release();
    root->onExit();
}

TEST_F(NodeTree, BadChildrenAreRefusedWithoutHarm) {
    Node* parent = Node::create();
    Node* other = Node::create();
    Node* child = Node::create();
    parent->addChild(nullptr);
    // The tags tell the two additions apart: if the refused one below had any effect, the tag
    // would read 6 and not 5.
    parent->addChild(child, 0, 5);
    other->addChild(child, 0, 6);  // already has a parent
    parent->addChild(parent);
    // parent already holds child, so accepting this would make a cycle and any recursive walk
    // would never end.
    child->addChild(parent);  // an ancestor would make a loop
    EXPECT_EQ(child->getParent(), parent);
    EXPECT_EQ(child->getTag(), 5);
    EXPECT_EQ(parent->getParent(), nullptr);
    EXPECT_EQ(child->getChildrenCount(), 0u);
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    EXPECT_EQ(other->getChildrenCount(), 0u);
    parent->removeChild(other);  // not a child: nothing happens
    EXPECT_EQ(parent->getChildrenCount(), 1u);
}

TEST_F(NodeTree, CallbacksMayRemoveThemselvesOrSiblingsDuringTraversal) {
    std::vector<std::string> log;
    Node* root = runningRoot();
    Recorder* first = Recorder::create(&log, "first");
    Recorder* second = Recorder::create(&log, "second");
    Recorder* third = Recorder::create(&log, "third");
    Node* holder = Node::create();
    holder->addChild(first);
    holder->addChild(second);
    holder->addChild(third);
    // Entering, the first removes the second; the second must then not enter.
    first->onEnterHook = [&] { second->removeFromParent(); };
    // Adding the holder walks its three children. The hook on first takes second out in the middle
    // of that walk, so the walk has to cope with a shrinking list, skip second and still reach
    // third.
    root->addChild(holder);
    EXPECT_EQ(holder->getChildrenCount(), 2u);
    EXPECT_FALSE(second->isRunning());
    EXPECT_TRUE(third->isRunning());

    // Leaving, a node removes itself from its parent; the walk carries on with the rest.
    first->onExitHook = [&] { first->removeFromParent(); };
    // Drops the entries from entering, so the counts below cover the removal alone.
    log.clear();
    holder->removeAllChildren();
    EXPECT_EQ(holder->getChildrenCount(), 0u);
    EXPECT_EQ(std::count(log.begin(), log.end(), "third:exit"), 1);
    // first is removed twice over, by its own hook and by removeAllChildren, but must exit only
    // once.
    EXPECT_EQ(std::count(log.begin(), log.end(), "first:exit"), 1);
    root->onExit();
}

TEST_F(NodeTree, LookupByTagAndName) {
    Node* parent = Node::create();
    Node* tagged = Node::create();
    parent->addChild(tagged, 0, 7);
    parent->addChild(Node::create(), 0, "named");
    EXPECT_EQ(parent->getChildByTag(7), tagged);
    EXPECT_NE(parent->getChildByName("named"), nullptr);
    // A tag nobody carries gives null, so callers have to check the result.
    EXPECT_EQ(parent->getChildByTag(8), nullptr);
    parent->removeChildByTag(7);
    parent->removeChildByName("named");
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST_F(NodeTree, OpacityAndColourCascadeOnlyWhereEnabled) {
    Node* root = Node::create();
    Node* middle = Node::create();
    Node* leaf = Node::create();
    root->addChild(middle);
    middle->addChild(leaf);
    root->setCascadeOpacityEnabled(true);
    // middle keeps its own 255, and 255 * 128 / 255 shows as 128.
    root->setOpacity(128);
    EXPECT_EQ(middle->getDisplayedOpacity(), 128);
    EXPECT_EQ(leaf->getDisplayedOpacity(), 255);  // middle does not cascade

    middle->setCascadeOpacityEnabled(true);
    middle->setOpacity(128);
    // The factors multiply: 128 * 128 / 255 is about 64.25, shown as 64. leaf's own 255 then takes
    // middle's displayed 64.
    EXPECT_EQ(middle->getDisplayedOpacity(), 64);
    EXPECT_EQ(leaf->getDisplayedOpacity(), 64);
    // Cascading changes the displayed value only; the node's own opacity stays as set.
    EXPECT_EQ(leaf->getOpacity(), 255);

    // A node joining or leaving a cascading parent picks up or drops its factor.
    Node* late = Node::create();
    middle->addChild(late);
    EXPECT_EQ(late->getDisplayedOpacity(), 64);
    middle->removeChild(late);
    EXPECT_EQ(late->getDisplayedOpacity(), 255);
    // middle falls back to its own 128, and since it still cascades, leaf follows it to 128.
    root->setCascadeOpacityEnabled(false);
    EXPECT_EQ(middle->getDisplayedOpacity(), 128);
    EXPECT_EQ(leaf->getDisplayedOpacity(), 128);

    root->setCascadeColorEnabled(true);
    root->setColor({255, 0, 128});
    middle->setColor({128, 255, 255});
    // Channels multiply one by one: 128 * 255 / 255 = 128, 255 * 0 / 255 = 0 and 255 * 128 / 255 =
    // 128. The leaf stays white because middle cascades opacity but not colour.
    EXPECT_EQ(middle->getDisplayedColor(), (Color3B{128, 0, 128}));
    EXPECT_EQ(leaf->getDisplayedColor(), Color3B::white());
}
