// ModelLayer.cpp — the princess's assembly from the layout, her first look, presentations,
// animations and the change sparkle. What she wears is in ModelLayerDress.cpp, her make-up in
// ModelLayerMakeUp.cpp, the free pieces in ModelLayerPieces.cpp, the show in ModelLayerShow.cpp.
#include "game/ModelLayer.h"

#include "app/ConfigTables.h"
#include "engine/actions/Actions.h"
#include "engine/base/Director.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/RenderTexture.h"
#include "framework/layout/ZKLayerJson.h"
#include "framework/platform/ZKLog.h"
#include "framework/platform/ZKUtils.h"
#include "framework/skeleton/ZKSkeletonAnimation.h"
#include "framework/touch/ZKCreate.h"
#include "framework/touch/ZKSprite.h"
#include "game/ModelCategories.h"
#include "skeletal/Animation.h"

namespace {

// Builds the princess on skeletons borrowed from the layout and drives them together. init finds
// the skeletons, stacks the parts behind the body, gives her the first look through the same
// changeModel methods that later changes use, and then starts the floating. Body, front hair and
// back hair are separate skeletons, so animations are sent to all three. The item numbers are kept
// apart from the pictures: clearing a slot leaves its number, and later steps use that to put
// things back.
constexpr const char* kChangeParticle = "particles/change.plist";
constexpr int kChangeParticleZOrder = 1000;
constexpr int kHairFrontZOrder = 500;
constexpr int kHairBackZOrder = -1;
constexpr int kLightHolderZOrder = -1;
constexpr const char* kSizeChangeKey = "canAniChangeModelSize";
// The same half second as kSizeChangeSeconds, in milliseconds. Change both together, or a second
// animated move could start while the first is still running.
constexpr int64_t kSizeChangeMs = 500;
constexpr float kSizeChangeSeconds = 0.5f;

// playModelRandomAni passes its own bounds to the random call, 3 for a single reaction and 4 for
// the repeating one, so a change in length or order here must be matched there.
const char* const kReactions[] = {"aniHappy01", "aniHappy02", "aniHappy03", "aniSurprised"};

// A missing skeleton or animation counts as 0 seconds, so the reaction loop merely loses that
// delay.
float animationDuration(const ZKSkeletonAnimation* skeleton, const char* name) {
    const skeletal::Animation* animation = skeleton ? skeleton->getAnimation(name) : nullptr;
    return animation ? animation->getDuration() : 0;
}

}  // namespace

ModelLayer::ModelLayer() = default;

ModelLayer::~ModelLayer() = default;

ModelLayer* ModelLayer::create(ZKLayerJson* layout) {
    return zkAutoreleasedOrNull(new ModelLayer(), [layout](ModelLayer* layer) { return layer->init(layout); });
}

bool ModelLayer::init(ZKLayerJson* layout) {
    if (!ZKLayer::init()) return false;
    ZKUtils::randomize();
    _layout = layout;
    _modelSkeleton = layout ? layout->getSubSkeleton("bigModel") : nullptr;
    // Without a body the layer is still created, but _modelInfo stays null: the setters then do
    // nothing and the getters answer Big and ModelStyleFlower. The other methods test the skeleton
    // for the same reason.
    if (!_modelSkeleton) {
        ZKLog("ModelLayer::init", "no find big model spine");
        return true;
    }
    _modelSkeleton->setVisible(true);
    _modelSkeleton->setOpacityModifyRGB(true);
    for (const char* marker : {"smallModel", "smallModel_02"})
        if (ZKSkeletonAnimation* skeleton = layout->getSubSkeleton(marker)) skeleton->setVisible(false);

    _hairFront = layout->getSubSkeleton("hairFrontSpine");
    _hairBack = layout->getSubSkeleton("hairBackSpine");
    if (_hairFront) _hairFront->setLocalZOrder(kHairFrontZOrder);
    if (_hairBack) _hairBack->setLocalZOrder(kHairBackZOrder);
    _lightHolder = engine::Node::create();
    _modelSkeleton->addChild(_lightHolder, kLightHolderZOrder);
    stackBehindBody();

    _modelInfo = std::make_unique<ModelInfo>();
    _modelInfo->size = Big;
    // Princesses count from 1 and styles from 0, so princess 1 gets style value 0.
    _modelInfo->style = ModelStyle(g_selectPrincess - 1);

    initModelAllThing();

    _modelSkeleton->setEventListener(
        [this](skeletal::TrackEntry*, const skeletal::Event* event) { refreshMakeUpFrame(*event); });
    _modelSkeleton->setCompleteListener([this](skeletal::TrackEntry* entry) {
        // Only track 0 falls back to idle; animations on other tracks end without touching it. The
        // last argument is false so that the fallback does not cancel a waiting random reaction.
        if (entry->getTrackIndex() == 0) playModelAni("aniIdle", true, 0, false);
    });
    playModelFloatingWithIdelAni();
    engine::Director::getInstance()->purgeCachedData();
    return true;
}

