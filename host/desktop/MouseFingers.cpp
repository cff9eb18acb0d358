// MouseFingers.cpp — button and motion events to the view's touch entries.
#include "host/desktop/MouseFingers.h"

namespace host {
namespace {

constexpr intptr_t kFirstFinger = 0, kSecondFinger = 1;

}  // namespace

// The second finger is the first reflected through its start: started at (100, 100) and now at
// (130, 110), it gives (70, 90). Both entries are filled each time, but the count of 1 or 2
// decides how many the view is told of.
void MouseFingers::sendFingers(TouchHandler handler, bool both) {
    engine::Vec2 mirrored = _fingerStart * 2 - _finger;
    const intptr_t ids[2] = {kFirstFinger, kSecondFinger};
    const float xs[2] = {_finger.x, mirrored.x};
    const float ys[2] = {_finger.y, mirrored.y};
    (_view.*handler)(both ? 2 : 1, ids, xs, ys);
}

void MouseFingers::sendSecondFinger(TouchHandler handler) {
    engine::Vec2 mirrored = _fingerStart * 2 - _finger;
    const intptr_t id = kSecondFinger;
    (_view.*handler)(1, &id, &mirrored.x, &mirrored.y);
}

void MouseFingers::rightButton(bool down) {
    _rightHeld = down;
    // Only a running left-button gesture gains or loses the second finger; comparing with
    // _secondFinger keeps a repeated press or release from sending a second begin or end.
    if (_leftDown && down != _secondFinger) {
        sendSecondFinger(down ? &engine::GLView::handleTouchesBegin : &engine::GLView::handleTouchesEnd);
        _secondFinger = down;
    }
}

void MouseFingers::leftButton(bool down, engine::Vec2 at) {
    if (down && !_leftDown) {
        _leftDown = true;
        _secondFinger = _rightHeld;
        // Start and finger coincide here, so a second finger begins on the same point.
        _fingerStart = _finger = at;
        sendFingers(&engine::GLView::handleTouchesBegin, _secondFinger);
    } else if (!down && _leftDown) {
        _finger = at;
        sendFingers(&engine::GLView::handleTouchesEnd, _secondFinger);
        _leftDown = _secondFinger = false;
    }
}

void MouseFingers::move(engine::Vec2 at) {
    if (!_leftDown) return;
    _finger = at;
    sendFingers(&engine::GLView::handleTouchesMove, _secondFinger);
}

void MouseFingers::resync(bool leftHeld, bool rightHeld) {
    _leftDown = leftHeld;
    _rightHeld = rightHeld;
    // A second finger is kept only while the left button is held, and never added here.
    _secondFinger = _secondFinger && _leftDown;
}

}  // namespace host
