// QZModalDialog.cpp — the modal dialog's mask, its show and close animations, its back key and
// the touches it takes from everything below it.
#include "components/QZModalDialog.h"

#include "components/QZToolbar.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/LookActions.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/TransformActions.h"
#include "engine/base/Director.h"
#include "engine/nodes/Layer.h"
#include "framework/platform/ZKUtils.h"
#include "framework/touch/ZKCreate.h"

namespace {

constexpr int kBackTag = 3103;
constexpr int kCloseTag = 3104;

// In window coordinates. init() uses it as the touch area, and show() converts it to the dialog's
// own space to size the mask.
engine::Rect windowRect() {
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    return {0, 0, window.width, window.height};
}

}  // namespace

QZModalDialog::QZModalDialog()
    : _content(nullptr),
      _maskOpacity(150),
      _maskDuration(0.5f),
      _removeOnClose(false),
      _shown(false),
      _backKeyNode(nullptr),
      _mask(nullptr),
      _lastShowType(QZModalDialogAnimationBounce) {}

QZModalDialog* QZModalDialog::create(ZKBase* content, bool removeOnClose) {
    return zkAutoreleasedOrNull(new QZModalDialog(),
                                [&](QZModalDialog* dialog) { return dialog->init(content, removeOnClose); });
}

// Leaves the dialog hidden with its content disabled, the state show() starts from. The content's
// scale saved here is the base of both animations, so a scale set on the content later needs
// saving again to count.
bool QZModalDialog::init(ZKBase* content, bool removeOnClose) {
    if (!ZKLayer::init()) return false;
    _maskOpacity = 150;
    _maskDuration = 0.5f;
    _removeOnClose = removeOnClose;
    _backKeyNode = nullptr;
    _onClose = {};
    _onShown = {};
    _shown = false;
    setVisible(false);

    setClickAble(true);
    noClickMoveEffect();
    setTouchSwallowsTouches(true);
    setCustomizeTouchRect(windowRect(), false);

    // Starts fully clear, so that the first show fades in from nothing.
    _mask = engine::LayerColor::create(engine::Color4B{0, 0, 0, 0});
    addChild(_mask, kMaskZOrder);

    _content = content;
    if (_content) {
        _content->saveCurrentScale();
        _content->saveCurrentPosition();
        _content->saveCurrentRotation();
        _content->setClickAble(true);
        _content->noClickMoveEffect();
        _content->setTouchSwallowsTouches(true);
        // Saved before the next line disables the content. In the other order show() would restore
        // a disabled content, and close() would then ignore each call.
        _content->saveCurrentEnabled(true);
        _content->setEnabled(false, true);
        addChild(_content->nodeInstance(), kContentZOrder);
    }
    setKeyEscapeClose(true);
    return true;
}

engine::Node* QZModalDialog::getContentNode() const { return _content ? _content->nodeInstance() : nullptr; }

// ----- Settings -----

void QZModalDialog::setClickOutsideClose(bool on) {
    // Both branches replace the dialog's one click callback, so this setting and a callback from
    // setOnClickOutside() displace each other: the last call wins.
    if (on)
        setOnClickOutside([this](engine::Node*, ZKTouchEvent*) { invokeOrClose(); });
    else
        setOnClickOutside({});
}

// The dialog's own click serves as the outside click, because touchBegan() turns down touches on
// an enabled content.
void QZModalDialog::setOnClickOutside(TouchCallback callback) {
    setOnClick(std::move(callback));
    // Clearing the callback would make the dialog let touches through to what lies below.
    setClickAble(true);
}

void QZModalDialog::setKeyEscapeClose(bool on) {
    if (on) {
        if (_backKeyNode) return;
        _backKeyNode = QZToolbar::createBackKey([this] { invokeOrClose(); });
        if (_backKeyNode) addChild(_backKeyNode, kBackKeyZOrder);
    } else if (_backKeyNode) {
        // The node lives as a child of the dialog, so the pointer is dropped along with it; a
        // later switch-on then builds a new one.
        _backKeyNode->removeFromParentAndCleanup(true);
        _backKeyNode = nullptr;
    }
}

// ----- Show -----

void QZModalDialog::show(int type) {
    // After close() the dialog stays visible for kHideDelay, so a show() within those 0.6 seconds
    // is ignored too.
    if (isVisible()) return;
    _lastShowType = type;
    _shown = false;
    if (engine::Node* node = getContentNode()) {
        node->setVisible(false);
        // Undoes the disabling done by init() or the last close(); an enabled content is also what
        // lets close() work again.
        _content->restoreSavedEnabled(true);
    }
    setVisible(true);
    // The mask covers the window wherever the dialog sits.
    const engine::Rect cover = getWorldToNodeTransform().apply(windowRect());
    // Worked out at each show because the dialog may have moved or been scaled. If its origin lies
    // at (100, 50) in the window, unscaled, the mask goes to (-100, -50) at window size.
    _mask->setContentSize(cover.size);
    _mask->setPosition(cover.origin);
    doShowMaskLayer();
    doShowAnimation(type);
}

void QZModalDialog::doShowMaskLayer() {
    // A fade still running from a close would pull the opacity the other way. The new fade starts
    // from whatever opacity the mask has now.
    _mask->stopAllActions();
    _mask->runAction(engine::FadeTo::create(_maskDuration, _maskOpacity));
}

