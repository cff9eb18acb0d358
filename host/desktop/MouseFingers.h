// MouseFingers.h — the mouse as fingers, in the desktop window and in the page: the left button is
// finger 0; the right button held adds a second finger mirrored around finger 0's start, so that
// dragging pinches and rotates around that point. Positions are frame-buffer pixels.
#pragma once

#include "engine/base/GLView.h"
#include "engine/math/Vec2.h"

namespace host {

class MouseFingers {
public:
    explicit MouseFingers(engine::GLView& view) : _view(view) {}

    void leftButton(bool down, engine::Vec2 at);
    void rightButton(bool down);
    void move(engine::Vec2 at);
    // The buttons as they are now, after something else took the mouse (a dialog): a gesture the
    // view cancelled sends nothing more.
    void resync(bool leftHeld, bool rightHeld);

private:
    using TouchHandler = void (engine::GLView::*)(int, const intptr_t[], const float[], const float[]);
    void sendFingers(TouchHandler handler, bool both);
    void sendSecondFinger(TouchHandler handler);

    engine::GLView& _view;
    bool _leftDown = false, _rightHeld = false, _secondFinger = false;
    engine::Vec2 _fingerStart, _finger;  // finger 0
};

}  // namespace host
