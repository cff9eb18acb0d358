// P001.cpp — the welcome scene: layout, toolbar, entry and the play button's flight to the
// princess selection. The award dialog is in P001Award.cpp.
#include "game/P001.h"

#include "app/Common.h"
#include "app/Loading.h"
#include "app/PLoader.h"
#include "components/QZParentsGate.h"
#include "components/QZToolbar.h"
#include "engine/actions/Actions.h"
#include "engine/base/RefVector.h"
#include "engine/nodes/ParticleSystem.h"
#include "framework/layout/ZKLayerJson.h"
#include "framework/layout/ZKLayerJsonPreload.h"
#include "framework/platform/ZKDeploymentSettings.h"
#include "framework/platform/ZKLog.h"
#include "framework/platform/ZKUtils.h"
#include "framework/skeleton/ZKSkeletonAnimation.h"
#include "framework/touch/ZKButton.h"
#include "framework/touch/ZKSprite.h"
#include "game/TJUtils.h"

namespace {

// Builds and runs the welcome scene. init reads the layout and then adds the toolbar; the end of
// the entry transition starts the logo and, a second later, the title voice. A press of play
// starts the fairy's flight, the background zoom and a spoken line together, and the end of that
// line starts the change to scene 2. Just before that change it sets the global g_isNoneLoading,
// which P002::init reads and clears. Animated parts are looked up in the layout by name, and a
// missing one is skipped.
const PLoader s_loader(P001::kGameNumber, P001::createSceneNode, P001::asyncLoadSceneResource);

constexpr int kToolbarZOrder = 10;
constexpr int kSelectionScene = 2;
constexpr float kFairyRoadSeconds = 2.0f;
constexpr const char* kParentsPageKey = "parentsPageAddress";

}  // namespace

std::string P001::appId() { return ConfigDataTemplate<CommonTemplate>::Tem("Google:THIS_APP_ID")->value; }

engine::Node* P001::createSceneNode(void* data) { return PBase::createSceneNode<P001>(data); }

// Asks for the same file that init reads, with no callback: nothing here waits for the result.
void P001::asyncLoadSceneResource() {
    ZKLayerJsonPreload::getInstance()->asyncPreload(kLayoutFile, nullptr, {});
}

bool P001::init() {
    if (!PBase::init()) return false;
    initSceneJson(kLayoutFile);
    initToolbar();
    return true;
}

void P001::initSceneJson(const char* file) {
    PBase::initSceneJson(file);
    if (!_layout) return;
    if (ZKSprite* play = _layout->getSubSprite("play")) {
        play->setOnClick([this](engine::Node* node, ZKTouchEvent* event) { playButtonOnClick(node, event); });
        // One pulse takes 2 s: 1 s down to 0.8 of the size and 1 s back to full size.
        play->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::ScaleTo::create(1, 0.8f), engine::ScaleTo::create(1, 1.0f))));
    }
    // The sparkles and the fairy belong to the press of play, so both start switched off.
    setVisbleWithPlayParticles(false);
    playFairyRunAni(false);
}

void P001::initToolbar() {
    _toolbar =
        QZToolbar::create([this](engine::Node* node, ZKTouchEvent* event) { onToolbarClick(node, event); });
    if (!_toolbar) return;
    const float left = _visibleRect.getMinX(), right = _visibleRect.getMaxX();
    const float bottom = _visibleRect.getMinY(), top = _visibleRect.getMaxY();
    struct Entry {
        const char* file;
        int tag;
        engine::Vec2 anchor, position;
    };
    // Each anchor matches the corner its button sits in. With anchor {0, 1} at (left + 20, top -
    // 20), the parents' button has its own top left corner 20 points inside the visible area,
    // whatever the size of its picture.
    std::vector<Entry> entries = {
        {"button/forParents.png", kTagParents, {0, 1}, {left + 20, top - 20}},
        {"button/crown.png", kTagAward, {0, 0}, {left, bottom}},
    };
    // On this store the information button is left out, so the kTagInfo case of onToolbarClick
    // does not come up there.
    if (ZKUtils::getPlatformStoreName() != "Huawei_InTouch")
        entries.push_back({"button/info.png", kTagInfo, {0, 0}, {left + 170, bottom + 20}});
    const engine::Vec2 sound = ZKUtils::isSmallScreen() ? engine::Vec2{right - 160, bottom + 20}
                                                        : engine::Vec2{right - 115, bottom + 25};
    // Anchored by its bottom right corner, so the switch extends to the left from this point. Its
    // on and off pictures are named after the loop by setMusicButtonFile.
    entries.push_back({"base/none.png", QZToolbar::kTagMusic, {1, 0}, sound});
    for (const Entry& entry : entries) {
        ZKButton* button = _toolbar->addButton(entry.file, entry.position.x, entry.position.y, entry.tag, 1,
                                               nullptr, nullptr, 0, 0);
        if (!button) continue;
        button->setAnchorPoint(entry.anchor);
        button->setClickAble(true);
    }
    _toolbar->setMusicButtonFile("button/sound_on.png", "button/sound_off.png");
    if (ZKButton* crown = _toolbar->getButtonByTag(kTagAward)) {
        // Saved after the loop has set anchor and position, so the saved position is the final
        // resting place.
        crown->saveCurrentProperties();
        // Both ends of the bounce are absolute points, 5 apart, so rounding cannot make the crown
        // drift. A bounce lasts 0.4 s; three of them and the 1 s pause make a cycle of 2.2 s.
        const engine::Vec2 rest = crown->getSavedPosition(), up = rest + engine::Vec2{0, 5};
        auto* bounce =
            engine::Sequence::create(engine::MoveTo::create(0.2f, up), engine::MoveTo::create(0.2f, rest));
        crown->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::Repeat::create(bounce, 3), engine::DelayTime::create(1))));
    }
    addChild(_toolbar, kToolbarZOrder);
}

