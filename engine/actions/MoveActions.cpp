// MoveActions.cpp — straight, jumping and bezier movers.
#include "engine/actions/MoveActions.h"

#include "engine/actions/TweenFunction.h"
#include "engine/nodes/Node.h"
#include "engine/platform/Log.h"

#include <cmath>

namespace engine {

// Moves nodes along lines, hops and curves, computing each position from the start and the time
// instead of adding up frame steps. The relative movers pass their offset to a shared helper that
// remembers the position it last wrote, so displacements made by others in between are kept and
// several movers can add up. The absolute ones write the position directly and override such
// displacements. The absolute jump and curve reuse the relative offset maths, turning their
// targets into offsets when started, so startWithTarget must come before any update.
void StackedPosition::begin(const Node* target) {
    start = target->getPosition();
    previous = start;
}

void StackedPosition::apply(Node* target, Vec2 offset) {
    // Whatever moved the node since the last write shifts the start. With start (0,0), previous
    // (10,0) and the node now at (10,5), start becomes (0,5), and an offset of (20,0) puts the
    // node at (20,5).
    start += target->getPosition() - previous;
    previous = start + offset;
    target->setPosition(previous);
}

// --- MoveBy, MoveTo ---

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return createAutoreleased<MoveBy>(duration, delta);
}

bool MoveBy::init(float duration, const Vec2& delta) {
    _delta = delta;
    return initWithDuration(duration);
}

MoveBy* MoveBy::clone() const { return create(_duration, _delta); }
MoveBy* MoveBy::reverse() const { return create(_duration, -_delta); }

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _position.begin(target);
}

void MoveBy::update(float time) { _position.apply(_target, time == 1 ? _delta : _delta * time); }

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return createAutoreleased<MoveTo>(duration, position);
}

bool MoveTo::init(float duration, const Vec2& position) {
    _endPosition = position;
    return initWithDuration(duration);
}

MoveTo* MoveTo::clone() const { return create(_duration, _endPosition); }

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Taken at the start, so the same MoveTo covers a different path depending on where the node
    // stands when it runs.
    _startPosition = target->getPosition();
}

void MoveTo::update(float time) { _target->setPosition(lerp(_startPosition, _endPosition, time)); }

// --- JumpBy, JumpTo ---

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    return createAutoreleased<JumpBy>(duration, delta, height, jumps);
}

bool JumpBy::init(float duration, const Vec2& delta, float height, int jumps) {
    if (jumps < 0) {
        log("JumpBy", "%d jumps, using 0", jumps);
        // With 0 jumps the hop term stays 0 and the node moves in a straight line.
        jumps = 0;
    }
    _delta = delta;
    _height = height;
    _jumps = jumps;
    return initWithDuration(duration);
}

JumpBy* JumpBy::clone() const { return create(_duration, _delta, _height, _jumps); }
// Only the displacement is negated; the height keeps its sign, so the way back hops in the same
// direction.
JumpBy* JumpBy::reverse() const { return create(_duration, -_delta, _height, _jumps); }

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _position.begin(target);
}

Vec2 JumpBy::offsetAt(float time) const {
    if (time == 1) return _delta;
    // Each hop is a parabola over its share of the time, peaking at `height`.
    float hop = std::fmod(time * static_cast<float>(_jumps), 1.0f);
    // With 2 jumps and height 50, time 0.25 gives hop 0.5 and a rise of 50, the peak; time 0.5
    // gives hop 0, back on the line. The delta's own y is added on top of the hop.
    return {_delta.x * time, _height * 4 * hop * (1 - hop) + _delta.y * time};
}

void JumpBy::update(float time) { _position.apply(_target, offsetAt(time)); }

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    return createAutoreleased<JumpTo>(duration, position, height, jumps);
}

bool JumpTo::init(float duration, const Vec2& position, float height, int jumps) {
    _endPosition = position;
    // The displacement is unknown until the start position is, so a zero stands in until
    // startWithTarget fills it.
    return JumpBy::init(duration, Vec2{}, height, jumps);
}

JumpTo* JumpTo::clone() const { return create(_duration, _endPosition, _height, _jumps); }

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    // Must follow the base call, which records the start position used here.
    _delta = _endPosition - _position.start;
}

void JumpTo::update(float time) {
    // Uses the stored end at time 1, since adding the difference back to the start could round to
    // a slightly different point.
    _target->setPosition(time == 1 ? _endPosition : _position.start + offsetAt(time));
}

// --- BezierBy, BezierTo ---

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    return createAutoreleased<BezierBy>(duration, config);
}

bool BezierBy::init(float duration, const BezierConfig& config) {
    _config = config;
    return initWithDuration(duration);
}

BezierBy* BezierBy::clone() const { return create(_duration, _config); }

// The same curve walked from its end: the control points swap, all relative to the new start.
BezierBy* BezierBy::reverse() const {
    const Vec2 end = _config.endPosition;
    // For end (100,0) and control points (20,50) and (80,50), the reverse has end (-100,0) and
    // control points (-20,50) and (-80,50).
    return create(_duration, {-end, _config.controlPoint2 - end, _config.controlPoint1 - end});
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _position.begin(target);
}

Vec2 BezierBy::offsetAt(float time) const {
    const BezierConfig& c = _config;
    // The first point is 0 because the curve is expressed relative to its start.
    return {tween::bezierAt(0, c.controlPoint1.x, c.controlPoint2.x, c.endPosition.x, time),
            tween::bezierAt(0, c.controlPoint1.y, c.controlPoint2.y, c.endPosition.y, time)};
}

void BezierBy::update(float time) { _position.apply(_target, offsetAt(time)); }

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    return createAutoreleased<BezierTo>(duration, config);
}

bool BezierTo::init(float duration, const BezierConfig& config) {
    // Kept apart because each start overwrites _config with relative points; clones and later
    // starts need the original absolute ones.
    _absolute = config;
    return BezierBy::init(duration, config);
}

BezierTo* BezierTo::clone() const { return create(_duration, _absolute); }

void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    const Vec2 start = _position.start;
    // Derived afresh from the absolute points on each start, so running it again from another
    // place still ends at the same point.
    _config = {_absolute.endPosition - start, _absolute.controlPoint1 - start,
               _absolute.controlPoint2 - start};
}

void BezierTo::update(float time) {
    _target->setPosition(time == 1 ? _absolute.endPosition : _position.start + offsetAt(time));
}

}  // namespace engine
