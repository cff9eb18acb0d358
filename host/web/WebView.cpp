// WebView.cpp — the canvas's WebGL context and the page's input events.
#include "host/web/WebView.h"

#include "host/desktop/FrameCapture.h"

#include "engine/platform/Log.h"

#include <cstring>
#include <string>
#include <vector>

namespace host {
namespace {

// Ties the page's canvas to the engine's view. create() makes the WebGL context, sets the frame
// size and then registers the input callbacks, each with the view itself as user data. When the
// browser calls one of the static handlers, it casts that pointer back, scales the position from
// CSS pixels to frame pixels and passes the input on as a finger, a touch or a key. The frame size
// is shared by drawing, capture and input, so it has to change together with the canvas's own
// size.
constexpr const char* kCanvas = "#canvas";
// Touch ids of the page start above the mouse's two fingers.
constexpr intptr_t kTouchIdBase = 2;

// Gives back the chosen button's number counted from 1, or 0 when the prompt is cancelled or its
// answer is out of range: parseInt then gives NaN, which fails both comparisons. The browser's
// dialogs block, so the answer is ready on return. `buttons` is a byte address and HEAP32 is
// indexed in 4-byte words, hence the shift: address 4096 with i = 1 reads HEAP32[1025].
EM_JS(int, velorine_page_dialog, (const char* title, const char* text, const char* const* buttons, int count), {
    var heading = UTF8ToString(title), words = UTF8ToString(text);
    var message = heading ? heading + "\n\n" + words : words;
    var names = [];
    for (var i = 0; i < count; ++i) names.push(UTF8ToString(HEAP32[(buttons >> 2) + i]));
    if (count <= 1) {
        window.alert(message);
        return 1;
    }
    if (count == 2) return window.confirm(message + "\n\nOK: " + names[0] + "  /  " + names[1]) ? 1 : 2;
    var list = names.map(function(name, index) { return (index + 1) + ": " + name; }).join("\n");
    var answer = parseInt(window.prompt(message + "\n\n" + list, "1"), 10);
    return answer >= 1 && answer <= count ? answer : 0;
});

}  // namespace

// The view comes back autoreleased, so a caller that keeps it needs a reference of its own, as
// WebRun has in its RefPtr.
WebView* WebView::create(int width, int height, FrameCapture* capture) {
    auto* view = new WebView();
    view->_capture = capture;
    if (!view->init(width, height)) {
        view->release();
        return nullptr;
    }
    view->autorelease();
    return view;
}

bool WebView::init(int width, int height) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = false;
    attributes.depth = true;
    attributes.stencil = true;  // clipping nodes
    attributes.antialias = false;
    attributes.premultipliedAlpha = true;
    attributes.majorVersion = 1;
    attributes.minorVersion = 0;
    _context = emscripten_webgl_create_context(kCanvas, &attributes);
    // Emscripten gives a positive handle on success; zero or a negative number is an error code.
    if (_context <= 0) {
        engine::log("host", "this page gives no WebGL context (%d)", static_cast<int>(_context));
        return false;
    }
    emscripten_webgl_make_context_current(_context);
    // Both sides must be set: 640 x 0 counts as not fixed and follows the page.
    _fixedSize = width > 0 && height > 0;
    if (_fixedSize) {
        emscripten_set_canvas_element_size(kCanvas, width, height);
        setFrameSize(static_cast<float>(width), static_cast<float>(height));
    } else {
        followCanvasSize();
    }
    listen(true);
    return true;
}

// Emscripten keeps one callback per target and event type, so registering null removes it. Both
// directions must name the same targets, or a callback would stay behind.
void WebView::listen(bool on) {
    // A press starts on the canvas; the move and the release count wherever the mouse went.
    void* self = on ? this : nullptr;
    emscripten_set_mousedown_callback(kCanvas, self, true, on ? onMouse : nullptr);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, true, on ? onMouse : nullptr);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, true, on ? onMouse : nullptr);
    // The usual touch setters are macros over these functions; the functions themselves can be put
    // in a list, but then need the thread argument spelled out.
    for (auto setTouch : {emscripten_set_touchstart_callback_on_thread, emscripten_set_touchmove_callback_on_thread,
                          emscripten_set_touchend_callback_on_thread, emscripten_set_touchcancel_callback_on_thread})
        setTouch(kCanvas, self, true, on ? onTouch : nullptr, EM_CALLBACK_THREAD_CONTEXT_CALLING_THREAD);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, true, on ? onKey : nullptr);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, true, on ? onKey : nullptr);
}

// The callbacks go first because they hold a raw pointer to this view.
WebView::~WebView() {
    listen(false);
    if (_context > 0) emscripten_webgl_destroy_context(_context);
}

