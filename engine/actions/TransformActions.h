// TransformActions.h — actions that change the target's scale, rotation (both rotation skews)
// and skew, to a value or by an amount. Absolute ones end exactly on their value.
#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// Goes from the scale found at the start to a fixed end scale, each axis on its own. ScaleBy
// reuses the update and only changes how the end is found.
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale) { return create(duration, scale, scale); }
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scaleX, float scaleY);

    ScaleTo* clone() const override;
    // The scale to return to is known only once the action has started, so no opposite action can
    // be built in advance.
    ScaleTo* reverse() const override { return noReverse("ScaleTo"); }
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    // Fixed by init() here, but ScaleBy works them out again at every start.
    float _endX = 1, _endY = 1;
    float _startX = 1, _startY = 1;
};

// Multiplies the scale at the start by the factors.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float factor) { return create(duration, factor, factor); }
    static ScaleBy* create(float duration, float factorX, float factorY);
    bool init(float duration, float factorX, float factorY);

    ScaleBy* clone() const override;
    // Null (logged) for a zero factor.
    ScaleBy* reverse() const override;
    void startWithTarget(Node* target) override;

private:
    // Kept apart from the end scale, which changes with each start, so that clone() and reverse()
    // can rely on them.
    float _factorX = 1, _factorY = 1;
};

// Turns the shorter way round (at most 180 degrees) and ends exactly on the angle.
class RotateTo : public ActionInterval {
public:
    // Giving both rotation skews the same angle turns the target without skewing it.
    static RotateTo* create(float duration, float degrees) { return create(duration, degrees, degrees); }
    static RotateTo* create(float duration, float degreesX, float degreesY);
    bool init(float duration, float degreesX, float degreesY);

    RotateTo* clone() const override;
    RotateTo* reverse() const override { return noReverse("RotateTo"); }
    void startWithTarget(Node* target) override;
    void update(float time) override;

private:
    float _endX = 0, _endY = 0;
    // The target's angles moved by whole turns, so they may differ from what the target reported
    // by multiples of 360.
    float _startX = 0, _startY = 0;
};

// Turns by a signed amount, which may be more than half a turn or several turns. The direction
// follows the sign, not the shorter way.
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees) { return create(duration, degrees, degrees); }
    static RotateBy* create(float duration, float degreesX, float degreesY);
    bool init(float duration, float degreesX, float degreesY);

    RotateBy* clone() const override;
    // Turns by the negated amounts over the same duration.
    RotateBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

private:
    float _deltaX = 0, _deltaY = 0;
    float _startX = 0, _startY = 0;
};

// Goes from the skew found at the start to a fixed end skew. SkewBy shares its update.
class SkewTo : public ActionInterval {
public:
    static SkewTo* create(float duration, float skewX, float skewY);
    bool init(float duration, float skewX, float skewY);

    SkewTo* clone() const override;
    SkewTo* reverse() const override { return noReverse("SkewTo"); }
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    // Protected so that SkewBy can set them from the start skew.
    float _endX = 0, _endY = 0;
    float _startX = 0, _startY = 0;
};

// Adds the amounts to the skew at the start, and otherwise runs as a SkewTo.
class SkewBy : public SkewTo {
public:
    static SkewBy* create(float duration, float deltaX, float deltaY);
    bool init(float duration, float deltaX, float deltaY);

    SkewBy* clone() const override;
    SkewBy* reverse() const override;
    void startWithTarget(Node* target) override;

private:
    // The amounts as given. They stay the same over replays, while the inherited end skew is
    // worked out anew.
    float _deltaX = 0, _deltaY = 0;
};

}  // namespace engine
