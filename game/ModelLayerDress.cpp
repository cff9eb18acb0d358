// ModelLayerDress.cpp — what the princess wears apart from make-up and free pieces: coat, sleeves,
// belt, the all-in-one dress, hair with its skins, tiara, earrings, necklace, mask, wings, shoes.
#include "game/ModelLayer.h"

#include "app/ConfigTables.h"
#include "engine/base/Director.h"
#include "framework/skeleton/ZKSkeletonAnimation.h"
#include "framework/touch/ZKSprite.h"
#include "game/ModelCategories.h"

namespace {

// Puts items on and takes them off, with one number per category as the record of what is worn and
// -1 for nothing. Choosing the worn number again takes the item off, except for hair, which is
// simply applied again. Methods with an `effect` argument do this only when it is true; with false
// they restore a picture from its number. Most items are pictures in skeleton slots, while the
// belt and wings are child nodes bound to bones and must be unbound before they go.
constexpr int kBeltZOrder = 150;
constexpr int kWingsZOrder = -1;
constexpr int kHairParts = 10;

void purge() { engine::Director::getInstance()->purgeCachedData(); }

}  // namespace

// ----- Dress design -----

bool ModelLayer::changeModelCoat(int n, bool effect) {
    if (n == -1 || !_modelSkeleton) return false;
    // Wearing coat 5: (5, true) takes it off, (5, false) loads its picture again, and (7, true)
    // changes to coat 7.
    bool wear = !(effect && n == _coatNo);
    if (wear) {
        _coatNo = n;
        setBodyPicture("coat", formatPath("game/02_dressDesign/01_coat/coat/coat%03i.png", n));
    } else {
        _modelSkeleton->clearSlotTexture("coat");
        _coatNo = -1;
    }
    playChangeParticle(_modelSkeleton->getBoneWorldPosition("wings"));
    purge();
    return wear;
}

bool ModelLayer::changeModelSleeve(int n, bool effect) {
    if (n == -1 || !_modelSkeleton) return false;
    // The same rule as for the coat; setVisbleDressesWithPlayer depends on false never taking the
    // sleeves off.
    bool wear = !(effect && n == _sleeveNo);
    if (wear) {
        _sleeveNo = n;
        setBodyPicture("sleeve", formatPath("game/02_dressDesign/02_sleeve/sleeve/sleeve%03i.png", n));
    } else {
        _modelSkeleton->clearSlotTexture("sleeve");
        _sleeveNo = -1;
    }
    playChangeParticle(_modelSkeleton->getBoneWorldPosition("wings"));
    purge();
    return wear;
}

bool ModelLayer::changeModelBelt(int n, bool effect) {
    if (n == -1 || !_modelSkeleton) return false;
    bool wear = !(effect && n == _beltNo);
    if (wear) {
        _beltNo = n;
        std::string path = formatPath("game/02_dressDesign/04_belt/belt/belt%03i.png", n);
        // A belt already on her only gets a new texture and keeps its place and bone. Otherwise a
        // sprite is made and bound; if that fails, _beltSprite stays null while the number is
        // still recorded and true is returned.
        if (_beltSprite) {
            _beltSprite->loadSpriteTexture(path.c_str(), false, true);
        } else if ((_beltSprite = ZKSprite::spriteWithFile(path.c_str()))) {
            _modelSkeleton->addChild(_beltSprite, kBeltZOrder);
            _modelSkeleton->bindNodeToBone(_beltSprite, "belt", engine::Vec2(0, 0), false, 0, false, 1.0f);
        }
    } else {
        removeBelt();
        _beltNo = -1;
    }
    playChangeParticle(_modelSkeleton->getSlotWorldPosition("belt"));
    purge();
    return wear;
}

void ModelLayer::removeBelt() {
    if (!_beltSprite) return;
    // Unbind before removal, since removal can destroy the sprite while the skeleton still has it
    // bound. The pointer is then cleared, as other methods take a non-null one for a live belt.
    // The number is left to the caller.
    if (_modelSkeleton) _modelSkeleton->removeBindNode(_beltSprite);
    _beltSprite->removeFromParentAndCleanup(true);
    _beltSprite = nullptr;
}

bool ModelLayer::changeModelDress(int n) {
    if (n == -1 || !_modelSkeleton) return false;
    // There is no `effect` argument here, so the worn number always takes the dress off.
    bool wear = n != _dressNo;
    if (wear) {
        _dressNo = n;
        // The separate clothes only disappear from view: their numbers and nodes stay, and taking
        // the dress off brings them back.
        setVisbleDressesWithPlayer(false);
        setBodyPicture("dress", formatPath("game/04_dressUp/08_dress/dress/dress%03i.png", n));
    } else {
        _modelSkeleton->clearSlotTexture("dress");
        _dressNo = -1;
        setVisbleDressesWithPlayer(true);
    }
    purge();
    return wear;
}

