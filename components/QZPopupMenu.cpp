// QZPopupMenu.cpp — opening and closing the two button lists of the popup menu, the main
// button's opened picture, and closing on a tap elsewhere.
#include "components/QZPopupMenu.h"

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Director.h"
#include "framework/touch/ZKButton.h"
#include "framework/touch/ZKCreate.h"

#include <algorithm>

namespace {

// First position of the tag, or -1. closeList() reads the position as the slot of a fixed button.
int indexOf(const std::vector<int>& list, int tag) {
    auto it = std::find(list.begin(), list.end(), tag);
    return it == list.end() ? -1 : int(it - list.begin());
}

// Removes all entries with the tag, since adding buttons does not check for duplicates.
void erase(std::vector<int>& list, int tag) {
    list.erase(std::remove(list.begin(), list.end(), tag), list.end());
}

// Replaces a slide still under way, so that opening and closing in quick succession never leaves
// two moves on one button. The tag limits this to slides: the delayed removal from removeItem()
// carries no slide tag and keeps running.
void runSlide(engine::Node* button, engine::FiniteTimeAction* slide) {
    button->stopActionByTag(QZPopupMenu::kSlideActionTag);
    engine::Action* action = slide;
    action->setTag(QZPopupMenu::kSlideActionTag);
    button->runAction(action);
}

}  // namespace

QZPopupMenu::QZPopupMenu()
    : _mainButtonTag(kTagMainMenu), _opened(false), _buttonSpace(10), _autoCloseMenu(false) {
    _invisibleBackKey = true;
}

QZPopupMenu* QZPopupMenu::create(ClickCallback callback) {
    return zkAutoreleasedOrNull(new QZPopupMenu(),
                                [&](QZPopupMenu* menu) { return menu->init(std::move(callback)); });
}

bool QZPopupMenu::init(ClickCallback callback) {
    if (!QZToolbar::init(std::move(callback))) return false;
    // Hears every touch of the window without taking it, to close the menu on a tap elsewhere.
    setClickAble(true);
    noClickMoveEffect();
    setTouchSwallowsTouches(false);
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    setCustomizeTouchRect({0, 0, window.width, window.height}, false);
    // Returns false so that the menu does not claim the touch. A tap while the menu is closed
    // changes nothing, because closeMenu() returns early; a tap that does close it is reported as
    // a main-button click.
    setOnTouchAble([this](engine::Node*, ZKTouchEvent*) {
        if (_autoCloseMenu) closeMenu(true, false);
        return false;
    });
    return true;
}

// ----- Buttons -----

ZKButton* QZPopupMenu::setMainButton(const char* file, float x, float y, int tag, float scale,
                                     const char* selectedSuffix, const char* selectedFile, int zOrder,
                                     int touchPriority) {
    // Recorded even if the picture fails to load. Opening and closing then find no main button and
    // do nothing.
    _mainButtonTag = tag;
    ZKButton* button = addButton(file, x, y, tag, scale, selectedSuffix, selectedFile, zOrder, touchPriority);
    if (button) {
        const engine::Size size = button->getContentSize();
        // Size as drawn, the base of the list steps: an 80 by 60 picture at scale 0.5 counts as 40
        // by 30. It is measured once here and does not follow a later change of scale or of the
        // main button's tag.
        _mainButtonSize = {size.width * scale, size.height * scale};
    }
    return button;
}

ZKButton* QZPopupMenu::addHorizontalButton(const char* file, int tag, float scale, const char* selectedSuffix,
                                           const char* selectedFile, int touchPriority) {
    // Listed before loading, so a tag may have no button behind it; the list code skips such tags.
    // The button gets no position here: closing or opening the lists places it.
    _horizontalTags.push_back(tag);
    return addButton(file, 0, 0, tag, scale, selectedSuffix, selectedFile, 0, touchPriority);
}

ZKButton* QZPopupMenu::addVerticalButton(const char* file, int tag, float scale, const char* selectedSuffix,
                                         const char* selectedFile, int touchPriority) {
    _verticalTags.push_back(tag);
    return addButton(file, 0, 0, tag, scale, selectedSuffix, selectedFile, 0, touchPriority);
}

ZKButton* QZPopupMenu::addFixedHorizontalButton(const char* file, int tag, float scale,
                                                const char* selectedSuffix, const char* selectedFile,
                                                int touchPriority) {
    // Fixed tags stand in both lists. The order in which they are added decides their slots beside
    // the main button.
    _fixedHorizontalTags.push_back(tag);
    return addHorizontalButton(file, tag, scale, selectedSuffix, selectedFile, touchPriority);
}

