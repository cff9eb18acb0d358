// QZToolbar.cpp — the toolbar's buttons, its music switch and its handling of the device keys.
#include "components/QZToolbar.h"

#include "engine/base/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "framework/platform/ZKActionCodes.h"
#include "framework/platform/ZKLog.h"
#include "framework/platform/ZKUtils.h"
#include "framework/touch/ZKButton.h"
#include "framework/touch/ZKCreate.h"

// Taps and the back key meet in onMenuButtonClick: a tapped button arrives through the handler
// addButton installs, the back key through onBackKey with a null event. There a music click
// changes the mute settings first, and then the click callback hears of it. The statics below are
// shared by all toolbars, so a press accepted by one starts the interval for the others,
// separately for back and menu. Keys are heard only after init has registered the listener.
bool QZToolbar::s_backKeyEnabled = true;
int64_t QZToolbar::s_keyBackClickedTime = 0;
int64_t QZToolbar::s_keyMenuClickedTime = 0;

namespace {

// A negative difference (a clock that went back) counts as not passed.
bool keyIntervalPassed(int64_t last, int64_t now) { return now - last > QZToolbar::kKeyInterval; }

}  // namespace

QZToolbar::QZToolbar() : _invisibleBackKey(false) {}

QZToolbar* QZToolbar::create(ClickCallback callback) {
    return zkAutoreleasedOrNull(new QZToolbar(),
                                [&](QZToolbar* toolbar) { return toolbar->init(std::move(callback)); });
}

QZToolbar* QZToolbar::createBackKey(BackKeyCallback callback) {
    QZToolbar* toolbar = create({});
    // No button is needed here: onBackKey accepts a toolbar that has only this callback.
    if (toolbar) toolbar->setOnBackKey(std::move(callback));
    return toolbar;
}

bool QZToolbar::init(ClickCallback callback) {
    if (!ZKLayer::init()) return false;
    _keyListener = engine::EventListenerKeyboard::create();
    _keyListener->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event* event) {
        onKeyReleased(code, event);
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        _keyListener.get(), this);
    _clickCallback = std::move(callback);
    return true;
}

void QZToolbar::resetKeyTimes() {
    s_keyBackClickedTime = 0;
    s_keyMenuClickedTime = 0;
}

// ----- Buttons -----

ZKButton* QZToolbar::addButton(const char* file, float x, float y, int tag, float scale,
                               const char* selectedSuffix, const char* selectedFile, int zOrder,
                               int touchPriority) {
    ZKButton* button = ZKButton::create(file);
    if (!button) {
        ZKLog("addButton", "cannot load %s; no button %d", file ? file : "(null)", tag);
        return nullptr;
    }
    button->setPosition(x, y);
    button->setScale(scale);
    button->setTag(tag);
    button->setSelectedSpriteSuffix(selectedSuffix, selectedFile, false);
    button->setTouchSwallowsTouches(true);
    button->setTouchPriority(touchPriority);
    // Goes through the virtual method, so a subclass such as QZPopupMenu gets the clicks of its
    // buttons in its own override.
    button->setOnClick([this](engine::Node* node, ZKTouchEvent* event) { onMenuButtonClick(node, event); });
    addChild(button, zOrder);
    return button;
}

ZKButton* QZToolbar::getButtonByTag(int tag) const { return dynamic_cast<ZKButton*>(getChildByTag(tag)); }

void QZToolbar::onMenuButtonClick(engine::Node* node, ZKTouchEvent* event) {
    if (node && node->getTag() == kTagMusic) {
        ZKUtils::setIsBGMusicMute(!ZKUtils::getIsBGMusicMute());
        // Effects copy the new music state instead of flipping their own, so the two end up equal:
        // music on with effects muted becomes both muted.
        ZKUtils::setIsEffectMute(ZKUtils::getIsBGMusicMute());
        musicButtonStatus();
    }
    if (_clickCallback) _clickCallback(node, event);
}

// ----- Music switch -----

void QZToolbar::setMusicButtonFile(const char* onFile, const char* offFile) {
    // Null is stored as empty, which musicButtonStatus takes as "use the default", separately for
    // each picture.
    _musicOnFile = onFile ? onFile : "";
    _musicOffFile = offFile ? offFile : "";
}

void QZToolbar::musicButtonStatus() {
    ZKButton* button = getButtonByTag(kTagMusic);
    if (!button) return;
    std::string file;
    if (ZKUtils::getIsBGMusicMute())
        file = _musicOffFile.empty() ? kDefaultMusicOffFile : _musicOffFile;
    else
        file = _musicOnFile.empty() ? kDefaultMusicOnFile : _musicOnFile;
    button->loadSpriteTexture(file.c_str(), false, true);
}

void QZToolbar::onEnter() {
    ZKLayer::onEnter();
    // The mute setting may have changed while this toolbar was off screen.
    musicButtonStatus();
}

// ----- Device keys -----

void QZToolbar::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event*) {
    // Leaving before any key time is stamped keeps the press free for another toolbar.
    if (!ZKUtils::isVisibleInParent(this)) return;
    if (code == engine::EventKeyboard::KeyCode::BACK)
        onBackKey();
    else if (code == engine::EventKeyboard::KeyCode::MENU)
        onMenuKey();
}

ZKButton* QZToolbar::backKeyButton() const {
    // The first tag present wins even if its button is disabled or hidden; later tags are then not
    // tried.
    for (int tag : {kTagBack, kTagReturn, kTagClose})
        if (ZKButton* button = getButtonByTag(tag)) return button;
    return nullptr;
}

void QZToolbar::onBackKey() {
    ZKButton* button = backKeyButton();
    if (!s_backKeyEnabled || (!button && !_backKeyCallback)) return;
    const int64_t now = ZKUtils::millisecond();
    // With a last press at 10000, one at 10800 is still refused and one at 10801 passes.
    if (!keyIntervalPassed(s_keyBackClickedTime, now)) return;
    // Stamped before the click, so other toolbars hearing this same press find the interval not
    // yet passed.
    s_keyBackClickedTime = now;
    // The click may remove this toolbar; the callback is kept for after it.
    engine::RefPtr<QZToolbar> alive(this);
    // A disabled button gets no click, yet the press counts as used and the callback below still
    // runs.
    if (button && button->isEnabled() && (_invisibleBackKey || ZKUtils::isVisibleInParent(button)))
        onMenuButtonClick(button, nullptr);
    if (_backKeyCallback) _backKeyCallback();
}

void QZToolbar::onMenuKey() {
    const int64_t now = ZKUtils::millisecond();
    if (!keyIntervalPassed(s_keyMenuClickedTime, now)) return;
    s_keyMenuClickedTime = now;
    ZKUtils::callaction_void(ZKActionCode::kConfirmQuit, "");
}
