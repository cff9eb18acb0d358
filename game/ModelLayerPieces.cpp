// ModelLayerPieces.cpp — the free pieces dragged onto the princess (skirt pieces, decorations,
// lights, flowers): made under the finger or in the drop area, dragged, attached to their bone
// with the offset where they were dropped, picked up again on their painted pixels, pinched,
// mirrored by a tap, and thrown away when dropped outside her.
#include "game/ModelLayer.h"

#include "app/ConfigTables.h"
#include "engine/actions/Actions.h"
#include "engine/base/Director.h"
#include "engine/events/Touch.h"
#include "framework/layout/ZKLayerJson.h"
#include "framework/platform/ZKLog.h"
#include "framework/platform/ZKUtils.h"
#include "framework/skeleton/ZKSkeletonAnimation.h"
#include "framework/touch/ZKSprite.h"
#include "game/ModelCategories.h"
#include "game/TJUtils.h"

#include <algorithm>

namespace {

constexpr const char* kCountLimitKey = "countLimitMessage";
constexpr int64_t kCountLimitMs = 500;
constexpr int kPickAlphaThreshold = 30;
constexpr int kDefaultDragZOrder = 1000;
constexpr const char* kDefaultDropArea = "skirtLayer";
constexpr const char* kDefaultBone = "skirt";
constexpr float kDropLift = 0.3f;  // of the piece's height: the part of it that must land in the area
constexpr float kDiscardSeconds = 0.3f;
constexpr float kDiscardFall = -300;

void purge() { engine::Director::getInstance()->purgeCachedData(); }

// A node's position is given in its parent's space, so the parent converts it. Without a parent
// the position is taken as a world position already.
engine::Vec2 worldPosition(const engine::Node* node) {
    const engine::Node* parent = node->getParent();
    return parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

}  // namespace

// Folder numbers start at 1 while indexes start at 0: index 2 with key K and n 7 gives
// game/02_dressDesign/03_K/K/K007.png. In DressUp the path is fixed and the category only has to
// exist. An unknown category gives an empty path.
std::string ModelLayer::getMoveDressDesignPath(UIStyle style, int index, int n) const {
    const FreePieceCategory* category = freePieceCategory(style, index);
    if (!category) return {};
    if (style == DressUp) return formatPath("game/04_dressUp/03_flower/flower/flower%03i.png", n);
    return formatPath("game/02_dressDesign/%02i_%s/%s/%s%03i.png", index + 1, category->key, category->key,
                      category->key, n);
}

std::string ModelLayer::getCheckLayerKey(UIStyle style, int index) const {
    const FreePieceCategory* category = freePieceCategory(style, index);
    return category ? category->dropArea : kDefaultDropArea;
}

// Only attached pieces count, so a new piece still in hand is not included. With a maxCount of 5,
// four attached pieces allow another and five do not. A category without an entry or a list is
// never reported as full.
bool ModelLayer::isCountLimit(UIStyle style, int index) const {
    const FreePieceCategory* category = freePieceCategory(style, index);
    const auto* pieces = getDressDesignVector(style, index);
    return category && pieces && int(pieces->size()) >= category->maxCount;
}

// Maps a style and index to the member that holds its pieces. Other pairs give null, which the
// callers test for. A new category of free pieces needs a line here, or its pieces are neither
// listed nor counted.
const std::vector<engine::RefPtr<ZKSprite>>* ModelLayer::getDressDesignVector(UIStyle style, int index) const {
    if (style == DressDesign && index == 2) return &_skirtUpperPieces;
    if (style == DressDesign && index == 4) return &_decorationPieces;
    if (style == DressDesign && index == 5) return &_lightPieces;
    if (style == DressUp && index == 2) return &_flowerPieces;
    return nullptr;
}

// Shares the mapping above. The cast only takes off the const added by that getter, since this
// method itself works on a non-const layer.
ModelLayer::Pieces* ModelLayer::piecesOf(UIStyle style, int index) {
    return const_cast<Pieces*>(getDressDesignVector(style, index));
}

// ----- Making and moving -----

bool ModelLayer::createMoveDressDesign(UIStyle style, int index, int n, ZKTouchEvent* touch, bool attach) {
    if (isCountLimit(style, index)) {
        if (ZKUtils::canClick(kCountLimitKey, kCountLimitMs)) {
            // isCountLimit is true only when the category exists, so its result can be used here
            // without a null check.
            const PrincessTalk* text = ConfigDataTemplate<PrincessTalk>::Tem(freePieceCategory(style, index)->limitMessage);
            if (text) ZKUtils::showMessage(text->text.c_str());
        }
        return false;
    }
    // Runs before _secondIndex changes: a piece left over from another category must not be
    // repainted below as one of the new category.
    if (index != _secondIndex) _movingPiece = nullptr;
    _uiStyle = style;
    _secondIndex = index;
    if (!_modelSkeleton) return false;

    std::string path = getMoveDressDesignPath(style, index, n);
    // With a piece already in hand, choosing another item only changes its picture. Position,
    // parent and list stay as they are, so no second piece appears.
    if (_movingPiece) {
        _movingPiece->loadSpriteTexture(path.c_str(), false, true);
        purge();
        return true;
    }

    engine::Node* parent = pieceParent(style, index);
    engine::Vec2 position;
    // A piece made by a touch starts under the finger; otherwise it starts in the drop area, and
    // without that area nothing is made.
    if (touch && touch->touch) {
        position = parent->convertToNodeSpace(touch->touch->getLocation());
    } else {
        engine::Node* area = _layout ? _layout->getSubNode(getCheckLayerKey(style, index).c_str()) : nullptr;
        if (!area) {
            ZKLog("ModelLayer::createMoveDressDesign", "no drop area %s in the layout", getCheckLayerKey(style, index).c_str());
            return false;
        }
        const engine::Size& size = area->getContentSize();
        engine::Vec2 centre(size.width / 2, size.height / 2);
        // Lights start at one fifth or four fifths of the width, chosen at random: in an area 500
        // wide, x is 100 or 400.
        if (style == DressDesign && index == 5) centre.x = size.width / 5 * (ZKUtils::randomInt(2) == 0 ? 1 : 4);
        position = parent->convertToNodeSpace(area->convertToWorldSpace(centre));
    }

    ZKSprite* piece = ZKSprite::spriteWithFile(path.c_str());
    if (!piece) return false;
    _movingPiece = piece;
    // isCompriseWithDressDesign tests a point this same distance above the piece's position.
    // Lowering the piece by it puts the tested point on the chosen start point. A height of 100 at
    // scale 0.5 gives 0.3 * 100 * 0.5 = 15.
    if (!touch || !touch->touch)
        position.y -= kDropLift * piece->getContentSize().height * _modelSkeleton->getScaleY();
    piece->setPosition(position);
    piece->setTouchSwallowsTouches(false);
    const FreePieceCategory* category = freePieceCategory(style, index);
    parent->addChild(piece, category ? category->restZOrder : 0);
    if (style == DressDesign && index == 5) playSpriteBreatheLightAni(piece);
    // Attaching binds the piece now and empties _movingPiece. Otherwise it stays in hand, to be
    // moved by moveDressDesign and settled by dressDesignTouchEnded.
    if (attach) addToDressDesignVector(piece, style, index, true);
    return true;
}

// Lights hang in their own holder when there is one; all other pieces, and lights without a
// holder, are children of the skeleton. Positions must therefore be converted through the actual
// parent.
engine::Node* ModelLayer::pieceParent(UIStyle style, int index) const {
    bool light = style == DressDesign && index == 5;
    return light && _lightHolder ? _lightHolder : static_cast<engine::Node*>(_modelSkeleton);
}

void ModelLayer::moveDressDesign(ZKTouchEvent* touch) {
    if (!_movingPiece || !_modelSkeleton || !touch || !touch->touch) return;
    if (engine::Node* parent = _movingPiece->getParent())
        _movingPiece->setPosition(parent->convertToNodeSpace(touch->touch->getLocation()));
}

void ModelLayer::playSpriteBreatheLightAni(ZKSprite* sprite) {
    if (!sprite) return;
    using namespace engine;
    // Stopping the tagged action first keeps a repeated call from running two fades on one sprite.
    // Full opacity then matches the end of the cycle: two seconds down to 63, two seconds back to
    // 255.
    sprite->stopActionByTag(kBreatheLightActionTag);
    sprite->setOpacity(255);
    Action* breathe = RepeatForever::create(Sequence::create(FadeTo::create(2, 63), FadeTo::create(2, 255)));
    breathe->setTag(kBreatheLightActionTag);
    sprite->runAction(breathe);
}

// ----- Attaching, picking up, dropping -----

void ModelLayer::bindPieceWhereItIs(ZKSprite* piece, UIStyle style, int index) {
    const FreePieceCategory* category = freePieceCategory(style, index);
    const char* bone = category ? category->bone : kDefaultBone;
    // Both points are in world space, so the difference contains the skeleton's scale. Dividing it
    // out gives the offset in the skeleton's own units: 30 world units at scale 0.5 become 60.
    engine::Vec2 offset = worldPosition(piece) - _modelSkeleton->getBoneWorldPosition(bone);
    offset.x /= _modelSkeleton->getScaleX();
    offset.y /= _modelSkeleton->getScaleY();
    _modelSkeleton->bindNodeToBone(piece, bone, offset, false, 0, false, 1.0f);
}

// Pass bind as false when the piece is already bound, as dressDesignTouchEnded does. Touch
// swallowing and saved properties are renewed on every call, while the handlers are set only the
// first time a piece is added.
void ModelLayer::addToDressDesignVector(ZKSprite* piece, UIStyle style, int index, bool bind) {
    if (!piece || !_modelSkeleton) return;
    piece->setTouchSwallowsTouches(false);
    piece->saveCurrentProperties();
    // This call also adds the piece to its list when it is missing, so the code below runs for new
    // pieces only.
    if (isAddedThisDress(piece, style, index)) return;
    if (bind) {
        bindPieceWhereItIs(piece, style, index);
        _movingPiece = nullptr;
    }
    piece->setMoveAble(true);
    piece->setRotateAble(true, false);
    piece->setZoomAble(true, false);
    piece->noClickMoveEffect();
    // Remembers the drawing order the piece has when it is first added, before a pick-up raises
    // it. The end handler restores it after each drag.
    piece->saveCurrentZOrder();
    piece->setOnTouchAble([this](engine::Node* node, ZKTouchEvent* touch) { return dressDesignSpriteOnTouchAble(node, touch); });
    // Style and index are captured with the piece, so it goes back to its own category even when
    // another one has been selected since.
    piece->setOnTouchEnded([this, style, index](engine::Node* node, ZKTouchEvent* touch) {
        ZKBase* base = ZKBase::convertToZKBase(node);
        // A tap flips the sign of the x scale, so 0.8 becomes -0.8 and the next tap turns it back.
        // The drop handling still follows, because the touch has already taken the piece off its
        // bone.
        if (touch->isClick()) node->setScaleX(-node->getScaleX());
        node->setLocalZOrder(base->getSavedZOrder());
        dressDesignTouchEnded(style, index);
    });
}

void ModelLayer::removeToDressDesignVector(ZKSprite* piece, UIStyle style, int index) {
    if (auto* pieces = piecesOf(style, index))
        std::erase_if(*pieces, [piece](const engine::RefPtr<ZKSprite>& p) { return p.get() == piece; });
}

// Despite the question in its name, this appends a piece it does not find. It returns true only
// for one that was there before, which keeps duplicates out. Without a list nothing is added and
// the result is false.
bool ModelLayer::isAddedThisDress(ZKSprite* piece, UIStyle style, int index) {
    auto* pieces = piecesOf(style, index);
    if (!pieces) return false;
    bool found = std::any_of(pieces->begin(), pieces->end(), [piece](const auto& p) { return p.get() == piece; });
    if (!found) pieces->push_back(piece);
    return found;
}

bool ModelLayer::isCompriseWithDressDesign(engine::Node* dropArea, ZKSprite* piece) const {
    if (!dropArea || !piece || !piece->getParent() || !dropArea->getParent() || !_modelSkeleton) return false;
    engine::Vec2 point = piece->getPosition();
    // The test point lies above the piece's position by 0.3 of its scaled height. A piece 100 high
    // at scale 1 and y 200 is tested at y 230, so it can count as inside with its position
    // slightly below the area.
    point.y += kDropLift * piece->getContentSize().height * _modelSkeleton->getScaleY();
    engine::Vec2 world = piece->getParent()->convertToWorldSpace(point);
    // The bounding box is in the space of the area's parent, so the world point is converted to
    // that space and not to the area's own.
    return dropArea->getBoundingBox().containsPoint(dropArea->getParent()->convertToNodeSpace(world));
}

bool ModelLayer::dressDesignSpriteOnTouchAble(engine::Node* node, ZKTouchEvent* touch) {
    auto* piece = dynamic_cast<ZKSprite*>(node);
    if (!piece || !touch || !touch->touch || !_modelSkeleton) return false;
    // Only one piece can be in hand; touching the held piece itself is still accepted.
    if (_movingPiece && _movingPiece != piece) return false;
    // Tests the picture's alpha under the finger, so touching the clear part of a piece does not
    // pick it up.
    if (!TJUtils::isAlphaWithThisPos(piece, touch->touch->getLocation(), kPickAlphaThreshold)) return false;
    _movingPiece = piece;
    const FreePieceCategory* current = freePieceCategory(_uiStyle, _secondIndex);
    piece->setLocalZOrder(current ? current->dragZOrder : kDefaultDragZOrder);
    piece->setTouchSwallowsTouches(true);
    // The piece leaves its bone while it is dragged, so the body's animation does not pull it from
    // the finger. It stays in its list, and dressDesignTouchEnded binds it again or discards it.
    _modelSkeleton->removeBindNode(piece);
    return true;
}

// Ends the drag both for a piece just made and for one picked up again. A missing drop area counts
// as outside, so the piece is then discarded.
void ModelLayer::dressDesignTouchEnded(UIStyle style, int index) {
    if (!_movingPiece || !_modelSkeleton) return;
    ZKSprite* piece = _movingPiece;
    engine::Node* area = _layout ? _layout->getSubNode(getCheckLayerKey(style, index).c_str()) : nullptr;
    if (isCompriseWithDressDesign(area, piece)) {
        // The offset is measured from where the piece was dropped, so binding comes first and the
        // add is told not to bind again. For a piece already listed the add only renews its saved
        // state.
        bindPieceWhereItIs(piece, style, index);
        addToDressDesignVector(piece, style, index, false);
        _movingPiece = nullptr;
        return;
    }
    discardPiece(piece, style, index);
}

void ModelLayer::discardPiece(ZKSprite* piece, UIStyle style, int index) {
    using namespace engine;
    // Touches and running actions end before the fall: the piece must not be caught again, and a
    // light's endless fade would work against the fade-out.
    piece->setEnabled(false, true);
    piece->setMoveAble(false);
    piece->stopAllActions();
    // Leaving the list at once frees the place in the category's count while the piece is still
    // falling.
    removeToDressDesignVector(piece, style, index);
    // No longer under the finger: the next piece of the category is a new one, not this falling one.
    _movingPiece = nullptr;
    // The list has let go of the piece, so this reference, copied into the callback, keeps it
    // alive until the fall ends and it is removed from its parent.
    RefPtr<ZKSprite> falling(piece);
    piece->runAction(Sequence::create(
        Spawn::create(MoveBy::create(kDiscardSeconds, Vec2(0, kDiscardFall)), FadeOut::create(kDiscardSeconds)),
        CallFunc::create([falling] {
            falling->removeFromParentAndCleanup(true);
            purge();
        })));
}

// ----- Whole lists -----

void ModelLayer::setAllSkirtUpperEnabled(bool enabled) { setPiecesEnabled(_skirtUpperPieces, enabled); }
void ModelLayer::setAllDecorationEnabled(bool enabled) { setPiecesEnabled(_decorationPieces, enabled); }
void ModelLayer::setAllLightEnabled(bool enabled) { setPiecesEnabled(_lightPieces, enabled); }
void ModelLayer::setFlowerEnabled(bool enabled) { setPiecesEnabled(_flowerPieces, enabled); }

// Covers the three DressDesign lists; flowers belong to DressUp and have their own switch.
void ModelLayer::setAllDressDesignThingEnabled(bool enabled) {
    setAllSkirtUpperEnabled(enabled);
    setAllDecorationEnabled(enabled);
    setAllLightEnabled(enabled);
}

void ModelLayer::setPiecesEnabled(std::vector<engine::RefPtr<ZKSprite>>& pieces, bool enabled) {
    for (const auto& piece : pieces) piece->setEnabled(enabled, true);
}

void ModelLayer::removeAllVectorThing() {
    for (auto* pieces : {&_skirtUpperPieces, &_decorationPieces, &_lightPieces, &_flowerPieces}) removePieces(*pieces);
}

// Each piece is unbound from its bone before it leaves its parent. The list is cleared last, so
// its references hold the pieces during the loop.
void ModelLayer::removePieces(std::vector<engine::RefPtr<ZKSprite>>& pieces) {
    for (const auto& piece : pieces) {
        if (_modelSkeleton) _modelSkeleton->removeBindNode(piece.get());
        piece->removeFromParentAndCleanup(true);
    }
    pieces.clear();
}
