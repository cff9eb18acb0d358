// QZPopupMenu.h — a toolbar folded into one main button: a tap on it slides a horizontal and a
// vertical list of buttons out with a bounce (towards the middle of the window) and back in on
// the next tap, or, with auto close, on a tap anywhere else. Fixed buttons stay beside the main
// button while the menu is closed. The princess selection scene's menu.
#pragma once

#include "components/QZToolbar.h"
#include "engine/math/Geometry.h"

#include <vector>

class QZPopupMenu : public QZToolbar {
public:
    // Action tag of every slide of the listed buttons.
    static constexpr int kSlideActionTag = 9681;
    static constexpr float kSlideDuration = 0.2f;  // seconds
    // Seconds a removed button waits for the menu to close before it goes.
    static constexpr float kRemoveDelay = 0.5f;

    // An autoreleased menu, or null.
    static QZPopupMenu* create(ClickCallback callback);

    // Adds the main button (the arguments of addButton) and records its tag and size.
    ZKButton* setMainButton(const char* file, float x, float y, int tag, float scale,
                            const char* selectedSuffix, const char* selectedFile, int zOrder,
                            int touchPriority);
    ZKButton* addHorizontalButton(const char* file, int tag, float scale, const char* selectedSuffix,
                                  const char* selectedFile, int touchPriority);
    ZKButton* addVerticalButton(const char* file, int tag, float scale, const char* selectedSuffix,
                                const char* selectedFile, int touchPriority);
    // Also listed as fixed: beside the main button while closed.
    ZKButton* addFixedHorizontalButton(const char* file, int tag, float scale, const char* selectedSuffix,
                                       const char* selectedFile, int touchPriority);
    ZKButton* addFixedVerticalButton(const char* file, int tag, float scale, const char* selectedSuffix,
                                     const char* selectedFile, int touchPriority);
    // = addFixedVerticalButton; `unused` is ignored.
    ZKButton* setVerticalMoreGameButton(const char* file, int tag, float scale, const char* selectedSuffix,
                                        const char* selectedFile, int unused, int touchPriority);

    // `notify`: the click callback hears of a main-button click.
    void openMenu(bool notify);
    void closeMenu(bool notify, bool immediately);
    void toggleMenu(bool notify);
    bool isOpened() const { return _opened; }

    void setMainButtonTag(int tag);
    void setHorizontalButtonTags(const std::vector<int>& tags);
    void setVerticalButtonTags(const std::vector<int>& tags);
    const std::vector<int>& getVerticalButtonTags() const { return _verticalTags; }
    int getHorizontalButtonCount() const { return int(_horizontalTags.size()); }
    int getVerticalButtonCount() const { return int(_verticalTags.size()); }
    // Points between neighbouring buttons.
    void setButtonSpace(int space) { _buttonSpace = space; }
    int getButtonSpace() const { return _buttonSpace; }
    void setAutoCloseMenu(bool on) { _autoCloseMenu = on; }
    bool isAutoCloseMenu() const { return _autoCloseMenu; }

    // Takes the button with that tag out of the menu and the lists.
    void removeItem(int tag);
    // The main button shows its "_opened" picture while the menu is open.
    void refreshMainItem();

    void onMenuButtonClick(engine::Node* node, ZKTouchEvent* event) override;
    bool init(ClickCallback callback) override;
    using QZToolbar::init;
    // Closes both lists at once (the opened flag stays).
    void onEnter() override;

protected:
    QZPopupMenu();

    // Signed steps of the two directions: towards the middle of the window from the main button.
    engine::Vec2 listSteps() const;
    void openList(const std::vector<int>& tags, const engine::Vec2& delta);
    void closeList(const std::vector<int>& tags, const std::vector<int>& fixedTags, const engine::Vec2& step,
                   bool immediately);
    void closeListsImmediately();
    void notifyMainButtonClick();

    int _mainButtonTag;
    engine::Size _mainButtonSize;  // content size times scale
    std::vector<int> _horizontalTags;
    std::vector<int> _verticalTags;
    std::vector<int> _fixedHorizontalTags;
    std::vector<int> _fixedVerticalTags;
    bool _opened;
    int _buttonSpace;
    bool _autoCloseMenu;
};
