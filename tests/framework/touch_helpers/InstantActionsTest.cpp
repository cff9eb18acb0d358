// The instant actions and the random delay, run by the engine's action manager.
#include "tests/framework/touch/TouchFixture.h"

#include "engine/actions/Actions.h"
#include "framework/platform/ZKUtils.h"
#include "framework/touch/ZKActionInstant.h"
#include "tests/support/LogLines.h"

#include <set>

namespace touchtest {
namespace {

// Runs actions through the engine's action manager: a test attaches an action to a node in the
// scene, advances frames with gl.step() and then reads the node's state. Frames count as 1/60 s,
// so durations translate directly into step counts. The random delay is watched frame by frame,
// because its duration changes while it repeats.
class InstantActions : public TouchTest {};

TEST_F(InstantActions, ShowAndHideActOnTheirOwnNodeNotTheRunner) {
    ZKSprite* a = addSprite({100, 100}, {10, 10});
    ZKSprite* b = addSprite({200, 200}, {10, 10});
    a->setVisible(false);
    // The action is run by b but was created for a. Since a starts hidden and b visible, an action
    // that worked on its runner would leave a hidden here, and would hide b in the second half.
    b->runAction(ZKActionShow::create(a));
    gl.step();
    EXPECT_TRUE(a->isVisible());
    b->runAction(ZKActionHide::create(a));
    gl.step();
    EXPECT_FALSE(a->isVisible());
    EXPECT_TRUE(b->isVisible());
}

TEST_F(InstantActions, ZOrderAndUserTagChangeTheTarget) {
    ZKSprite* sprite = addSprite({100, 100}, {10, 10});
    // Two instant actions in a sequence both finish within a single frame, so one step is enough.
    sprite->runAction(engine::Sequence::create(ZKActionSetZOrder::create(7), ZKActionSetUserTag::create(2.5f)));
    gl.step();
    EXPECT_EQ(sprite->getLocalZOrder(), 7);
    EXPECT_EQ(sprite->getUserTag(), 2.5f);
}

TEST_F(InstantActions, SetEnabledAfterAMoveEnablesTheNodeAndItsTouchableChildren) {
    ZKSprite* sprite = addSprite({100, 100}, {10, 10});
    ZKSprite* child = addSprite({0, 0}, {10, 10}, sprite);
    // A plain child among the touchable ones makes sure that enabling with children passes over a
    // node that has no enabled state.
    engine::Sprite* plain = engine::Sprite::create();
    sprite->addChild(plain);
    sprite->setEnabled(false, true);
    sprite->runAction(engine::Sequence::create(engine::MoveTo::create(0.5f, {300, 100}),
                                               ZKActionSetEnabled::create(true, true)));
    // The move lasts 0.5 s, which is 30 frames. After 15 the sequence is still moving and the
    // sprite must be disabled; the next 16 bring the total to 31, one frame past the end, when the
    // enabling has run.
    gl.step(15);
    EXPECT_FALSE(sprite->isEnabled());
    gl.step(16);
    EXPECT_TRUE(sprite->isEnabled());
    EXPECT_TRUE(child->isEnabled());
}

TEST_F(InstantActions, TouchActionsOnAPlainNodeAreLoggedAndSkipped) {
    test::LogLines log;
    engine::Node* plain = engine::Node::create();
    scene->addChild(plain);
    // The second message can appear only if the sequence goes on after the first action found no
    // touchable target, so this also checks that a skipped action still completes.
    plain->runAction(engine::Sequence::create(ZKActionSetEnabled::create(false, true), ZKActionSetUserTag::create(1)));
    gl.step();
    EXPECT_TRUE(log.contains("ZKActionSetEnabled: the target is not a touchable node"));
    EXPECT_TRUE(log.contains("ZKActionSetUserTag: the target is not a touchable node"));
}

TEST_F(InstantActions, RandomDelaysAreDrawnAgainAtEveryStart) {
    EXPECT_FLOAT_EQ(ZKActionDelayTimeRandom::create(1, 1)->getDuration(), 1);
    EXPECT_FLOAT_EQ(ZKActionDelayTimeRandom::create(1, 1)->getNewDuration(), 1);

    ZKUtils::randomize();
    ZKSprite* sprite = addSprite({100, 100}, {10, 10});
    // The extra reference keeps the delay readable after the repeat has finished and been dropped
    // by the action manager.
    engine::RefPtr<ZKActionDelayTimeRandom> delay(ZKActionDelayTimeRandom::create(0.5f, 1.5f));
    sprite->runAction(engine::Repeat::create(delay.get(), 6));
    std::set<float> drawn;
    double total = 0;
    int frames = 0;
    // Six rounds of less than 1.5 s take under 9 s, so the limit of 12 s is reached only if the
    // repeat never ends.
    for (; frames < 60 * 12 && sprite->getNumberOfRunningActions() > 0; ++frames) {
        gl.step();
        // The duration is sampled after each frame, but insert reports true only for a value not
        // seen before, so each distinct draw is added to the total once. A round lasts at least
        // 0.5 s, or 30 frames, so none slips by between two samples.
        if (drawn.insert(delay->getDuration()).second) total += delay->getDuration();
    }
    EXPECT_GT(drawn.size(), 1u);  // not the same wait every round
    for (float wait : drawn) {
        EXPECT_GE(wait, 0.5f);
        EXPECT_LT(wait, 1.5f);
    }
    // Two equal draws would merge in the set and make the total too small, so the sum is compared
    // only when all six differ. The tolerance allows one frame of overrun per round.
    if (drawn.size() == 6) {
        EXPECT_NEAR(frames / 60.0, total, 6.0 / 60);  // each round waited its own draw
    }

    engine::DelayTime* copy = delay->clone();
    // The clone is a plain delay that keeps the current draw as a fixed duration, so it does not
    // draw again. typeid on the dereferenced pointer gives the dynamic type of the object.
    EXPECT_EQ(typeid(*copy), typeid(engine::DelayTime));
    EXPECT_FLOAT_EQ(copy->getDuration(), delay->getDuration());
}

}  // namespace
}  // namespace touchtest
