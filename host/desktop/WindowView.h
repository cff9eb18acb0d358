// WindowView.h — the view of window mode: an SDL2 window with an OpenGL ES 2 context, letterboxed
// at every size. It turns the mouse into fingers (left = finger 0; right held = a second finger
// mirrored around the first finger's start) and Escape / F1 into the back and menu keys, shows the
// native dialogs as SDL message boxes, and closes on a quit signal. Loading threads upload on
// contexts that share its textures, each bound to a hidden window of its own.
#pragma once

#include "engine/base/GLView.h"
#include "engine/math/Vec2.h"
#include "engine/platform/GLContextAttrs.h"

#include <SDL.h>

#include <string>
#include <vector>

namespace host {

class FrameCapture;

class WindowView : public engine::GLView {
public:
    // Null (logged) when SDL or the GL context cannot be made; `sizeRefused` is then set when the
    // size is beyond what the driver can draw, before the window took that size.
    static WindowView* create(const std::string& title, int width, int height,
                              const engine::GLContextAttrs& attrs, FrameCapture* capture, bool& sizeRefused);
    ~WindowView() override;

    bool isOpenGLReady() override { return _context != nullptr; }
    void swapBuffers() override;
    void end() override { _open = false; }

    // Handles the pending window events; false once the window was closed or end() was called.
    bool pollEvents();

protected:
    std::unique_ptr<engine::GLUploadContext> createUploadContext() override;
    int presentNativeDialog(const std::string& title, const std::string& text,
                            const std::vector<std::string>& buttons) override;

private:
    WindowView() = default;
    bool init(const std::string& title, int width, int height, const engine::GLContextAttrs& attrs,
              bool& sizeRefused);
    void takeDrawableSize();
    // SDL queues what the player did to the window while a message box was up; none of it is
    // for the game. Buttons still held belong to a gesture the view has cancelled.
    void dropInputMadeDuringDialog();
    void handleMouseButton(const SDL_MouseButtonEvent& event, bool down);
    void handleMouseMotion(const SDL_MouseMotionEvent& event);
    // Window coordinates to frame-buffer pixels (they differ on high-density screens).
    engine::Vec2 toPixels(int x, int y) const;
    using TouchHandler = void (GLView::*)(int, const intptr_t[], const float[], const float[]);
    void sendFingers(TouchHandler handler, bool both);
    void sendSecondFinger(TouchHandler handler);

    SDL_Window* _window = nullptr;
    SDL_GLContext _context = nullptr;
    FrameCapture* _capture = nullptr;  // not owned; the host outlives the view
    bool _open = true;

    bool _leftDown = false, _rightHeld = false, _secondFinger = false;
    engine::Vec2 _fingerStart, _finger;  // finger 0, in pixels
};

}  // namespace host
