// P002.cpp — the princess selection scene: layout, the book to the gallery, the greeting after the
// entry, and the choice of a princess. The welcome talk and the speech bubbles are in P002Talk.cpp.
#include "game/P002.h"

#include "app/Common.h"
#include "app/Loading.h"
#include "app/PLoader.h"
#include "engine/actions/Actions.h"
#include "engine/io/UserDefault.h"
#include "engine/nodes/ParticleSystem.h"
#include "framework/layout/ZKLayerJson.h"
#include "framework/layout/ZKLayerJsonPreload.h"
#include "framework/platform/ZKUtils.h"
#include "framework/skeleton/ZKSkeletonAnimation.h"
#include "framework/touch/ZKSprite.h"
#include "game/ModelTypes.h"
#include "game/TJUtils.h"

namespace {

// Runs the princess selection from arrival to choice. init takes over the flag left by the welcome
// scene, switches touch off and sets up the layout and the book; a second after the entry
// transition greet switches touch on, at once or after the first-visit talk. modelOnClick stores
// the choice in g_selectPrincess, which the dressing scene reads, and the end of her answer starts
// the scene change. The callbacks of spoken lines hold a reference to the scene, since they may
// arrive late.
const PLoader s_loader(P002::kGameNumber, P002::createSceneNode, P002::asyncLoadSceneResource);

constexpr int kDressingScene = 3;
constexpr int kShowScene = 4;
constexpr float kGreetingDelay = 1;        // s after the entry transition
constexpr float kSceneChangeDelay = 0.2f;  // s after the click or the answer
// The greetings that can still be playing when a princess is touched. "Main:001" is not among them
// because touch stays off until that talk has ended.
constexpr const char* kGreetings[] = {"Main:002_1", "Main:003_1", "Main:002_2", "Main:003_2"};

// 1 or 2.
int randomLine() { return int(ZKUtils::randomInt(2)) + 1; }

}  // namespace

engine::Node* P002::createSceneNode(void* data) { return PBase::createSceneNode<P002>(data); }

void P002::asyncLoadSceneResource() {
    ZKLayerJsonPreload::getInstance()->asyncPreload(kLayoutFile, nullptr, {});
}

bool P002::init() {
    if (!PBase::init()) return false;
    // The flag chose the direct fade that brings this scene and is used up here, on the first visit
    // too (whose talk replaces the greeting): no later switch to the selection skips the loading scene.
    _isFromWelcome = g_isNoneLoading;
    g_isNoneLoading = false;
    setSceneTouchEnabled(false);
    initSceneJson(kLayoutFile);
    initWithPhotosButton();
    return true;
}

void P002::initSceneJson(const char* file) {
    PBase::initSceneJson(file);
    if (!_layout) return;
    for (int princess = 1; princess <= kPrincesses; ++princess) {
        // Hides the bubble without animation; -1 leaves its picture as it is.
        setModelTalkVisble(princess, false, false, -1);
        const std::string area = ZKUtils::stringAddInt("game", princess, 2);
        // The tag is how the shared click handler learns which princess was touched: "game02"
        // carries 2, and modelOnClick reads it back.
        if (engine::Node* node = _layout->getSubNode(area.c_str())) node->setTag(princess);
        _layout->setSubNodeOnClick(
            area.c_str(), [this](engine::Node* node, ZKTouchEvent* event) { modelOnClick(node, event); }, 0,
            0, true);
        setVisbleParticleWithSelectModel(princess, false);
    }
}

void P002::initWithPhotosButton() {
    if (!_layout) return;
    const engine::Vec2 place{_visibleRect.getMaxX() - 120, _visibleRect.getMinY() + 90};
    const bool anySaved = isShowPhotoButton();
    for (const char* name : {"book", "Particle_book"}) {
        engine::Node* node = _layout->getSubNode(name);
        if (!node) continue;
        // Moved to the new parent first, because a position counts in the parent's coordinates.
        // The float starts last, once the node is in its final place.
        TJUtils::reorderNodeToOtherParent(node, _secondLayer);
        node->setPosition(place);
        // Without a saved princess the book and its sparkle stay hidden.
        node->setVisible(anySaved);
        TJUtils::playAniWithFloating(node, true, 2, 20);
    }
    if (ZKSprite* book = _layout->getSubSprite("book")) {
        book->setClickAble(true);
        book->setOnClick([this](engine::Node*, ZKTouchEvent*) {
            Common::sound.play("Common:button02");
            // Blocks a second tap, or the choice of a princess, during the short wait before the
            // scene changes.
            setSceneTouchEnabled(false);
            runAction(engine::Sequence::create(
                engine::DelayTime::create(kSceneChangeDelay),
                engine::CallFunc::create([] { Loading::gotoScene(kShowScene, nullptr); })));
        });
    }
}

