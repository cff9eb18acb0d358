// P002Talk.cpp — what the princess selection scene says in pictures: the welcome talk over the
// scene and each princess's speech bubble.
#include "game/P002.h"

#include "app/Common.h"
#include "engine/actions/Actions.h"
#include "framework/layout/ZKLayerJson.h"
#include "framework/platform/ZKLog.h"
#include "framework/platform/ZKUtils.h"
#include "framework/touch/ZKLayer.h"
#include "framework/touch/ZKSprite.h"

namespace {

constexpr int kTalkZOrder = 1000;
constexpr float kFadeSeconds = 0.3f;

}  // namespace

// Keeps at most one current talk in _welcomeTalkLayout. Hiding when there is none does nothing, so
// the tap on the catcher and the end of the sound may both ask for it in either order.
void P002::setVisbleWithWelcomeTalkLayer(bool show, int picture, bool withTouchCatcher) {
    if (!show) {
        if (!_welcomeTalkLayout) return;
        // The fade is applied to the layout node, and its opacity reaches the pictures inside only
        // when it cascades.
        _welcomeTalkLayout->setCascadeOpacityEnabled(true);
        _welcomeTalkLayout->runAction(engine::Sequence::create(engine::FadeOut::create(kFadeSeconds),
                                                               engine::RemoveSelf::create(true)));
        // Cleared at once although the node lives on for the 0.3 s of the fade and then removes
        // itself. A talk shown in that time is a new one and leaves the fading one alone.
        _welcomeTalkLayout = nullptr;
        return;
    }
    // An old talk is replaced without a fade, so two pictures never overlap here.
    if (_welcomeTalkLayout) _welcomeTalkLayout->removeFromParentAndCleanup(true);  // one talk at a time
    _welcomeTalkLayout = nullptr;
    ZKLayerJson* talk = ZKLayerJson::create(kTalkLayoutFile);
    if (!talk) {
        ZKLog("P002::setVisbleWithWelcomeTalkLayer", "%s did not load; no welcome talk", kTalkLayoutFile);
        return;
    }
    talk->setPosition(0, 0);
    _secondLayer->addChild(talk, kTalkZOrder);
    _welcomeTalkLayout = talk;
    if (ZKSprite* text = talk->getSubSprite("welcome_001")) {
        // With the anchor at the middle of the bottom edge, the picture stands centred on the
        // lower edge of the visible area.
        text->setAnchorPoint({0.5f, 0});
        text->setPosition(_winSize.width * 0.5f, _visibleOriginY);
        if (picture != -1)
            text->loadSpriteTexture(
                ZKUtils::stringAddInt("game/05_UI/welcome_", picture, 3).append(".png").c_str(), false, true);
    }
    if (!withTouchCatcher) return;
    ZKLayer* catcher = ZKLayer::create();
    if (!catcher) return;
    catcher->setClickAble(true);
    catcher->noClickMoveEffect();
    // Swallowing keeps the tap that closes the talk from also choosing the princess underneath.
    catcher->setTouchSwallowsTouches(true);
    catcher->setOnClick([this](engine::Node*, ZKTouchEvent*) {
        setVisbleWithWelcomeTalkLayer(false, -1, false);
        // Either of the two greetings may be playing, as greet chose it at random, so both are
        // stopped.
        Common::sound.stop("Main:002_1");
        Common::sound.stop("Main:002_2");
    });
    // As a child of the talk the catcher disappears together with it and needs no removal of its
    // own.
    talk->addChild(catcher);
}

void P002::setModelTalkVisble(int princess, bool visible, bool animated, int line) {
    ZKSprite* bubble =
        _layout
            ? _layout->getSubSprite(ZKUtils::stringAddInt("talk_modle", princess, 3).append("_001").c_str())
            : nullptr;
    if (!bubble) return;
    if (line != -1) {
        const std::string file =
            ZKUtils::stringAddInt(ZKUtils::stringAddInt("game/05_UI/modle", princess, 3) + "_", line, 3);
        bubble->loadSpriteTexture((file + ".png").c_str(), false, true);
    }
    // A fade still running would go on changing the opacity, or hide the bubble at its end,
    // against the new request.
    bubble->stopAllActions();
    if (!animated) {
        bubble->setVisible(visible);
    } else if (visible) {
        // Opacity goes to 0 before the bubble becomes visible, so it does not flash at full
        // strength ahead of the fade.
        bubble->setOpacity(0);
        bubble->setVisible(true);
        bubble->runAction(engine::FadeIn::create(kFadeSeconds));
    } else {
        // The bubble is hidden after the fade as well, so it ends up invisible and not just
        // transparent.
        bubble->runAction(
            engine::Sequence::create(engine::FadeOut::create(kFadeSeconds), engine::Hide::create()));
    }
}
