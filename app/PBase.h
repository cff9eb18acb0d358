// PBase.h — the base of the four game scenes: screen geometry, two overlay layers for controls,
// the scene's layout, its background music, clean-up after the entrance, and by scene number the
// back key (welcome), the pop-up menu (selection) or the home, reset and camera buttons with the
// photo layer (dressing); the dialogs behind them, photo capture with a watermark, sharing, and
// the nine-slot gallery of saved princess photos kept under "photoSavedSequence". Main thread only.
#pragma once

#include "app/PLoader.h"
#include "engine/math/Geometry.h"
#include "framework/touch/ZKLayer.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Node;
class Sprite;
}  // namespace engine
class QZPopupMenu;
class QZSnapshotLayer;
class ZKLayerJson;
class ZKTouchEvent;

class PBase : public ZKLayer {
public:
    static constexpr int kGallerySlots = 9;
    static constexpr const char* kPhotoSequenceKey = "photoSavedSequence";

    // Control tags.
    static constexpr int kTagHomeButton = 3030;
    static constexpr int kTagResetButton = 3131;
    static constexpr int kTagCameraButton = 3232;
    static constexpr int kTagInfo = 111;
    static constexpr int kTagAward = 114;  // also the photo layer's contest button
    static constexpr int kTagMoreGames = 125;
    static constexpr int kTagEmail = 102;
    static constexpr int kTagSocialShare = 104;

    // What a scene's registered create function does: construct, keep `data`, init; null on failure.
    template <class Scene>
    static engine::Node* createSceneNode(void* data) {
        auto* scene = new Scene();
        scene->_userData = data;
        if (!scene->init()) {
            delete scene;
            return nullptr;
        }
        scene->autorelease();
        return scene;
    }

    // Geometry, the two overlay layers and the controls of this scene's number.
    bool init() override;
    void onEnterTransitionDidFinish() override;
    // A transition away has begun: the scene is leaving.
    void onExitTransitionDidStart() override;

    // The scene is being switched away from (Loading replaces it, or a transition takes it out):
    // from then on it takes no photo and runs none of its pending steps. It stays so until it is gone.
    bool isLeaving() const { return _isLeaving; }
    // Marks it leaving; the first call also runs onSceneLeaving.
    void beginLeaving();

    // `Common::getGameName(getGameNumber())`.
    std::string getGameName();

    // ----- Added virtual operations, in this order -----
    virtual GameNumber getGameNumber() = 0;
    // Loads `file` as the scene's layout (once), centred on the window at z-order 0.
    virtual void initSceneJson(const char* file);
    virtual void initPopupMenu();
    virtual void initSnapshot();
    virtual void onPopupMenuClick(engine::Node* node, ZKTouchEvent* event);
    // Captures the scene (null file) or the given picture, with the watermark, into the photo layer.
    virtual void showSnapshot(const char* imageFile);
    virtual void onSnapshotClick(engine::Node* node, ZKTouchEvent* event);
    virtual void onSnapshotBefore();
    virtual void onSnapshotAfter() {}
    virtual void onSnapshotClosed();
    virtual void showInfoDialog();
    virtual void playGameBgMusic();
    virtual void savedPhotoOnlyWithModel() {}
    virtual void resetButtonOnClick() {}
    // Once, when the scene starts leaving: scenes stop their pending steps here.
    virtual void onSceneLeaving() {}

    // ----- Photo gallery -----
    // Always nine slots: used entries first (oldest first, numbers 1 to 9, each once, each with
    // its file present), then zeros. Whatever the stored text holds, it reads as the nearest such
    // list; a saved photo file that a damaged text lost is listed again after the others, while
    // beside an intact text a photo file it does not list is removed (it was deleted, or its save
    // was cut short before it was listed).
    static std::vector<int> getSavedPhotoSequenceVector();
    // `text` split at `separator` (empty pieces at the end dropped), each piece through atoi.
    static std::vector<int> getVectorIntByString(const std::string& text, const char* separator);
    // Writes the list (as nine slots, each "%02i!") and flushes the stored settings. False
    // (logged) when they cannot be saved; the stored list in memory then stays the one on disk.
    static bool savedSequenece(const std::vector<int>& list);
    static bool isSavedThisPhotoInt(const std::vector<int>& list, int number);
    // Into the first empty slot, or drops the oldest and appends; then saves. `list` takes the
    // new slots only when they were saved.
    static bool savedPhotoSequence(std::vector<int>& list, int number);
    // The file the next photo goes to: the smallest free number, else the oldest entry's. Nothing
    // is recorded; saveNewPhoto lists the photo once it is written.
    static std::string getSavedToAppPhotoPath();
    // Saves a new photo into the gallery: `writePicture` writes the picture whole to the path it
    // is given; then a full gallery lets its oldest photo go, the picture takes its number's file,
    // and only then is it listed. False (logged) when a step fails; at every moment the gallery
    // lists only whole photos, oldest first.
    static bool saveNewPhoto(const std::function<bool(const std::string& path)>& writePicture);
    // saveNewPhoto of a capture of `scene` in design units, as a PNG.
    static bool saveNewPhotoOfScene(engine::Node* scene);
    // The writable folder + "savedPhoto%03i.png".
    static std::string getSavedPhotoPath(int number);
    // At least one photo is saved.
    static bool isShowPhotoButton();
    // Removes the entry at `index` and appends an empty slot; once that is saved, the photo's file
    // is removed too. False (logged) when there is no such slot or the settings cannot be saved,
    // and then `list` and the file stay.
    static bool removeSequenceNo(std::vector<int>& list, int index);

protected:
    PBase();
    ~PBase() override;

    // The home, reset and camera buttons and the back key of the dressing scene.
    void initNewMenu();
    // "Go back to the selection?"; Yes switches to scene 2.
    void showGoMainQuestion();
    // The app icon in the lower-right corner, above everything, for captures that leave the game;
    // the caller removes it. Null when the picture cannot be loaded.
    engine::Sprite* addWatermark();
    // Sends an e-mail through the platform: recipient, subject, body and attachment joined by "|".
    static void sendMail(const std::string& fields);
    // A platform value of CommonTemplate, or a dialog text of PrincessTalk; empty (logged) when missing.
    static std::string commonValue(const char* key);
    static std::string talkText(const char* key);

    void* _userData = nullptr;  // not owned; null in this game
    engine::Size _winSize;
    engine::Size _visibleSize;
    engine::Rect _visibleRect;
    float _visibleOriginX = 0;
    float _visibleOriginY = 0;
    ZKLayer* _controlLayer = nullptr;  // a child at z-order 1000: menu or home/reset/camera
    ZKLayer* _secondLayer = nullptr;   // a child at z-order 1000, left to the scenes
    ZKLayerJson* _layout = nullptr;    // a child once initSceneJson ran
    QZPopupMenu* _popupMenu = nullptr;          // in _controlLayer; scene 2 only
    QZSnapshotLayer* _snapshotLayer = nullptr;  // a child at z-order 9000; scene 3 only
    int _spareInt = -1;                         // left to the scenes
    bool _isLeaving = false;
};
