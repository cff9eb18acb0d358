// LookActions.cpp — fades, tints and blinking.
#include "engine/actions/LookActions.h"

#include "engine/nodes/Node.h"
#include "engine/platform/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Eased time may overshoot; bytes stay in range.
uint8_t toByte(float value) { return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L)); }

// From 200 to 100 at time 0.25 gives 175. An eased time of 1.2 from 0 to 255 gives 306, held at
// 255. At exactly 1 the end value is returned without any arithmetic.
uint8_t blend(uint8_t from, uint8_t to, float time) {
    return time == 1 ? to : toByte(from + (static_cast<float>(to) - from) * time);
}

Color3B blend(Color3B from, Color3B to, float time) {
    return {blend(from.r, to.r, time), blend(from.g, to.g, time), blend(from.b, to.b, time)};
}
}  // namespace

// --- Fades ---

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return createAutoreleased<FadeTo>(duration, opacity);
}

bool FadeTo::init(float duration, uint8_t opacity) {
    _endOpacity = opacity;
    return initWithDuration(duration);
}

FadeTo* FadeTo::clone() const { return create(_duration, _endOpacity); }

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at the start rather than at creation, so a fade later in a sequence begins from
    // whatever opacity the earlier actions left.
    _startOpacity = target->getOpacity();
}

void FadeTo::update(float time) { _target->setOpacity(blend(_startOpacity, _endOpacity, time)); }

// Fades up from the opacity the target has at the start, not from 0: on a fully opaque node
// nothing visibly changes.
FadeIn* FadeIn::create(float duration) { return createAutoreleased<FadeIn>(duration); }
FadeIn* FadeIn::clone() const { return create(_duration); }
FadeTo* FadeIn::reverse() const { return FadeOut::create(_duration); }

FadeOut* FadeOut::create(float duration) { return createAutoreleased<FadeOut>(duration); }
FadeOut* FadeOut::clone() const { return create(_duration); }
FadeTo* FadeOut::reverse() const { return FadeIn::create(_duration); }

// --- Tints ---

TintTo* TintTo::create(float duration, const Color3B& color) {
    return createAutoreleased<TintTo>(duration, color);
}

bool TintTo::init(float duration, const Color3B& color) {
    _endColor = color;
    return initWithDuration(duration);
}

TintTo* TintTo::clone() const { return create(_duration, _endColor); }

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startColor = target->getColor();
}

void TintTo::update(float time) { _target->setColor(blend(_startColor, _endColor, time)); }

TintBy* TintBy::create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
    return createAutoreleased<TintBy>(duration, deltaRed, deltaGreen, deltaBlue);
}

bool TintBy::init(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
    _delta[0] = deltaRed;
    _delta[1] = deltaGreen;
    _delta[2] = deltaBlue;
    return initWithDuration(duration);
}

TintBy* TintBy::clone() const { return create(_duration, _delta[0], _delta[1], _delta[2]); }

// Negates the deltas, which undoes the tint only if no channel was clamped. A channel at 200 with
// +100 stops at 255, and the reverse then brings it to 155, not back to 200.
TintBy* TintBy::reverse() const {
    return create(_duration, static_cast<int16_t>(-_delta[0]), static_cast<int16_t>(-_delta[1]),
                  static_cast<int16_t>(-_delta[2]));
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startColor = target->getColor();
    // The sum is computed as int, so it cannot wrap around a byte: 250 + 20 is 270 and becomes
    // 255.
    auto add = [](uint8_t channel, int16_t delta) { return toByte(static_cast<float>(channel + delta)); };
    // Clamping the end colour once here makes the blend spread over the whole duration, instead of
    // reaching the limit early and standing still.
    _endColor = {add(_startColor.r, _delta[0]), add(_startColor.g, _delta[1]), add(_startColor.b, _delta[2])};
}

void TintBy::update(float time) { _target->setColor(blend(_startColor, _endColor, time)); }

// --- Blink ---

Blink* Blink::create(float duration, int times) { return createAutoreleased<Blink>(duration, times); }

bool Blink::init(float duration, int times) {
    if (times < 1) {
        log("Blink", "%d blinks, using 1", times);
        // At least one blink is needed because update() divides by the count.
        times = 1;
    }
    _times = times;
    return initWithDuration(duration);
}

Blink* Blink::clone() const { return create(_duration, _times); }
Blink* Blink::reverse() const { return create(_duration, _times); }

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _originalVisible = target->isVisible();
}

void Blink::stop() {
    // The manager calls stop on finished and on removed actions alike, so a blink cut off in its
    // hidden half does not leave the target invisible.
    if (_target) _target->setVisible(_originalVisible);
    ActionInterval::stop();
}

void Blink::update(float time) {
    // Also catches eased times beyond 1, which would otherwise start another hidden half.
    if (time >= 1) {
        _target->setVisible(_originalVisible);
        return;
    }
    // Each blink: hidden for the first half of its slice, shown for the second.
    float slice = 1.0f / static_cast<float>(_times);
    // With 2 blinks a slice is 0.5: time 0.1 is hidden, 0.3 is past the half at 0.25 and shown,
    // and 0.6 wraps to about 0.1 and is hidden again.
    float within = std::fmod(time, slice);
    _target->setVisible(within > slice / 2);
}

}  // namespace engine
