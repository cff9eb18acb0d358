// ActionEase.h — easing wrappers: run an interval action with its time bent by a curve.
// Rate curves (EaseIn, EaseOut, EaseInOut), Penner's families (sine, exponential, quadratic,
// cubic, quartic, quintic, circle, back, bounce), elastic with a period, and a 1-D bezier.
// Reversing an "in" curve gives the "out" one and the other way round; "in-out" stays.
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/actions/TweenFunction.h"
#include "engine/base/Ref.h"

namespace engine {

class ActionEase : public ActionInterval {
public:
    ActionEase* clone() const override = 0;
    ActionEase* reverse() const override = 0;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override { _inner->update(easeTime(time)); }

protected:
    // Null (logged) fails.
    bool initWithAction(ActionInterval* action);
    virtual float easeTime(float time) const = 0;

    RefPtr<ActionInterval> _inner;
};

// --- Rate curves: t^rate and its mirror. A rate of 1 is linear. ---

class EaseRateAction : public ActionEase {
public:
    float getRate() const { return _rate; }
    void setRate(float rate);

protected:
    bool initWithAction(ActionInterval* action, float rate);
    float _rate = 1;
};

class EaseIn : public EaseRateAction {
public:
    static EaseIn* create(ActionInterval* action, float rate);
    bool init(ActionInterval* action, float rate) { return initWithAction(action, rate); }
    EaseIn* clone() const override;
    ActionEase* reverse() const override;

protected:
    float easeTime(float time) const override { return tween::easeIn(time, _rate); }
};

class EaseOut : public EaseRateAction {
public:
    static EaseOut* create(ActionInterval* action, float rate);
    bool init(ActionInterval* action, float rate) { return initWithAction(action, rate); }
    EaseOut* clone() const override;
    ActionEase* reverse() const override;

protected:
    float easeTime(float time) const override { return tween::easeOut(time, _rate); }
};

class EaseInOut : public EaseRateAction {
public:
    static EaseInOut* create(ActionInterval* action, float rate);
    bool init(ActionInterval* action, float rate) { return initWithAction(action, rate); }
    EaseInOut* clone() const override;
    EaseInOut* reverse() const override;

protected:
    float easeTime(float time) const override { return tween::easeInOut(time, _rate); }
};

// --- Fixed curves, one class per tween type. ---

// The type whose curve plays this one backwards.
constexpr TweenType mirroredTween(TweenType type) {
    int value = static_cast<int>(type);
    if (value < 1) return type;
    switch ((value - 1) % 3) {
        case 0:
            return static_cast<TweenType>(value + 1);  // in -> out
        case 1:
            return static_cast<TweenType>(value - 1);  // out -> in
        default:
            return type;  // in-out
    }
}

template <TweenType Type>
class EaseCurve : public ActionEase {
public:
    static EaseCurve* create(ActionInterval* action) { return createAutoreleased<EaseCurve>(action); }
    bool init(ActionInterval* action) { return initWithAction(action); }
    EaseCurve* clone() const override {
        ActionInterval* inner = _inner->clone();
        return inner ? create(inner) : nullptr;
    }
    ActionEase* reverse() const override {
        ActionInterval* inner = _inner->reverse();
        return inner ? EaseCurve<mirroredTween(Type)>::create(inner) : nullptr;
    }

protected:
    float easeTime(float time) const override { return tween::ease(Type, time); }
};

using EaseSineIn = EaseCurve<TweenType::kSineEaseIn>;
using EaseSineOut = EaseCurve<TweenType::kSineEaseOut>;
using EaseSineInOut = EaseCurve<TweenType::kSineEaseInOut>;
using EaseQuadraticActionIn = EaseCurve<TweenType::kQuadEaseIn>;
using EaseQuadraticActionOut = EaseCurve<TweenType::kQuadEaseOut>;
using EaseQuadraticActionInOut = EaseCurve<TweenType::kQuadEaseInOut>;
using EaseCubicActionIn = EaseCurve<TweenType::kCubicEaseIn>;
using EaseCubicActionOut = EaseCurve<TweenType::kCubicEaseOut>;
using EaseCubicActionInOut = EaseCurve<TweenType::kCubicEaseInOut>;
using EaseQuarticActionIn = EaseCurve<TweenType::kQuartEaseIn>;
using EaseQuarticActionOut = EaseCurve<TweenType::kQuartEaseOut>;
using EaseQuarticActionInOut = EaseCurve<TweenType::kQuartEaseInOut>;
using EaseQuinticActionIn = EaseCurve<TweenType::kQuintEaseIn>;
using EaseQuinticActionOut = EaseCurve<TweenType::kQuintEaseOut>;
using EaseQuinticActionInOut = EaseCurve<TweenType::kQuintEaseInOut>;
using EaseExponentialIn = EaseCurve<TweenType::kExpoEaseIn>;
using EaseExponentialOut = EaseCurve<TweenType::kExpoEaseOut>;
using EaseExponentialInOut = EaseCurve<TweenType::kExpoEaseInOut>;
using EaseCircleActionIn = EaseCurve<TweenType::kCircEaseIn>;
using EaseCircleActionOut = EaseCurve<TweenType::kCircEaseOut>;
using EaseCircleActionInOut = EaseCurve<TweenType::kCircEaseInOut>;
using EaseBackIn = EaseCurve<TweenType::kBackEaseIn>;
using EaseBackOut = EaseCurve<TweenType::kBackEaseOut>;
using EaseBackInOut = EaseCurve<TweenType::kBackEaseInOut>;
using EaseBounceIn = EaseCurve<TweenType::kBounceEaseIn>;
using EaseBounceOut = EaseCurve<TweenType::kBounceEaseOut>;
using EaseBounceInOut = EaseCurve<TweenType::kBounceEaseInOut>;

// --- Elastic curves with a period (seconds of normalised time per swing). ---

// Logs and gives the default for a period that is not positive.
float checkedElasticPeriod(float period);

template <TweenType Type>
class EaseElasticCurve : public ActionEase {
public:
    // A period that is not positive is logged and replaced by the default.
    static EaseElasticCurve* create(ActionInterval* action, float period = tween::kDefaultElasticPeriod) {
        return createAutoreleased<EaseElasticCurve>(action, period);
    }
    bool init(ActionInterval* action, float period) {
        setPeriod(period);
        return initWithAction(action);
    }
    EaseElasticCurve* clone() const override {
        ActionInterval* inner = _inner->clone();
        return inner ? create(inner, _period) : nullptr;
    }
    ActionEase* reverse() const override {
        ActionInterval* inner = _inner->reverse();
        return inner ? EaseElasticCurve<mirroredTween(Type)>::create(inner, _period) : nullptr;
    }

    float getPeriod() const { return _period; }
    void setPeriod(float period) { _period = checkedElasticPeriod(period); }

protected:
    float easeTime(float time) const override { return tweenTo(time, Type, {&_period, 1}); }

private:
    float _period = tween::kDefaultElasticPeriod;
};

using EaseElasticIn = EaseElasticCurve<TweenType::kElasticEaseIn>;
using EaseElasticOut = EaseElasticCurve<TweenType::kElasticEaseOut>;
using EaseElasticInOut = EaseElasticCurve<TweenType::kElasticEaseInOut>;

// --- A cubic bezier over time with four control values (0 and 1 at the ends make it continuous). ---

class EaseBezierAction : public ActionEase {
public:
    // Linear until the parameters are set.
    static EaseBezierAction* create(ActionInterval* action);
    bool init(ActionInterval* action) { return initWithAction(action); }
    void setBezierParameters(float p0, float p1, float p2, float p3);

    EaseBezierAction* clone() const override;
    EaseBezierAction* reverse() const override;

protected:
    float easeTime(float time) const override;

private:
    float _p[4] = {0, 1.0f / 3, 2.0f / 3, 1};
};

}  // namespace engine
