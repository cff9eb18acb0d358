// TransformActions.cpp — scale, rotation and skew actions.
#include "engine/actions/TransformActions.h"

#include "engine/nodes/Node.h"
#include "engine/platform/Log.h"

#include <cmath>

namespace engine {

// --- Scale ---

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return createAutoreleased<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY) {
    _endX = scaleX;
    _endY = scaleY;
    return initWithDuration(duration);
}

ScaleTo* ScaleTo::clone() const { return create(_duration, _endX, _endY); }

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The start scale is read at each start, not at creation, so a replayed action begins from
    // whatever scale the target has then.
    _startX = target->getScaleX();
    _startY = target->getScaleY();
}

void ScaleTo::update(float time) {
    _target->setScaleX(lerp(_startX, _endX, time));
    _target->setScaleY(lerp(_startY, _endY, time));
}

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    return createAutoreleased<ScaleBy>(duration, factorX, factorY);
}

bool ScaleBy::init(float duration, float factorX, float factorY) {
    _factorX = factorX;
    _factorY = factorY;
    // The factors only fill the end scale for now. startWithTarget() replaces them once the
    // target's scale is known.
    return ScaleTo::init(duration, factorX, factorY);
}

// Copy the factors, not the end scale, which depends on the target of the last run.
ScaleBy* ScaleBy::clone() const { return create(_duration, _factorX, _factorY); }

ScaleBy* ScaleBy::reverse() const {
    if (_factorX == 0 || _factorY == 0) {
        log("ScaleBy", "reverse: a zero factor cannot be undone");
        return nullptr;
    }
    // The inverse factors undo the change when run after it: a factor of 4 takes scale 3 to 12,
    // and 0.25 brings it back to 3.
    return create(_duration, 1 / _factorX, 1 / _factorY);
}

void ScaleBy::startWithTarget(Node* target) {
    // The base class must run first because it reads the start scale used below. Each replay
    // multiplies again: with factor 2, scale 1 goes to 2, then to 4.
    ScaleTo::startWithTarget(target);
    _endX = _startX * _factorX;
    _endY = _startY * _factorY;
}

// --- Rotation ---

RotateTo* RotateTo::create(float duration, float degreesX, float degreesY) {
    return createAutoreleased<RotateTo>(duration, degreesX, degreesY);
}

bool RotateTo::init(float duration, float degreesX, float degreesY) {
    _endX = degreesX;
    _endY = degreesY;
    return initWithDuration(duration);
}

RotateTo* RotateTo::clone() const { return create(_duration, _endX, _endY); }

namespace {
// The start angle moved by whole turns to within half a turn of the end: the same look, the
// shorter way.
float nearestTurnTo(float start, float end) { return start + 360 * std::round((end - start) / 360); }
}  // namespace

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The start is shifted, never the end, so the final angle is exactly the one asked for. From
    // 350 to 10 degrees, the difference of -340 rounds to -1 turn, the start becomes -10, and the
    // target turns 20 degrees forward. Each axis is shifted on its own.
    _startX = nearestTurnTo(target->getRotationSkewX(), _endX);
    _startY = nearestTurnTo(target->getRotationSkewY(), _endY);
}

void RotateTo::update(float time) {
    _target->setRotationSkewX(lerp(_startX, _endX, time));
    _target->setRotationSkewY(lerp(_startY, _endY, time));
}

RotateBy* RotateBy::create(float duration, float degreesX, float degreesY) {
    return createAutoreleased<RotateBy>(duration, degreesX, degreesY);
}

bool RotateBy::init(float duration, float degreesX, float degreesY) {
    _deltaX = degreesX;
    _deltaY = degreesY;
    return initWithDuration(duration);
}

RotateBy* RotateBy::clone() const { return create(_duration, _deltaX, _deltaY); }
RotateBy* RotateBy::reverse() const { return create(_duration, -_deltaX, -_deltaY); }

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The angle is taken as it is, without the whole-turn shift of RotateTo, so a delta of 720
    // degrees makes two full turns.
    _startX = target->getRotationSkewX();
    _startY = target->getRotationSkewY();
}

void RotateBy::update(float time) {
    // Each update writes an angle worked out from the start, so rotation set by something else
    // during the run is overwritten. This differs from the relative movers, which stack.
    _target->setRotationSkewX(lerp(_startX, _startX + _deltaX, time));
    _target->setRotationSkewY(lerp(_startY, _startY + _deltaY, time));
}

// --- Skew ---

SkewTo* SkewTo::create(float duration, float skewX, float skewY) {
    return createAutoreleased<SkewTo>(duration, skewX, skewY);
}

bool SkewTo::init(float duration, float skewX, float skewY) {
    _endX = skewX;
    _endY = skewY;
    return initWithDuration(duration);
}

SkewTo* SkewTo::clone() const { return create(_duration, _endX, _endY); }

void SkewTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Skew runs straight from the current value to the end, with no search for a shorter way.
    _startX = target->getSkewX();
    _startY = target->getSkewY();
}

void SkewTo::update(float time) {
    _target->setSkewX(lerp(_startX, _endX, time));
    _target->setSkewY(lerp(_startY, _endY, time));
}

SkewBy* SkewBy::create(float duration, float deltaX, float deltaY) {
    return createAutoreleased<SkewBy>(duration, deltaX, deltaY);
}

bool SkewBy::init(float duration, float deltaX, float deltaY) {
    _deltaX = deltaX;
    _deltaY = deltaY;
    // The amounts stand in for the end skew until startWithTarget() works out the real one.
    return SkewTo::init(duration, deltaX, deltaY);
}

// Built from the amounts, since the end skew holds a result for one particular target after a run.
SkewBy* SkewBy::clone() const { return create(_duration, _deltaX, _deltaY); }
SkewBy* SkewBy::reverse() const { return create(_duration, -_deltaX, -_deltaY); }

void SkewBy::startWithTarget(Node* target) {
    // The base class reads the start skew first; the ends are then set from it. Starting at 10
    // with a delta of 15 ends at 25, and a replay goes on to 40.
    SkewTo::startWithTarget(target);
    _endX = _startX + _deltaX;
    _endY = _startY + _deltaY;
}

}  // namespace engine
