// GLView.h — the surface the director draws on: its size in pixels, the design resolution and its
// border policy, viewport and scissor in design points, and the doors through which the host
// feeds touches and device keys. The host implements one per platform (window, headless).
#pragma once

#include "engine/base/GLUploadContext.h"
#include "engine/base/Ref.h"
#include "engine/events/Event.h"
#include "engine/math/Geometry.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {

enum class ResolutionPolicy {
    EXACT_FIT,     // stretches the design to the frame, aspect ratio lost
    NO_BORDER,     // fills the frame, keeps the aspect ratio, crops what overflows
    SHOW_ALL,      // shows the whole design, keeps the aspect ratio, leaves borders
    FIXED_HEIGHT,  // design height fills the frame; the design width follows the frame's shape
    FIXED_WIDTH,   // design width fills the frame; the design height follows the frame's shape
};

class GLView : public Ref {
public:
    ~GLView() override;

    virtual bool isOpenGLReady() = 0;
    // Shows the frame just drawn.
    virtual void swapBuffers() = 0;
    // Closes the surface; the host's loop ends.
    virtual void end() = 0;

    // Main thread. The upload context of one loading thread (`slot` tells the threads apart),
    // made on first use; null where the platform gives none. Holders keep it past the view.
    std::shared_ptr<GLUploadContext> getUploadContext(std::size_t slot);

    // Frame buffer size in pixels.
    const Size& getFrameSize() const { return _frameSize; }
    virtual void setFrameSize(float width, float height);

    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    // The design size in points; FIXED_* policies adapt one side to the frame.
    const Size& getDesignResolutionSize() const { return _designSize; }
    // The policy asked for, even where the view letterboxes.
    ResolutionPolicy getResolutionPolicy() const { return _policy; }
    // A letterboxed view shows the whole design, centred, whatever policy was asked for (SHOW_ALL):
    // a desktop window takes any shape at any moment, and cropping it would hide what the game
    // placed at the visible edges when it started.
    void setLetterboxed(bool letterboxed);
    bool isLetterboxed() const { return _letterboxed; }
    // The part of the design that is on screen, in design points.
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    Rect getVisibleRect() const { return {getVisibleOrigin(), getVisibleSize()}; }
    // Pixels per design point.
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    // Where the design rectangle lies in frame pixels (GL's y up); may overhang the frame.
    const Rect& getViewPortRect() const { return _viewPort; }

    void setViewPortInPoints(float x, float y, float width, float height);
    void setScissorInPoints(float x, float y, float width, float height);
    bool isScissorEnabled() const;
    // The current GL scissor box in design points.
    Rect getScissorRect() const;

    // Screen pixels (origin top left, y down) <-> design points (y up).
    Vec2 convertScreenToDesign(const Vec2& pixel) const;
    Vec2 convertDesignToScreen(const Vec2& point) const;

    // Touches in screen pixels; `ids` are the platform's finger ids. Each call dispatches one
    // touch event through the director's event dispatcher.
    void handleTouchesBegin(int count, const intptr_t ids[], const float xs[], const float ys[]);
    void handleTouchesMove(int count, const intptr_t ids[], const float xs[], const float ys[]);
    void handleTouchesEnd(int count, const intptr_t ids[], const float xs[], const float ys[]);
    void handleTouchesCancel(int count, const intptr_t ids[], const float xs[], const float ys[]);
    // Device keys (back, menu) as keyboard events. A release goes out only after its press did.
    void handleKey(EventKeyboard::KeyCode key, bool pressed);

    // Shows a dialog of the platform over the game and waits for it: the number of the button
    // pressed (1 the first), or 0 when there is none to show. As on a phone, where the system
    // dialog takes them, no touch or key reaches the game while it is up; fingers already down
    // are cancelled and keys already down are forgotten, so nothing of theirs arrives after it.
    int showNativeDialog(const std::string& title, const std::string& text,
                         const std::vector<std::string>& buttons);
    bool isNativeDialogOpen() const { return _dialogsOpen > 0; }

protected:
    GLView() = default;

    // The platform's dialog, modal; 0 (the default) where there is none.
    virtual int presentNativeDialog(const std::string& title, const std::string& text,
                                    const std::vector<std::string>& buttons) {
        return 0;
    }

    // A context sharing this view's textures, not current anywhere; null (the default) where the
    // platform has none. Called on the main thread with the view's context current.
    virtual std::unique_ptr<GLUploadContext> createUploadContext() { return nullptr; }
    // For views whose upload contexts must go before their surface does.
    void dropUploadContexts() { _uploadContexts.clear(); }

private:
    static constexpr int kMaxTouches = 10;

    void updateDesignResolution();
    ResolutionPolicy appliedPolicy() const { return _letterboxed ? ResolutionPolicy::SHOW_ALL : _policy; }
    void cancelHeldInput();
    void finishTouches(EventTouch::EventCode code, int count, const intptr_t ids[], const float xs[],
                       const float ys[]);
    void dispatch(Event& event);

    Size _frameSize;
    Size _requestedDesignSize, _designSize;
    ResolutionPolicy _policy = ResolutionPolicy::NO_BORDER;
    bool _letterboxed = false;
    float _scaleX = 1, _scaleY = 1;
    Rect _viewPort;

    // Fingers down, by platform id; each Touch gets the lowest free small id (mouse: 0).
    std::map<intptr_t, RefPtr<Touch>> _touches;
    std::set<EventKeyboard::KeyCode> _keysDown;  // pressed, release not yet sent
    int _dialogsOpen = 0;

    std::vector<std::shared_ptr<GLUploadContext>> _uploadContexts;  // by slot
    bool _uploadContextsRefused = false;  // the platform gave none: not asked again
};

}  // namespace engine
