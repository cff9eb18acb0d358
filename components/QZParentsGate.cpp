// QZParentsGate.cpp — the gate's dialog: the information dialog's panel and close button, a line
// for grown-ups, and a hold button over a bar that fills in the three seconds it must be held.
// The fill is an action on the bar, so releasing early stops it and the game clock times it.
#include "components/QZParentsGate.h"

#include "components/QZModalDialog.h"
#include "components/QZToolbar.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/TransformActions.h"
#include "engine/base/Director.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "framework/platform/ZKDeploymentSettings.h"
#include "framework/platform/ZKLog.h"
#include "framework/touch/ZKSprite.h"

#include <memory>

namespace {

constexpr const char* kPanelFile = "infoDialog/infoBg.png";
constexpr const char* kCloseFile = "infoDialog/close.png";
constexpr const char* kHoldFile = "button/forParents.png";
constexpr const char* kLine = "家长请按住按钮三秒\nGrown-ups: hold for three seconds";
constexpr float kBarWidth = 400, kBarHeight = 24;
constexpr int kFillActionTag = 7301;

engine::LayerColor* addBar(engine::Node* panel, const engine::Color4B& colour, engine::Vec2 leftMiddle) {
    engine::LayerColor* bar = engine::LayerColor::create(colour, kBarWidth, kBarHeight);
    bar->setIgnoreAnchorPointForPosition(false);
    bar->setAnchorPoint({0, 0.5f});
    bar->setPosition(leftMiddle);
    panel->addChild(bar);
    return bar;
}

}  // namespace

bool QZParentsGate::isEnabled() { return ZKDeploymentSettings::getBool(kSettingKey); }

void QZParentsGate::guard(std::function<void()> action) {
    if (!action) return;
    if (!isEnabled()) {
        action();
        return;
    }
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    ZKSprite* panel = ZKSprite::create(kPanelFile, true);
    ZKSprite* close = ZKSprite::create(kCloseFile, true);
    ZKSprite* hold = ZKSprite::create(kHoldFile, true);
    if (!running || !panel || !close || !hold) {
        // Failing closed: a gate that cannot be shown must not let the action through.
        ZKLog("QZParentsGate::guard", "no running scene or no gate pictures; the action is dropped");
        return;
    }
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    const engine::Size size = panel->getContentSize();
    panel->setName(kContentName);
    panel->setPosition({window.width / 2, window.height / 2});

    close->setPosition({size.width - close->getContentSize().width / 2, size.height - close->getContentSize().height / 2});
    close->setTag(QZToolbar::kTagClose);
    panel->addChild(close);

    engine::Label* line = engine::Label::createWithSystemFont(kLine, "", 34);
    if (line) {
        line->setAlignment(engine::TextHAlignment::CENTER);
        line->setTextColor(engine::Color4B(120, 60, 140, 255));
        line->setPosition({size.width / 2, size.height * 0.68f});
        panel->addChild(line);
    }
    hold->setName(kHoldButtonName);
    hold->setClickAble(true);  // takes the touch; nothing happens on a click
    hold->setScale(1.6f);
    hold->setPosition({size.width / 2, size.height * 0.42f});
    panel->addChild(hold);
    const engine::Vec2 barAt((size.width - kBarWidth) / 2, size.height * 0.18f);
    addBar(panel, engine::Color4B(255, 255, 255, 160), barAt);
    engine::LayerColor* fill = addBar(panel, engine::Color4B(255, 105, 180, 255), barAt);
    fill->setScaleX(0);

    QZModalDialog* dialog = QZModalDialog::create(panel, true);
    if (!dialog) return;
    close->setOnClick([dialog](engine::Node*, ZKTouchEvent*) { dialog->close(QZModalDialog::kLastShowType); });
    // Shared by the hold's callbacks, which the dialog owns through its content; run at most once.
    auto pending = std::make_shared<std::function<void()>>(std::move(action));
    hold->setOnTouchAble([dialog, fill, pending](engine::Node*, ZKTouchEvent*) {
        fill->stopActionByTag(kFillActionTag);
        fill->setScaleX(0);
        engine::Action* filling = engine::Sequence::create(
            engine::ScaleTo::create(kHoldSeconds, 1, 1), engine::CallFunc::create([dialog, pending] {
                dialog->close(QZModalDialog::kLastShowType);
                std::function<void()> passed = std::move(*pending);
                *pending = nullptr;
                if (passed) passed();
            }));
        filling->setTag(kFillActionTag);
        fill->runAction(filling);
        return true;
    });
    auto letGo = [fill](engine::Node*, ZKTouchEvent*) {
        fill->stopActionByTag(kFillActionTag);
        fill->setScaleX(0);
    };
    hold->setOnTouchEnded(letGo);
    hold->setOnTouchCancelled(letGo);
    running->addChild(dialog);
    dialog->show(QZModalDialogAnimationBounce);
}
