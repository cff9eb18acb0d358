// PBaseMenus.cpp — the scene base's controls: the selection scene's pop-up menu, the dressing
// scene's home, reset and camera buttons with the go-main question, and the information dialog.
#include "app/PBase.h"

#include "app/Common.h"
#include "app/Loading.h"
#include "components/QZModalDialog.h"
#include "components/QZParentsGate.h"
#include "components/QZPopupMenu.h"
#include "components/QZToolbar.h"
#include "engine/base/Director.h"
#include "engine/nodes/Scene.h"
#include "framework/layout/ZKLayerJson.h"
#include "framework/platform/ZKActionCodes.h"
#include "framework/platform/ZKDeploymentSettings.h"
#include "framework/platform/ZKLog.h"
#include "framework/platform/ZKUtils.h"
#include "framework/touch/ZKButton.h"
#include "framework/touch/ZKSprite.h"

namespace {

// Builds two alternative sets of corner controls into _controlLayer and answers their clicks. The
// pop-up menu sends its clicks through onPopupMenuClick, which picks the action by tag, while the
// home, reset and camera buttons each carry their own handler. Actions that lead out of the game
// are passed as functions to QZParentsGate::guard, and scene changes go through
// Loading::gotoScene. Both set-up methods read the visible rectangle and add to _controlLayer, so
// these must exist before either runs.
constexpr const char* kHuaweiStore = "Huawei_InTouch";
// Orders nodes inside _controlLayer, not against the scene's other children.
constexpr int kMenuZOrder = 1000;
constexpr int kMainButtonZOrder = 100;
constexpr float kCornerInset = 60;     // points from the visible edges to a corner button's centre
constexpr float kButtonSpacing = 110;  // points between the home and the reset button
// Used by the pop-up menu's return button; the go-main question switches as soon as it is
// answered.
constexpr float kHomeDelay = 0.2f;     // s between the home click and the switch
constexpr int kGoMainDialog = 5656;
constexpr GameNumber kWelcomeScene = 1;
constexpr GameNumber kSelectionScene = 2;

// Every button of the pop-up menu presses in and has no move effect.
void styleMenuButton(ZKButton* button) {
    // The menu's add calls are passed in directly, so a button that was not made arrives here as
    // null and is skipped.
    if (!button) return;
    button->setClickAniType(ZKButton::ClickAniPress);
    button->noClickMoveEffect();
}

// Tests the first character only: "1" is the first button, while "2", an empty answer or null all
// count as not chosen.
bool answeredFirstButton(const char* answer) { return answer && answer[0] == '1'; }

}  // namespace

// ----- Pop-up menu (selection scene) -----

void PBase::initPopupMenu() {
    // A second call keeps the existing menu, so no button is added twice.
    if (_popupMenu) return;
    // The handler calls a virtual method, so a scene that overrides onPopupMenuClick receives the
    // clicks itself.
    _popupMenu = QZPopupMenu::create(
        [this](engine::Node* node, ZKTouchEvent* event) { onPopupMenuClick(node, event); });
    if (!_popupMenu) return;
    _popupMenu->setAutoCloseMenu(true);
    // The position is measured from the top-right corner: with a visible corner at (1024, 768) the
    // centre is at (964, 708).
    styleMenuButton(_popupMenu->setMainButton("button/menu.png", _visibleRect.getMaxX() - kCornerInset,
                                              _visibleRect.getMaxY() - kCornerInset, QZToolbar::kTagMainMenu,
                                              1, nullptr, nullptr, kMainButtonZOrder, 0));
    styleMenuButton(_popupMenu->addHorizontalButton("button/return.png", QZToolbar::kTagReturn, 1, nullptr,
                                                    nullptr, 0));
    styleMenuButton(
        _popupMenu->addVerticalButton("button/music_on.png", QZToolbar::kTagMusic, 1, nullptr, nullptr, 0));
    // Despite its picture's name, this button carries kTagInfo and opens the information dialog,
    // so on the excluded store the menu offers no way to that dialog.
    if (ZKUtils::getPlatformStoreName() != kHuaweiStore)
        styleMenuButton(_popupMenu->addVerticalButton("button/rate.png", kTagInfo, 1, nullptr, nullptr, 0));
    styleMenuButton(_popupMenu->addVerticalButton("button/award.png", kTagAward, 1, nullptr, nullptr, 0));
    // Asked once while the menu is built; a later change of the setting does not add or remove the
    // button.
    if (ZKUtils::isMoreGameEnabled())
        styleMenuButton(_popupMenu->setVerticalMoreGameButton("button/moregame.png", kTagMoreGames, 1, nullptr,
                                                              nullptr, 0, 0));
    _popupMenu->setMusicButtonFile("button/music_on.png", "button/music_off.png");
    _popupMenu->saveCurrentPosition();
    _controlLayer->addChild(_popupMenu, kMenuZOrder);
}