void P002::onEnterTransitionDidFinish() {
    PBase::onEnterTransitionDidFinish();
    // init made this call before the layout had been read. Made again here, it also reaches the
    // princess areas and the book.
    setSceneTouchEnabled(false);
    runAction(engine::Sequence::create(engine::DelayTime::create(kGreetingDelay),
                                       engine::CallFunc::create([this] { greet(); })));
}

void P002::greet() {
    engine::RefPtr<P002> self(this);  // until the sound has finished
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    // A missing key reads as true, so a new installation counts as a first visit.
    if (settings->getBoolForKey(kFirstRunKey, true)) {
        // Stored and flushed before the talk begins, so a visit broken off halfway through the
        // talk still counts as the first one.
        settings->setBoolForKey(kFirstRunKey, false);
        settings->flush();
        setVisbleWithWelcomeTalkLayer(true, 1, false);
        auto welcomed = [self](int, const std::string&) {
            self->setSceneTouchEnabled(true);
            self->setVisbleWithWelcomeTalkLayer(false, -1, false);
        };
        // On this path touch returns only through the callback. Without the direct call a talk
        // that cannot play would leave the scene untouchable.
        if (!TJUtils::setFinishCallBackWithSound("Main:001", welcomed)) welcomed(-1, {});
        return;
    }
    // Later visits allow a choice while the greeting is still being spoken, which is why
    // modelOnClick stops the greetings.
    setSceneTouchEnabled(true);
    if (_isFromWelcome) {
        // One number chooses both the picture and the recording: 2 shows picture 2 and plays
        // "Main:002_2".
        const int picture = randomLine();
        setVisbleWithWelcomeTalkLayer(true, picture, true);
        TJUtils::setFinishCallBackWithSound(
            ZKUtils::stringAddInt("Main:002_", picture, 1),
            [self](int, const std::string&) { self->setVisbleWithWelcomeTalkLayer(false, -1, false); });
    } else {
        Common::sound.play(ZKUtils::stringAddInt("Main:003_", randomLine(), 1));
    }
}

void P002::modelOnClick(engine::Node* node, ZKTouchEvent*) {
    const int princess = node->getTag();
    // The flag holds after the first accepted touch, even if a second one was already on its way
    // when touch was switched off.
    if (_princessChosen || princess < 1 || princess > kPrincesses) return;
    _princessChosen = true;
    for (const char* greeting : kGreetings) Common::sound.stop(greeting);
    setSceneTouchEnabled(false);
    // Has to be set before the scene change: P003 builds its layout name and chooses its
    // decoration files from this number.
    g_selectPrincess = princess;
    setVisbleParticleWithSelectModel(princess, true);
    Common::sound.play("Main:012");
    // The same number goes to the bubble and to the recording below, so the picture belongs to the
    // words she speaks.
    const int line = randomLine();
    setModelTalkVisble(princess, true, true, line);
    if (ZKSkeletonAnimation* model =
            _layout->getSubSkeleton(ZKUtils::stringAddInt("QZSpine_begin", princess, 2).c_str())) {
        model->playAnimation("aniAction", false, 0);
        model->addAnimation("aniIdle", true, 0, 0);
    }
    engine::RefPtr<P002> self(this);  // until her answer has finished
    auto answered = [self](int, const std::string&) {
        self->runAction(engine::Sequence::create(
            engine::DelayTime::create(kSceneChangeDelay),
            engine::CallFunc::create([] { Loading::gotoScene(kDressingScene, nullptr); })));
    };
    const std::string answer =
        ZKUtils::stringAddInt(ZKUtils::stringAddInt("Main:", princess + 3, 3) + "_", line, 1);
    // Touch is off and the choice is already made, so an answer that cannot play must still lead
    // on; otherwise there would be no way out of the scene.
    if (!TJUtils::setFinishCallBackWithSound(answer, answered)) answered(-1, {});
}

void P002::setVisbleParticleWithSelectModel(int princess, bool on) {
    // Princess 1 has "Main:008", princess 3 "Main:010". P003 plays the same sound again when she
    // enters the dressing scene.
    if (on) Common::sound.play(ZKUtils::stringAddInt("Main:", princess + 7, 3));
    for (const char* prefix : {"Particle_enter", "Particle_modle"}) {
        engine::ParticleSystem* particles =
            _layout ? _layout->getSubParticle(ZKUtils::stringAddInt(prefix, princess, 2).c_str()) : nullptr;
        if (!particles) continue;
        if (on)
            particles->resetSystem();
        else
            particles->stopSystem();
    }
}
