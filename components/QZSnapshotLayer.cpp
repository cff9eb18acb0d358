// QZSnapshotLayer.cpp — the photo screen: capture, the frame and picture laid out for portrait
// or landscape screens, the button row, the camera flash and saving the photo.
#include "components/QZSnapshotLayer.h"

#include "components/QZToolbar.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/LookActions.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Director.h"
#include "engine/nodes/Sprite.h"
#include "engine/textures/Texture2D.h"
#include "framework/platform/ZKLog.h"
#include "framework/platform/ZKUtils.h"
#include "framework/touch/ZKButton.h"
#include "framework/touch/ZKCreate.h"

namespace {

constexpr int kBackgroundZOrder = 0;
constexpr int kPictureZOrder = 1;
constexpr int kButtonZOrder = 2;
constexpr int kFlashZOrder = 10010;
constexpr float kFlashScale = 1000;  // the small flash picture covers any screen
constexpr float kFlashFade = 0.25f;  // seconds
constexpr float kFlashPause = 0.3f;  // seconds with nothing shown after the fade

// Null and empty text both count as not given.
bool isGiven(const char* text) { return text && *text; }

float scaledWidth(const engine::Node* node) { return node->getContentSize().width * node->getScaleX(); }

}  // namespace

QZSnapshotLayer::QZSnapshotLayer()
    : _firstEnter(true),
      _flashSprite(nullptr),
      _closeButton(nullptr),
      _background(nullptr),
      _scaleToWidth(1),
      _scaleToHeight(1),
      _pictureSprite(nullptr) {}

QZSnapshotLayer* QZSnapshotLayer::create(ButtonHandler handler) {
    return zkAutoreleasedOrNull(new QZSnapshotLayer(),
                                [&](QZSnapshotLayer* layer) { return layer->init(std::move(handler)); });
}

bool QZSnapshotLayer::init(ButtonHandler handler) {
    if (!ZKLayer::init()) return false;
    _firstEnter = true;
    _buttonHandler = std::move(handler);

    const engine::Size window = engine::Director::getInstance()->getWinSize();
    setClickAble(true);
    noClickMoveEffect();
    setTouchSwallowsTouches(true);
    setCustomizeTouchRect({0, 0, window.width, window.height}, false);
    setVisible(false);
    // Hidden and disabled until a photo is shown; otherwise the window-wide touch area could hold
    // back the scene below.
    setEnabled(false, false);

    _background = engine::Sprite::create(kBackgroundFile);
    // Without the frame the layer is refused, since the layout and the control switching use it
    // unchecked.
    if (!_background) {
        ZKLog("QZSnapshotLayer::init", "cannot load %s; no photo layer", kBackgroundFile);
        return false;
    }
    addChild(_background, kBackgroundZOrder);
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const engine::Size frame = _background->getContentSize();
    // Factors that stretch the frame to the visible width or height. Portrait layout uses the
    // first, landscape the second. A 480 by 400 frame on a 960 by 640 screen gives 2 and 1.6.
    _scaleToWidth = visible.width / frame.width;
    _scaleToHeight = visible.height / frame.height;

    if (QZToolbar* backKey = QZToolbar::createBackKey([this] { hide(true); })) addChild(backKey);
    return true;
}

void QZSnapshotLayer::onEnter() {
    ZKLayer::onEnter();
    if (!_firstEnter) return;
    _firstEnter = false;
    // Remembers which buttons the owner has hidden, so that showing the controls does not reveal
    // them. Done on the first entry alone: later the layer may have hidden its buttons itself, and
    // saving that would keep them hidden for good.
    for (ZKButton* button : _buttons) button->saveCurrentVisible();
}

// ----- Buttons -----

ZKButton* QZSnapshotLayer::addButton(const char* file, int tag, float scale, float x, float y,
                                     const char* selectedSuffix, const char* selectedFile,
                                     int touchPriority) {
    ZKButton* button = ZKButton::create(file);
    if (!button) {
        ZKLog("QZSnapshotLayer::addButton", "cannot load %s; no button %d", file ? file : "(null)", tag);
        return nullptr;
    }
    // Copied at this moment; a later change of the layer's global order does not reach the button
    // through here.
    button->setGlobalZOrder(getGlobalZOrder());
    button->setTag(tag);
    button->setScale(scale);
    button->setSelectedSpriteSuffix(selectedSuffix, selectedFile, false);
    button->setTouchPriority(touchPriority);
    button->setTouchSwallowsTouches(true);
    button->setOnClick([this](engine::Node* node, ZKTouchEvent* event) { onButtonClick(node, event); });
    // The selected picture is the feedback.
    if (isGiven(selectedSuffix) && isGiven(selectedFile)) button->noClickMoveEffect();
    // Stays off until setControlVisibleEnabled() turns the controls on with the photo.
    button->setEnabled(false, false);
    // The close button is kept out of the row: it sits at the frame's corner, takes no share of
    // the row's space and ignores saved visibility.
    if (tag == kCloseTag)
        _closeButton = button;
    else
        _buttons.push_back(button);
    // (0, 0) means no position was given. A given position lasts until the next show(), which lays
    // out the row and the close button anew.
    if (x != 0 || y != 0) button->setPosition(x, y);
    addChild(button, kButtonZOrder);
    return button;
}

