// InstantActionTest.cpp — what each instant action does when it fires, and that it fires once.
#include "ActionFixture.h"

#include "engine/nodes/Sprite.h"

#include <functional>

namespace engine::test {
namespace {

using InstantAction = ActionFixture;

TEST_F(InstantAction, EachInstantDoesItsOneThing) {
    struct Case {
        const char* name;
        // Builds the action only when its row runs, so each action is made right before it is
        // started.
        std::function<ActionInstant*()> make;
        std::function<bool(const Sprite*)> done;
    };
    // The rows count on the state of a new sprite. It starts visible, so one toggle has to leave
    // it hidden.
    const Case cases[] = {
        {"Show", [] { return Show::create(); }, [](const Sprite* s) { return s->isVisible(); }},
        {"Hide", [] { return Hide::create(); }, [](const Sprite* s) { return !s->isVisible(); }},
        {"ToggleVisibility", [] { return ToggleVisibility::create(); },
         [](const Sprite* s) { return !s->isVisible(); }},
        {"Place",
         [] {
             return Place::create({3, 4});
         },
         [](const Sprite* s) {
             return s->getPosition() == Vec2{3, 4};
         }},
        {"FlipX", [] { return FlipX::create(true); }, [](const Sprite* s) { return s->isFlippedX(); }},
        {"FlipY", [] { return FlipY::create(true); }, [](const Sprite* s) { return s->isFlippedY(); }},
        {"RemoveSelf", [] { return RemoveSelf::create(); }, [](const Sprite* s) { return !s->getParent(); }},
    };
    for (const Case& c : cases) {
        // The parent is there for the RemoveSelf row, which needs something to be removed from. A
        // new pair for each row keeps one effect from showing up in the next.
        Node* parent = Node::create();
        Sprite* sprite = Sprite::create();
        ASSERT_NE(sprite, nullptr);
        parent->addChild(sprite);
        run(c.make(), sprite);
        stepFrames(1);
        EXPECT_TRUE(c.done(sprite)) << c.name;
        EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u) << c.name;
    }
}

TEST_F(InstantAction, RemoveSelfInASequenceStopsWhatFollows) {
    Node* parent = Node::create();
    parent->addChild(node);
    int after = 0;
    // The move ends on frame 6, and the removal comes in the same step. The function behind it has
    // no length either and would fire at once, so the removal must stop the sequence in the middle
    // of that step.
    run(Sequence::create(MoveBy::create(0.1f, {1, 0}), RemoveSelf::create(),
                         CallFunc::create([&] { ++after; })));
    stepFrames(30);
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(InstantAction, FlipOnANodeThatIsNoSpriteDoesNothing) {
    // The plain node has no flip to set. The action must notice that and still complete, not stay
    // on the node.
    run(FlipX::create(true));
    stepFrames(1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(InstantAction, CallFuncNGetsTheTargetAndAnEmptyFunctionIsHarmless) {
    Node* seen = nullptr;
    // Calling an empty std::function throws, so the instant has to test it first. The sequence
    // also shows that the target reaches the function that asks for it.
    run(Sequence::create(CallFuncN::create([&](Node* target) { seen = target; }), CallFunc::create(nullptr)));
    stepFrames(1);
    EXPECT_EQ(seen, node);
    // The instant defaults: nothing to copy or reverse for instants without their own.
    EXPECT_NE(Show::create()->reverse(), nullptr);
    // Nothing can put a removed node back, so there is no reverse and the result is null.
    EXPECT_EQ(RemoveSelf::create()->reverse(), nullptr);
}

}  // namespace
}  // namespace engine::test
