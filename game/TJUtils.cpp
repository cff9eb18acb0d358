// TJUtils.cpp — the world transform helpers, moving a node to another parent, the canned jump,
// pulse and floating animations, the substring and the day of the week.
#include "game/TJUtils.h"

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/TransformActions.h"
#include "engine/base/RefVector.h"
#include "engine/nodes/Node.h"
#include "framework/platform/ZKUtils.h"

#include <vector>

namespace {

// Runs the steps once, or forever when asked, under `tag` (0: none).
void runSteps(engine::Node* node, const std::vector<engine::FiniteTimeAction*>& steps, bool repeat, int tag) {
    engine::ActionInterval* once = engine::Sequence::create(steps);
    // Without a sequence there is nothing to run, and the node keeps its current actions.
    if (!once) return;
    engine::Action* action =
        repeat ? static_cast<engine::Action*>(engine::RepeatForever::create(once)) : once;
    // With tag 0 the action stays untagged, and the stop helpers below, which search by tag,
    // cannot reach it.
    if (tag) action->setTag(tag);
    node->runAction(action);
}

// Only the pointer is captured, and it is followed when the step runs. A repeating animation
// therefore needs the function alive for every round, and callers must rule out null before adding
// the step.
engine::FiniteTimeAction* callbackStep(const std::function<void()>* callback) {
    return engine::CallFunc::create([callback] { (*callback)(); });
}

}  // namespace

// ----- World transform -----

std::pair<float, float> TJUtils::getNodeToWorldScale(const engine::Node* node) {
    const engine::Vec2 scale = ZKUtils::getNodeToWorldScale(node);
    return {scale.x, scale.y};
}

float TJUtils::getNodeToWorldScaleX(const engine::Node* node) { return getNodeToWorldScale(node).first; }

float TJUtils::getNodeToWorldScaleY(const engine::Node* node) { return getNodeToWorldScale(node).second; }

float TJUtils::getNodeToWorldRotation(const engine::Node* node) {
    return ZKUtils::getNodeToWorldRotation(node);
}

void TJUtils::reorderNodeToOtherParent(engine::Node* node, engine::Node* newParent) {
    if (!node || !newParent) return;
    // Position, scale and rotation are all read before the node is detached, because the world
    // values depend on the old parent chain. A node without a parent keeps its position numbers as
    // they are.
    engine::Vec2 position = node->getPosition();
    if (engine::Node* parent = node->getParent())
        position = newParent->convertToNodeSpace(parent->convertToWorldSpace(position));
    const auto [scaleX, scaleY] = getNodeToWorldScale(node);
    // Rotations add up along the chain, so the new parent's share is taken off: a node at 90
    // degrees in the world under a parent at 30 gets 60.
    const float rotation = getNodeToWorldRotation(node) - getNodeToWorldRotation(newParent);

    // The old parent may hold the last reference; without this one the node could be destroyed
    // before addChild.
    engine::RefPtr<engine::Node> keep(node);
    node->removeFromParentAndCleanup(false);  // its actions go on
    node->setPosition(position);
    node->setScaleX(scaleX);
    node->setScaleY(scaleY);
    node->setRotation(rotation);
    newParent->addChild(node, node->getLocalZOrder());
}

// ----- Canned animations -----

void TJUtils::playAniWithJump(engine::Node* node, const std::function<void()>* callback, bool repeat,
                              float pause, float duration, float height, int jumps) {
    if (!node) return;
    // The jump ends at the position the node has now, read once. Repeated jumps all land there,
    // even if the node was moved in between.
    std::vector<engine::FiniteTimeAction*> steps{
        engine::JumpTo::create(duration, node->getPosition(), height, jumps)};
    if (callback) steps.push_back(callbackStep(callback));
    // The pause follows the callback, so the callback comes on landing. With a duration of 0.5 and
    // a pause of 2, it is called after 0.5 seconds and the next jump starts at 2.5. A single jump
    // ignores the pause.
    if (repeat) steps.push_back(engine::DelayTime::create(pause));
    runSteps(node, steps, repeat, kJumpActionTag);
}

