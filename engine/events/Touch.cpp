// Touch.cpp — a finger's locations; created and moved by the view.
#include "engine/events/Touch.h"

namespace engine {

// Keeps one finger's current, previous and start positions in two coordinate systems side by side.
// The start pair is set here and never changes afterwards, while moveTo shifts the other two
// along.
Touch::Touch(int id, const Vec2& locationInView, const Vec2& location)
    : _id(id),
      _location(location),
      _previousLocation(location),
      _startLocation(location),
      _locationInView(locationInView),
      _previousLocationInView(locationInView),
      _startLocationInView(locationInView) {}

Touch* Touch::create(int id, const Vec2& locationInView, const Vec2& location) {
    auto* touch = new Touch(id, locationInView, location);
    touch->autorelease();
    return touch;
}

void Touch::moveTo(const Vec2& locationInView, const Vec2& location) {
    // Saved before the overwrite below; otherwise getDelta would be zero.
    _previousLocation = _location;
    _previousLocationInView = _locationInView;
    _location = location;
    _locationInView = locationInView;
}

}  // namespace engine
