// P003Items.cpp — the dressing scene's thumbnails: a tap chooses an item of the open category, a
// drag out of the list to the left pulls a free piece onto the princess; the worn item's highlight,
// which pieces can be touched, her reaction after every third choice, and the reset.
#include "game/P003.h"

#include "app/Common.h"
#include "framework/platform/ZKUtils.h"
#include "framework/touch/ZKScrollLayer.h"
#include "framework/touch/ZKSprite.h"
#include "framework/touch/ZKTouchEvent.h"
#include "game/ModelLayer.h"
#include "game/SelectUILayer.h"

namespace {

constexpr int kDialogId = 5656;
constexpr int64_t kResetInterval = 2000;  // ms

// Category indices of the groups (the panel's order).
enum DressDesignCategory { Coat, Sleeve, SkirtUpper, Belt, Decoration, Light };
// Each stage counts its categories from 0, so an index means something only together with the
// stage: index 2 is SkirtUpper in DressDesign, EyeShadow in MakeUp and Flower in DressUp.
enum MakeUpCategory { EyeBrow, Eye, EyeShadow, Mascara, Lip, Facepaint };
enum DressUpCategory { Hair, Tiara, Flower, Earings, Necklace, Mask, Wing, Dress, Shoe };

}  // namespace

// The stage is checked before the index because the category numbers overlap. Make-up and the show
// fall to the default, so nothing can be dragged onto her there.
bool P003::isFreePieceCategory() const {
    const int index = _selectUI->getFirstSelectIndex();
    switch (getStage()) {
        case DressDesign:
            return index == SkirtUpper || index == Decoration || index == Light;
        case DressUp:
            return index == Flower;
        default:
            return false;
    }
}

// True also covers a missing panel or list, so a caller that goes on to use the list after a true
// answer has to test the pointer itself, as selectUISecondScrollItemOnTouchEnded does. A false
// answer proves that the list exists.
bool P003::isSecondListPaused() const {
    ZKScrollLayer* list = _selectUI ? _selectUI->getSecondScroll() : nullptr;
    return !list || list->isScrollPaused();
}

// ----- Thumbnail touches -----

bool P003::selectUISecondScrollItemOnTouchAbled(engine::Node* node, ZKTouchEvent* event) {
    ZKScrollLayer* list = _selectUI->getSecondScroll();
    // The list is paused while a piece is being pulled out of it, so a second finger cannot start
    // another thumbnail during that drag.
    if (!list || list->isScrollPaused() || !list->containsTouchLocation(event->touch)) return false;
    _isDragFromPanel = isFreePieceCategory();
    const int index = _selectUI->getFirstSelectIndex();
    // The categories Coat to Belt (0 to 3) are parts of a designed dress. An all-in-one dress is
    // therefore reset as soon as one of their thumbnails is touched, before the touch turns out to
    // be a tap or a drag.
    if (getStage() == DressDesign && index >= Coat && index <= Belt && _model->isShowModelAllInOneDress())
        _model->resetPlayerDress();
    return true;
}

// The list's pause marks the phase of a drag. The first move out to the left creates the piece and
// pauses the list, later moves find it paused and go to the model, and
// selectUISecondScrollItemOnTouchEnded resumes it.
bool P003::selectUISecondScrollItemOnWillMoveTo(engine::Node* node, ZKTouchEvent* event) {
    const bool paused = isSecondListPaused();
    const bool outLeft = event->isDragOutLeft(20, 50, 10);
    if (isFreePieceCategory() && outLeft && !paused) {
        ZKBase* thumbnail = ZKBase::convertToZKBase(node);
        // Without this the release would count as a tap: the item would be chosen a second time
        // and the branch that resumes the list would be skipped.
        event->setIsClick(false);
        const int n = int(thumbnail->getUserTag());
        // A drag passes its event along with the piece, while a tap passes nullptr and true for
        // the same category and item.
        if (_model->createMoveDressDesign(_selectUI->getUIStyle(), _selectUI->getFirstSelectIndex(), n, event,
                                          false)) {
            // A tap is counted on release, but a dragged piece is no longer a click by then, so it
            // is counted here. Either way one choice counts once.
            playModelAniWithClickCount();
            _selectUI->getSecondScroll()->pauseScroll();
        } else {
            // No piece was created, so the list stays unpaused and this thumbnail's touch is given
            // up.
            thumbnail->cancelThisTouch(event->touch);
        }
    } else if (isFreePieceCategory() && paused) {
        // Once the list is paused, the direction of the drag no longer matters: each further move
        // goes to the piece.
        event->setIsClick(false);
        _model->moveDressDesign(event);
    } else if (outLeft) {
        // In the other categories a drag out to the left chooses nothing; the touch just ends.
        event->setIsClick(false);
        event->base->endThisTouch(event->touch);
    }
    return false;  // the thumbnail itself never moves
}

