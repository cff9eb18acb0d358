// Touch.h — one finger on the screen from its touch-down to its release. The view creates one
// per finger and moves it; listeners may keep (retain) it for the length of a gesture.
#pragma once

#include "engine/base/Ref.h"
#include "engine/math/Vec2.h"

namespace engine {

class Touch : public Ref {
public:
    // A finger that just came down: its start and previous locations are where it is now.
    // `locationInView` is in screen pixels from the top left; `location` in design points, y up.
    static Touch* create(int id, const Vec2& locationInView, const Vec2& location);

    // The finger moved: the current locations become the previous ones.
    void moveTo(const Vec2& locationInView, const Vec2& location);

    int getID() const { return _id; }

    // Design points, y up.
    const Vec2& getLocation() const { return _location; }
    const Vec2& getPreviousLocation() const { return _previousLocation; }
    const Vec2& getStartLocation() const { return _startLocation; }
    // Movement since the previous location, in design points.
    Vec2 getDelta() const { return _location - _previousLocation; }

    // Screen pixels, origin at the top left, y down.
    const Vec2& getLocationInView() const { return _locationInView; }
    const Vec2& getPreviousLocationInView() const { return _previousLocationInView; }
    const Vec2& getStartLocationInView() const { return _startLocationInView; }

private:
    Touch(int id, const Vec2& locationInView, const Vec2& location);

    int _id;
    Vec2 _location, _previousLocation, _startLocation;
    Vec2 _locationInView, _previousLocationInView, _startLocationInView;
};

}  // namespace engine