// Runs before each frame. The canvas gets one pixel per device pixel: 800 x 600 CSS pixels at a
// ratio of 1.5 make 1200 x 900.
void WebView::followCanvasSize() {
    if (_fixedSize) return;
    double cssWide = 0, cssHigh = 0;
    emscripten_get_element_css_size(kCanvas, &cssWide, &cssHigh);
    double ratio = emscripten_get_device_pixel_ratio();
    int wide = static_cast<int>(cssWide * ratio), high = static_cast<int>(cssHigh * ratio);
    // A canvas that is not laid out measures zero; the last size stays in use.
    if (wide <= 0 || high <= 0) return;
    // Setting a canvas's size clears it and renews its drawing buffer even when the size is the
    // same, so an unchanged size must stop here.
    if (wide == static_cast<int>(getFrameSize().width) && high == static_cast<int>(getFrameSize().height)) return;
    emscripten_set_canvas_element_size(kCanvas, wide, high);
    setFrameSize(static_cast<float>(wide), static_cast<float>(high));
}

// The capture hears of the frame while its pixels are still in the drawing buffer, which the
// browser need not preserve after showing it.
void WebView::swapBuffers() {
    if (_capture)
        _capture->frameDrawn(static_cast<int>(getFrameSize().width), static_cast<int>(getFrameSize().height));
}

int WebView::presentNativeDialog(const std::string& title, const std::string& text,
                                 const std::vector<std::string>& buttons) {
    // Borrows the strings' characters; `buttons` outlives the blocking call, so the pointers stay
    // valid.
    std::vector<const char*> names;
    for (const std::string& button : buttons) names.push_back(button.c_str());
    return velorine_page_dialog(title.c_str(), text.c_str(), names.data(), static_cast<int>(names.size()));
}

// Takes the scale from the frame size, not the device ratio, so it also fits a fixed size: a frame
// 800 wide shown 400 CSS pixels wide turns x = 150 into 300. An unmeasurable canvas scales by 1
// instead of dividing by zero.
engine::Vec2 WebView::toPixels(double cssX, double cssY) const {
    double cssWide = 0, cssHigh = 0;
    emscripten_get_element_css_size(kCanvas, &cssWide, &cssHigh);
    double scaleX = cssWide > 0 ? getFrameSize().width / cssWide : 1;
    double scaleY = cssHigh > 0 ? getFrameSize().height / cssHigh : 1;
    return {static_cast<float>(cssX * scaleX), static_cast<float>(cssY * scaleY)};
}

// Returning true suppresses the browser's own action; other buttons return false and keep theirs.
EM_BOOL WebView::onMouse(int type, const EmscriptenMouseEvent* event, void* self) {
    auto& view = *static_cast<WebView*>(self);
    engine::Vec2 at = view.toPixels(event->targetX, event->targetY);
    // Moves are sorted out first: their `button` is 0 as well, so further down they would pass for
    // a release of the left button.
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE)
        view._mouse.move(at);
    else if (event->button == 2)
        view._mouse.rightButton(type == EMSCRIPTEN_EVENT_MOUSEDOWN);
    else if (event->button == 0)
        view._mouse.leftButton(type == EMSCRIPTEN_EVENT_MOUSEDOWN, at);
    else
        return false;
    return true;
}

EM_BOOL WebView::onTouch(int type, const EmscriptenTouchEvent* event, void* self) {
    auto& view = *static_cast<WebView*>(self);
    intptr_t ids[32];
    float xs[32], ys[32];
    int count = 0;
    for (int i = 0; i < event->numTouches && count < 32; ++i) {
        const EmscriptenTouchPoint& touch = event->touches[i];
        // The event lists the unchanged fingers too; only those it is about are passed on.
        if (!touch.isChanged) continue;
        engine::Vec2 at = view.toPixels(touch.targetX, touch.targetY);
        ids[count] = kTouchIdBase + touch.identifier;
        xs[count] = at.x;
        ys[count] = at.y;
        ++count;
    }
    if (count == 0) return true;
    switch (type) {
        case EMSCRIPTEN_EVENT_TOUCHSTART: view.handleTouchesBegin(count, ids, xs, ys); break;
        case EMSCRIPTEN_EVENT_TOUCHMOVE: view.handleTouchesMove(count, ids, xs, ys); break;
        case EMSCRIPTEN_EVENT_TOUCHEND: view.handleTouchesEnd(count, ids, xs, ys); break;
        default: view.handleTouchesCancel(count, ids, xs, ys); break;
    }
    return true;  // no mouse events made up from the touch
}

EM_BOOL WebView::onKey(int type, const EmscriptenKeyboardEvent* event, void* self) {
    auto& view = *static_cast<WebView*>(self);
    // A held key reaches the game as one press and one release, without the repeats between.
    if (event->repeat) return false;
    bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
    if (std::strcmp(event->key, "Escape") == 0)
        view.handleKey(engine::EventKeyboard::KeyCode::BACK, down);
    else if (std::strcmp(event->key, "F1") == 0)
        view.handleKey(engine::EventKeyboard::KeyCode::MENU, down);
    else
        return false;
    return true;
}

}  // namespace host