void P003::selectUISecondScrollItemOnTouchEnded(engine::Node* node, ZKTouchEvent* event) {
    ZKSprite* thumbnail = dynamic_cast<ZKSprite*>(node);
    if (!thumbnail) return;
    const int n = int(thumbnail->getUserTag());
    if (event->isClick()) {
        playModelAniWithClickCount();
        Common::sound.play("Game:010");
        switch (getStage()) {
            case DressDesign:
                dressDesignThingOnChange(thumbnail, n);
                break;
            case MakeUp:
                makeupThingOnChange(thumbnail, n);
                break;
            case DressUp:
                dressupThingOnChange(thumbnail, n);
                break;
            default:
                break;
        }
    } else if (isSecondListPaused() && _selectUI->getSecondScroll()) {
        _isDragFromPanel = false;
        // Resuming ends the drag phase. Until then selectUISecondScrollItemOnTouchAbled refuses
        // every new touch on the thumbnails.
        _selectUI->getSecondScroll()->resumeScroll();
        _model->dressDesignTouchEnded(_selectUI->getUIStyle(), _selectUI->getFirstSelectIndex());
    }
}

// ----- Choosing an item -----

void P003::dressDesignThingOnChange(ZKSprite* thumbnail, int n) {
    const int index = _selectUI->getFirstSelectIndex();
    // Set by the categories that show a highlight and passed on as the tapped thumbnail's state.
    // The other cases must return early, because it has no value there.
    bool worn;
    switch (index) {
        case Coat:
            worn = _model->changeModelCoat(n, true);
            break;
        case Sleeve:
            worn = _model->changeModelSleeve(n, true);
            break;
        case Belt:
            worn = _model->changeModelBelt(n, true);
            break;
        case SkirtUpper:
        case Decoration:
        case Light:
            // With no touch to follow, the event is null. The method returns here, so a tapped
            // free piece leaves the highlight as it was.
            _model->createMoveDressDesign(DressDesign, index, n, nullptr, true);
            return;
        default:
            return;
    }
    _selectUI->setVisbleWithSelectStateLight(thumbnail, worn);
}

// Every make-up category reports its state to the highlight. An index outside the enum, such as a
// negative one when nothing is open, returns before `worn` is read.
void P003::makeupThingOnChange(ZKSprite* thumbnail, int n) {
    bool worn;
    switch (_selectUI->getFirstSelectIndex()) {
        case EyeBrow:
            worn = _model->changeModelEyeBrow(n, true);
            break;
        case Eye:
            worn = _model->changeModelEye(n, true);
            break;
        case EyeShadow:
            worn = _model->changeModelEyeShadow(n, true);
            break;
        case Mascara:
            worn = _model->changeModelMascara(n, true);
            break;
        case Lip:
            worn = _model->changeModelLip(n, true);
            break;
        case Facepaint:
            worn = _model->changeModelFacepaint(n);
            break;
        default:
            return;
    }
    _selectUI->setVisbleWithSelectStateLight(thumbnail, worn);
}