void ModelLayer::setVisbleDressesWithPlayer(bool visible) {
    if (!_modelSkeleton) return;
    if (visible) {
        // The coat and sleeve slots were emptied, not hidden, so their pictures are loaded again
        // from the numbers. A number of -1 returns at once and leaves the slot empty.
        changeModelCoat(_coatNo, false);
        changeModelSleeve(_sleeveNo, false);
    } else {
        _modelSkeleton->clearSlotTexture("coat");
        _modelSkeleton->clearSlotTexture("sleeve");
    }
    // The belt and skirt pieces are nodes and can be hidden without losing their place or binding.
    if (_beltSprite) _beltSprite->setVisible(visible);
    for (const auto& piece : _skirtUpperPieces) piece->setVisible(visible);
}

void ModelLayer::resetPlayerDress() {
    if (!_modelSkeleton) return;
    // Unlike taking off the dress through changeModelDress, this also forgets the numbers, so
    // nothing comes back. Decorations and lights are not touched.
    _modelSkeleton->clearSlotTexture("coat");
    _coatNo = -1;
    _modelSkeleton->clearSlotTexture("sleeve");
    _sleeveNo = -1;
    removePieces(_skirtUpperPieces);
    removeBelt();
    _beltNo = -1;
    _modelSkeleton->clearSlotTexture("dress");
    _dressNo = -1;
}

// ----- Dress-up -----

bool ModelLayer::changeModelHair(int n, bool effect) {
    if (n == -1 || !_modelSkeleton) return false;
    // Must run before the new skin is set, because it resets both hair skeletons to their setup
    // pose. It also puts a worn mask back.
    clearModelHair();
    _hairNo = n;
    const HairWithSkinConfig* row = ConfigDataTemplate<HairWithSkinConfig>::Tem(formatPath("Hair%03i", n));
    // A hair number without a table row falls back to skin 0, whose skin name is "hair00".
    int skin = row ? row->skin : 0;
    std::string skinName = formatPath("hair%02i", skin);
    for (ZKSkeletonAnimation* hair : {_hairFront, _hairBack})
        if (hair) hair->setSkin(skinName);
    for (int part = 1; part <= kHairParts; ++part) {
        // For hair 12 with skin 3, part 1 is the slot "hair003_01" and the file
        // 03-hair012/hair012_01.png: the slot is named after the skin, the picture after the hair.
        std::string slot = formatPath("hair%03i_%02i", skin, part);
        std::string file = formatPath("game/04_dressUp/01_hair/hair/%02i-hair%03i/hair%03i_%02i.png", skin, n, n, part);
        for (ZKSkeletonAnimation* hair : {_hairFront, _hairBack})
            if (hair && hair->findSlot(slot)) hair->setSlotAttachmentTexture(slot.c_str(), file.c_str());
    }
    if (effect) {
        playChangeParticle(_modelSkeleton->getSlotWorldPosition("face"));
        // clearModelHair emptied these slots but kept the numbers. Passing false puts the same
        // items back, where true would take them off; with -1 nothing happens.
        changeModelTiara(_tiaraNo, false);
        changeModelEarings(_earingsNo, false);
    }
    purge();
    return true;
}

bool ModelLayer::changeModelTiara(int n, bool effect) {
    // The tiara hangs on the front hair, so that skeleton is tested here and not the body.
    if (n == -1 || !_hairFront) return false;
    bool wear = !(effect && n == _tiaraNo);
    if (wear) {
        _tiaraNo = n;
        std::string path = formatPath("game/04_dressUp/02_tiara/tiara/tiara%03i.png", n);
        _hairFront->setSlotTexture("tiara", path.c_str(), "RGBA8888", false);
    } else {
        _hairFront->clearSlotTexture("tiara");
        _tiaraNo = -1;
    }
    if (effect) playChangeParticle(_hairFront->getSlotWorldPosition("tiara"));
    purge();
    return wear;
}

bool ModelLayer::changeModelEarings(int n, bool effect) {
    // The pair is split over the two hair skeletons, so without either one no earring is changed
    // and the number stays.
    if (n == -1 || !_hairFront || !_hairBack) return false;
    bool wear = !(effect && n == _earingsNo);
    if (wear) {
        _earingsNo = n;
        std::string left = formatPath("game/04_dressUp/04_earings/earingsL/earingsL%03i.png", n);
        std::string right = formatPath("game/04_dressUp/04_earings/earingsR/earingsR%03i.png", n);
        _hairBack->setSlotTexture("earingsL", left.c_str(), "RGBA8888", false);
        _hairFront->setSlotTexture("earingsR", right.c_str(), "RGBA8888", false);
    } else {
        _hairBack->clearSlotTexture("earingsL");
        _hairFront->clearSlotTexture("earingsR");
        _earingsNo = -1;
    }
    if (effect) {
        playChangeParticle(_hairBack->getSlotWorldPosition("earingsL"));
        playChangeParticle(_hairFront->getSlotWorldPosition("earingsR"));
    }
    purge();
    return wear;
}

