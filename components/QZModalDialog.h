// QZModalDialog.h — wraps a touchable node (usually a layout layer) into a modal overlay: a black
// mask darkens the window, the content pops up, every touch of the window is taken, and the back
// key clicks the content's close button (tag 3103, else 3104) or closes the dialog. Closing plays
// the reverse animation, fades the mask out and, if asked, removes the dialog. Used by the
// information dialog of the scene base and the award dialog of the welcome scene.
#pragma once

#include "framework/touch/ZKLayer.h"

#include <cstdint>
#include <functional>

namespace engine {
class LayerColor;
}
class QZToolbar;

enum QZModalDialogAnimationType : int {
    QZModalDialogAnimationBounce = 1,
    QZModalDialogAnimationEaseBack = 2,
};

class QZModalDialog : public ZKLayer {
public:
    using DialogCallback = std::function<void(QZModalDialog*)>;

    static constexpr int kContentZOrder = 100;
    static constexpr int kMaskZOrder = 1;
    static constexpr int kBackKeyZOrder = -1;
    // close(kLastShowType) closes with the type of the last show.
    static constexpr int kLastShowType = -1;
    // Seconds after close until the dialog is hidden, and until it is removed (remove on close).
    static constexpr float kHideDelay = 0.6f;
    static constexpr float kRemoveDelay = 0.7f;

    // A hidden dialog around `content` (which becomes its child), or null.
    static QZModalDialog* create(ZKBase* content, bool removeOnClose);

    // Runs the close callback.
    virtual void doEventClosed();
    // What the back key does (and a tap outside, when set to close): the close button's click when
    // it has one and can be used, close otherwise.
    virtual void invokeOrClose();
    virtual void doCloseHide();
    virtual void doShowAnimation(int type);
    virtual void doCloseAnimation(int type);
    virtual void onDialogShown();
    virtual void doShowMaskLayer();
    virtual void doHideMaskLayer();
    virtual bool init(ZKBase* content, bool removeOnClose);
    using ZKLayer::init;
    // Takes touches outside the content; the content (which swallows) takes the rest.
    bool touchBegan(engine::Touch* touch, engine::Event* event) override;
    virtual void show(QZModalDialogAnimationType type) { show(int(type)); }
    // Ignored while the dialog is visible.
    virtual void show(int type);
    // 1, 2, or kLastShowType; ignored without content or while the content is disabled (closing).
    virtual void close(int type);

    void setClickOutsideClose(bool on);
    // On (the default) gives the dialog its back-key toolbar; off removes it.
    void setKeyEscapeClose(bool on);
    void setOnClickOutside(TouchCallback callback);
    // Used by the next mask fade.
    void setMaskOpacity(uint8_t opacity) { _maskOpacity = opacity; }
    void setMaskDuration(float seconds) { _maskDuration = seconds; }
    bool isShowing() const { return isVisible(); }
    bool isShown() const { return isVisible() && _shown; }
    engine::Node* getContentNode() const;
    void setOnDialogShown(DialogCallback callback) { _onShown = std::move(callback); }
    void setOnDialogClose(DialogCallback callback) { _onClose = std::move(callback); }

protected:
    QZModalDialog();

    ZKBase* _content;  // a child of the dialog, owned through the scene graph
    uint8_t _maskOpacity;
    float _maskDuration;  // seconds
    bool _removeOnClose;
    bool _shown;
    QZToolbar* _backKeyNode;    // a child of the dialog, or null
    engine::LayerColor* _mask;  // a child of the dialog
    int _lastShowType;
    DialogCallback _onClose;
    DialogCallback _onShown;
};
