// ActionInstant.cpp — the instant actions.
#include "engine/actions/ActionInstant.h"

#include "engine/nodes/Sprite.h"
#include "engine/platform/Log.h"

namespace engine {

// Carries out actions that act once: whatever the delta, a step becomes a single update(1), and
// each update makes one change to the target or calls one function. The time argument is ignored,
// and since these actions always report being done, the manager drops them after that step. Clones
// are built afresh from the stored parameters. A reverse is the opposite action, the same one
// again, or null where none is defined, as for Place and RemoveSelf.
void ActionInstant::step(float) { update(1); }

Show* Show::create() { return createAutoreleased<Show>(); }
void Show::update(float) { _target->setVisible(true); }
Show* Show::clone() const { return create(); }
ActionInstant* Show::reverse() const { return Hide::create(); }

Hide* Hide::create() { return createAutoreleased<Hide>(); }
void Hide::update(float) { _target->setVisible(false); }
Hide* Hide::clone() const { return create(); }
ActionInstant* Hide::reverse() const { return Show::create(); }

ToggleVisibility* ToggleVisibility::create() { return createAutoreleased<ToggleVisibility>(); }
// Reads the visibility when it fires, so two toggles cancel out; that is why the reverse is simply
// another toggle.
void ToggleVisibility::update(float) { _target->setVisible(!_target->isVisible()); }
ToggleVisibility* ToggleVisibility::clone() const { return create(); }
ToggleVisibility* ToggleVisibility::reverse() const { return create(); }

RemoveSelf* RemoveSelf::create(bool cleanup) { return createAutoreleased<RemoveSelf>(cleanup); }
void RemoveSelf::update(float) { _target->removeFromParentAndCleanup(_cleanup); }
RemoveSelf* RemoveSelf::clone() const { return create(_cleanup); }

Place* Place::create(const Vec2& position) { return createAutoreleased<Place>(position); }
void Place::update(float) { _target->setPosition(_position); }
Place* Place::clone() const { return create(_position); }

namespace {
Sprite* spriteOf(Node* target, const char* action) {
    // A null target fails the cast too, so callers must check the result before using it.
    auto* sprite = dynamic_cast<Sprite*>(target);
    if (!sprite) log(action, "the target is not a sprite, nothing flipped");
    return sprite;
}
}  // namespace

FlipX* FlipX::create(bool flipped) { return createAutoreleased<FlipX>(flipped); }
void FlipX::update(float) {
    if (Sprite* sprite = spriteOf(_target, "FlipX")) sprite->setFlippedX(_flipped);
}
FlipX* FlipX::clone() const { return create(_flipped); }
// Sets the opposite flag, not the earlier state: a sprite already flipped before FlipX(true) ends
// up unflipped after the reverse.
FlipX* FlipX::reverse() const { return create(!_flipped); }

FlipY* FlipY::create(bool flipped) { return createAutoreleased<FlipY>(flipped); }
void FlipY::update(float) {
    if (Sprite* sprite = spriteOf(_target, "FlipY")) sprite->setFlippedY(_flipped);
}
FlipY* FlipY::clone() const { return create(_flipped); }
FlipY* FlipY::reverse() const { return create(!_flipped); }

CallFunc* CallFunc::create(const std::function<void()>& function) {
    return createAutoreleased<CallFunc>(function);
}

void CallFunc::update(float) {
    // Calling an empty std::function would throw.
    if (!_function) return;
    RefPtr<CallFunc> alive(this);  // the function may stop and release this very action
    _function();
}

CallFunc* CallFunc::clone() const { return create(_function); }
CallFunc* CallFunc::reverse() const { return create(_function); }

CallFuncN* CallFuncN::create(const std::function<void(Node*)>& function) {
    return createAutoreleased<CallFuncN>(function);
}

void CallFuncN::update(float) {
    if (!_function) return;
    // Keeps this action, and with it the function being run, alive until the call returns.
    RefPtr<CallFuncN> alive(this);
    _function(_target);
}

CallFuncN* CallFuncN::clone() const { return create(_function); }
CallFuncN* CallFuncN::reverse() const { return create(_function); }

}  // namespace engine
