// ActionInstant.h — actions without duration that do one thing when they fire: show, hide,
// toggle, remove the target, place it, flip a sprite, call a function. Sequences fire them as time passes
// them.
#pragma once

#include "engine/actions/Action.h"
#include "engine/math/Vec2.h"

#include <functional>

namespace engine {

class ActionInstant : public FiniteTimeAction {
public:
    // An instant without its own copy or reverse gives none.
    ActionInstant* clone() const override { return nullptr; }
    ActionInstant* reverse() const override { return nullptr; }

    // Fires: update(1).
    void step(float delta) override;
    bool isDone() const override { return true; }
};

class Show : public ActionInstant {
public:
    static Show* create();
    bool init() { return true; }
    void update(float time) override;
    Show* clone() const override;
    ActionInstant* reverse() const override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    bool init() { return true; }
    void update(float time) override;
    Hide* clone() const override;
    ActionInstant* reverse() const override;
};

class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();
    bool init() { return true; }
    void update(float time) override;
    ToggleVisibility* clone() const override;
    ToggleVisibility* reverse() const override;
};

// Removes the target from its parent; with clean-up (the default) its actions and callbacks stop.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    bool init(bool cleanup) {
        _cleanup = cleanup;
        return true;
    }
    void update(float time) override;
    RemoveSelf* clone() const override;

private:
    bool _cleanup = true;
};

class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    bool init(const Vec2& position) {
        _position = position;
        return true;
    }
    void update(float time) override;
    Place* clone() const override;

private:
    Vec2 _position;
};

// Flip a sprite's picture; logged and ignored on a target that is not a sprite.
class FlipX : public ActionInstant {
public:
    static FlipX* create(bool flipped);
    bool init(bool flipped) {
        _flipped = flipped;
        return true;
    }
    void update(float time) override;
    FlipX* clone() const override;
    FlipX* reverse() const override;

private:
    bool _flipped = false;
};

class FlipY : public ActionInstant {
public:
    static FlipY* create(bool flipped);
    bool init(bool flipped) {
        _flipped = flipped;
        return true;
    }
    void update(float time) override;
    FlipY* clone() const override;
    FlipY* reverse() const override;

private:
    bool _flipped = false;
};

class CallFunc : public ActionInstant {
public:
    // An empty function fires as nothing.
    static CallFunc* create(const std::function<void()>& function);
    bool init(const std::function<void()>& function) {
        _function = function;
        return true;
    }
    void update(float time) override;
    CallFunc* clone() const override;
    CallFunc* reverse() const override;

private:
    std::function<void()> _function;
};

// As CallFunc, with the target as argument.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(const std::function<void(Node*)>& function);
    bool init(const std::function<void(Node*)>& function) {
        _function = function;
        return true;
    }
    void update(float time) override;
    CallFuncN* clone() const override;
    CallFuncN* reverse() const override;

private:
    std::function<void(Node*)> _function;
};

}  // namespace engine
