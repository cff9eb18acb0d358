// GLView.cpp — design-resolution policies, point/pixel conversions and touch bookkeeping.
#include "engine/base/GLView.h"

#include "engine/base/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/Log.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

// Maps design points to frame pixels and turns raw platform input into engine events. The frame
// size, the requested design size and the policy together give a scale and a centred viewport, and
// all conversions, viewports and scissors use these. Touches are tracked by platform id from begin
// to end or cancel, and each batch goes out as one event through the director's dispatcher. While
// a native dialog is open input is ignored, and whatever was held is cancelled before it opens.
GLView::~GLView() = default;

// Contexts are made on demand up to the slot asked for: slot 2 on an empty list makes 0, 1 and 2.
// One failure is final: it drops the list's earlier contexts too, and later calls return null at
// once. A caller already holding a context keeps it through its shared pointer.
std::shared_ptr<GLUploadContext> GLView::getUploadContext(std::size_t slot) {
    if (_uploadContextsRefused) return nullptr;
    while (_uploadContexts.size() <= slot) {
        std::unique_ptr<GLUploadContext> context = createUploadContext();
        if (!context) {
            _uploadContextsRefused = true;
            _uploadContexts.clear();
            return nullptr;
        }
        _uploadContexts.push_back(std::move(context));
    }
    return _uploadContexts[slot];
}

void GLView::setFrameSize(float width, float height) {
    _frameSize = {width, height};
    updateDesignResolution();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0 || height <= 0) {
        log("GLView", "design resolution %gx%g ignored: both sides must be positive", width, height);
        return;
    }
    _requestedDesignSize = {width, height};
    _policy = policy;
    updateDesignResolution();
}

void GLView::setLetterboxed(bool letterboxed) {
    _letterboxed = letterboxed;
    updateDesignResolution();
}

void GLView::updateDesignResolution() {
    // The frame and design sizes may arrive in either order; nothing is computed until both are
    // known.
    if (_frameSize.width <= 0 || _frameSize.height <= 0 || _requestedDesignSize.width <= 0) return;
    // Starts from the requested size each time, because the FIXED policies below overwrite
    // _designSize and repeated resizes would otherwise build on an adjusted value.
    _designSize = _requestedDesignSize;
    _scaleX = _frameSize.width / _designSize.width;
    _scaleY = _frameSize.height / _designSize.height;
    // Take a 960x640 design in a 1920x1080 frame, where the scales start at 2 and 1.6875.
    // NO_BORDER uses 2 for both and crops the height; SHOW_ALL uses 1.6875 and leaves side bars;
    // FIXED_HEIGHT uses 1.6875 and widens the design to 1138; FIXED_WIDTH uses 2 and makes the
    // design 540 high.
    switch (appliedPolicy()) {
        case ResolutionPolicy::EXACT_FIT:
            break;
        case ResolutionPolicy::NO_BORDER:
            _scaleX = _scaleY = std::max(_scaleX, _scaleY);
            break;
        case ResolutionPolicy::SHOW_ALL:
            _scaleX = _scaleY = std::min(_scaleX, _scaleY);
            break;
        case ResolutionPolicy::FIXED_HEIGHT:
            _scaleX = _scaleY;
            _designSize.width = std::ceil(_frameSize.width / _scaleX);
            break;
        case ResolutionPolicy::FIXED_WIDTH:
            _scaleY = _scaleX;
            _designSize.height = std::ceil(_frameSize.height / _scaleY);
            break;
    }
    float width = _designSize.width * _scaleX, height = _designSize.height * _scaleY;
    // The offset is negative where the design overflows the frame: in the NO_BORDER example the
    // height is 1280, so y is (1080 - 1280) / 2 = -100.
    _viewPort = {(_frameSize.width - width) / 2, (_frameSize.height - height) / 2, width, height};

    Director* director = Director::getInstance();
    // Only the director's current view may touch the shared projection; another view gets its turn
    // in setOpenGLView.
    if (director->getOpenGLView() == this) director->setProjection(director->getProjection());
}

