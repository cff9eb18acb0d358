// LookActions.h — actions that change how the target looks: opacity (FadeTo, FadeIn, FadeOut),
// colour (TintTo, TintBy) and visibility over time (Blink).
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/math/Color.h"

#include <cstdint>

namespace engine {

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    bool init(float duration, uint8_t opacity);

    FadeTo* clone() const override;
    FadeTo* reverse() const override { return noReverse("FadeTo"); }
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    uint8_t _endOpacity = 255;
    uint8_t _startOpacity = 255;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    bool init(float duration) { return FadeTo::init(duration, 255); }
    FadeIn* clone() const override;
    FadeTo* reverse() const override;
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    bool init(float duration) { return FadeTo::init(duration, 0); }
    FadeOut* clone() const override;
    FadeTo* reverse() const override;
};

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, const Color3B& color);
    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
        return create(duration, Color3B{red, green, blue});
    }
    bool init(float duration, const Color3B& color);

    TintTo* clone() const override;
    TintTo* reverse() const override { return noReverse("TintTo"); }
    void startWithTarget(Node* target) override;
    void update(float time) override;

private:
    Color3B _endColor;
    Color3B _startColor;
};

// Adds to each channel; the sums are held within 0..255.
class TintBy : public ActionInterval {
public:
    static TintBy* create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);
    bool init(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);

    TintBy* clone() const override;
    TintBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

private:
    int16_t _delta[3] = {0, 0, 0};
    Color3B _startColor;
    Color3B _endColor;
};

// Hides and shows the target `times` times; its visibility is restored at the end and on stop.
class Blink : public ActionInterval {
public:
    // Fewer than one blink is logged and taken as one.
    static Blink* create(float duration, int times);
    bool init(float duration, int times);

    Blink* clone() const override;
    Blink* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override;

private:
    int _times = 1;
    bool _originalVisible = true;
};

}  // namespace engine