void P003::dressupThingOnChange(ZKSprite* thumbnail, int n) {
    bool worn;
    switch (_selectUI->getFirstSelectIndex()) {
        case Hair:
            worn = _model->changeModelHair(n, true);
            break;
        case Tiara:
            worn = _model->changeModelTiara(n, true);
            break;
        case Flower:
            // Flower is the one free category of this stage and, like the free pieces of the dress
            // design, skips the highlight.
            _model->createMoveDressDesign(DressUp, Flower, n, nullptr, true);
            return;
        case Earings:
            worn = _model->changeModelEarings(n, true);
            break;
        case Necklace:
            worn = _model->changeModelNecklace(n);
            break;
        case Mask:
            worn = _model->changeModelMask(n);
            break;
        case Wing:
            // The three effects start before the model answers, so they play whatever `worn` turns
            // out to be.
            for (int i = 1; i <= 3; ++i)
                setVisbleWithParticle(ZKUtils::stringAddInt("Particle_changewing", i, 2), true);
            worn = _model->changeModelWing(n);
            break;
        case Dress:
            for (int i = 1; i <= 3; ++i)
                setVisbleWithParticle(ZKUtils::stringAddInt("Particle_changedress", i, 2), true);
            worn = _model->changeModelDress(n);
            break;
        case Shoe:
            worn = _model->changeModelShoe(n);
            break;
        default:
            return;
    }
    _selectUI->setVisbleWithSelectStateLight(thumbnail, worn);
}

// ----- What the panel shows -----

void P003::showSelectedThingLight() {
    if (!_selectUI || !_model) return;
    const int stage = getStage();
    const int index = _selectUI->getFirstSelectIndex();
    if (stage == kShowStage || index < 0) return;
    // While an all-in-one dress is worn, the categories Coat to Belt have no worn item to mark, so
    // the highlight is left alone.
    if (stage == DressDesign && index <= Belt && _model->isShowModelAllInOneDress()) return;
    // The cast needs the stage numbers below kShowStage to match the UIStyle values; the show
    // itself has already returned above.
    const int n = _model->getChangeDressInt(UIStyle(stage), index);
    // -1 stands for no worn item. It leads to a null thumbnail and false in the call below, which
    // is how the highlight is switched off.
    ZKSprite* thumbnail = n == -1 ? nullptr : _selectUI->getSecondScrollItemSprite(n);
    _selectUI->setVisbleWithSelectStateLight(thumbnail, thumbnail != nullptr);
}

// Opening a category makes its own pieces touchable and locks the others of the same stage: with
// Decoration open, skirt and light pieces are locked, and with Coat open all three kinds are.
// Make-up changes nothing.
void P003::setEnabledWithFirstSelect() {
    const int index = _selectUI->getFirstSelectIndex();
    switch (getStage()) {
        case DressDesign:
            _model->setAllSkirtUpperEnabled(index == SkirtUpper);
            _model->setAllDecorationEnabled(index == Decoration);
            _model->setAllLightEnabled(index == Light);
            break;
        case DressUp:
            _model->setFlowerEnabled(index == Flower);
            break;
        default:
            break;
    }
}

// The count runs 0, 1, 2: the first two choices only raise it, the third finds 2, plays the
// reaction and starts again from 0.
void P003::playModelAniWithClickCount() {
    if (_clickCount >= 2) {
        Common::sound.play("Game:004");
        _model->playModelRandomAni(false);
        _clickCount = 0;
        return;
    }
    ++_clickCount;
}

void P003::resetButtonOnClick() {
    PBase::resetButtonOnClick();
    const std::string title = talkText("ResetTitle"), text = talkText("ResetText"), yes = talkText("Yes"),
                      no = talkText("No");
    engine::RefPtr<P003> self(this);  // the answer may come after the scene was left
    ZKUtils::showMessage3Button(title.c_str(), text.c_str(), yes.c_str(), no.c_str(), nullptr, kDialogId,
                                [self](int, const char* answer) {
                                    Common::sound.play("Common:button02");
                                    // Only an answer beginning with '1' goes on. The reference
                                    // held by the callback keeps the object alive but not on
                                    // screen, hence the isRunning check.
                                    if (!answer || answer[0] != '1' || !self->isRunning() || !self->_model)
                                        return;
                                    // Checked after the answer, so declining does not use up the
                                    // interval.
                                    if (!ZKUtils::canClick("clickReset", kResetInterval)) return;
                                    self->_model->resetAllDressUpAndMakeUpWithModel();
                                    // The highlight is worked out anew from the model, so this has
                                    // to follow the reset.
                                    self->showSelectedThingLight();
                                });
}
