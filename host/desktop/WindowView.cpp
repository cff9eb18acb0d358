// WindowView.cpp — SDL2 window, GL ES 2 context and mouse / key translation.
#include "host/desktop/WindowView.h"

#include "host/desktop/FrameCapture.h"
#include "host/desktop/FrameLimits.h"
#include "host/desktop/QuitSignals.h"

#include "engine/base/Director.h"
#include "engine/platform/Log.h"

#include <GLES2/gl2.h>

namespace host {
namespace {

constexpr intptr_t kFirstFinger = 0, kSecondFinger = 1;

// A surface may be current on one thread only, so the context gets a hidden window to bind to.
class WindowUploadContext : public engine::GLUploadContext {
public:
    // Takes over both the window and the context; the destructor deletes the context first, as it
    // was made for that window.
    WindowUploadContext(SDL_Window* window, SDL_GLContext context) : _window(window), _context(context) {}
    ~WindowUploadContext() override {
        SDL_GL_DeleteContext(_context);
        SDL_DestroyWindow(_window);
    }

    bool makeCurrent() override {
        if (SDL_GL_MakeCurrent(_window, _context) == 0) return true;
        engine::log("host", "an upload context cannot be made current: %s", SDL_GetError());
        return false;
    }
    void release() override {
        // Waits until the GL commands given here are complete, so that the view's context, which
        // shares the textures, finds them fully uploaded.
        glFinish();
        // Unbinds the context from this thread; while it is current here, no other thread can bind
        // it.
        SDL_GL_MakeCurrent(_window, nullptr);
    }

private:
    SDL_Window* _window;
    SDL_GLContext _context;
};

}  // namespace

WindowView* WindowView::create(const std::string& title, int width, int height,
                               const engine::GLContextAttrs& attrs, FrameCapture* capture, bool& sizeRefused) {
    auto* view = new WindowView();
    view->_capture = capture;
    if (!view->init(title, width, height, attrs, sizeRefused)) {
        view->release();
        return nullptr;
    }
    view->autorelease();
    return view;
}

bool WindowView::init(const std::string& title, int width, int height, const engine::GLContextAttrs& attrs,
                      bool& sizeRefused) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        engine::log("host", "cannot start SDL video: %s", SDL_GetError());
        return false;
    }
    // SDL reads these attributes when it makes the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, attrs.red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, attrs.green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, attrs.blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, attrs.alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attrs.depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, attrs.stencil);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    // Small and hidden until the driver's limits are known: the asked size may be too much to make.
    _window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1, 1,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE |
                                   SDL_WINDOW_HIDDEN);
    if (!_window) {
        engine::log("host", "cannot open a window: %s", SDL_GetError());
        return false;
    }
    _context = SDL_GL_CreateContext(_window);
    if (!_context) {
        engine::log("host", "cannot make an OpenGL ES 2 context: %s", SDL_GetError());
        return false;
    }
    // The limits come from the driver through the current context, which SDL_GL_CreateContext has
    // just made current.
    FrameLimits limits;
    limits.narrowToCurrentContext();
    if (std::string refusal = limits.refusal(width, height); !refusal.empty()) {
        engine::log("host", "%s", refusal.c_str());
        // Set on this path alone and not cleared on the others, so the caller must start it at
        // false to tell a refused size from other failures.
        sizeRefused = true;
        return false;
    }
    SDL_SetWindowSize(_window, width, height);
    // The window was centred at 1 by 1, so it is centred again at its real size before it is
    // shown.
    SDL_SetWindowPosition(_window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    SDL_ShowWindow(_window);
    SDL_GL_SetSwapInterval(1);
    setLetterboxed(true);
    // The frame size is asked for, not taken from width and height: on a screen with two pixels to
    // a unit, an 800 by 600 window has a 1600 by 1200 frame.
    takeDrawableSize();
    return true;
}

void WindowView::takeDrawableSize() {
    int pixelsWide = 0, pixelsHigh = 0;
    SDL_GL_GetDrawableSize(_window, &pixelsWide, &pixelsHigh);
    setFrameSize(static_cast<float>(pixelsWide), static_cast<float>(pixelsHigh));
}

