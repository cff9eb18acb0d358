// ValueFrame.h — the base of the frame kinds that hold one value and set it on their node: value
// storage, clone, apply, and for kinds that tween the blend between two keyframes. A kind derives
// as `class X : public ValueFrame<X, Value, tweens>` and provides `static void show(Node&, const Value&)`.
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/timeline/Frame.h"

#include <cstdint>

namespace engine {

namespace frame_values {

inline Vec2 mix(Vec2 from, Vec2 to, float progress) { return from + (to - from) * progress; }
// Rounded and kept inside 0..255, since back and elastic curves overshoot.
std::uint8_t mix(std::uint8_t from, std::uint8_t to, float progress);
Color3B mix(Color3B from, Color3B to, float progress);

}  // namespace frame_values

template <class Kind, class Value, bool kTweens>
class ValueFrame : public Frame {
public:
    static Kind* create() { return createAutoreleased<Kind>(); }
    bool init() { return true; }

    const Value& getValue() const { return _value; }
    void setValue(const Value& value) { _value = value; }

    Frame* clone() const override {
        Kind* copy = create();
        copy->setValue(_value);
        copyFrameProperties(*copy);
        return copy;
    }

    void apply() override {
        if (Node* node = getNode()) Kind::show(*node, _value);
    }

    bool interpolates() const override { return kTweens; }

    void applyTween(const Frame& next, float progress) override {
        if constexpr (kTweens) {
            Node* node = getNode();
            if (!node) return;
            // A keyframe of another kind in the same timeline: hold this value.
            const auto* to = dynamic_cast<const Kind*>(&next);
            Kind::show(*node, to ? frame_values::mix(_value, to->getValue(), progress) : _value);
        } else {
            apply();
        }
    }

protected:
    explicit ValueFrame(Value initial = Value{}) : _value(initial) {}

private:
    Value _value;
};

}  // namespace engine