bool ModelLayer::changeModelNecklace(int n) {
    if (n == -1 || !_modelSkeleton) return false;
    // The old picture goes in both cases. The comparison below must come before _necklaceNo is
    // overwritten, or every choice would look like the worn one.
    _modelSkeleton->clearSlotTexture("necklace");
    bool wear = n != _necklaceNo;
    _necklaceNo = wear ? n : -1;
    if (wear) {
        setBodyPicture("necklace", formatPath("game/04_dressUp/05_necklace/necklace/necklace%03i.png", n));
        playChangeParticle(_modelSkeleton->getBoneWorldPosition("wings"));
    }
    purge();
    return wear;
}

bool ModelLayer::changeModelMask(int n) {
    if (n == -1 || !_hairFront) return false;
    _hairFront->clearSlotTexture("mask");
    bool wear = n != _maskNo;
    _maskNo = wear ? n : -1;
    if (wear) {
        // putOnMask takes its picture from _maskNo, so the number has to be set before this call.
        putOnMask();
        playChangeParticle(_hairFront->getSlotWorldPosition("mask"));
    }
    purge();
    return wear;
}

void ModelLayer::putOnMask() {
    if (!_hairFront) return;
    // Callers make sure a mask is worn: -1 would form the name "mask-01.png".
    std::string path = formatPath("game/04_dressUp/06_mask/mask/mask%03i.png", _maskNo);
    _hairFront->setSlotTexture("mask", path.c_str(), "RGBA8888", false);
}

bool ModelLayer::changeModelWing(int n) {
    if (n == -1 || !_modelSkeleton) return false;
    // Wings are built anew for each change. removeWings leaves _wingNo alone, so the next line can
    // still recognise the worn number.
    removeWings();
    bool wear = n != _wingNo;
    _wingNo = wear ? n : -1;
    if (wear) {
        _wings = ZKSkeletonAnimation::createWithFile("game/skeleton/wings/wings.json",
                                                     "game/skeleton/wings/wings.atlas", 1.0f);
        if (_wings) {
            _modelSkeleton->addChild(_wings, kWingsZOrder);
            // The new wings arrive last at z-order -1 and would be drawn over the back hair and
            // the lights; restacking puts them farthest back.
            stackBehindBody();
            _wings->playAnimation("aniIdle", true, 0);
            _modelSkeleton->bindNodeToBone(_wings, "wings", engine::Vec2(0, 0), false, 0, false, 1.0f);
            std::string picture = formatPath("game/04_dressUp/07_wing/wing/wing%03i.png", n);
            // One picture serves both wings.
            _wings->setSlotAttachmentTexture("wingL", picture.c_str());
            _wings->setSlotAttachmentTexture("wingR", picture.c_str());
        }
    }
    purge();
    return wear;
}

void ModelLayer::removeWings() {
    if (!_wings) return;
    // As with the belt, the binding goes before the node can be destroyed.
    if (_modelSkeleton) _modelSkeleton->removeBindNode(_wings);
    _wings->removeFromParentAndCleanup(true);
    _wings = nullptr;
}

bool ModelLayer::changeModelShoe(int n) {
    if (n == -1 || !_modelSkeleton) return false;
    // Both shoes are emptied first, so taking them off needs only the number set to -1.
    _modelSkeleton->clearSlotTexture("shoeL");
    _modelSkeleton->clearSlotTexture("shoeR");
    bool wear = n != _shoeNo;
    _shoeNo = wear ? n : -1;
    if (wear) {
        setBodyPicture("shoeL", formatPath("game/04_dressUp/09_shoe/shoeL/shoeL%03i.png", n));
        setBodyPicture("shoeR", formatPath("game/04_dressUp/09_shoe/shoeR/shoeR%03i.png", n));
        playChangeParticle(_modelSkeleton->getSlotWorldPosition("shoeL"));
        playChangeParticle(_modelSkeleton->getSlotWorldPosition("shoeR"));
    }
    purge();
    return wear;
}

// ----- Worn numbers -----

int ModelLayer::getChangeDressInt(UIStyle style, int index) const {
    // Indexes 2, 4 and 5 of DressDesign and 2 of DressUp are missing below because they are free
    // pieces: many can be on her at once, so no single number describes them.
    static constexpr int kNone = -1;
    switch (style) {
        case DressDesign:
            switch (index) {
                case 0: return _coatNo;
                case 1: return _sleeveNo;
                case 3: return _beltNo;
                default: return kNone;
            }
        case MakeUp:
            switch (index) {
                case 0: return _eyeBrowNo;
                case 1: return _eyeNo;
                case 2: return _eyeShadowNo;
                case 3: return _mascaraNo;
                case 4: return _lipNo;
                case 5: return _facepaintNo;
                default: return kNone;
            }
        case DressUp:
            switch (index) {
                case 0: return _hairNo;
                case 1: return _tiaraNo;
                case 3: return _earingsNo;
                case 4: return _necklaceNo;
                case 5: return _maskNo;
                case 6: return _wingNo;
                case 7: return _dressNo;
                case 8: return _shoeNo;
                default: return kNone;
            }
    }
    return kNone;
}
