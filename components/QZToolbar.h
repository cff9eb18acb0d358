// QZToolbar.h — a layer holding a row of buttons that also owns the device keys: the back key
// becomes a click on its back, return or close button (or a callback), the menu key a platform
// action, and its music button's picture follows the music switch. Every toolbar in the running
// scene hears each key, the front-most first; the shared key times let only the first that accepts
// a press handle it. Scenes, the modal dialog and the snapshot layer use it; QZPopupMenu extends it.
#pragma once

#include "engine/events/Event.h"
#include "engine/events/EventListener.h"
#include "framework/touch/ZKLayer.h"

#include <cstdint>
#include <functional>
#include <string>

class ZKButton;

class QZToolbar : public ZKLayer {
public:
    using ClickCallback = ZKBase::TouchCallback;
    using BackKeyCallback = std::function<void()>;

    // Buttons with a fixed meaning.
    static constexpr int kTagMainMenu = 3101;
    static constexpr int kTagMusic = 3102;
    static constexpr int kTagBack = 3103;
    static constexpr int kTagClose = 3104;
    static constexpr int kTagReturn = 3105;
    // ms that must pass between two accepted presses of the same key, across all toolbars.
    static constexpr int64_t kKeyInterval = 800;
    // Used for the music button when no pictures were set.
    static constexpr const char* kDefaultMusicOnFile = "button/music_def_on.png";
    static constexpr const char* kDefaultMusicOffFile = "button/music_def_off.png";

    // An autoreleased toolbar, or null.
    static QZToolbar* create(ClickCallback callback);
    // An empty toolbar that only catches the back key; the caller adds it to its node.
    static QZToolbar* createBackKey(BackKeyCallback callback);

    // A button from `file` at (x, y), swallowing touches, its clicks going to onMenuButtonClick;
    // null (logged) when the picture cannot be loaded.
    ZKButton* addButton(const char* file, float x, float y, int tag, float scale, const char* selectedSuffix,
                        const char* selectedFile, int zOrder, int touchPriority);
    // The direct child with that tag when it is a ZKButton, else null.
    ZKButton* getButtonByTag(int tag) const;

    void setMusicButtonFile(const char* onFile, const char* offFile);
    // Shows the music button (3102) on or off as the music mute setting says.
    void musicButtonStatus();
    void resetMusicButtonStatus() { musicButtonStatus(); }

    // When on, the back key may click a back button that is hidden.
    void setInvisibleBackKey(bool on) { _invisibleBackKey = on; }
    void setOnBackKey(BackKeyCallback callback) { _backKeyCallback = std::move(callback); }
    // Off silences the back key of every toolbar (while a scene switch runs); the menu key still works.
    static void setBackKeyEnabled(bool enabled) { s_backKeyEnabled = enabled; }
    static bool isBackKeyEnabled() { return s_backKeyEnabled; }
    // Forgets the last accepted key times, as a new process would (tests).
    static void resetKeyTimes();

    virtual void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event);
    // The music switch (3102), then the click callback, for every button click.
    virtual void onMenuButtonClick(engine::Node* node, ZKTouchEvent* event);
    virtual bool init(ClickCallback callback);
    using ZKLayer::init;

    // Refreshes the music picture.
    void onEnter() override;

protected:
    QZToolbar();

    // The button the back key clicks: 3103, else 3105, else 3104; null without any.
    ZKButton* backKeyButton() const;
    void onBackKey();
    void onMenuKey();

    std::string _musicOnFile;
    std::string _musicOffFile;
    ClickCallback _clickCallback;
    BackKeyCallback _backKeyCallback;
    bool _invisibleBackKey;
    // Held here as well as by the dispatcher; the node's destruction unregisters it.
    engine::RefPtr<engine::EventListenerKeyboard> _keyListener;

    static bool s_backKeyEnabled;
    static int64_t s_keyBackClickedTime;  // ms of the engine clock
    static int64_t s_keyMenuClickedTime;  // ms of the engine clock
};