ZKButton* QZPopupMenu::addFixedVerticalButton(const char* file, int tag, float scale,
                                              const char* selectedSuffix, const char* selectedFile,
                                              int touchPriority) {
    _fixedVerticalTags.push_back(tag);
    return addVerticalButton(file, tag, scale, selectedSuffix, selectedFile, touchPriority);
}

ZKButton* QZPopupMenu::setVerticalMoreGameButton(const char* file, int tag, float scale,
                                                 const char* selectedSuffix, const char* selectedFile, int,
                                                 int touchPriority) {
    return addFixedVerticalButton(file, tag, scale, selectedSuffix, selectedFile, touchPriority);
}

void QZPopupMenu::removeItem(int tag) {
    ZKButton* button = getButtonByTag(tag);
    if (!button) return;
    if (_opened) {
        // Closes while the tag is still listed, so this button slides home with the others. The
        // removal waits 0.5 seconds, longer than the 0.2 second slide.
        closeMenu(true, false);
        button->runAction(engine::Sequence::create(engine::DelayTime::create(kRemoveDelay),
                                                   engine::RemoveSelf::create(true)));
    } else {
        button->removeFromParentAndCleanup(true);
    }
    // Comes last for the sake of the close above: a tag taken out earlier would leave its button
    // standing where it was until removal.
    for (std::vector<int>* list :
         {&_horizontalTags, &_verticalTags, &_fixedHorizontalTags, &_fixedVerticalTags})
        erase(*list, tag);
}

// ----- Tags -----

void QZPopupMenu::setMainButtonTag(int tag) {
    // A new main button means a new home position, so both lists are placed around it at once.
    _mainButtonTag = tag;
    closeListsImmediately();
}

void QZPopupMenu::setHorizontalButtonTags(const std::vector<int>& tags) {
    // Buttons should be added before their tags are set here, as tags without a button are
    // skipped. The fixed list stays as it is, and a fixed tag missing from the new list is no
    // longer moved.
    _horizontalTags = tags;
    closeList(_horizontalTags, _fixedHorizontalTags, {listSteps().x, 0}, true);
}

void QZPopupMenu::setVerticalButtonTags(const std::vector<int>& tags) {
    _verticalTags = tags;
    closeList(_verticalTags, _fixedVerticalTags, {0, listSteps().y}, true);
}

// ----- Opening and closing -----

engine::Vec2 QZPopupMenu::listSteps() const {
    // One step is the space plus the main button's size, whatever the size of the listed buttons.
    // With a 60 by 60 main button, space 10 and a 960 by 640 window, a main button at (900, 40)
    // gives (-70, 70): the row runs left and the column up.
    engine::Vec2 steps{_buttonSpace + _mainButtonSize.width, _buttonSpace + _mainButtonSize.height};
    ZKButton* main = getButtonByTag(_mainButtonTag);
    if (!main) return steps;
    // The side is judged in window coordinates, so the result depends on where the menu itself
    // sits.
    const engine::Vec2 world = convertToWorldSpace(main->getPosition());
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    if (world.x > window.width * 0.5f) steps.x = -steps.x;
    if (world.y > window.height * 0.5f) steps.y = -steps.y;
    return steps;
}

void QZPopupMenu::openMenu(bool notify) {
    if (_opened) return;
    ZKButton* main = getButtonByTag(_mainButtonTag);
    // openList() uses the main button without a check and relies on this one.
    if (!main) return;
    // Set before refreshMainItem(), which picks the picture by this flag, and before the notice,
    // so that the owner sees the menu as open.
    _opened = true;
    const engine::Vec2 steps = listSteps();
    openList(_horizontalTags, {steps.x, 0});
    openList(_verticalTags, {0, steps.y});
    refreshMainItem();
    if (notify) notifyMainButtonClick();
}

void QZPopupMenu::openList(const std::vector<int>& tags, const engine::Vec2& delta) {
    engine::Vec2 position = getButtonByTag(_mainButtonTag)->getPosition();
    for (int tag : tags) {
        ZKButton* button = getButtonByTag(tag);
        if (!button) continue;
        // Advances for existing buttons alone, so a missing one leaves no gap. From 900 with a
        // step of -70 the buttons go to 830, 760 and 690.
        position = position + delta;
        // Show comes first because closing hid the buttons that are not fixed.
        runSlide(button, engine::Sequence::create(
                             engine::Show::create(),
                             engine::EaseBackOut::create(engine::MoveTo::create(kSlideDuration, position))));
    }
}