void QZSnapshotLayer::onButtonClick(engine::Node* node, ZKTouchEvent* event) {
    // Hides without notice, because the handler is called right below with the same button and
    // would otherwise hear of the close twice.
    if (node->getTag() == kCloseTag) hide(false);
    if (_buttonHandler) _buttonHandler(node, event);
}

// ----- Capture and layout -----

bool QZSnapshotLayer::snapShow(engine::Node* node, const engine::Rect& rect, bool cameraEffect,
                               bool fullResolution) {
    engine::Texture2D* texture = ZKUtils::captureScreen(node, rect, fullResolution);
    if (!texture) {
        ZKLog("snapShow", "nothing was captured; the photo layer stays hidden");
        return false;
    }
    show(texture, cameraEffect);
    return true;
}

bool QZSnapshotLayer::savePhoto(const std::string& path) const {
    // Saving works from the last screenshot held by ZKUtils, not from the picture on display, so a
    // texture passed straight to show() is not what gets written.
    if (!ZKUtils::getLastScreenShotImage()) {
        ZKLog("savePhoto", "no photo taken; %s not written", path.c_str());
        return false;
    }
    return ZKUtils::saveLastScreenShot(path, false, false);
}

void QZSnapshotLayer::show(engine::Texture2D* texture, bool cameraEffect) {
    if (!texture) {
        ZKLog("QZSnapshotLayer::show", "no picture to show");
        return;
    }
    // One picture at a time: the previous photo goes before the pointer is overwritten.
    if (_pictureSprite) _pictureSprite->removeFromParentAndCleanup(true);
    _pictureSprite = engine::Sprite::createWithTexture(texture);
    addChild(_pictureSprite, kPictureZOrder);

    engine::Director* director = engine::Director::getInstance();
    const engine::Size window = director->getWinSize();
    const engine::Size visible = director->getVisibleSize();
    const float tw = float(texture->getPixelsWide()), th = float(texture->getPixelsHigh());
    const engine::Size b = _background->getContentSize();
    // A square window counts as landscape.
    const bool portrait = window.height > window.width;

    // The frame takes the picture's aspect ratio, a little flatter.
    float frameScaleX, frameScaleY;
    if (portrait) {
        frameScaleX = _scaleToWidth;
        // A 400 by 600 frame stretched to width 800, with an 800 by 1200 picture, gives (1200 -
        // 15) / 600 = 1.975, so the frame is drawn 800 by 1185.
        frameScaleY = (b.width * _scaleToWidth * th / tw - 15) / b.height;
    } else {
        // The same with height leading: a 400 by 300 frame stretched to height 600, with a 1200 by
        // 600 picture, gives (1200 - 20) / 400 = 2.95, so the frame is drawn 1180 by 600.
        frameScaleX = (b.height * _scaleToHeight * tw / th - 20) / b.width;
        frameScaleY = _scaleToHeight;
    }
    _background->setScale(frameScaleX, frameScaleY);
    _background->setPosition(window.width / 2, window.height / 2);
    // Taken after scaling and placing the frame; all positions below are measured from this box.
    const engine::Rect frame = _background->getBoundingBox();

    if (_closeButton) {
        if (portrait) {
            _closeButton->setAnchorPoint({1, 1});
            _closeButton->setPosition(frame.getMaxX() - 5, frame.getMaxY());
        } else {
            _closeButton->setAnchorPoint({0.5f, 0.5f});
            // The offsets are in points of the unscaled frame picture, so they grow with the frame
            // and the button keeps its spot on it.
            _closeButton->setPosition(frame.getMaxX() - 66 * frameScaleX, frame.getMaxY() - 42 * frameScaleY);
        }
    }

    // One factor for both axes keeps the photo undistorted. It is fitted by width in portrait and
    // by height in landscape, leaving room for the frame around it.
    _pictureSprite->setScale(portrait ? visible.width / tw * 0.8f : visible.height / th * 0.775f);
    // Anchored at the top centre, so the position set below is that of the photo's top edge.
    _pictureSprite->setAnchorPoint({0.5f, 1});
    const engine::Size picture{_pictureSprite->getContentSize().width * _pictureSprite->getScaleX(),
                               _pictureSprite->getContentSize().height * _pictureSprite->getScaleY()};
    // Free space that decides the top margin. Portrait: a frame 800 wide at scale 2 with a photo
    // 640 wide leaves 800 - 32 - 640 = 128, and half of it, 64, goes above. Landscape: a frame 600
    // high with a photo 465 high leaves 135, with 54 above and 81 below for the buttons.
    const float slack =
        portrait ? frame.size.width - 16 * frameScaleX - picture.width : frame.size.height - picture.height;
    _pictureSprite->setPosition(window.width / 2, frame.getMaxY() - slack * (portrait ? 0.5f : 0.4f));
    // Needs the photo's final scale and position, so it follows them.
    layoutButtons(_pictureSprite->getBoundingBox(), frame, frameScaleY);

    // The whole layer fits the visible screen.
    float fit = 1;
    // One test per side is enough: the frame was stretched to the visible width in portrait and to
    // the visible height in landscape, so just the other side can stick out. A frame 1180 wide on
    // a 960 wide screen gives about 0.81.
    if (visible.width < frame.size.width)
        fit = visible.width / frame.size.width;
    else if (frame.size.height > visible.height)
        fit = visible.height / frame.size.height;
    setScale(fit);

    // Must precede the calls below: setControlVisibleEnabled(false), used by the flash, keeps the
    // layer enabled by looking at its visibility.
    setVisible(true);
    if (cameraEffect)
        playCameraEffect();
    else
        setControlVisibleEnabled(true);
}

