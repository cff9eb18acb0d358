// QZSnapshotLayer.h — the modal screen shown after a photo is taken: the captured picture on a
// framed background with a camera flash, a close button and a row of action buttons whose clicks
// go to one handler of its owner. It captures the picture itself, lays it out for portrait or
// landscape screens and saves it on request. Created once per scene (the dressing scene) and reused.
#pragma once

#include "framework/touch/ZKLayer.h"

#include <string>
#include <vector>

namespace engine {
class Sprite;
class Texture2D;
}  // namespace engine
class ZKButton;

class QZSnapshotLayer : public ZKLayer {
public:
    using ButtonHandler = ZKBase::TouchCallback;

    static constexpr int kCloseTag = 3104;
    static constexpr const char* kBackgroundFile = "snapshotBg.png";
    static constexpr const char* kFlashFile = "snapshotEffect.png";

    // A hidden, disabled layer, or null.
    static QZSnapshotLayer* create(ButtonHandler handler);
    virtual bool init(ButtonHandler handler);
    using ZKLayer::init;

    // A disabled button at z-order 2; tag 3104 makes it the close button. (0, 0) leaves it to the
    // layout of show. Null (logged) when the picture cannot be loaded.
    ZKButton* addButton(const char* file, int tag, float scale, float x, float y, const char* selectedSuffix,
                        const char* selectedFile, int touchPriority);

    // Captures `node` within `rect` (empty: the visible screen), keeps it as the last screenshot and
    // shows it. False (logged) when nothing could be captured.
    bool snapShow(engine::Node* node, const engine::Rect& rect, bool cameraEffect, bool fullResolution);
    // Lays out the frame, the picture and the buttons around `texture` and shows the layer.
    void show(engine::Texture2D* texture, bool cameraEffect);
    // With notify, the handler hears of the close button as if it had been clicked (no event).
    void hide(bool notify);
    // Writes the last capture as a PNG to `path` through a temporary file, so a failed write
    // leaves the old file; false (logged) when there is no capture or the write fails.
    bool savePhoto(const std::string& path) const;

    // Controls (buttons, frame, picture) shown and usable, or hidden and disabled.
    void setControlVisibleEnabled(bool on);
    void playCameraEffect();
    void onCameraEffectEnded();
    void onButtonClick(engine::Node* node, ZKTouchEvent* event);

    ZKButton* getCloseButton() const { return _closeButton; }
    engine::Sprite* getBackground() const { return _background; }
    engine::Sprite* getPictureSprite() const { return _pictureSprite; }

    // The first time: the buttons save their visibility.
    void onEnter() override;

protected:
    QZSnapshotLayer();

    void layoutButtons(const engine::Rect& picture, const engine::Rect& frame, float frameScaleY);

    bool _firstEnter;
    // Children of the layer, owned through the scene graph; null until made.
    engine::Sprite* _flashSprite;
    ZKButton* _closeButton;
    engine::Sprite* _background;
    std::vector<ZKButton*> _buttons;  // adding order, close button excluded
    ButtonHandler _buttonHandler;
    float _scaleToWidth;   // visible width / background width
    float _scaleToHeight;  // visible height / background height
    engine::Sprite* _pictureSprite;
};