// The target is in the coordinates of the node's parent. The jump runs once and shares its tag
// with playAniWithJump, so stopAniWithAllJump applies to it too.
void TJUtils::playAniWithJumpToPostion(engine::Node* node, const engine::Vec2& target,
                                       const std::function<void()>* callback, float duration, float height,
                                       int jumps) {
    if (!node) return;
    std::vector<engine::FiniteTimeAction*> steps{engine::JumpTo::create(duration, target, height, jumps)};
    if (callback) steps.push_back(callbackStep(callback));
    runSteps(node, steps, false, kJumpActionTag);
}

// A jump stopped halfway leaves the node where it is in the air, and a callback step not yet
// reached is not called.
void TJUtils::stopAniWithAllJump(engine::Node* node) {
    if (node) node->stopActionByTag(kJumpActionTag);
}

void TJUtils::playAniWithBigSmallScale(engine::Node* node, float restScale, float peakScale, float halfPeriod,
                                       bool repeat) {
    if (!node) return;
    // Both scales are absolute, so the node ends at restScale whatever scale it had before. One
    // full pulse takes twice halfPeriod: 0.5 gives one second.
    runSteps(node,
             {engine::EaseIn::create(engine::ScaleTo::create(halfPeriod, peakScale), 1.0f),
              engine::EaseOut::create(engine::ScaleTo::create(halfPeriod, restScale), 1.0f)},
             repeat, kBigSmallScaleActionTag);
}

void TJUtils::stopAniWithAllBigSmallScale(engine::Node* node) {
    if (node) node->stopActionByTag(kBigSmallScaleActionTag);
}

// The two moves are relative and cancel out, so each round ends where it began. The action carries
// no tag, so a caller that wants to end a repeating one must stop it by other means.
void TJUtils::playAniWithFloating(engine::Node* node, bool repeat, float halfPeriod, float distance) {
    if (!node) return;
    runSteps(node,
             {engine::EaseInOut::create(engine::MoveBy::create(halfPeriod, {0, distance}), 1.0f),
              engine::EaseInOut::create(engine::MoveBy::create(halfPeriod, {0, -distance}), 1.0f)},
             repeat, 0);
}

// ----- Text and dates -----

std::string TJUtils::getSubString(const std::string& text, int first, int last) {
    const int length = int(text.size());
    // Capping comes before the order check, so empty text gives last = -1 and falls into the empty
    // return. For "princess", 2 to 4 gives "inc" and 2 to 99 gives "incess". Positions count
    // bytes, so a multi-byte character can be cut apart.
    if (last >= length) last = length - 1;
    if (first < 0 || first > last) return {};
    return text.substr(size_t(first), size_t(last - first + 1));
}

unsigned TJUtils::weekDay(unsigned year, unsigned month, unsigned day) {
    // Zeller's congruence: January and February count as months 13 and 14 of the year before.
    long y = year, m = month;
    if (m < 3) {
        m += 12;
        y -= 1;
    }
    const long century = y / 100, rest = y % 100;
    // Taking 1 off the day makes remainder 1 mean Monday. Year 2024, month 1, day 1 becomes month
    // 13 of 2023: 0 + 23 + 5 + 5 - 40 + 36 = 29, remainder 1. The signed type matters because the
    // sum can fall below zero.
    const long w = long(day) - 1 + rest + rest / 4 + century / 4 - 2 * century + (26 * (m + 1)) / 10;
    const long remainder = w % 7;
    if (w >= 0) return remainder == 0 ? 7 : unsigned(remainder);
    // A negative sum leaves a remainder from -6 to 0, which 7 lifts into 1 to 7. Year 2000, month
    // 3, day 1 gives -25, remainder -4, so 3, Wednesday.
    return unsigned(remainder + 7);
}