void ModelLayer::setModelSize(ModelSize size) {
    // Only records the size; changeModelBigOrSmall is what moves and scales her.
    if (_modelInfo) _modelInfo->size = size;
}

ModelSize ModelLayer::getModelSize() const { return _modelInfo ? _modelInfo->size : Big; }

void ModelLayer::setModelStyle(ModelStyle style) {
    if (_modelInfo) _modelInfo->style = style;
}

ModelStyle ModelLayer::getModelStyle() const { return _modelInfo ? _modelInfo->style : ModelStyleFlower; }

// ----- Presentations -----

void ModelLayer::changeModelBigOrSmall(ModelSize target, ModelSize from, bool animated) {
    // `from` is used only for the animated way back to Big; the test for being there already
    // relies on the recorded size.
    if (!_modelSkeleton || !_layout || getModelSize() == target) return;
    if (target != Small && target != Big && target != Small02) return;
    ZKBase* big = ZKBase::convertToZKBase(_modelSkeleton);
    engine::Node* small = _layout->getSubNode("smallModel");
    engine::Node* small02 = _layout->getSubNode("smallModel_02");
    if (!small || !small02) {
        ZKLog("ModelLayer::changeModelBigOrSmall", "no small model markers in the layout");
        return;
    }
    // The big presentation is the body's saved place and scale, not its present ones, which may be
    // those of a small presentation or shifted by the floating.
    engine::Vec2 bigPosition = big->getSavedPosition();
    float bigScale = big->getSavedScale();
    engine::Vec2 targetPosition = bigPosition;
    float targetScale = bigScale;
    if (target == Small) {
        targetPosition = small->getPosition();
        targetScale = small->getScaleX();
    } else if (target == Small02) {
        targetPosition = small02->getPosition();
        targetScale = small02->getScaleX();
    }

    // canClick is asked only for animated changes, so an immediate change does not use up the 500
    // ms. An animated request inside that time falls to the else branch and jumps.
    if (animated && ZKUtils::canClick(kSizeChangeKey, kSizeChangeMs)) {
        // MoveBy takes an offset, not a goal. With big at (100, 200) and small at (300, 150),
        // going small moves by (200, -50) and coming back by (-200, 50). ScaleTo takes the final
        // scale.
        engine::Vec2 move;
        if (target == Big)
            move = bigPosition - (from == Small02 ? small02->getPosition() : small->getPosition());
        else
            move = targetPosition - bigPosition;
        _modelSkeleton->runAction(engine::Spawn::create(engine::MoveBy::create(kSizeChangeSeconds, move),
                                                        engine::ScaleTo::create(kSizeChangeSeconds, targetScale)));
    } else {
        _modelSkeleton->setPosition(targetPosition);
        _modelSkeleton->setScale(targetScale);
    }
    // Recorded when the move starts, not when it ends, so a repeated request for the same target
    // returns at the first test.
    setModelSize(target);
}

