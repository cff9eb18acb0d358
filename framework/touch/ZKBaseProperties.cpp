// ZKBaseProperties.cpp — saving and restoring a touchable node's position, scale, z-orders,
// rotation, visibility, enabled state and opacity. The layout readers save them for every node
// they build; scenes restore them to put pieces back.
#include "framework/touch/ZKBase.h"

#include "engine/actions/Actions.h"
#include "engine/nodes/Node.h"
#include "framework/touch/ZKActionInstant.h"

void ZKBase::saveCurrentProperties() {
    saveCurrentPosition();
    saveCurrentRotation();
    saveCurrentScale();
    saveCurrentZOrder();
    saveCurrentGlobalZOrder();
    saveCurrentVisible();
    // Only this node's own enabled state is stored; touchable children keep whatever they saved
    // themselves.
    saveCurrentEnabled(false);
    saveCurrentOpacity();
}

void ZKBase::saveCurrentPosition() { _savedPosition = nodeInstance()->getPosition(); }

void ZKBase::restoreSavedPosition(float duration) {
    engine::Node* node = nodeInstance();
    // A duration of zero or less puts the node back within this call; otherwise it is still on its
    // way when the call returns.
    if (duration > 0)
        node->runAction(engine::MoveTo::create(duration, _savedPosition));
    else
        node->setPosition(_savedPosition);
}

// The whole course is one sequence: enabledBefore holds through the delay and the move, then
// enabledAfter is set, and the callback comes last. Unlike the shorter form, it runs as an action
// even with a duration of zero.
void ZKBase::restoreSavedPosition(float duration, bool enabledBefore, bool enabledAfter, bool recursive, float delay,
                                  const std::function<void()>& callback) {
    nodeInstance()->runAction(engine::Sequence::create(
        ZKActionSetEnabled::create(enabledBefore, recursive), engine::DelayTime::create(delay),
        engine::MoveTo::create(duration, _savedPosition), ZKActionSetEnabled::create(enabledAfter, recursive),
        engine::CallFunc::create(callback)));
}

void ZKBase::saveCurrentScale() {
    engine::Node* node = nodeInstance();
    // The axes are saved apart, so a mirrored or unevenly scaled node gets back its own shape.
    _savedScaleX = node->getScaleX();
    _savedScaleY = node->getScaleY();
}

void ZKBase::restoreSavedScale(float duration) {
    engine::Node* node = nodeInstance();
    if (duration > 0) {
        node->runAction(engine::ScaleTo::create(duration, _savedScaleX, _savedScaleY));
        return;
    }
    node->setScaleX(_savedScaleX);
    node->setScaleY(_savedScaleY);
}

void ZKBase::saveCurrentZOrder() { _savedZOrder = nodeInstance()->getLocalZOrder(); }

void ZKBase::restoreSavedZOrder() { nodeInstance()->setLocalZOrder(_savedZOrder); }

void ZKBase::saveCurrentGlobalZOrder() { _savedGlobalZOrder = static_cast<int>(nodeInstance()->getGlobalZOrder()); }

void ZKBase::restoreSavedGlobalZOrder() { nodeInstance()->setGlobalZOrder(static_cast<float>(_savedGlobalZOrder)); }

// One angle stands for both axes, and restoring sets both to it, so this suits nodes whose two
// skew angles are equal.
void ZKBase::saveCurrentRotation() { _savedRotation = nodeInstance()->getRotationSkewX(); }

void ZKBase::restoreSavedRotation(float duration) {
    engine::Node* node = nodeInstance();
    if (duration > 0)
        node->runAction(engine::RotateTo::create(duration, _savedRotation));
    else
        node->setRotation(_savedRotation);
}

void ZKBase::saveCurrentVisible() { _savedVisible = nodeInstance()->isVisible(); }

void ZKBase::restoreSavedVisible() { nodeInstance()->setVisible(_savedVisible); }

// Stores the state without changing it. With recursive set, each touchable child stores its own
// state, so a mixed group can be restored exactly.
void ZKBase::saveCurrentEnabled(bool recursive) {
    _savedEnabled = _enabled;
    if (!recursive) return;
    for (engine::Node* child : nodeInstance()->getChildren())
        if (ZKBase* base = convertToZKBase(child)) base->saveCurrentEnabled(true);
}

void ZKBase::restoreSavedEnabled(bool recursive) {
    // The recursion of setEnabled is switched off on purpose: it would press this node's state
    // onto the children, while each of them has to get back its own saved one.
    setEnabled(_savedEnabled, false);
    if (!recursive) return;
    for (engine::Node* child : nodeInstance()->getChildren())
        if (ZKBase* base = convertToZKBase(child)) base->restoreSavedEnabled(true);
}

// Sets what a later restoreSavedEnabled will bring back and leaves the current state alone. It
// reaches only the direct touchable children, while saving and restoring go down further levels.
void ZKBase::setSavedEnabled(bool enabled, bool children) {
    _savedEnabled = enabled;
    if (!children) return;
    for (engine::Node* child : nodeInstance()->getChildren())
        if (ZKBase* base = convertToZKBase(child)) base->_savedEnabled = enabled;
}

void ZKBase::saveCurrentOpacity() { _savedOpacity = nodeInstance()->getOpacity(); }

void ZKBase::restoreSavedOpacity(float duration) {
    engine::Node* node = nodeInstance();
    // The saved opacity is the end value of the fade, which starts from whatever opacity the node
    // has when the action runs.
    if (duration > 0)
        node->runAction(engine::FadeTo::create(duration, _savedOpacity));
    else
        node->setOpacity(_savedOpacity);
}
