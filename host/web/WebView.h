// WebView.h — the page's canvas as the game's view: a WebGL 1 context through emscripten's GL ES 2
// layer, the mouse as fingers as in the desktop window (left = finger 0; right held = a second
// finger mirrored around the first finger's start), touches as themselves, Escape and F1 as the
// back and menu keys, and the canvas size as the frame size. There are no upload contexts: the
// main thread uploads what the loading work decoded.
#pragma once

#include "host/desktop/MouseFingers.h"

#include "engine/base/GLView.h"
#include "engine/math/Vec2.h"

#include <emscripten/html5.h>

namespace host {

class FrameCapture;

class WebView : public engine::GLView {
public:
    // Null (logged) when the page gives no WebGL context. The canvas keeps `width` x `height`
    // pixels when they are set, else it follows its size on the page.
    static WebView* create(int width, int height, FrameCapture* capture);
    ~WebView() override;

    bool isOpenGLReady() override { return _context > 0 && _open; }
    void swapBuffers() override;  // the browser shows the frame when the loop callback returns
    void end() override { _open = false; }

    // Follows the canvas's size on the page (when the size is not fixed).
    void followCanvasSize();

protected:
    // The page's own dialogs: one button is an alert, two a confirm (OK is the first), more a
    // prompt that asks for the button's number.
    int presentNativeDialog(const std::string& title, const std::string& text,
                            const std::vector<std::string>& buttons) override;

private:
    WebView() = default;
    bool init(int width, int height);
    // Registers (or with false removes) the page's input callbacks.
    void listen(bool on);
    engine::Vec2 toPixels(double cssX, double cssY) const;
    static EM_BOOL onMouse(int type, const EmscriptenMouseEvent* event, void* self);
    static EM_BOOL onTouch(int type, const EmscriptenTouchEvent* event, void* self);
    static EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* event, void* self);

    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE _context = 0;
    FrameCapture* _capture = nullptr;  // not owned; the host outlives the view
    bool _fixedSize = false;
    bool _open = true;

    MouseFingers _mouse{*this};
};

}  // namespace host