void QZPopupMenu::closeMenu(bool notify, bool immediately) {
    // An immediate close also runs on a closed menu, to put the buttons back in place, and then
    // still notifies if asked.
    if (!_opened && !immediately) return;
    _opened = false;
    const engine::Vec2 steps = listSteps();
    closeList(_horizontalTags, _fixedHorizontalTags, {steps.x, 0}, immediately);
    closeList(_verticalTags, _fixedVerticalTags, {0, steps.y}, immediately);
    refreshMainItem();
    if (notify) notifyMainButtonClick();
}

void QZPopupMenu::closeList(const std::vector<int>& tags, const std::vector<int>& fixedTags,
                            const engine::Vec2& step, bool immediately) {
    ZKButton* main = getButtonByTag(_mainButtonTag);
    if (!main) return;
    const engine::Vec2 home = main->getPosition();
    for (size_t i = 0; i < tags.size(); ++i) {
        ZKButton* button = getButtonByTag(tags[i]);
        if (!button) continue;
        const int k = indexOf(fixedTags, tags[i]);
        // Slots count along the fixed list, not the whole list, so fixed buttons close up to the
        // main button. With home at 900 and a step of -70, the second fixed button (k = 1) rests
        // at 760, while a button that is not fixed goes to 900.
        const engine::Vec2 target = k < 0 ? home : home + step * float(k + 1);
        if (immediately) {
            // A slide left running would move the button away from the position set below.
            button->stopActionByTag(kSlideActionTag);
            if (k < 0) button->setVisible(false);
            button->setPosition(target);
            // Stacks the list under the main button, earlier entries above later ones, so that
            // buttons slide out from beneath it.
            button->setLocalZOrder(main->getLocalZOrder() - 1 - int(i));
        } else if (k < 0) {
            // Hidden after the move, so that the button is seen sliding home.
            runSlide(button, engine::Sequence::create(engine::MoveTo::create(kSlideDuration, target),
                                                      engine::Hide::create()));
        } else {
            runSlide(button, engine::MoveTo::create(kSlideDuration, target));
        }
    }
}

// Unlike closeMenu() with immediately set, this leaves the opened flag and the main button's
// picture alone and tells nobody.
void QZPopupMenu::closeListsImmediately() {
    const engine::Vec2 steps = listSteps();
    closeList(_horizontalTags, _fixedHorizontalTags, {steps.x, 0}, true);
    closeList(_verticalTags, _fixedVerticalTags, {0, steps.y}, true);
}

// Passes false on in both directions and notifies once at the end, whichever way the menu went.
void QZPopupMenu::toggleMenu(bool notify) {
    if (_opened)
        closeMenu(false, false);
    else
        openMenu(false);
    if (notify) notifyMainButtonClick();
}

void QZPopupMenu::notifyMainButtonClick() {
    // The toolbar's handler, so that the owner hears of it without a second toggle; owners read
    // the node's tag, so there is nothing to tell without a main button.
    if (ZKButton* main = getButtonByTag(_mainButtonTag)) QZToolbar::onMenuButtonClick(main, nullptr);
}

void QZPopupMenu::onMenuButtonClick(engine::Node* node, ZKTouchEvent* event) {
    // Toggles before the click is passed on, so the owner's handler sees the new state. No notice
    // is asked for, since the next call already delivers this click.
    if (node && node->getTag() == _mainButtonTag) toggleMenu(false);
    QZToolbar::onMenuButtonClick(node, event);
}

void QZPopupMenu::refreshMainItem() {
    ZKButton* main = getButtonByTag(_mainButtonTag);
    // Other kinds of button have their picture left alone.
    if (!main || main->getZKInstanceType() != ZKInstanceTypeSprite) return;
    if (_opened)
        main->loadSpriteTextureAddSuffix("_", "opened", false);
    else
        main->loadSpriteTextureRemoveSuffix("_", false);
}

void QZPopupMenu::onEnter() {
    QZToolbar::onEnter();
    // Done on entering because listSteps() needs the menu's place in the window to choose the
    // directions.
    closeListsImmediately();
}