Size GLView::getVisibleSize() const {
    if (appliedPolicy() == ResolutionPolicy::NO_BORDER)
        return {_frameSize.width / _scaleX, _frameSize.height / _scaleY};
    return _designSize;
}

Vec2 GLView::getVisibleOrigin() const {
    // Only NO_BORDER hides part of the design. In the 960x640 example 540 points of height are
    // visible, so the origin is (640 - 540) / 2 = 50 points up.
    if (appliedPolicy() != ResolutionPolicy::NO_BORDER) return {};
    Size visible = getVisibleSize();
    return {(_designSize.width - visible.width) / 2, (_designSize.height - visible.height) / 2};
}

namespace {

// Pixel edges of a span in points; rounding both ends keeps neighbouring spans gap-free.
void toPixels(float start, float length, float scale, float offset, GLint& pixelStart, GLsizei& pixelLength) {
    // At scale 1.5 with no offset, the spans 0 to 1 and 1 to 2 become pixels 0 to 2 and 2 to 3:
    // unequal widths, but a shared edge.
    auto first = static_cast<GLint>(std::lround(start * scale + offset));
    auto last = static_cast<GLint>(std::lround((start + length) * scale + offset));
    pixelStart = first;
    // GL rejects a negative width or height, so a reversed span becomes empty.
    pixelLength = std::max(0, last - first);
}

}  // namespace

void GLView::setViewPortInPoints(float x, float y, float width, float height) {
    GLint px, py;
    GLsizei pw, ph;
    toPixels(x, width, _scaleX, _viewPort.origin.x, px, pw);
    toPixels(y, height, _scaleY, _viewPort.origin.y, py, ph);
    glViewport(px, py, pw, ph);
}

void GLView::setScissorInPoints(float x, float y, float width, float height) {
    GLint px, py;
    GLsizei pw, ph;
    toPixels(x, width, _scaleX, _viewPort.origin.x, px, pw);
    toPixels(y, height, _scaleY, _viewPort.origin.y, py, ph);
    glScissor(px, py, pw, ph);
}

bool GLView::isScissorEnabled() const { return glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE; }

// Reads the box back from GL, so the result is in whole pixels turned into points and can differ
// from what was set: at scale 1.5 with no offset, x = 1 is stored as pixel 2 and returns as 1.33.
Rect GLView::getScissorRect() const {
    GLint box[4] = {};
    glGetIntegerv(GL_SCISSOR_BOX, box);
    return {(box[0] - _viewPort.origin.x) / _scaleX, (box[1] - _viewPort.origin.y) / _scaleY,
            box[2] / _scaleX, box[3] / _scaleY};
}

// Screen y runs down from the top and design y runs up from the bottom, hence the flip. In the
// NO_BORDER example pixel y 0 gives (1080 + 100) / 2 = 590, the top of the visible area.
Vec2 GLView::convertScreenToDesign(const Vec2& pixel) const {
    return {(pixel.x - _viewPort.origin.x) / _scaleX,
            (_frameSize.height - pixel.y - _viewPort.origin.y) / _scaleY};
}

Vec2 GLView::convertDesignToScreen(const Vec2& point) const {
    return {point.x * _scaleX + _viewPort.origin.x,
            _frameSize.height - (point.y * _scaleY + _viewPort.origin.y)};
}

// --- Touches ---

void GLView::handleTouchesBegin(int count, const intptr_t ids[], const float xs[], const float ys[]) {
    if (isNativeDialogOpen()) return;
    std::vector<Touch*> began;
    for (int i = 0; i < count; ++i) {
        if (_touches.count(ids[i])) continue;  // already down: a repeated begin is not a new finger
        if (_touches.size() >= kMaxTouches) {
            log("GLView", "more than %d fingers; touch %ld ignored", kMaxTouches, static_cast<long>(ids[i]));
            continue;
        }
        // Takes the smallest number no finger on the screen uses: with 0 and 2 down, the next
        // touch gets 1. Numbers are reused once a finger lifts.
        int smallId = 0;
        while (std::any_of(_touches.begin(), _touches.end(),
                           [&](const auto& entry) { return entry.second->getID() == smallId; }))
            ++smallId;
        Vec2 pixel{xs[i], ys[i]};
        Touch* touch = Touch::create(smallId, pixel, convertScreenToDesign(pixel));
        _touches.emplace(ids[i], touch);
        began.push_back(touch);
    }
    if (began.empty()) return;
    EventTouch event(EventTouch::EventCode::BEGAN, began);
    dispatch(event);
}