void P001::onToolbarClick(engine::Node* node, ZKTouchEvent*) {
    switch (node->getTag()) {
        case kTagAward:
            Common::sound.play("Common:popup");
            showAwardDialog();
            break;
        case kTagInfo:
            showInfoDialog();
            break;
        case kTagParents:
            Common::sound.play("Common:button");
            // The page opens only from the function handed to the gate. That function captures
            // nothing, so it does not depend on this scene still being there when it runs.
            QZParentsGate::guard([] {
                ZKUtils::showForParentDialog(appId().c_str(),
                                             ZKDeploymentSettings::getString(kParentsPageKey).c_str());
            });
            break;
        default:
            break;  // the sound switch works inside the toolbar
    }
}

void P001::onEnterTransitionDidFinish() {
    PBase::onEnterTransitionDidFinish();
    // The bridge's call carries two numbers where the application id and store link would go.
    ZKUtils::showMoreGameButton(-1, -1, 74, 74, 0, 0, ZKAlignmentCenter, '1');
    Common::showHuaweiSignInButton();
    // The opening animation plays once; the looping idle is queued behind it on the same track, 0.
    if (ZKSkeletonAnimation* logo = _layout ? _layout->getSubSkeleton("QZSpine_logo") : nullptr) {
        logo->playAnimation("aniBegin", false, 0);
        logo->addAnimation("aniIdle", true, 0, 0);
    }
    runAction(engine::Sequence::create(engine::DelayTime::create(1),
                                       engine::CallFunc::create([] { Common::sound.play("HomePage:001"); })));
}

void P001::onExit() {
    // Counterpart of showHuaweiSignInButton in onEnterTransitionDidFinish. Placed here, it covers
    // every way of leaving the scene, not just the play button.
    Common::hideHuaweiSignInButton();
    PBase::onExit();
}

void P001::playButtonOnClick(engine::Node* node, ZKTouchEvent*) {
    ZKBase* play = ZKBase::convertToZKBase(node);
    // The first press disables the button, so a repeated call ends here and the flight, the sounds
    // and the scene change are started once.
    if (!play || !play->isEnabled()) return;
    play->setEnabled(false, true);
    node->setVisible(false);
    if (_toolbar) _toolbar->setVisible(false);
    // The effect without a number is a separate system from the numbered pair restarted below.
    setVisbleWithParticles("Particle_play", false);

    Common::sound.play("Main:007");
    Common::sound.stop("HomePage:001");
    ZKUtils::hideMoreGameButton();
    setVisbleWithPlayParticles(true);
    playFairyRunAni(true);
    // _layout is used unchecked because this handler is attached only after initSceneJson has
    // found a layout.
    if (engine::Node* background = _layout->getSubSprite("bg_welcome"))
        background->runAction(engine::ScaleTo::create(3.8f, 1.5f));

    // Retained until the line ends; a scene that has left by then runs nothing more.
    engine::RefPtr<P001> self(this);
    // Leaves one more second between the end of the line and the scene change. The wait runs as an
    // action of the scene.
    auto goToSelection = [self](int, const std::string&) {
        self->runAction(engine::Sequence::create(engine::DelayTime::create(1), engine::CallFunc::create([] {
                                                     // Set right before the change, so that P002::init
                                                     // finds it and takes the arrival as one from the
                                                     // welcome scene.
                                                     g_isNoneLoading = true;
                                                     Loading::gotoScene(kSelectionScene, nullptr);
                                                 })));
    };
    // A false result means the sound will not report its end, so the callback is run here;
    // otherwise a silent device would stay on this scene.
    if (!TJUtils::setFinishCallBackWithSound("HomePage:002", goToSelection)) goToSelection(-1, {});
}

void P001::playFairyRunAni(bool show) {
    ZKSkeletonAnimation* fairy = _layout ? _layout->getSubSkeleton("QZSpine_fairy") : nullptr;
    if (!fairy) return;
    fairy->setVisible(show);
    // Hiding stops here; the road file is read only when she is to fly.
    if (!show) return;
    auto roads = ZKUtils::readBezierActionPlist(kRoadFile, kFairyRoadSeconds, false);
    // Tested before front() is used, which an empty list does not allow. Without a road she stays
    // visible in place and the scene change goes on, as it hangs on the spoken line and not on the
    // flight.
    if (roads.empty() || roads.front().empty()) {
        ZKLog("P001::playFairyRunAni", "no road in %s; the fairy stays", kRoadFile);
        return;
    }
    // Only the first road of the file is flown, its steps one after the other.
    std::vector<engine::FiniteTimeAction*> steps(roads.front().begin(), roads.front().end());
    fairy->runAction(engine::Sequence::create(steps));
}

void P001::setVisbleWithPlayParticles(bool on) {
    for (int i = 1; i <= 2; ++i)
        setVisbleWithParticles(ZKUtils::stringAddInt("Particle_play", i, 2).c_str(), on);
}

void P001::setVisbleWithParticles(const char* name, bool on) {
    engine::ParticleSystem* particles = _layout ? _layout->getSubParticle(name) : nullptr;
    if (!particles) return;
    if (on)
        particles->resetSystem();
    else
        particles->stopSystem();
}
