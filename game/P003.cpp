// P003.cpp — the dressing scene's set-up and its stages: the layout, the panel and the princess,
// the greeting that opens the panel, the next and last buttons with their freezes, the menu
// buttons of the show and the scenery shift while the panel moves. The show itself is in
// P003Show.cpp, the thumbnails and items in P003Items.cpp.
#include "game/P003.h"

#include "app/Common.h"
#include "app/Loading.h"
#include "app/PLoader.h"
#include "engine/actions/Actions.h"
#include "engine/nodes/ParticleSystem.h"
#include "framework/layout/ZKLayerJson.h"
#include "framework/layout/ZKLayerJsonPreload.h"
#include "framework/platform/ZKUtils.h"
#include "framework/skeleton/ZKSkeletonAnimation.h"
#include "framework/skeleton/ZKSkeletonDataCache.h"
#include "framework/touch/ZKSprite.h"
#include "game/ModelLayer.h"
#include "game/SelectUILayer.h"
#include "game/TJUtils.h"

namespace {

// Sets up the dressing scene and moves it through its stages. init reads the layout chosen by
// g_selectPrincess, then creates the panel, the next and last buttons and the model; the panel's
// callbacks shift the scenery and tell the model what is selected. The stage is not stored
// separately: getStage takes it from the panel's style, and the two buttons choose their action by
// it. Each stage change freezes the buttons, and a delayed action brings them back. The ways into
// and out of the show are chained through callbacks of the model and, on the way in, the panel.
const PLoader s_loader(P003::kGameNumber, P003::createSceneNode, P003::asyncLoadSceneResource);

constexpr GameNumber kSelectionScene = 2;
constexpr int kPanelZOrder = 1000;
constexpr int kModelZOrder = 100;
// setNewMenuState finds the three menu buttons in the control layer by these tags, so a button
// created with another tag would not be hidden or brought back.
constexpr int kHomeTag = 3030, kResetTag = 3131, kCameraTag = 3232;
constexpr float kEdge = 60;        // points from the visible corner to the next button
constexpr float kFirstFreeze = 8;  // s until next first appears
constexpr float kStageFreeze = 1;  // s between two stages
constexpr float kIntoShowFreeze = 8;
constexpr float kOutOfShowFreeze = 3;
constexpr float kGreetingDelay = 1;  // s after the entry
constexpr float kSceneChangeDelay = 0.2f;
constexpr float kSwayDistance = 20, kSwaySeconds = 1;

// Only the first return of next in the whole run restarts its sparkle.
bool s_nextSparkleRestarted = false;

// Indexed by the princess number minus 1, as is kDecorations. Any other number would read outside
// the table, so isPrincess has to be asked first; greetThenOpenPanel relies on the test in
// onEnterTransitionDidFinish.
const char* const kGreetings[] = {"FlowerPrincess:001", "LeafPrincess:001", "ButterflyPrincess:001"};
// The show decoration of each princess.
const char* const kDecorations[][2] = {
    {"game/skeleton/flower/flower.json", "game/skeleton/flower/flower.atlas"},
    {"game/skeleton/leaves/leaves.json", "game/skeleton/leaves/leaves.atlas"},
    {"game/skeleton/butterfly/butterfly.json", "game/skeleton/butterfly/butterfly.atlas"},
};

bool isPrincess(int n) { return n >= 1 && n <= 3; }

}  // namespace

engine::Node* P003::createSceneNode(void* data) { return PBase::createSceneNode<P003>(data); }

// The name is built from g_selectPrincess on each call, so the choice has to be stored before the
// preload or init runs. A change between the two would make init read a file that was not
// preloaded.
std::string P003::layoutFile() {
    return ZKUtils::createFileName("game/json/game", g_selectPrincess, 2, ".json");
}

void P003::asyncLoadSceneResource() {
    ZKLayerJsonPreload* preload = ZKLayerJsonPreload::getInstance();
    preload->asyncPreload(layoutFile().c_str(), nullptr, {});
    // The fairy is loaded for any princess, the decoration only for the chosen one.
    ZKSkeletonDataCache* cache = ZKSkeletonDataCache::getInstance();
    cache->addSkeletonDataAsync("game/skeleton/fairy/fairy.json", "game/skeleton/fairy/fairy.atlas", nullptr,
                                {});
    if (isPrincess(g_selectPrincess)) {
        const auto& files = kDecorations[g_selectPrincess - 1];
        cache->addSkeletonDataAsync(files[0], files[1], nullptr, {});
    }
}