void QZSnapshotLayer::layoutButtons(const engine::Rect& picture, const engine::Rect& frame,
                                    float frameScaleY) {
    if (_buttons.empty()) return;
    const float y = (picture.getMinY() + frame.getMinY() + 34 * frameScaleY) / 2;
    if (_buttons.size() == 1) {
        ZKButton* button = _buttons.front();
        // A single button goes to the right, its edge 20 points inside the photo's.
        button->setPosition(picture.getMaxX() - scaledWidth(button) / 2 - 20, y);
        return;
    }
    float widths = 0;
    for (ZKButton* button : _buttons) widths += scaledWidth(button);
    // The gap also stands at both ends, hence one more gap than buttons. Three buttons of 100 on a
    // photo 600 wide leave gaps of 75, with centres at 125, 300 and 475 from its left edge.
    // Buttons wider than the photo in total give a negative gap and overlap. Hidden buttons keep
    // their place.
    const float gap = (picture.size.width - widths) / float(_buttons.size() + 1);
    float x = picture.getMinX();
    for (ZKButton* button : _buttons) {
        const float width = scaledWidth(button);
        x += gap;
        button->setPosition(x + width / 2, y);
        x += width;
    }
}

// ----- Showing and hiding -----

void QZSnapshotLayer::hide(bool notify) {
    // Comes first because the next call derives the layer's enabled state from its visibility; the
    // other way round the hidden layer would stay enabled.
    setVisible(false);
    setControlVisibleEnabled(false);
    // The handler gets the close button with a null event, as if it had been tapped. Without a
    // close button nobody is told.
    if (notify && _closeButton && _buttonHandler) _buttonHandler(_closeButton, nullptr);
}

void QZSnapshotLayer::setControlVisibleEnabled(bool on) {
    // While the layer is up (the flash included) nothing below it may be touched.
    setEnabled(on || isVisible(), false);
    if (_closeButton) {
        _closeButton->setEnabled(on, false);
        _closeButton->setVisible(on);
    }
    for (ZKButton* button : _buttons) {
        button->setEnabled(on, false);
        // A button the owner had hidden stays hidden, though it is enabled with the rest.
        button->setVisible(on && button->getSavedVisible());
    }
    _background->setVisible(on);
    if (_pictureSprite) _pictureSprite->setVisible(on);
}

void QZSnapshotLayer::playCameraEffect() {
    // Created at the first flash and kept for the later ones. If loading fails the pointer stays
    // null, so the next flash tries again.
    if (!_flashSprite) {
        _flashSprite = engine::Sprite::create(kFlashFile);
        if (!_flashSprite) {
            ZKLog("playCameraEffect", "cannot load %s; the photo is shown without a flash", kFlashFile);
            onCameraEffectEnded();
            return;
        }
        _flashSprite->setScale(kFlashScale);
        addChild(_flashSprite, kFlashZOrder);
    }
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    // The layer may be scaled or moved, so the window's centre is converted each time; show() has
    // set the new scale by then.
    _flashSprite->setPosition(convertToNodeSpace({window.width / 2, window.height / 2}));
    // Photo, frame and buttons stay out of sight until the flash is over.
    setControlVisibleEnabled(false);
    // Drops an earlier flash still running, whose final call would bring the controls back too
    // soon.
    _flashSprite->stopAllActions();
    _flashSprite->setVisible(true);
    // The previous run ended with the flash hidden and at opacity 0, so both are reset.
    _flashSprite->setOpacity(255);
    // The controls return after 0.25 + 0.3 = 0.55 seconds.
    _flashSprite->runAction(engine::Sequence::create(
        engine::FadeOut::create(kFlashFade), engine::Hide::create(), engine::DelayTime::create(kFlashPause),
        engine::CallFunc::create([this] { onCameraEffectEnded(); })));
}

void QZSnapshotLayer::onCameraEffectEnded() { setControlVisibleEnabled(true); }
