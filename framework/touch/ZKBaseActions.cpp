// ZKBaseActions.cpp — the canned action sequences of every touchable node: fades that reach into
// children that do not get the node's opacity by cascading, slides in and out, delays, repeats.
#include "framework/touch/ZKBase.h"

#include "engine/actions/Actions.h"
#include "engine/nodes/Node.h"
#include "framework/touch/ZKLayer.h"

#include <vector>

namespace {

// -1: from 0 to the current opacity; -2: from 0 to `saved`; other negatives: from 0 to
// (opacity & 255); 0-255: from where it is to that value.
void fadeNodeTo(engine::Node* node, float duration, int opacity, uint8_t saved, float delay, bool show,
                bool stopActions) {
    // Stopping clears everything running on the node, not just older fades, so a callback still
    // waiting from runActionDelay is lost as well.
    if (stopActions) node->stopAllActions();
    uint8_t target;
    if (opacity >= 0) {
        target = static_cast<uint8_t>(opacity);
    } else {
        // The target has to be read before the opacity is zeroed. With -1, a node at 180 gets
        // target 180, drops to 0 at once and climbs back after the delay; reading it later would
        // give 0. As a worked case of the mask, -3 gives 253.
        target = opacity == -1 ? node->getOpacity() : opacity == -2 ? saved : static_cast<uint8_t>(opacity & 255);
        node->setOpacity(0);
    }
    // A zero delay fills the slot when nothing is to be shown, so the sequence keeps the same
    // three steps and a hidden node stays hidden while its opacity changes.
    engine::FiniteTimeAction* reveal = show ? static_cast<engine::FiniteTimeAction*>(engine::Show::create())
                                            : engine::DelayTime::create(0);
    node->runAction(engine::Sequence::create(engine::DelayTime::create(delay), reveal,
                                             engine::FadeTo::create(duration, target)));
}

void fadeNodeOut(engine::Node* node, float duration, float delay, bool hide, bool stopActions) {
    if (stopActions) node->stopAllActions();
    // Hiding comes last, once the node is fully transparent. The opacity stays at 0 afterwards, so
    // making the node visible again is not enough to see it.
    std::vector<engine::FiniteTimeAction*> steps{engine::DelayTime::create(delay), engine::FadeOut::create(duration)};
    if (hide) steps.push_back(engine::Hide::create());
    node->runAction(engine::Sequence::create(steps));
}

engine::Sequence* delayThenCall(float delay, const std::function<void()>& function) {
    return engine::Sequence::create(engine::DelayTime::create(delay), engine::CallFunc::create(function));
}

}  // namespace

void ZKBase::runActionFadeIn(float duration, float delay, bool show, int depth, bool stopActions) {
    // A target of 255 starts from the present opacity, so the node is cleared first; it therefore
    // vanishes immediately, even when a delay follows.
    setOpacityAndChildren(0);
    runActionFadeTo(duration, 255, delay, show, depth, stopActions);
}

void ZKBase::runActionFadeInCurrentOpacity(float duration, float delay, bool show, int depth, bool stopActions) {
    // Each node resolves -1 for itself: a non-cascading parent at 200 and its child at 90 return
    // to 200 and 90.
    runActionFadeTo(duration, -1, delay, show, depth, stopActions);
}

void ZKBase::runActionFadeInSavedOpacity(float duration, float delay, bool show, int depth, bool stopActions) {
    runActionFadeTo(duration, -2, delay, show, depth, stopActions);
}

void ZKBase::runActionFadeTo(float duration, int opacity, float delay, bool show, int depth, bool stopActions) {
    engine::Node* node = nodeInstance();
    const bool cascades = node->isCascadeOpacityEnabled();
    // A layer that does not cascade draws nothing of its own: its children do the fading.
    if (!dynamic_cast<ZKLayer*>(node) || cascades)
        fadeNodeTo(node, duration, opacity, _savedOpacity, delay, show, stopActions);
    else if (show && !node->isVisible())
        node->runAction(engine::Sequence::create(engine::DelayTime::create(delay), engine::Show::create()));
    // Cascading children already follow the node's opacity, and fading them too would dim them
    // twice. They are not shown either, whatever the depth.
    if (cascades) return;

    // Depth limits showing, not fading. With depth 1 the direct children are shown, while ZKBase
    // grandchildren receive 0 and only fade.
    const bool showChildren = show && depth > 0;
    for (engine::Node* child : node->getChildren()) {
        // A ZKBase child recurses with its own saved opacity. A plain child has none, so -2 means
        // 255 there, and its own children are not visited.
        if (ZKBase* base = convertToZKBase(child))
            base->runActionFadeTo(duration, opacity, delay, showChildren, depth - 1, stopActions);
        else
            fadeNodeTo(child, duration, opacity, 255, delay, showChildren, stopActions);
    }
}