bool P003::init() {
    if (!PBase::init()) return false;
    _selectUI = nullptr;
    _isDragFromPanel = false;
    _model = nullptr;
    _clickCount = 0;
    _stageNo = g_selectPrincess;
    initSceneJson(layoutFile().c_str());
    // The calls below need the layout: initLastAndNextButton uses it without a test and initModel
    // hands it to the model. Returning true keeps the bare scene alive instead of making its
    // creation fail.
    if (!_layout) return true;  // logged by the layout reader; nothing to dress
    initSelectUILayer();
    initLastAndNextButton();
    initModel();
    return true;
}

void P003::initSceneJson(const char* file) {
    PBase::initSceneJson(file);
    if (!_layout) return;
    setVisbleWithShowScene(false);
    // Both buttons start hidden and disabled. Only next comes back, after 8 s, since the first
    // stage has nothing to go back to.
    setEnabledWithNextAndLastButton(false, false, true, kFirstFreeze, true);
    // The factor d turns one distance into two directions: the left arrow sways 20 points to the
    // left and back, the right one to the right and back. The two moves cancel out, so the arrows
    // do not wander however long they run.
    for (const auto& [name, d] : {std::pair{"left", -1.f}, std::pair{"right", 1.f}}) {
        engine::Node* arrow = _layout->getSubNode(name);
        if (!arrow) continue;
        // The sway runs from the start, but the arrows stay hidden until
        // setVisbleLeftAndRightButton or another call shows them.
        arrow->setVisible(false);
        arrow->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::MoveBy::create(kSwaySeconds, engine::Vec2(kSwayDistance * d, 0)),
            engine::MoveBy::create(kSwaySeconds, engine::Vec2(-kSwayDistance * d, 0)))));
    }
    // The effects are stopped here and restarted by name when their moment comes; this one starts
    // again in onEnterTransitionDidFinish.
    setVisbleWithParticle(ZKUtils::stringAddInt("Particle_game", g_selectPrincess, 2), false);
    for (int i = 1; i <= 3; ++i) {
        setVisbleWithParticle(ZKUtils::stringAddInt("Particle_changedress", i, 2), false);
        setVisbleWithParticle(ZKUtils::stringAddInt("Particle_changewing", i, 2), false);
        setVisbleWithParticle(ZKUtils::stringAddInt("Particle_show", i, 2), false);
    }
    setVisbleWithParticle("Particle_chageStage", false);
}

void P003::initSelectUILayer() {
    _selectUI = SelectUILayer::create(DressDesign);
    if (!_selectUI) return;
    addChild(_selectUI, kPanelZOrder);
    _selectUI->setSecondScrollOnTouchAbled([this](engine::Node* node, ZKTouchEvent* event) {
        return selectUISecondScrollItemOnTouchAbled(node, event);
    });
    _selectUI->setSecondScrollOnWillMoveTo([this](engine::Node* node, ZKTouchEvent* event) {
        return selectUISecondScrollItemOnWillMoveTo(node, event);
    });
    _selectUI->setSecondScrollOnTouchEnded([this](engine::Node* node, ZKTouchEvent* event) {
        selectUISecondScrollItemOnTouchEnded(node, event);
    });
    _selectUI->setOnSelectUIShownWithBegin([this](engine::Node*) { playScenePerspective(PerspectiveLeft); });
    _selectUI->setOnSelectUIClosedWithBegin([this](engine::Node*) {
        // The panel is created before the model, and creating the model can fail, so the panel's
        // callbacks test for it.
        if (_model) {
            _model->setSelectLayerWithUIStyle(_selectUI->getUIStyle());
            _model->setSelectLayerWithFirstScrollInt(_selectUI->getFirstSelectIndex());
        }
        playScenePerspective(PerspectiveBack);
    });
    _selectUI->setSecondScrollCreateEndCallBack([this] {
        // A fresh item list begins without a drag, so a flag set for the previous list is not
        // carried over.
        _isDragFromPanel = false;
        // The model learns the current group and category before the two calls below, which deal
        // with the current selection.
        if (_model) {
            _model->setSelectLayerWithUIStyle(_selectUI->getUIStyle());
            _model->setSelectLayerWithFirstScrollInt(_selectUI->getFirstSelectIndex());
        }
        setEnabledWithFirstSelect();
        showSelectedThingLight();
    });
}