// Must run on the view's thread with the view's context current, because sharing is with whatever
// context is current when the new one is made.
std::unique_ptr<engine::GLUploadContext> WindowView::createUploadContext() {
    SDL_Window* window = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) {
        engine::log("host", "no window for an upload context: %s", SDL_GetError());
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
    SDL_GLContext context = SDL_GL_CreateContext(window);  // current here until the view's is back
    // Switched off again so that contexts made later do not share by accident.
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
    // Gives the thread back to the view's context, also when the new one failed, and leaves the
    // new one free for a loading thread to bind.
    SDL_GL_MakeCurrent(_window, _context);
    if (!context) {
        engine::log("host", "cannot make an upload context: %s", SDL_GetError());
        SDL_DestroyWindow(window);
        return nullptr;
    }
    return std::make_unique<WindowUploadContext>(window, context);
}

WindowView::~WindowView() {
    dropUploadContexts();  // before the SDL video they live on
    // A failed init can leave the window or the context unmade, hence the null checks. The context
    // goes before its window, and the video subsystem last.
    if (_context) SDL_GL_DeleteContext(_context);
    if (_window) SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void WindowView::swapBuffers() {
    // The capture comes before the swap, because the contents of the back buffer are undefined
    // after it.
    if (_capture)
        _capture->frameDrawn(static_cast<int>(getFrameSize().width), static_cast<int>(getFrameSize().height));
    SDL_GL_SwapWindow(_window);
}

engine::Vec2 WindowView::toPixels(int x, int y) const {
    int windowWide = 0, windowHigh = 0;
    SDL_GetWindowSize(_window, &windowWide, &windowHigh);
    // A frame 1600 wide in a window 800 wide gives 2, so x 100 becomes 200. A window without width
    // or height falls back to 1 to avoid dividing by zero.
    float scaleX = windowWide > 0 ? getFrameSize().width / static_cast<float>(windowWide) : 1;
    float scaleY = windowHigh > 0 ? getFrameSize().height / static_cast<float>(windowHigh) : 1;
    return {static_cast<float>(x) * scaleX, static_cast<float>(y) * scaleY};
}

void WindowView::sendFingers(TouchHandler handler, bool both) {
    // The second finger is finger 0 reflected through its start: start (100, 100) and finger (130,
    // 100) give (70, 100). Both are filled in each time, and the count decides whether the second
    // is sent.
    engine::Vec2 mirrored = _fingerStart * 2 - _finger;
    const intptr_t ids[2] = {kFirstFinger, kSecondFinger};
    const float xs[2] = {_finger.x, mirrored.x};
    const float ys[2] = {_finger.y, mirrored.y};
    (this->*handler)(both ? 2 : 1, ids, xs, ys);
}

// Sends finger 1 alone, for a right button that changes during a drag while finger 0 stays down.
void WindowView::sendSecondFinger(TouchHandler handler) {
    // Mirrored around finger 0's start: dragging the mouse pinches and rotates around that point.
    engine::Vec2 mirrored = _fingerStart * 2 - _finger;
    const intptr_t id = kSecondFinger;
    (this->*handler)(1, &id, &mirrored.x, &mirrored.y);
}

void WindowView::handleMouseButton(const SDL_MouseButtonEvent& event, bool down) {
    if (event.button == SDL_BUTTON_RIGHT) {
        // Remembered even without a drag, so that a left press made later starts with two fingers.
        _rightHeld = down;
        // Comparing with _secondFinger keeps begin and end paired: a finger that is already down
        // is not put down twice, nor one that is up lifted again.
        if (_leftDown && down != _secondFinger) {
            sendSecondFinger(down ? &GLView::handleTouchesBegin : &GLView::handleTouchesEnd);
            _secondFinger = down;
        }
        return;
    }
    if (event.button != SDL_BUTTON_LEFT) return;
    // The _leftDown tests here and below give each begin one end; a release without a press the
    // view knows of is ignored.
    if (down && !_leftDown) {
        _leftDown = true;
        _secondFinger = _rightHeld;
        // Start and finger are the same point here, so a second finger begins exactly on the first
        // and they part as the mouse moves.
        _fingerStart = _finger = toPixels(event.x, event.y);
        sendFingers(&GLView::handleTouchesBegin, _secondFinger);
    } else if (!down && _leftDown) {
        _finger = toPixels(event.x, event.y);
        sendFingers(&GLView::handleTouchesEnd, _secondFinger);
        // _rightHeld is left alone: if the right button is still held, the next left press has two
        // fingers again.
        _leftDown = _secondFinger = false;
    }
}

void WindowView::handleMouseMotion(const SDL_MouseMotionEvent& event) {
    if (!_leftDown) return;
    _finger = toPixels(event.x, event.y);
    sendFingers(&GLView::handleTouchesMove, _secondFinger);
}

// Returns the pressed button counted from 1, so "No" in {"Yes", "No"} gives 2; 0 means no button
// was chosen, the box could not be shown or the host is quitting.
int WindowView::presentNativeDialog(const std::string& title, const std::string& text,
                                    const std::vector<std::string>& buttons) {
    std::vector<SDL_MessageBoxButtonData> data;
    // The data holds bare pointers into `buttons`, which must stay unchanged until the box is
    // closed.
    for (size_t i = 0; i < buttons.size(); ++i) data.push_back({0, int(i + 1), buttons[i].c_str()});
    SDL_MessageBoxData box{SDL_MESSAGEBOX_INFORMATION, _window, title.c_str(), text.c_str(),
                           int(data.size()), data.data(), nullptr};
    int pressed = 0;
    {
        // Lives just as long as the box: the block ends it before the leftover input is dropped.
        ModalWait wait;
        if (wait.quitting()) return 0;
        engine::log("host", "message box '%s' '%s' shown", title.c_str(), text.c_str());
        if (SDL_ShowMessageBox(&box, &pressed) != 0) {
            engine::log("host", "cannot show a message box: %s", SDL_GetError());
            pressed = 0;
        }
    }
    dropInputMadeDuringDialog();
    // SDL reports -1 for a box closed without a button, which becomes 0 here.
    return pressed > 0 ? pressed : 0;
}

void WindowView::dropInputMadeDuringDialog() {
    // Flushing removes only what is already queued, so waiting events are fetched first; this also
    // brings the mouse state read below up to date.
    SDL_PumpEvents();
    // Keys, text, mouse, fingers and gestures; the window's own events and quit requests stay.
    SDL_FlushEvents(SDL_KEYDOWN, SDL_MULTIGESTURE);
    Uint32 held = SDL_GetMouseState(nullptr, nullptr);
    // The flushed button events will not come again, so the flags are taken from the real buttons.
    // A left button let go during the box would otherwise stay marked as down, and the next press
    // would be ignored.
    _leftDown = (held & SDL_BUTTON_LMASK) != 0;
    _rightHeld = (held & SDL_BUTTON_RMASK) != 0;
    _secondFinger = _secondFinger && _leftDown;
}

bool WindowView::pollEvents() {
    if (quitRequested()) _open = false;
    SDL_Event event;
    // _open is tested before each event, so events queued behind a quit are not handled. Nothing
    // sets it back to true, so once this returns false it keeps doing so.
    while (_open && SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                _open = false;
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // SDL also makes mouse events out of touches on a touch screen; those are skipped
                // here and for motion.
                if (event.button.which != SDL_TOUCH_MOUSEID)
                    handleMouseButton(event.button, event.type == SDL_MOUSEBUTTONDOWN);
                break;
            case SDL_MOUSEMOTION:
                if (event.motion.which != SDL_TOUCH_MOUSEID) handleMouseMotion(event.motion);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // Repeats are dropped, so a held key gives one press and one release.
                if (event.key.repeat) break;
                if (event.key.keysym.sym == SDLK_ESCAPE)
                    handleKey(engine::EventKeyboard::KeyCode::BACK, event.type == SDL_KEYDOWN);
                else if (event.key.keysym.sym == SDLK_F1)
                    handleKey(engine::EventKeyboard::KeyCode::MENU, event.type == SDL_KEYDOWN);
                else if (event.key.keysym.sym == SDLK_F3 && event.type == SDL_KEYDOWN) {  // the frame figures
                    engine::Director* director = engine::Director::getInstance();
                    director->setDisplayStats(!director->isDisplayStats());
                }
                break;
            case SDL_WINDOWEVENT:
                // Sent for resizes by the user and by the program alike, so the frame size follows
                // both.
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) takeDrawableSize();
                // SDL sends no quit while the upload contexts' hidden windows exist.
                if (event.window.event == SDL_WINDOWEVENT_CLOSE && event.window.windowID == SDL_GetWindowID(_window))
                    _open = false;
                break;
            default:
                break;
        }
    }
    return _open;
}

}  // namespace host