void ZKBase::runActionFadeOut(float duration, float delay, bool hide, int depth, bool stopActions) {
    engine::Node* node = nodeInstance();
    const bool cascades = node->isCascadeOpacityEnabled();
    // A non-cascading layer just waits for its children: with delay 0.5 and duration 1 it hides at
    // 1.5 seconds, when their fades end.
    if (!dynamic_cast<ZKLayer*>(node) || cascades)
        fadeNodeOut(node, duration, delay, hide, stopActions);
    else if (hide)
        node->runAction(engine::Sequence::create(engine::DelayTime::create(delay + duration), engine::Hide::create()));
    if (cascades) return;

    for (engine::Node* child : node->getChildren()) {
        if (ZKBase* base = convertToZKBase(child))
            base->runActionFadeOut(duration, delay, hide && depth >= 1, depth - 1, stopActions);
        else if (child->isVisible())
            fadeNodeOut(child, duration, delay, hide, stopActions);
    }
}

engine::Action* ZKBase::runActionMoveTo(float duration, const engine::Vec2& position, float delay) {
    engine::FiniteTimeAction* move = engine::MoveTo::create(duration, position);
    if (delay > 0) move = engine::Sequence::create(engine::DelayTime::create(delay), move);
    return nodeInstance()->runAction(move);
}

engine::Action* ZKBase::runActionMoveIn(float duration, const engine::Vec2& offset, float delay) {
    engine::Node* node = nodeInstance();
    // Home is wherever the node stands at the call, so calling this again during the slide would
    // make a midway point the new home. From (100, 50) with offset (0, -200), it starts at (100,
    // -150) and ends at (100, 50).
    const engine::Vec2 home = node->getPosition();
    node->setPosition(home + offset);
    node->setVisible(false);
    return node->runAction(engine::Sequence::create(engine::DelayTime::create(delay), engine::Show::create(),
                                                    engine::MoveTo::create(duration, home)));
}

engine::Action* ZKBase::runActionMoveOut(float duration, const engine::Vec2& offset, float delay) {
    engine::Node* node = nodeInstance();
    const engine::Vec2 home = node->getPosition();
    // The node is hidden before the zero-length move, so the jump back home is not seen.
    return node->runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                                    engine::MoveTo::create(duration, home + offset),
                                                    engine::Hide::create(), engine::MoveTo::create(0, home)));
}

engine::Action* ZKBase::runActionDelayRemoveSelf(float delay) {
    // Removal can free the node if its parent held the last reference, so callers that need it
    // longer must retain it.
    return nodeInstance()->runAction(
        engine::Sequence::create(engine::DelayTime::create(delay), engine::RemoveSelf::create(true)));
}

engine::Action* ZKBase::runActionDelay(float delay, const std::function<void()>& function) {
    return nodeInstance()->runAction(delayThenCall(delay, function));
}

engine::Action* ZKBase::runActionRepeat(float delay, unsigned times, const std::function<void()>& function) {
    // The delay is part of the repeated unit: delay 2 and times 3 call the function at about 2, 4
    // and 6 seconds.
    return nodeInstance()->runAction(engine::Repeat::create(delayThenCall(delay, function), times));
}

engine::Action* ZKBase::runActionRepeatForever(float delay, const std::function<void()>& function) {
    // This has no end of its own, so whatever the function captures must stay valid until the
    // action is stopped or the node goes away.
    return nodeInstance()->runAction(engine::RepeatForever::create(delayThenCall(delay, function)));
}