void P003::initLastAndNextButton() {
    ZKSprite* last = _layout->getSubSprite("last");
    ZKSprite* next = _layout->getSubSprite("next");
    // Both are needed, since last is placed relative to next.
    if (!last || !next) return;
    // Measured before either button moves. If the layout has last at 780 and next at 900, the gap
    // is 120; with next then placed at 964, last goes to 844 and the designed spacing is kept.
    const float gap = next->getPositionX() - last->getPositionX();
    TJUtils::reorderNodeToOtherParent(last, _controlLayer);
    TJUtils::reorderNodeToOtherParent(next, _controlLayer);
    // Placed from the visible corner, not from the layout, so the buttons stay on screen when the
    // window crops the layout's edges.
    next->setPosition(engine::Vec2(_visibleRect.getMaxX() - kEdge, _visibleRect.getMaxY() - kEdge));
    last->setPosition(engine::Vec2(next->getPositionX() - gap, next->getPositionY()));
    // Saved only now, so that the saved values are the final places and not those of the layout.
    for (ZKSprite* button : {last, next}) button->saveCurrentProperties();
    last->setOnClick([this](engine::Node*, ZKTouchEvent*) { lastButtonOnClick(); });
    next->setOnClick([this](engine::Node*, ZKTouchEvent*) { nextButtonOnClick(); });
    last->setVisible(false);
    setVisbleWithParticle("Particle_next", false);
}

void P003::initModel() {
    _model = ModelLayer::create(_layout);
    if (!_model) return;
    // Below the panel, 100 against 1000, so the panel covers the princess where the two overlap.
    addChild(_model, kModelZOrder);
    _model->changeModelBigOrSmall(Small, Big, false);
}

void P003::onEnterTransitionDidFinish() {
    PBase::onEnterTransitionDidFinish();
    setVisbleWithParticle(ZKUtils::stringAddInt("Particle_game", g_selectPrincess, 2), true);
    Common::sound.play(ZKUtils::stringAddInt("Main:", g_selectPrincess + 7, 3));
    // Without a valid number there is no greeting to look up, so the step that indexes the table
    // is not scheduled.
    if (!isPrincess(g_selectPrincess)) return;
    runAction(engine::Sequence::create(engine::DelayTime::create(kGreetingDelay),
                                       engine::CallFunc::create([this] { greetThenOpenPanel(); })));
}

void P003::greetThenOpenPanel() {
    // The greeting may end after the scene was left: the callback keeps it and checks it still runs.
    engine::RefPtr<P003> self(this);
    // The reference keeps the object alive but does not say whether it is still on screen, hence
    // isRunning. The stage is tested too, because the show is reached without waiting for the
    // greeting and the panel must not open over it.
    auto openPanel = [self] {
        if (self->isRunning() && self->_selectUI && self->getStage() != kShowStage)
            self->_selectUI->showSelectFrame(true, {});
    };
    // A greeting that cannot play (sound off, no file) opens the panel at once.
    if (!TJUtils::setFinishCallBackWithSound(kGreetings[g_selectPrincess - 1],
                                             [openPanel](int, const std::string&) { openPanel(); }))
        openPanel();
}

// Without a panel the scene counts as being in the first stage. During the show the value is
// kShowStage, which nextButtonOnClick stores in the panel.
int P003::getStage() const { return _selectUI ? int(_selectUI->getUIStyle()) : int(DressDesign); }

void P003::stopPrincessGreeting() {
    if (isPrincess(g_selectPrincess)) Common::sound.stop(kGreetings[g_selectPrincess - 1]);
}

// ----- Next and last -----