void PBase::onPopupMenuClick(engine::Node* node, ZKTouchEvent*) {
    if (!node) return;
    switch (node->getTag()) {
    case QZToolbar::kTagMainMenu:
        Common::sound.play("Common:button");
        break;
    case QZToolbar::kTagReturn:
        Common::sound.play("Common:button");
        // The step captures nothing, so it uses no member of the scene when it runs.
        scheduleOnce([](float) { Loading::gotoScene(kWelcomeScene); }, kHomeDelay, "PBase::goHome");
        break;
    case kTagInfo:
        // No click sound here, because showInfoDialog plays its own.
        showInfoDialog();
        break;
    case kTagAward:
        Common::sound.play("Common:button02");
        // The page opens from inside the function given to the gate, never directly from the
        // click. commonValue is static, so the function needs no pointer to the scene.
        QZParentsGate::guard([] {
            ZKUtils::umengEvent1("openAward", "home");
            ZKUtils::showAwardDialog(commonValue("Google:THIS_APP_ID").c_str(),
                                     ZKDeploymentSettings::getString("awardPageAddress").c_str());
        });
        break;
    case kTagMoreGames:
        QZParentsGate::guard([] {
            ZKUtils::showMoreGameDialog(commonValue("Google:THIS_APP_ID").c_str(),
                                        ZKDeploymentSettings::getString("moreGamesSearchLink").c_str());
        });
        break;
    // The music button's tag has no case, so its click ends here without any action by this
    // method.
    default:
        break;
    }
}

// ----- Home menu (dressing scene) -----

void PBase::initNewMenu() {
    // The back key asks the same question as the home button. It is added to the scene rather than
    // to _controlLayer, so hiding that layer does not hide this node.
    if (QZToolbar* backKey = QZToolbar::createBackKey([this] {
            Common::sound.play("Common:button02");
            showGoMainQuestion();
        }))
        addChild(backKey);

    // With a visible area of 1024 by 768 at the origin, home is centred at (60, 708) and the place
    // below it at (60, 598).
    const engine::Vec2 home(_visibleOriginX + kCornerInset, _visibleRect.getMaxY() - kCornerInset);
    const engine::Vec2 below(home.x, home.y - kButtonSpacing);
    // Returns null when the picture cannot be loaded; the other buttons are still added, so
    // callers must check before using the result.
    auto addButton = [this](const char* file, const engine::Vec2& at, int tag, ZKBase::TouchCallback onClick) {
        ZKSprite* button = ZKSprite::create(file, true);
        if (!button) {
            ZKLog("PBase::initNewMenu", "cannot load %s; no button %d", file, tag);
            // The cast gives both return statements the same type; a bare nullptr would make the
            // lambda's return type ambiguous and fail to compile.
            return static_cast<ZKSprite*>(nullptr);
        }
        button->setPosition(at);
        button->setOnClick(std::move(onClick));
        _controlLayer->addChild(button, kMenuZOrder, tag);
        return button;
    };
    addButton("button/home.png", home, kTagHomeButton, [this](engine::Node*, ZKTouchEvent*) {
        Common::sound.play("Common:button02");
        showGoMainQuestion();
    });
    addButton("button/reset.png", below, kTagResetButton, [this](engine::Node*, ZKTouchEvent*) {
        Common::sound.play("Common:button02");
        resetButtonOnClick();
    });
    // Shares its place with the reset button. Code that makes the camera visible has to hide
    // reset, or the two overlap.
    ZKSprite* camera = addButton("button/camera.png", below, kTagCameraButton, [this](engine::Node*, ZKTouchEvent*) {
        // A refused click ends before both the hook and the capture, so neither runs without the
        // other.
        if (!ZKUtils::canClick("camera", 2000)) return;
        // Runs before showSnapshot hides the controls, so an override that captures the screen
        // still finds them visible.
        savedPhotoOnlyWithModel();
        showSnapshot(nullptr);
    });
    if (camera) camera->setVisible(false);
}