// Re-setting a z-order makes the node the last of its z-order, so this order is the drawing
// order among equal z-orders.
void ModelLayer::stackBehindBody() {
    // The casts give the list one element type. Wings are null until worn, and init calls this
    // before any exist.
    for (engine::Node* layer : {static_cast<engine::Node*>(_wings), static_cast<engine::Node*>(_hairBack), _lightHolder})
        if (layer) layer->setLocalZOrder(layer->getLocalZOrder());
}

// ----- First look and clearing -----

void ModelLayer::changeModelSkin(int n) {
    if (!_modelSkeleton) return;
    // For n = 3 the first two files are body03.png and face03.png; the other four always take
    // picture 01, from the folder modle03.
    setBodyPicture("body", formatPath("game/01_character/body/body%02i.png", n));
    setBodyPicture("face", formatPath("game/01_character/face/face%02i.png", n));
    setBodyPicture("yanbaiL", formatPath("game/01_character/yanbaiL/modle%02i/yanbaiL01.png", n));
    setBodyPicture("yanbaiR", formatPath("game/01_character/yanbaiR/modle%02i/yanbaiR01.png", n));
    setBodyPicture("yankuangL", formatPath("game/01_character/yankuangL/modle%02i/yankuangL01.png", n));
    setBodyPicture("yankuangR", formatPath("game/01_character/yankuangR/modle%02i/yankuangR01.png", n));
}

void ModelLayer::initModelAllThing() {
    if (!_modelSkeleton) return;
    // Clearing comes first because it empties slots such as hair and mask, which the first look
    // may fill again.
    clearModelMaskAndOther();
    changeModelSkin(g_selectPrincess);
    // Princess 3 reads the row "Model003". Without a row she keeps the six body pictures but gets
    // no hair or make-up from here.
    const InitPrincessConfig* look = ConfigDataTemplate<InitPrincessConfig>::Tem(formatPath("Model%03i", g_selectPrincess));
    if (!look) {
        ZKLog("ModelLayer::initModelAllThing", "no first look for princess %i", g_selectPrincess);
        return;
    }
    // With false an item is put on again even if its number is already the worn one; with true,
    // the same number can mean taking it off.
    changeModelHair(look->hair, false);
    changeModelEyeBrow(look->eyeBrow, false);
    changeModelEye(look->eye, false);
    changeModelEyeShadow(look->eyeShadow, false);
    changeModelMascara(look->mascara, false);
    changeModelLip(look->lip, false);
}

void ModelLayer::initDressVariables() {
    _coatNo = _sleeveNo = _beltNo = -1;
    _eyeBrowNo = _eyeNo = _facepaintNo = _hairNo = _tiaraNo = _earingsNo = -1;
    _necklaceNo = _maskNo = _wingNo = _dressNo = _shoeNo = -1;
    _eyeShadowNo = _mascaraNo = _lipNo = -1;
}

void ModelLayer::resetAllDressUpAndMakeUpWithModel() {
    // The numbers must go first. Otherwise changeModelHair, called for the first look, would reach
    // clearModelHair and put the old mask back on; and run later, this would wipe the numbers the
    // first look has just set.
    initDressVariables();
    initModelAllThing();
    removeAllVectorThing();
}

void ModelLayer::clearModelHair() {
    // The tiara and earring numbers survive, which lets changeModelHair put both back on the new
    // hair.
    for (ZKSkeletonAnimation* hair : {_hairFront, _hairBack}) {
        if (!hair) continue;
        // Free the pictures first: the setup pose would hide them from the disposal.
        for (const char* slot : {"tiara", "earingsR", "earingsL", "mask"}) hair->clearSlotTexture(slot);
        hair->setSkin("");
        hair->setToSetupPose();
    }
    clearHairAccessories();
    // The setup pose also empties the mask slot; a worn mask stays on.
    if (_maskNo != -1) putOnMask();
}

void ModelLayer::clearModelMaskAndOther() {
    if (!_modelSkeleton) return;
    // These slots belong to the body; the tiara and earrings hang on the hair skeletons and are
    // cleared by the next call. Attached free pieces are nodes, not slot pictures, and stay until
    // removeAllVectorThing.
    for (const char* slot : {"coat", "sleeve", "mask", "facepaint", "hair", "necklace", "shoey", "shoez", "skirt",
                             "decoration", "shoeL", "shoeR", "dress"})
        _modelSkeleton->clearSlotTexture(slot);
    clearHairAccessories();
    removeWings();
    removeBelt();
}