void P003::nextButtonOnClick() {
    Common::sound.play("Common:button02");
    if (!_selectUI || !_model) return;
    // The case names the stage being left, so each branch prepares the one after it.
    switch (getStage()) {
        case DressDesign:
            stopPrincessGreeting();
            setVisbleWithParticle("Particle_next", false);
            // The buttons are disabled but keep their visibility during this freeze. Its end also
            // makes last visible, which had been hidden in the first stage.
            setEnabledWithNextAndLastButton(false, true, true, kStageFreeze, false);
            _model->setAllDressDesignThingEnabled(false);
            _model->changeModelBigOrSmall(Big, Small, true);
            if (engine::Node* show = _layout->getSubNode("bg_show")) show->stopAllActions();
            _selectUI->changeThisStyle(MakeUp, {});
            break;
        case MakeUp:
            setEnabledWithNextAndLastButton(false, true, true, kStageFreeze, false);
            _selectUI->changeThisStyle(DressUp, {});
            _model->changeModelBigOrSmall(Small02, Big, true);
            break;
        case DressUp:
            // Unlike the freezes between dressing stages, this one hides the buttons as well. The
            // menu below gets the same 8 s, so both return together.
            setEnabledWithNextAndLastButton(false, true, true, kIntoShowFreeze, true);
            setNewMenuState(true, kIntoShowFreeze);
            _model->setFlowerEnabled(false);
            // The steps are nested because each waits for the one before: the panel reports first,
            // then the style becomes kShowStage, and only then does the shadow start with its two
            // callbacks, for bringing in the scenery and for finishing the entry. Once the style
            // is set, next leads to the princess selection and last back to DressUp.
            _selectUI->changeThisStyle(kShowStage, [this] {
                _selectUI->setUIStyle(kShowStage);
                _model->showModelShowShadow(unlessLeaving([this] { showSceneryIn(); }),
                                            unlessLeaving([this] { enterDidFinishWithShowScene(); }));
            });
            break;
        case kShowStage:
            // Switches off the whole scene, not just the button, so nothing else can be started in
            // the 0.2 s before the change.
            setEnabled(false, true);
            runAction(engine::Sequence::create(
                engine::DelayTime::create(kSceneChangeDelay),
                engine::CallFunc::create([] { Loading::gotoScene(kSelectionScene, nullptr); })));
            break;
    }
}

void P003::lastButtonOnClick() {
    Common::sound.play("Common:button02");
    if (!_selectUI || !_model) return;
    switch (getStage()) {
        case MakeUp:
            // Hidden by hand because the freeze below leaves visibility alone and revives only
            // next; the first stage has no way back.
            if (engine::Node* last = _controlLayer->getChildByName("last")) last->setVisible(false);
            setEnabledWithNextAndLastButton(false, false, true, kStageFreeze, false);
            _selectUI->changeThisStyle(DressDesign, {});
            _model->changeModelBigOrSmall(Small, Big, true);
            break;
        case DressUp:
            setEnabledWithNextAndLastButton(false, true, true, kStageFreeze, false);
            _selectUI->changeThisStyle(MakeUp, {});
            _model->setFlowerEnabled(false);
            _model->changeModelBigOrSmall(Big, Small02, true);
            break;
        case kShowStage:
            stopActionByTag(kShowActionTag);  // no photo or reactions once she leaves the show
            setEnabledWithNextAndLastButton(false, true, true, kOutOfShowFreeze, true);
            setNewMenuState(false, kOutOfShowFreeze);
            setVisbleLeftAndRightButton(false);
            // The show is taken down in the first callback. The shadow is removed and the panel
            // sent back to DressUp in the second, so the panel is not asked for its dressing style
            // while the show is still being cleared.
            _model->showModelShowShadow(unlessLeaving([this] {
                                            _model->stopModelRandomAni();
                                            setVisbleWithShowScene(false);
                                        }),
                                        unlessLeaving([this] {
                                            _model->hideModelShowShadow();
                                            _selectUI->changeThisStyle(DressUp, {});
                                        }));
            break;
        default:
            break;
    }
}

