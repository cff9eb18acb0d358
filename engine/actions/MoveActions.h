// MoveActions.h — actions that move the target: straight (MoveBy, MoveTo), in hops (JumpBy,
// JumpTo) and along a cubic bezier (BezierBy, BezierTo). The relative ("By") ones carry on from
// wherever something else moved the target meanwhile, so they stack with other movers; the
// absolute ones end exactly on their end point.
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/math/Vec2.h"

namespace engine {

// Position bookkeeping of the relative movers: the start follows moves that others made to the
// target since the last update.
struct StackedPosition {
    Vec2 start;
    Vec2 previous;
    void begin(const Node* target);
    void apply(Node* target, Vec2 offset);
};

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    bool init(float duration, const Vec2& delta);

    MoveBy* clone() const override;
    MoveBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

private:
    Vec2 _delta;
    StackedPosition _position;
};

class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);
    bool init(float duration, const Vec2& position);

    MoveTo* clone() const override;
    MoveTo* reverse() const override { return noReverse("MoveTo"); }
    void startWithTarget(Node* target) override;
    void update(float time) override;

private:
    Vec2 _endPosition;
    Vec2 _startPosition;
};

// `jumps` hops of `height` points while moving by `delta`; lands exactly at time 1.
class JumpBy : public ActionInterval {
public:
    // Negative jumps are logged and taken as 0 (a straight move).
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    bool init(float duration, const Vec2& delta, float height, int jumps);

    JumpBy* clone() const override;
    JumpBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    // The offset from the start at `time`: the straight part plus the hop.
    Vec2 offsetAt(float time) const;

    Vec2 _delta;
    float _height = 0;
    int _jumps = 0;
    StackedPosition _position;
};

class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
    bool init(float duration, const Vec2& position, float height, int jumps);

    JumpTo* clone() const override;
    JumpTo* reverse() const override { return noReverse("JumpTo"); }
    void startWithTarget(Node* target) override;
    void update(float time) override;

private:
    Vec2 _endPosition;
};

struct BezierConfig {
    Vec2 endPosition;
    Vec2 controlPoint1;
    Vec2 controlPoint2;
};

// Points relative to the start position.
class BezierBy : public ActionInterval {
public:
    static BezierBy* create(float duration, const BezierConfig& config);
    bool init(float duration, const BezierConfig& config);

    BezierBy* clone() const override;
    BezierBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    Vec2 offsetAt(float time) const;

    BezierConfig _config;
    StackedPosition _position;
};

// Points in the parent's space.
class BezierTo : public BezierBy {
public:
    static BezierTo* create(float duration, const BezierConfig& config);
    bool init(float duration, const BezierConfig& config);

    BezierTo* clone() const override;
    BezierTo* reverse() const override { return noReverse("BezierTo"); }
    void startWithTarget(Node* target) override;
    void update(float time) override;

private:
    BezierConfig _absolute;
};

}  // namespace engine
