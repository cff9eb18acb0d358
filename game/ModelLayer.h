// ModelLayer.h — the dressable princess of the dressing scene. It takes over the body and hair
// skeletons of the scene's layout, gives them the chosen princess's pictures and first look, keeps
// her idling, floating and reacting, moves her between the big and the two small presentations,
// runs the show effect (a decoration sweeping over her silhouette), and puts on everything she
// wears: slot pictures, hair skins, the belt and wings bound to bones, make-up that follows her
// eye and lip animation frames, and the free pieces dragged onto her. Made by the dressing scene.
#pragma once

#include "engine/base/Ref.h"
#include "engine/math/Geometry.h"
#include "framework/touch/ZKLayer.h"
#include "game/ModelTypes.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Node;
class RenderTexture;
}  // namespace engine

namespace skeletal {
struct Event;
}  // namespace skeletal

class ZKLayerJson;
class ZKSkeletonAnimation;
class ZKSprite;
struct ZKTouchEvent;

class ModelLayer : public ZKLayer {
public:
    using ShowCallback = std::function<void()>;

    // Actions run under these tags.
    static constexpr int kRandomAniActionTag = 9494;
    static constexpr int kBreatheLightActionTag = 5858;

    // Autoreleased; null when the layer cannot initialise.
    static ModelLayer* create(ZKLayerJson* layout);

    ~ModelLayer() override;

    using ZKLayer::init;
    virtual bool init(ZKLayerJson* layout);
    // Runs only while the show effect is on: redraws her silhouette.
    void update(float delta) override;

    // ===== Assembly, skins and animation =====

    // The princess body; null when the layout has none.
    ZKSkeletonAnimation* getModelSkeleton() const { return _modelSkeleton; }
    void setModelSize(ModelSize size);
    ModelSize getModelSize() const;
    void setModelStyle(ModelStyle style);
    ModelStyle getModelStyle() const;

    // Moves her to the `target` presentation, animated when asked and not asked again within 500 ms.
    void changeModelBigOrSmall(ModelSize target, ModelSize from, bool animated);
    // The six body pictures of princess n.
    void changeModelSkin(int n);
    // Clears what she wears and gives her the selected princess's first look.
    void initModelAllThing();
    // Every item number becomes -1.
    void initDressVariables();
    void resetAllDressUpAndMakeUpWithModel();
    // No hair skin, setup pose, no tiara and earrings; item numbers stay.
    void clearModelHair();
    // Empties every worn slot and takes off wings and belt; item numbers stay.
    void clearModelMaskAndOther();

    // On the body and both hair skeletons; `stopRandom` ends the random reactions first.
    void playModelAni(const char* name, bool loop, int track, bool stopRandom);
    // true: a reaction after every two idle cycles, for ever; false: one reaction now.
    void playModelRandomAni(bool repeat);
    void stopModelRandomAni();
    void playModelFloatingWithIdelAni();
    // The change sparkle at a world position.
    void playChangeParticle(const engine::Vec2& worldPosition);

    // The show effect; either callback may be empty. Ignored while already showing.
    void showModelShowShadow(ShowCallback afterClose, ShowCallback afterOpen);
    void hideModelShowShadow();

    // ===== Dress design, make-up and accessories =====
    // Each change takes an item number (-1 does nothing and yields false) and yields true when
    // the item is now worn, false when it was taken off. Without `effect` it re-applies silently.

    bool changeModelCoat(int n, bool effect);
    bool changeModelSleeve(int n, bool effect);
    bool changeModelBelt(int n, bool effect);
    bool changeModelEyeBrow(int n, bool effect);
    bool changeModelEye(int n, bool effect);
    bool changeModelEyeShadow(int n, bool effect);
    bool changeModelMascara(int n, bool effect);
    bool changeModelLip(int n, bool effect);
    bool changeModelFacepaint(int n);
    bool changeModelHair(int n, bool effect);
    bool changeModelTiara(int n, bool effect);
    bool changeModelEarings(int n, bool effect);
    bool changeModelNecklace(int n);
    bool changeModelMask(int n);
    bool changeModelWing(int n);
    bool changeModelDress(int n);
    bool changeModelShoe(int n);

    // The worn item number of a category; -1 for free-piece categories and unknown pairs.
    int getChangeDressInt(UIStyle style, int index) const;
    bool isShowModelAllInOneDress() const { return _dressNo != -1; }
    // Shows or hides coat, sleeves, belt and skirt pieces (numbers stay).
    void setVisbleDressesWithPlayer(bool visible);
    // Takes off coat, sleeves, skirt pieces, belt and the all-in-one dress.
    void resetPlayerDress();
    // "eyeL", "eyeR" or "lip" is away from its rest frame.
    bool isPlayingAniEvent(const std::string& name) const;

    void setSelectLayerWithUIStyle(UIStyle style) { _uiStyle = style; }
    void setSelectLayerWithFirstScrollInt(int index) { _secondIndex = index; }