void ModelLayer::clearHairAccessories() {
    // The tiara and right earring sit on the front hair, the left earring on the back hair; either
    // skeleton may be missing.
    if (_hairFront) {
        _hairFront->clearSlotTexture("tiara");
        _hairFront->clearSlotTexture("earingsR");
    }
    if (_hairBack) _hairBack->clearSlotTexture("earingsL");
}

void ModelLayer::setBodyPicture(const char* slot, const char* file) {
    if (_modelSkeleton) _modelSkeleton->setSlotTexture(slot, file, "RGBA8888", false);
}

// ----- Animations -----

void ModelLayer::playModelAni(const char* name, bool loop, int track, bool stopRandom) {
    if (stopRandom) stopModelRandomAni();
    // The same name, loop and track go to all three so that the hair moves with the body.
    for (ZKSkeletonAnimation* skeleton : {_modelSkeleton, _hairFront, _hairBack})
        if (skeleton) skeleton->playAnimation(name, loop, track);
}

void ModelLayer::playModelRandomAni(bool repeat) {
    if (!repeat) {
        // Passing true ends the repeating loop, so after a single reaction she stays idle until
        // playModelRandomAni(true) is called again.
        playModelAni(kReactions[ZKUtils::randomInt(3)], false, 0, true);
        return;
    }
    // Chosen before the sequence is built, because its duration sets the second delay.
    const char* chosen = kReactions[ZKUtils::randomInt(4)];
    stopModelRandomAni();
    // With an idle of 2 s and a reaction of 1.5 s, the reaction starts at 4 s and the next round
    // is set up at 5.5 s. The reaction is played with stopRandom false: true would stop this very
    // sequence before it could start the next round.
    auto* loop = engine::Sequence::create(
        engine::DelayTime::create(2 * animationDuration(_modelSkeleton, "aniIdle")),
        engine::CallFunc::create([this, chosen] { playModelAni(chosen, false, 0, false); }),
        engine::DelayTime::create(animationDuration(_modelSkeleton, chosen)),
        engine::CallFunc::create([this] { playModelRandomAni(true); }));
    // The tag is how stopModelRandomAni finds the loop. It runs on the layer, while the floating
    // and size moves run on the body.
    loop->setTag(kRandomAniActionTag);
    runAction(loop);
}

void ModelLayer::stopModelRandomAni() { stopActionByTag(kRandomAniActionTag); }

void ModelLayer::playModelFloatingWithIdelAni() {
    if (!_modelSkeleton) return;
    using namespace engine;
    // The four moves add up to zero (17 - 17 - 7 + 7), so she does not drift however long it
    // repeats. A round takes 3.5 s; a changed step needs its counterpart changed too.
    _modelSkeleton->runAction(RepeatForever::create(Sequence::create(
        EaseOut::create(MoveBy::create(0.75f, Vec2(0, 17)), 1.0f),
        EaseIn::create(MoveBy::create(0.75f, Vec2(0, -17)), 1.0f),
        EaseIn::create(MoveBy::create(1.0f, Vec2(0, -7)), 1.0f),
        EaseIn::create(MoveBy::create(1.0f, Vec2(0, 7)), 1.0f))));
}

void ModelLayer::playChangeParticle(const engine::Vec2& worldPosition) {
    // The sparkle is a child of the layer's parent, so nothing is shown before the layer has been
    // added to one, as during init.
    engine::Node* parent = getParent();
    if (!parent) return;
    engine::ParticleSystem* sparkle = engine::ParticleSystem::create(kChangeParticle);
    if (!sparkle) return;
    // A finished sparkle goes, so that every change does not leave a node behind.
    sparkle->setAutoRemoveOnFinish(true);
    sparkle->setPosition(worldPosition);
    parent->addChild(sparkle, kChangeParticleZOrder);
}