void QZModalDialog::doShowAnimation(int type) {
    engine::Node* node = getContentNode();
    if (!node) {
        onDialogShown();
        return;
    }
    // Ends what is left of a closing animation, whose final Hide would otherwise make the content
    // vanish again.
    node->stopAllActions();
    const float sx = _content->getSavedScaleX(), sy = _content->getSavedScaleY();
    // Factors apply to the saved scale of each axis, so uneven scales keep their proportions. With
    // a saved scale of 0.8 the bounce runs 0.4, 0.96, 0.64, 0.8.
    node->setScale(sx * 0.5f, sy * 0.5f);
    auto scaleTo = [sx, sy](float seconds, float factor) {
        return engine::ScaleTo::create(seconds, sx * factor, sy * factor);
    };
    // Last step of either sequence, so isShown() turns true when the content has settled. Closing
    // before that stops the sequence, and the shown callback is not run for that show.
    engine::CallFunc* shown = engine::CallFunc::create([this] { onDialogShown(); });
    if (type == QZModalDialogAnimationEaseBack) {
        _content->runActionFadeInSavedOpacity(0.3f, 0, true, 0, false);
        node->runAction(engine::Sequence::create(engine::Show::create(),
                                                 engine::EaseBackOut::create(scaleTo(0.5f, 1)), shown));
    } else {
        _content->runActionFadeInSavedOpacity(0.3f, 0, true, 0, false);
        // Any type other than ease-back lands here. The three steps take 0.4 seconds together.
        node->runAction(engine::Sequence::create(engine::Show::create(), scaleTo(0.2f, 1.2f),
                                                 scaleTo(0.1f, 0.8f), scaleTo(0.1f, 1), shown));
    }
}

void QZModalDialog::onDialogShown() {
    // Set before the callback, so that isShown() is already true inside it.
    _shown = true;
    if (_onShown) _onShown(this);
}

// ----- Close -----

void QZModalDialog::close(int type) {
    // The content's enabled flag doubles as the closing guard: the next line clears it and show()
    // restores it, so a second close() in between does nothing, even from the close callback.
    if (!_content || !_content->isEnabled()) return;
    _content->setEnabled(false, true);
    // Must come before doCloseHide(), whose hide and remove timers run on the dialog itself and
    // would be cancelled here.
    stopAllActions();
    doHideMaskLayer();
    doEventClosed();
    doCloseHide();
    doCloseAnimation(type == kLastShowType ? _lastShowType : type);
}

void QZModalDialog::doHideMaskLayer() {
    _mask->stopAllActions();
    // Runs beside the hide timer: a mask duration above 0.6 seconds is cut short when the dialog
    // hides.
    _mask->runAction(engine::FadeTo::create(_maskDuration, 0));
}

void QZModalDialog::doEventClosed() {
    if (_onClose) _onClose(this);
}

void QZModalDialog::doCloseHide() {
    // The two timers run side by side from the moment of closing, hide at 0.6 and removal at 0.7
    // seconds. Both closing animations, 0.4 and 0.5 seconds long, end before that.
    runAction(engine::Sequence::create(engine::DelayTime::create(kHideDelay), engine::Hide::create()));
    if (_removeOnClose)
        runAction(engine::Sequence::create(engine::DelayTime::create(kRemoveDelay),
                                           engine::RemoveSelf::create(true)));
}

void QZModalDialog::doCloseAnimation(int type) {
    // Not checked for null: close() has already returned if there is no content. An override or
    // new caller must keep to that.
    engine::Node* node = getContentNode();
    node->stopAllActions();
    const float sx = _content->getSavedScaleX(), sy = _content->getSavedScaleY();
    if (type == QZModalDialogAnimationEaseBack) {
        _content->runActionFadeOut(0.2f, 0.3f, false, 0, false);
        node->runAction(engine::Sequence::create(
            engine::Spawn::create(engine::FadeOut::create(0.5f),
                                  engine::EaseBackIn::create(engine::ScaleTo::create(0.5f, 0.5f))),
            engine::Hide::create()));
    } else {
        _content->runActionFadeOut(0.2f, 0.2f, false, 0, false);
        // With a saved scale of 0.8 the content swells to 1.04, then shrinks to 0.08. The small
        // scale left behind does not matter, as the next show sets its own starting scale.
        node->runAction(engine::Sequence::create(engine::ScaleTo::create(0.2f, sx * 1.3f, sy * 1.3f),
                                                 engine::ScaleTo::create(0.2f, sx * 0.1f, sy * 0.1f),
                                                 engine::Hide::create()));
    }
}

// ----- Back key and touches -----

void QZModalDialog::invokeOrClose() {
    engine::Node* contentNode = getContentNode();
    ZKBase* button = ZKBase::convertToZKBase(ZKUtils::findChildByTag(contentNode, kBackTag));
    if (!button) button = ZKBase::convertToZKBase(ZKUtils::findChildByTag(contentNode, kCloseTag));
    // A button found without a click handler counts as no button. The second tag is not tried when
    // the first one was found.
    if (!button || !button->getOnClick()) {
        close(kLastShowType);
        return;
    }
    engine::Node* node = button->nodeInstance();
    // A disabled or hidden button blocks the request altogether: neither a click nor a close
    // follows.
    if (!button->isEnabled() || !ZKUtils::isVisibleInParent(node)) return;
    // The click may remove the dialog and with it the button and its callback.
    engine::RefPtr<QZModalDialog> alive(this);
    // A copy, so that the function being run outlives a button that is destroyed during the click.
    const TouchCallback click = button->getOnClick();
    // There is no touch behind this click, so handlers of these buttons must accept a null event.
    click(node, nullptr);
}

bool QZModalDialog::touchBegan(engine::Touch* touch, engine::Event* event) {
    // Once hidden, the dialog lets touches through to the scene again.
    if (!isVisible() || !isEnabled()) return false;
    // An enabled content takes its own touches; while it closes (disabled) the dialog keeps them
    // from reaching what lies below.
    if (_content && _content->isEnabled() && _content->containsTouchLocation(touch)) return false;
    return ZKLayer::touchBegan(touch, event);
}