    // ----- Free pieces (skirt pieces, decorations, lights, flowers) -----
    std::string getMoveDressDesignPath(UIStyle style, int index, int n) const;
    // Name of the layout layer that accepts the category's pieces.
    std::string getCheckLayerKey(UIStyle style, int index) const;
    // The category's list is full; false for categories without a list.
    bool isCountLimit(UIStyle style, int index) const;
    // A new piece under the finger (`touch`), or in the drop area without one; `attach` binds it
    // at once. False when the category is full (the player is told).
    bool createMoveDressDesign(UIStyle style, int index, int n, ZKTouchEvent* touch, bool attach);
    // The moving piece follows the touch.
    void moveDressDesign(ZKTouchEvent* touch);
    // Drops the moving piece: bound to its bone inside the drop area, else discarded.
    void dressDesignTouchEnded(UIStyle style, int index);
    void addToDressDesignVector(ZKSprite* piece, UIStyle style, int index, bool bind);
    void removeToDressDesignVector(ZKSprite* piece, UIStyle style, int index);
    // True when the piece is in its category's list; otherwise appends it and yields false.
    bool isAddedThisDress(ZKSprite* piece, UIStyle style, int index);
    // The piece's lower part lies in the drop area.
    bool isCompriseWithDressDesign(engine::Node* dropArea, ZKSprite* piece) const;
    // Touch-able callback of attached pieces: picks one up when the finger is on its paint.
    bool dressDesignSpriteOnTouchAble(engine::Node* node, ZKTouchEvent* touch);
    void setAllSkirtUpperEnabled(bool enabled);
    void setAllDecorationEnabled(bool enabled);
    void setAllLightEnabled(bool enabled);
    void setAllDressDesignThingEnabled(bool enabled);
    void setFlowerEnabled(bool enabled);
    // Unbinds and removes every free piece.
    void removeAllVectorThing();
    void playSpriteBreatheLightAni(ZKSprite* sprite);

    // ----- What she wears, for the scene and tests -----
    ZKSkeletonAnimation* getHairFront() const { return _hairFront; }
    ZKSkeletonAnimation* getHairBack() const { return _hairBack; }
    ZKSkeletonAnimation* getWings() const { return _wings; }
    ZKSprite* getBeltSprite() const { return _beltSprite; }
    ZKSprite* getMovingPiece() const { return _movingPiece; }
    // The list of a free-piece category; null for other categories.
    const std::vector<engine::RefPtr<ZKSprite>>* getDressDesignVector(UIStyle style, int index) const;
    bool isShowingShadow() const { return !_showNodes.empty(); }
    int getEyeLFrame() const { return _eyeLFrame; }
    int getEyeRFrame() const { return _eyeRFrame; }
    int getLipFrame() const { return _lipFrame; }

protected:
    ModelLayer();

private:
    using Pieces = std::vector<engine::RefPtr<ZKSprite>>;

    void setBodyPicture(const char* slot, const char* file);
    void setBodyPicture(const char* slot, const std::string& file) { setBodyPicture(slot, file.c_str()); }
    void clearHairAccessories();
    void putOnMask();
    void removeBelt();
    void removeWings();
    // Wings, back hair and the lights' holder share the body's z-order -1 and are stacked by
    // arrival: wings farthest back, then her long hair, then the lights.
    void stackBehindBody();
    // Where a new piece of the category goes: the lights' holder for lights, else the body.
    engine::Node* pieceParent(UIStyle style, int index) const;
    void playSlotSparkles(const char* left, const char* right);
    // The body's eye and lip events.
    void refreshMakeUpFrame(const skeletal::Event& event);
    Pieces* piecesOf(UIStyle style, int index);
    // Binds the piece to its category's bone at the place it has now.
    void bindPieceWhereItIs(ZKSprite* piece, UIStyle style, int index);
    // Falls and fades away, then goes.
    void discardPiece(ZKSprite* piece, UIStyle style, int index);
    void setPiecesEnabled(Pieces& pieces, bool enabled);
    void removePieces(Pieces& pieces);

    struct ModelInfo {
        ModelSize size = Big;
        ModelStyle style = ModelStyleFlower;
    };

    ZKLayerJson* _layout = nullptr;                // not owned: the scene's layout outlives the layer
    ZKSkeletonAnimation* _modelSkeleton = nullptr;  // owned by the layout
    ZKSkeletonAnimation* _hairFront = nullptr;      // owned by the layout
    ZKSkeletonAnimation* _hairBack = nullptr;       // owned by the layout
    ZKSkeletonAnimation* _wings = nullptr;          // child of the body while worn
    // Child of the body at its origin: the lights, with their own z-orders among themselves, lie
    // between her back hair and her body.
    engine::Node* _lightHolder = nullptr;
    std::unique_ptr<ModelInfo> _modelInfo;
    ZKSprite* _beltSprite = nullptr;  // child of the body while worn
    int _coatNo = -1, _sleeveNo = -1, _beltNo = -1;
    int _eyeBrowNo = -1, _eyeNo = -1, _facepaintNo = -1, _hairNo = -1, _tiaraNo = -1, _earingsNo = -1,
        _necklaceNo = -1, _maskNo = -1, _wingNo = -1, _dressNo = -1, _shoeNo = -1;
    int _eyeRFrame = 1, _eyeLFrame = 1, _lipFrame = 1;
    int _eyeShadowNo = -1, _mascaraNo = -1, _lipNo = -1;
    engine::RefPtr<engine::RenderTexture> _shadowTexture;
    engine::Node* _savedParent = nullptr;  // not retained: the layout, which outlives the show
    std::vector<engine::RefPtr<engine::Node>> _showNodes;
    UIStyle _uiStyle = DressDesign;
    int _secondIndex = -1;
    ZKSprite* _movingPiece = nullptr;  // child of the body while it moves
    Pieces _skirtUpperPieces;
    Pieces _decorationPieces;
    Pieces _lightPieces;
    Pieces _flowerPieces;
};