void GLView::handleTouchesMove(int count, const intptr_t ids[], const float xs[], const float ys[]) {
    if (isNativeDialogOpen()) return;
    std::vector<Touch*> moved;
    for (int i = 0; i < count; ++i) {
        auto found = _touches.find(ids[i]);
        // The begin of this finger was not taken, for example because it was over the limit or
        // came while a dialog was open.
        if (found == _touches.end()) continue;
        Vec2 pixel{xs[i], ys[i]};
        found->second->moveTo(pixel, convertScreenToDesign(pixel));
        moved.push_back(found->second.get());
    }
    if (moved.empty()) return;
    EventTouch event(EventTouch::EventCode::MOVED, moved);
    dispatch(event);
}

void GLView::handleTouchesEnd(int count, const intptr_t ids[], const float xs[], const float ys[]) {
    finishTouches(EventTouch::EventCode::ENDED, count, ids, xs, ys);
}

void GLView::handleTouchesCancel(int count, const intptr_t ids[], const float xs[], const float ys[]) {
    finishTouches(EventTouch::EventCode::CANCELLED, count, ids, xs, ys);
}

void GLView::finishTouches(EventTouch::EventCode code, int count, const intptr_t ids[], const float xs[],
                           const float ys[]) {
    if (isNativeDialogOpen()) return;
    std::vector<Touch*> finished;
    RefVector<Touch> keepAlive;  // the event retains them too, but they leave the map first
    for (int i = 0; i < count; ++i) {
        auto found = _touches.find(ids[i]);
        if (found == _touches.end()) continue;
        Vec2 pixel{xs[i], ys[i]};
        Touch* touch = found->second.get();
        touch->moveTo(pixel, convertScreenToDesign(pixel));
        keepAlive.pushBack(touch);
        finished.push_back(touch);
        // Erased before the dispatch, so a listener that opens a dialog does not cause the same
        // touch to be cancelled a second time.
        _touches.erase(found);
    }
    if (finished.empty()) return;
    EventTouch event(code, finished);
    dispatch(event);
}

// A press of a key already down is dropped, which filters out key repeat, so listeners see one
// press for each release.
void GLView::handleKey(EventKeyboard::KeyCode key, bool pressed) {
    if (isNativeDialogOpen()) return;
    // A release whose press went elsewhere (to a dialog, before it closed) must not act.
    if (pressed ? !_keysDown.insert(key).second : _keysDown.erase(key) == 0) return;
    EventKeyboard event(key, pressed);
    dispatch(event);
}

// --- Native dialogs ---

int GLView::showNativeDialog(const std::string& title, const std::string& text,
                             const std::vector<std::string>& buttons) {
    // Must come before the count goes up, because the touch handlers return at once while a dialog
    // is open and the cancel event would be lost.
    cancelHeldInput();
    ++_dialogsOpen;
    int pressed = presentNativeDialog(title, text, buttons);
    --_dialogsOpen;
    return pressed;
}

void GLView::cancelHeldInput() {
    // Held keys are forgotten without a release event; handleKey then ignores their real release.
    _keysDown.clear();
    if (_touches.empty()) return;
    // The ids and positions are copied first, since finishTouches erases from _touches and would
    // break a loop over it.
    std::vector<intptr_t> ids;
    std::vector<float> xs, ys;
    for (const auto& [id, touch] : _touches) {
        ids.push_back(id);
        xs.push_back(touch->getLocationInView().x);
        ys.push_back(touch->getLocationInView().y);
    }
    handleTouchesCancel(static_cast<int>(ids.size()), ids.data(), xs.data(), ys.data());
}

// The events live on the handlers' stacks, so a listener must not keep a pointer to one after it
// returns.
void GLView::dispatch(Event& event) { Director::getInstance()->getEventDispatcher()->dispatchEvent(&event); }

}  // namespace engine
