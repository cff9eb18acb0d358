// ZKButton.h — the framework's button: an image view with a click animation (a bounce that drops
// clicks while it plays, or a squash while pressed), an idle animation, an optional click sound
// and an optional title label. Toolbars, menus, dialogs and the layout readers build them.
#pragma once

#include "framework/touch/ZKSpriteImageView.h"

#include <string>

namespace engine {
class Label;
}

class ZKButton : public ZKSpriteImageView {
public:
    enum ClickAniType : int {
        ClickAniNone = 0,
        ClickAniScale = 1,  // bounce after a click; clicks during it are dropped
        ClickAniPress = 2,  // squash while pressed, wobble back when the finger leaves or lifts
    };
    // Repeated forever; other values behave as none.
    enum NormalAniType : int {
        NormalAniNone = 0,
        NormalAniBounce = 1,  // a short bounce every 5 s
        NormalAniPulse = 2,   // to 0.8 of the saved scale and back, 1 s each way
        NormalAniSquash = 3,  // 1 s narrower, 1 s flatter
    };

    // Action tags on the button.
    static constexpr int kTagClickBounce = 6387;
    static constexpr int kTagNormalAni = 6388;
    static constexpr int kTagJumpAni = 6389;
    static constexpr int kTagPressSquash = 6390;
    static constexpr int kTagReleaseWobble = 6391;

    // Null when the picture cannot be loaded.
    static ZKButton* create(const char* file);
    static ZKButton* create();

    // Class-wide defaults for buttons created afterwards.
    static void setDefaultClickAniType(ClickAniType type) { s_defaultClickAniType = type; }
    static void setDefaultNormalAniType(NormalAniType type) { s_defaultNormalAniType = type; }
    static void setDefaultClickSoundName(const char* name) { s_defaultClickSoundName = name ? name : ""; }

    void doEventClick(engine::Node* node, ZKTouchEvent* event) override;
    bool doEventTouchAble(engine::Node* node, ZKTouchEvent* event) override;
    // With the press squash always false: the button is move-able only to hear the finger.
    bool doEventWillMoveTo(engine::Node* node, ZKTouchEvent* event) override;
    void doEventTouchEnded(engine::Node* node, ZKTouchEvent* event) override;
    virtual ClickAniType getClickAniType() const { return _clickAniType; }
    virtual NormalAniType getNormalAniType() const { return _normalAniType; }
    virtual const std::string& getClickSoundName() const { return _clickSoundName; }
    // An empty name plays nothing.
    virtual void setClickSoundName(const std::string& name) { _clickSoundName = name; }

    // Saves the scale the animations work around, then starts the idle animation.
    void onEnterTransitionDidFinish() override;

    ZKButton* setClickAniType(ClickAniType type);
    ZKButton* setNormalAniType(NormalAniType type);
    // False while the bounce still plays.
    bool playClickAniScale();
    void playNormalAni();
    void playJumpAni();

    // ----- Title, drawn right after the picture -----
    // A null or empty text hides the label.
    void setTitle(const char* text);
    // Only when there is no title yet.
    void setTitle(const char* text, const char* fontFile, float size, const engine::Color3B& color);
    void setTitleSystemFont(const char* text, const char* fontName, float size, const engine::Color3B& color);
    void setTitleFont(const char* fontFile);
    void setTitleFontSize(float size);
    void setTitleColor(const engine::Color3B& color);
    engine::Label* getTitleControl() const { return _titleControl; }
    // Makes the hidden empty label when there is none.
    void checkLabelControl();

protected:
    ZKButton();

    void runPressSquash();
    void runReleaseWobble();
    void placeTitle(engine::Label* label);

    engine::Label* _titleControl;  // owned by the protected node
    ClickAniType _clickAniType;
    NormalAniType _normalAniType;
    std::string _clickSoundName;
    bool _pressed;

    static ClickAniType s_defaultClickAniType;
    static NormalAniType s_defaultNormalAniType;
    static std::string s_defaultClickSoundName;
};
