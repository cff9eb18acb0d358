// ZKTouchEvent.h — the record a touchable node hands to each of its touch callbacks, with the
// drag-out tests the scenes use to tell a drag out of a list from a scroll. Built by ZKBase.
#pragma once

#include <cstdint>

namespace engine {
class Touch;
}

class ZKBase;

// Valid only during the callback: the node deletes it right after the call.
struct ZKTouchEvent {
    // Parent space; in a drag (will-move-to, moving) the node's target position.
    float x = 0, y = 0;
    // Touch point minus the began point, parent space.
    float offsetX = 0, offsetY = 0;
    // World touch point minus the began world point.
    float offsetWorldX = 0, offsetWorldY = 0;
    // Largest absolute world offsets of this touch so far, this event included.
    float maxOffsetWorldX = 0, maxOffsetWorldY = 0;
    // World movement since the previous event.
    float deltaWorldX = 0, deltaWorldY = 0;
    // World offset from where the drag direction last changed.
    float directionOffsetWorldX = 0, directionOffsetWorldY = 0;
    int64_t elapsedMs = 0;  // since the touch began
    engine::Touch* touch = nullptr;
    ZKBase* base = nullptr;  // the node part that made the event

    // Whether the touch still counts as a click; a callback may turn it into a non-click.
    bool isClick() const;
    void setIsClick(bool click);

    // Each takes (along, across, distance): at least `distance` points along the axis, never more
    // than `across` points across it, and a slope steeper than along : across towards the axis.
    bool isDragOutLeft(float along, float across, float distance) const;
    bool isDragOutRight(float along, float across, float distance) const;
    bool isDragOutUp(float along, float across, float distance) const;
    bool isDragOutDown(float along, float across, float distance) const;
    bool isDragOutLeftRight(float along, float across, float distance) const;
    bool isDragOutUpDown(float along, float across, float distance) const;
    bool isDragOut(float along, float across, float distance) const;
};
