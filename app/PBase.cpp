// PBase.cpp — the scene base's geometry, overlay layers, layout, music and entrance clean-up.
#include "app/PBase.h"

#include "app/Common.h"
#include "app/SelectedPrincess.h"
#include "components/QZPopupMenu.h"
#include "components/QZSnapshotLayer.h"
#include "components/QZToolbar.h"
#include "engine/base/Director.h"
#include "framework/layout/ZKLayerJson.h"
#include "framework/platform/ZKActionCodes.h"
#include "framework/platform/ZKLog.h"
#include "framework/platform/ZKUtils.h"
#include "framework/skeleton/ZKSkeletonDataCache.h"

namespace {

// Sets up what the game scenes share: visible geometry, two overlay layers above the content,
// extras chosen by scene number, a layout, music and a clean-up after entry. init() has to run
// first, since initSceneJson() centres the layout with the size stored there. Music and clean-up
// wait for the entrance transition to finish; leaving is announced through onSceneLeaving(),
// whichever of its two triggers comes first. Text look-ups log an unknown key and return an empty
// string.
constexpr int kOverlayZOrder = 1000;
constexpr float kCleanUpDelay = 0.1f;  // s after the entrance

}  // namespace

PBase::PBase() = default;
PBase::~PBase() = default;

bool PBase::init() {
    if (!ZKLayer::init()) return false;
    engine::Director* director = engine::Director::getInstance();
    _winSize = director->getWinSize();
    _visibleSize = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    _visibleOriginX = origin.x;
    _visibleOriginY = origin.y;
    _visibleRect = engine::Rect(origin.x, origin.y, _visibleSize.width, _visibleSize.height);

    _controlLayer = ZKLayer::create();
    _secondLayer = ZKLayer::create();
    if (!_controlLayer || !_secondLayer) return false;
    _controlLayer->saveCurrentPosition();
    _secondLayer->saveCurrentPosition();
    addChild(_controlLayer, kOverlayZOrder);
    addChild(_secondLayer, kOverlayZOrder);

    switch (getGameNumber()) {
    case 1:
        if (QZToolbar* backKey =
                QZToolbar::createBackKey([] { ZKUtils::callaction_void(ZKActionCode::kConfirmQuit, ""); }))
            addChild(backKey);
        break;
    case 2:
        initPopupMenu();
        break;
    case 3:
        initSnapshot();
        initNewMenu();
        break;
    default:
        break;
    }
    return true;
}

std::string PBase::getGameName() { return Common::getGameName(getGameNumber()); }

void PBase::initSceneJson(const char* file) {
    // The first layout stays: a second call does nothing, even for another file. After a failed
    // load the pointer is still null, so a later call can try again.
    if (_layout) return;
    _layout = ZKLayerJson::create(file);
    if (!_layout) {
        ZKLog("PBase::initSceneJson", "cannot load the layout %s; the scene stays empty", file ? file : "(null)");
        return;
    }
    _layout->setIgnoreAnchorPointForPosition(false);
    _layout->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    _layout->setPosition(engine::Vec2(_winSize.width / 2, _winSize.height / 2));
    addChild(_layout, 0);
}

void PBase::playGameBgMusic() {
    // Used as it is for each scene but the third, where the chosen princess decides: princess 2
    // gives "BGM:bg_leaf", and a number outside 1 to 3 starts no music.
    const char* key = "BGM:homePage";
    if (getGameNumber() == 3) {
        switch (g_selectPrincess) {
        case 1: key = "BGM:bg_flower"; break;
        case 2: key = "BGM:bg_leaf"; break;
        case 3: key = "BGM:bg_butterfly"; break;
        default:
            ZKLog("PBase::playGameBgMusic", "no princess %d; no music", g_selectPrincess);
            return;
        }
    }
    Common::sound.playBackgroundMusic(key, -1);
}

void PBase::onEnterTransitionDidFinish() {
    ZKLayer::onEnterTransitionDidFinish();
    playGameBgMusic();
    scheduleOnce(
        [](float) {
            // Runs shortly after the entrance, so that data used only by the previous scene can
            // count as unused. The lambda captures nothing of this scene.
            ZKSkeletonDataCache::getInstance()->removeUnusedSkeletonData();
            engine::Director::getInstance()->purgeCachedData();
        },
        kCleanUpDelay, "PBase::cleanUp");
}

void PBase::onExitTransitionDidStart() {
    ZKLayer::onExitTransitionDidStart();
    beginLeaving();
}

void PBase::beginLeaving() {
    // Loading may report the departure before the exit transition does, so the second call is
    // dropped. Setting the flag before the hook also stops a call made from inside
    // onSceneLeaving() from recursing.
    if (_isLeaving) return;
    _isLeaving = true;
    onSceneLeaving();
}

void PBase::sendMail(const std::string& fields) {
    ZKUtils::callaction_void(ZKActionCode::kSendEMail, fields.c_str());
}

std::string PBase::commonValue(const char* key) {
    if (const CommonTemplate* row = ConfigDataTemplate<CommonTemplate>::Tem(key)) return row->value;
    ZKLog("PBase::commonValue", "no platform key %s", key);
    return {};
}

std::string PBase::talkText(const char* key) {
    if (const PrincessTalk* row = ConfigDataTemplate<PrincessTalk>::Tem(key)) return row->text;
    ZKLog("PBase::talkText", "no text %s", key);
    return {};
}
