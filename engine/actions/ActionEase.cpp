// ActionEase.cpp — the easing wrappers' shared parts, the rate curves and the bezier curve.
#include "engine/actions/ActionEase.h"

#include "engine/platform/Log.h"

namespace engine {

// Wraps an interval action so that it receives a bent time: the wrapper takes over the inner
// action's duration, and its update passes easeTime's result to the inner update. Start and stop
// are forwarded to keep both in the same state. Copies and reversals build a new wrapper around a
// cloned or reversed inner action, and give null when the inner one can't provide that.
bool ActionEase::initWithAction(ActionInterval* action) {
    if (!action) {
        log("ActionEase", "create: null action");
        return false;
    }
    _inner = action;
    return initWithDuration(action->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The wrapper drives the inner action through update alone, so it must be started here to have
    // a target by then.
    _inner->startWithTarget(target);
}

void ActionEase::stop() {
    _inner->stop();
    ActionInterval::stop();
}

float checkedElasticPeriod(float period) {
    // NaN fails this test too and gets the default.
    if (period > 0) return period;
    log("EaseElastic", "period %f is not positive, using %g", static_cast<double>(period),
        static_cast<double>(tween::kDefaultElasticPeriod));
    return tween::kDefaultElasticPeriod;
}

// --- Rate curves ---

void EaseRateAction::setRate(float rate) {
    // Negated rather than `rate <= 0` so that NaN is caught as well.
    if (!(rate > 0)) {
        log("EaseRateAction", "rate %f is not positive, using 1", static_cast<double>(rate));
        rate = 1;
    }
    _rate = rate;
}

bool EaseRateAction::initWithAction(ActionInterval* action, float rate) {
    // A bad rate is replaced and doesn't make creation fail; a null action does.
    setRate(rate);
    return ActionEase::initWithAction(action);
}

namespace {
template <class Ease, class Source>
Ease* remadeWithRate(const Source& source, ActionInterval* inner) {
    return inner ? Ease::create(inner, source.getRate()) : nullptr;
}
}  // namespace

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    return createAutoreleased<EaseIn>(action, rate);
}
EaseIn* EaseIn::clone() const { return remadeWithRate<EaseIn>(*this, _inner->clone()); }
ActionEase* EaseIn::reverse() const { return remadeWithRate<EaseOut>(*this, _inner->reverse()); }

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    return createAutoreleased<EaseOut>(action, rate);
}
EaseOut* EaseOut::clone() const { return remadeWithRate<EaseOut>(*this, _inner->clone()); }
ActionEase* EaseOut::reverse() const { return remadeWithRate<EaseIn>(*this, _inner->reverse()); }

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
    return createAutoreleased<EaseInOut>(action, rate);
}
EaseInOut* EaseInOut::clone() const { return remadeWithRate<EaseInOut>(*this, _inner->clone()); }
EaseInOut* EaseInOut::reverse() const { return remadeWithRate<EaseInOut>(*this, _inner->reverse()); }

// --- Bezier ---

EaseBezierAction* EaseBezierAction::create(ActionInterval* action) {
    return createAutoreleased<EaseBezierAction>(action);
}

void EaseBezierAction::setBezierParameters(float p0, float p1, float p2, float p3) {
    // The curve begins at p0 and ends at p3, so a p3 of 0.5 would leave the inner action halfway
    // at time 1.
    _p[0] = p0;
    _p[1] = p1;
    _p[2] = p2;
    _p[3] = p3;
}

float EaseBezierAction::easeTime(float time) const {
    return tween::bezierAt(_p[0], _p[1], _p[2], _p[3], time);
}

EaseBezierAction* EaseBezierAction::clone() const {
    ActionInterval* inner = _inner->clone();
    if (!inner) return nullptr;
    EaseBezierAction* copy = create(inner);
    // create leaves the linear defaults, so the curve has to be carried over separately.
    copy->setBezierParameters(_p[0], _p[1], _p[2], _p[3]);
    return copy;
}

// The mirrored curve 1 - f(1 - t).
EaseBezierAction* EaseBezierAction::reverse() const {
    ActionInterval* inner = _inner->reverse();
    if (!inner) return nullptr;
    EaseBezierAction* reversed = create(inner);
    // Running time backwards reverses the order of the control values, and the outer "1 -" applies
    // to each: (0, 0.2, 0.6, 1) becomes (0, 0.4, 0.8, 1). Reversing twice gives the first curve
    // again, up to rounding.
    reversed->setBezierParameters(1 - _p[3], 1 - _p[2], 1 - _p[1], 1 - _p[0]);
    return reversed;
}

}  // namespace engine
