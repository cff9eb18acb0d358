// ZKTouchEvent.cpp — the click flag door and the drag-out tests of the touch event.
#include "framework/touch/ZKTouchEvent.h"

#include "framework/touch/ZKBase.h"

#include <cmath>

bool ZKTouchEvent::isClick() const { return base && base->isClick(); }

void ZKTouchEvent::setIsClick(bool click) {
    if (base) base->setIsClick(click);
}

namespace {

// The finger stayed within `across` of the axis and its slope leans towards the axis. A zero
// cross offset gives an infinite ratio, which passes.
bool leansTowards(float alongOffset, float acrossOffset, float maxAcross, float along, float across) {
    return maxAcross < across && std::fabs(alongOffset) / std::fabs(acrossOffset) > along / across;
}

}  // namespace

bool ZKTouchEvent::isDragOutLeft(float along, float across, float distance) const {
    return offsetWorldX < -distance && leansTowards(offsetWorldX, offsetWorldY, maxOffsetWorldY, along, across);
}

bool ZKTouchEvent::isDragOutRight(float along, float across, float distance) const {
    return offsetWorldX > distance && leansTowards(offsetWorldX, offsetWorldY, maxOffsetWorldY, along, across);
}

bool ZKTouchEvent::isDragOutLeftRight(float along, float across, float distance) const {
    return std::fabs(offsetWorldX) > distance &&
           leansTowards(offsetWorldX, offsetWorldY, maxOffsetWorldY, along, across);
}

bool ZKTouchEvent::isDragOutUp(float along, float across, float distance) const {
    return offsetWorldY > distance && leansTowards(offsetWorldY, offsetWorldX, maxOffsetWorldX, along, across);
}

bool ZKTouchEvent::isDragOutDown(float along, float across, float distance) const {
    return offsetWorldY < -distance && leansTowards(offsetWorldY, offsetWorldX, maxOffsetWorldX, along, across);
}

bool ZKTouchEvent::isDragOutUpDown(float along, float across, float distance) const {
    return std::fabs(offsetWorldY) > distance &&
           leansTowards(offsetWorldY, offsetWorldX, maxOffsetWorldX, along, across);
}

bool ZKTouchEvent::isDragOut(float along, float across, float distance) const {
    return isDragOutLeftRight(along, across, distance) || isDragOutUpDown(along, across, distance);
}