// Sets both buttons to `enabled` now and gives the chosen ones the opposite state after `delay`
// seconds. (false, true, true, 1, false) blocks both for a second but leaves their visibility
// alone; (false, false, true, 8, true) hides both and brings back next only. With `setVisibility`
// false a revived button is still made visible at the end. A button missing from the layout is
// skipped.
void P003::setEnabledWithNextAndLastButton(bool enabled, bool reviveLast, bool reviveNext, float delay,
                                           bool setVisibility) {
    ZKSprite* last = _layout->getSubSprite("last");
    ZKSprite* next = _layout->getSubSprite("next");
    for (ZKSprite* button : {last, next}) {
        if (!button) continue;
        button->setEnabled(enabled, true);
        if (setVisibility) button->setVisible(enabled);
    }
    // The wait runs on the button itself, so the return of one can be replaced without touching
    // the other. Stopping its actions ends everything else running on it too, so a lasting
    // animation on the button would not survive a freeze.
    auto revive = [this, delay, enabled](ZKSprite* button, bool isNext) {
        button->stopAllActions();  // a later freeze replaces an earlier one's return
        button->runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                                   engine::CallFunc::create([this, button, enabled, isNext] {
                                                       button->setVisible(true);
                                                       button->setEnabled(!enabled, true);
                                                       if (isNext && !s_nextSparkleRestarted) {
                                                           s_nextSparkleRestarted = true;
                                                           setVisbleWithParticle("Particle_next", true);
                                                       }
                                                   })));
    };
    if (reviveLast && last) revive(last, false);
    if (reviveNext && next) revive(next, true);
}

// Hides the three menu buttons at once and brings two back after `delay`: home with the camera in
// the show, home with reset while dressing. A button that is not in the control layer is skipped.
void P003::setNewMenuState(bool show, float delay) {
    engine::Node* home = _controlLayer->getChildByTag(kHomeTag);
    engine::Node* reset = _controlLayer->getChildByTag(kResetTag);
    engine::Node* camera = _controlLayer->getChildByTag(kCameraTag);
    for (engine::Node* button : {home, reset, camera})
        if (button) button->setVisible(false);
    engine::Node* second = show ? camera : reset;
    // Cancels a return still waiting from an earlier call; otherwise, after a quick change of
    // direction, reset and camera could both appear. This action belongs to the control layer, so
    // stopping the same tag on the scene, as lastButtonOnClick does, leaves it alone.
    _controlLayer->stopActionByTag(kShowActionTag);
    engine::Action* bringBack =
        engine::Sequence::create(engine::DelayTime::create(delay), engine::CallFunc::create([=] {
                                     if (home) home->setVisible(true);
                                     if (second) second->setVisible(true);
                                 }));
    bringBack->setTag(kShowActionTag);
    _controlLayer->runAction(bringBack);
}

void P003::playScenePerspective(PerspectiveStyle style) {
    // The distances below are negative, so 1 moves to the left and -1 moves back by the same
    // amount. A node at x 500 with distance -60 goes to 440 and returns to 500.
    const float sign = style == PerspectiveLeft ? 1 : -1;
    // Unequal distances give an impression of depth: the background moves 40 points, the upper
    // part 100. The princess and the stage share 60, so she keeps her place on it.
    const std::pair<engine::Node*, float> moves[] = {
        {_model ? reinterpret_cast<engine::Node*>(_model->getModelSkeleton()) : nullptr, -60},
        {_layout->getSubNode("QZSpine_stage"), -60},
        {_layout->getSubNode("QZSpine_upper"), -100},
        {_layout->getSubNode(ZKUtils::stringAddInt("QZSpine_bg", g_selectPrincess, 2).c_str()), -40},
    };
    // The moves are relative and add up, so each shift to the left needs exactly one shift back;
    // two in a row would leave the scenery displaced.
    for (const auto& [node, dx] : moves)
        if (node) node->runAction(engine::MoveBy::create(0.3f, engine::Vec2(sign * dx, 0)));
}

void P003::setVisbleWithParticle(const std::string& name, bool on) {
    // A missing layout or an unknown name is passed over, so callers can name effects that only
    // some of the princesses' layouts contain.
    engine::ParticleSystem* particle = _layout ? _layout->getSubParticle(name.c_str()) : nullptr;
    if (!particle) return;
    if (on)
        particle->resetSystem();
    else
        particle->stopSystem();
}
