// SelectUILayer.h — the item panel of the dressing scene: a flying fairy at the right edge carries
// a frame; touching her opens it on a list of category icons of the current item group, touching
// an icon lifts it to the top and slides in the thumbnails of that category. The scene receives
// every thumbnail touch through the callbacks it sets and decides what a tap or a drag means.
// Switching the group closes the frame and reopens it. Lives as long as the dressing scene.
#pragma once

#include "engine/base/RefVector.h"
#include "framework/touch/ZKLayer.h"
#include "game/ModelTypes.h"

#include <functional>
#include <string>
#include <vector>

class ZKScrollLayer;
class ZKSkeletonAnimation;
class ZKSprite;
class ZKVScrollLayer;

class SelectUILayer : public ZKLayer {
public:
    using PanelCallback = std::function<void(engine::Node*)>;
    using DoneCallback = std::function<void()>;

    // The group value that means "closed for the show" (changeThisStyle, setUIStyle).
    static constexpr int kShowStyle = 3;
    static constexpr int kOpeningActionTag = 9191;  // the fairy's flight to the open place
    static constexpr int kClosingActionTag = 9090;  // her flight back

    // Null when the engine's initialisation fails; a panel whose fairy cannot be loaded is empty.
    static SelectUILayer* create(UIStyle style);
    virtual bool init(UIStyle style);

    // The flag is not consulted. Opening ignores its callback; closing calls it once closed. The
    // frame does not open while the panel is closed for the show, and the fairy takes no touch
    // while she flies either way.
    void showSelectFrame(bool flag, const DoneCallback& callback);
    void hideSelectFrame(bool flag, const DoneCallback& callback);
    // 0-2: close and reopen on that group; kShowStyle: close, then the callback. At most one a second.
    void changeThisStyle(int style, const DoneCallback& callback);
    // Only the value; kShowStyle is allowed.
    void setUIStyle(int style) { _panelStyle = UIStyle(style); }
    UIStyle getUIStyle() const { return _panelStyle; }
    void createFrameBG(UIStyle style);

    // Shows the highlight behind `thumbnail`, or hides it.
    void setVisbleWithSelectStateLight(ZKSprite* thumbnail, bool visible);
    // `position` counts listed thumbnails from 1; null without a second list or out of range.
    ZKSprite* getSecondScrollItemSprite(int position) const;
    engine::RefVector<ZKSprite> getSecondScrollItems() const;
    // Both lists and the icon copy, recursively.
    void setScorllLayerEnabled(bool enabled);
    void playFairySpriteAnimation(const char* name, bool loop, int track);

    // ----- What the scene and tests look at -----
    // -1 while no category is open.
    int getFirstSelectIndex() const { return _firstSelectIndex; }
    ZKSkeletonAnimation* getFairySkeleton() const { return _fairySkeleton; }
    ZKSprite* getFrameSprite() const { return _frameSprite; }
    ZKVScrollLayer* getFirstScroll() const { return _firstScroll; }
    ZKVScrollLayer* getSecondScroll() const { return _secondScroll; }
    ZKSprite* getSelectedClone() const { return _selectedClone; }
    ZKSprite* getSelectLight() const { return _selectLight.get(); }

    // ----- Callbacks (an empty function clears the slot) -----
    void setOnSelectUIShownWithBegin(PanelCallback callback) { _onShownBegin = std::move(callback); }
    void setOnSelectUIShownWithEnded(PanelCallback callback) { _onShownEnded = std::move(callback); }
    void setOnSelectUIClosedWithBegin(PanelCallback callback) { _onClosedBegin = std::move(callback); }
    void setOnSelectUIClosedWithEnded(PanelCallback callback) { _onClosedEnded = std::move(callback); }
    // Installed on the thumbnails of every second list built afterwards. A thumbnail's user tag
    // holds its item number.
    void setSecondScrollOnTouchAbled(TouchTestCallback callback) { _onSecondTouchAble = std::move(callback); }
    void setSecondScrollOnWillMoveTo(TouchTestCallback callback) {
        _onSecondWillMoveTo = std::move(callback);
    }
    void setSecondScrollOnTouchEnded(TouchCallback callback) { _onSecondTouchEnded = std::move(callback); }
    void setSecondScrollCreateEndCallBack(DoneCallback callback) {
        _onSecondScrollCreated = std::move(callback);
    }

    using ZKLayer::init;

protected:
    SelectUILayer() = default;

private:
    // ----- Fairy and frame -----
    void createFairyWithFrame(UIStyle style);
    void fairyOnClick();
    // Removes what an opening built; the frame stays.
    void removeLists();

    // ----- Category icons -----
    // False when a first list exists.
    bool createFirstScrollLayer();
    void playGroupVoiceOnce() const;
    void firstFrameItemOnClick(engine::Node* icon, ZKTouchEvent* event);
    void hideFirstItemWithoutSelect(int index);
    void showAllFirstItem(int index);
    void setVisbleWithCloneSelectSprite(bool visible);
    // Where the open category's icon rests: the frame's point (0, 650) in the icon's parent.
    float getSelectSpritePosYWithShowSecondFrame(const engine::Node* icon) const;

    // ----- Thumbnails -----
    // False when a second list exists.
    bool createSecondScrollLayer(int index);
    // The second list's clip: its view, ending below the open category's copy.
    void clipSecondScrollBelowSelectedClone();
    void showSecondFrame(int index);
    void hideSecondFrame();
    // Slides the new second list from its start into place, the lists frozen meanwhile.
    void updateSecondScrollVisbleRect();

    // ----- Tables and paths of the current group -----
    std::vector<std::string> getNameVectorWithFirstFrame() const;
    std::vector<int> getSecondScrollSequence(int index) const;
    std::string getSecondScrollPath(int index, int number) const;
    std::string getIconPath(const std::string& category) const;
    std::string getSelectLightPath() const;

    engine::Size _winSize;
    ZKSkeletonAnimation* _fairySkeleton = nullptr;  // child of the panel
    UIStyle _panelStyle = DressDesign;
    ZKSprite* _frameSprite = nullptr;        // child of the fairy
    ZKVScrollLayer* _firstScroll = nullptr;  // child of the frame
    int _firstSelectIndex = -1;
    ZKSprite* _selectedClone = nullptr;       // child of the frame
    ZKVScrollLayer* _secondScroll = nullptr;  // child of the frame
    TouchTestCallback _onSecondTouchAble;
    TouchTestCallback _onSecondWillMoveTo;
    TouchCallback _onSecondTouchEnded;
    DoneCallback _onSecondScrollCreated;
    engine::Rect _secondScrollRect;  // the frame's space; zero until a second list is built
    engine::Vec2 _secondScrollStart;
    PanelCallback _onShownBegin;
    PanelCallback _onShownEnded;
    PanelCallback _onClosedBegin;
    PanelCallback _onClosedEnded;
    // Moves between thumbnails; retained so that it survives each move.
    engine::RefPtr<ZKSprite> _selectLight;
};