void PBase::showGoMainQuestion() {
    // Yes is passed as the first button, which is why an answer starting with 1 means leaving. The
    // answer handler captures nothing and so does not depend on this scene still existing.
    ZKUtils::showMessage3Button(nullptr, talkText("goMain").c_str(), talkText("Yes").c_str(),
                                talkText("No").c_str(), nullptr, kGoMainDialog, [](int, const char* answer) {
                                    Common::sound.play("Common:button02");
                                    if (answeredFirstButton(answer)) Loading::gotoScene(kSelectionScene);
                                });
}

// ----- Information dialog -----

void PBase::showInfoDialog() {
    Common::sound.play("Common:popup");
    ZKLayerJson* content = ZKLayerJson::create("infoDialog/infoDialog.json");
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (!content || !running) {
        ZKLog("PBase::showInfoDialog", "no information dialog layout or no running scene; nothing shown");
        return;
    }
    // The layout is placed by its centre; if its anchor were ignored, its lower-left corner would
    // land on the middle of the window.
    content->setIgnoreAnchorPointForPosition(false);
    content->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    content->setPosition(engine::Vec2(_winSize.width / 2, _winSize.height / 2));
    QZModalDialog* dialog = QZModalDialog::create(content, true);
    if (!dialog) return;

    // The handler holds the dialog as a plain pointer, so the button must not outlive it; it
    // belongs to the content the dialog was created with.
    if (ZKBase* close = content->setSubNodeOnClick(
            "close",
            [dialog](engine::Node*, ZKTouchEvent*) {
                Common::sound.play("Common:close");
                dialog->close(QZModalDialog::kLastShowType);
            },
            -1, 0, true))
        close->nodeInstance()->setTag(QZToolbar::kTagBack);
    // A layout without this node is accepted. The button is greyed and gets no click handler here.
    if (ZKBase* like = content->getSubBase("likeUs")) like->setGrayEnabled(true, true);
    content->setSubNodeOnClick(
        "contactUs",
        [](engine::Node*, ZKTouchEvent*) {
            Common::sound.play("Common:button");
            // The mail text is fetched inside the gate's function, not at the click. The two
            // strings are joined without a separator, so they must already contain each "|" that
            // sendMail expects.
            QZParentsGate::guard([] {
                sendMail(commonValue("Google:EMAIL_FEEDBACK") +
                         ZKUtils::callaction_retstr(ZKActionCode::kFeedbackMailText, ""));
            });
        },
        -1, 0, true);
    content->setSubNodeOnClick(
        "rateUs",
        [](engine::Node*, ZKTouchEvent*) {
            Common::sound.play("Common:button");
            QZParentsGate::guard([] {
                ZKUtils::promptForRating(nullptr, "", commonValue("Google:THIS_APP_STORE_URL").c_str(), false);
            });
        },
        -1, 0, true);
    // The dialog joins the running scene rather than this node, and only after its handlers are
    // set, so its buttons work from the moment it shows.
    running->addChild(dialog);
    dialog->show(1);
}
