// DressingRig.h — the princess and the item panel on one running scene, joined the way the
// dressing scene joins them: a tapped thumbnail puts its item on her and highlights it, a
// thumbnail of a free-piece category dragged out of the list to the left becomes a piece under
// the finger that is dropped onto her, and every new list highlights what she wears.
#pragma once

#include "framework/layout/ZKLayerJson.h"
#include "framework/touch/ZKScrollLayer.h"
#include "framework/touch/ZKSprite.h"
#include "game/ModelLayer.h"
#include "game/SelectUILayer.h"

#include <cstdio>

namespace paneltest {

// Builds layout, model and panel on a scene and routes the touches of the panel's second list to
// the model. A touch is first admitted or refused, its moves may then pull a piece out, and its
// end either chooses an item or drops the piece. No flag of its own records a drag: a paused list
// means that a piece is out, and the move and end handlers both rely on that. The panel's
// callbacks hold a plain pointer to the rig, so the rig must stay in place for as long as the
// panel can call them.
class DressingRig {
public:
    // Null parts when the layout or a layer cannot be built.
    void build(engine::Node* scene, int princess) {
        // Set before anything is built, so that the layout and layers are made with the right
        // princess already selected.
        g_selectPrincess = princess;
        char file[64];
        // The number is padded to two digits: princess 1 loads game01.json, princess 12
        // game12.json.
        std::snprintf(file, sizeof file, "game/json/game%02i.json", princess);
        layout = ZKLayerJson::create(file);
        if (!layout) return;
        scene->addChild(layout);
        model = ModelLayer::create(layout);
        if (model) scene->addChild(model, 100);
        panel = SelectUILayer::create(DressDesign);
        if (!panel) return;
        scene->addChild(panel, 1000);
        panel->setSecondScrollOnTouchAbled(
            [this](engine::Node* node, ZKTouchEvent* event) { return thumbnailTouchAble(node, event); });
        panel->setSecondScrollOnWillMoveTo(
            [this](engine::Node* node, ZKTouchEvent* event) { return thumbnailWillMoveTo(node, event); });
        panel->setSecondScrollOnTouchEnded(
            [this](engine::Node* node, ZKTouchEvent* event) { thumbnailTouchEnded(node, event); });
        // Runs when a second list is complete, the point at which its thumbnails can be looked up.
        // The model is told the group and category first, then the worn item is highlighted.
        panel->setSecondScrollCreateEndCallBack([this] {
            model->setSelectLayerWithUIStyle(panel->getUIStyle());
            model->setSelectLayerWithFirstScrollInt(panel->getFirstSelectIndex());
            showSelectedThingLight();
        });
    }

    bool isFreePiece() const {
        // The same category number means different things in different groups, so both are tested:
        // category 4 is free in DressDesign but not in DressUp.
        const UIStyle group = panel->getUIStyle();
        const int category = panel->getFirstSelectIndex();
        return (group == DressDesign && (category == 2 || category == 4 || category == 5)) ||
               (group == DressUp && category == 2);
    }

    // The worn item's thumbnail is highlighted, or none.
    void showSelectedThingLight() {
        const int worn = model->getChangeDressInt(panel->getUIStyle(), panel->getFirstSelectIndex());
        // The lookup gives null when the list has no thumbnail for the worn number; the highlight
        // is then switched off.
        ZKSprite* thumbnail = panel->getSecondScrollItemSprite(worn);
        panel->setVisbleWithSelectStateLight(thumbnail, thumbnail != nullptr);
    }

    ZKLayerJson* layout = nullptr;
    ModelLayer* model = nullptr;
    SelectUILayer* panel = nullptr;

private:
    // The cast is unchecked, so it holds only for nodes that are direct children of a scroll list.
    static ZKScrollLayer* listOf(engine::Node* thumbnail) {
        return static_cast<ZKScrollLayer*>(thumbnail->getParent());
    }

    bool thumbnailTouchAble(engine::Node* thumbnail, ZKTouchEvent* event) {
        ZKScrollLayer* list = listOf(thumbnail);
        // A paused list has a piece under a finger, so a second thumbnail may not start another.
        // Thumbnails scrolled out of the list's view must not react either, hence the test of the
        // touch location.
        if (list->isScrollPaused() || !list->containsTouchLocation(event->touch)) return false;
        // Categories 0 to 3 of DressDesign cannot be combined with a dress in one piece, so that
        // dress is reset as soon as the touch is accepted, before it is known whether it becomes a
        // tap or a scroll.
        if (panel->getUIStyle() == DressDesign && panel->getFirstSelectIndex() <= 3 &&
            model->isShowModelAllInOneDress())
            model->resetPlayerDress();
        return true;
    }

    bool thumbnailWillMoveTo(engine::Node* thumbnail, ZKTouchEvent* event) {
        ZKScrollLayer* list = listOf(thumbnail);
        const bool out = event->isDragOutLeft(20, 50, 10);
        if (isFreePiece() && out && !list->isScrollPaused()) {
            // Without this the end of the touch would count as a tap and choose the item instead
            // of dropping the piece.
            event->setIsClick(false);
            const int number = int(ZKBase::convertToZKBase(thumbnail)->getUserTag());
            // The list pauses only when the model grants a piece. On a refusal, as for a full
            // category, the touch is cancelled and the list stays free to scroll.
            if (model->createMoveDressDesign(panel->getUIStyle(), panel->getFirstSelectIndex(), number, event,
                                             false))
                list->pauseScroll();
            else
                ZKBase::convertToZKBase(thumbnail)->cancelThisTouch(event->touch);
        } else if (isFreePiece() && list->isScrollPaused()) {
            // Once the piece is out, the direction no longer matters: it follows the finger back
            // to the right too.
            event->setIsClick(false);
            model->moveDressDesign(event);
        } else if (out) {
            // Reached only by categories without free pieces. The touch is ended early and, no
            // longer being a click, chooses nothing.
            event->setIsClick(false);
            ZKBase::convertToZKBase(thumbnail)->endThisTouch(event->touch);
        }
        return false;
    }

    void thumbnailTouchEnded(engine::Node* node, ZKTouchEvent* event) {
        ZKScrollLayer* list = listOf(node);
        if (event->isClick()) {
            choose(static_cast<ZKSprite*>(node), int(ZKBase::convertToZKBase(node)->getUserTag()));
        } else if (list->isScrollPaused()) {
            // Resuming also clears the sign that a piece is out, so the next touch starts afresh.
            // A touch that merely scrolled finds the list running and does nothing here.
            list->resumeScroll();
            model->dressDesignTouchEnded(panel->getUIStyle(), panel->getFirstSelectIndex());
        }
    }

    void choose(ZKSprite* thumbnail, int n) {
        const UIStyle group = panel->getUIStyle();
        const int category = panel->getFirstSelectIndex();
        if (isFreePiece()) {
            // A tap attaches a further piece directly, with no finger to follow, and sets no
            // highlight, since several pieces can be worn at once.
            model->createMoveDressDesign(group, category, n, nullptr, true);
            return;
        }
        bool worn = false;
        // Group and category form one key: earrings, category 3 of group 2, give 23. This stays
        // unambiguous while a group has at most ten categories. The keys 2, 4, 5 and 22 are absent
        // because free pieces have already returned above.
        switch (group * 10 + category) {
            case 0:
                worn = model->changeModelCoat(n, true);
                break;
            case 1:
                worn = model->changeModelSleeve(n, true);
                break;
            case 3:
                worn = model->changeModelBelt(n, true);
                break;
            case 10:
                worn = model->changeModelEyeBrow(n, true);
                break;
            case 11:
                worn = model->changeModelEye(n, true);
                break;
            case 12:
                worn = model->changeModelEyeShadow(n, true);
                break;
            case 13:
                worn = model->changeModelMascara(n, true);
                break;
            case 14:
                worn = model->changeModelLip(n, true);
                break;
            case 15:
                worn = model->changeModelFacepaint(n);
                break;
            case 20:
                worn = model->changeModelHair(n, true);
                break;
            case 21:
                worn = model->changeModelTiara(n, true);
                break;
            case 23:
                worn = model->changeModelEarings(n, true);
                break;
            case 24:
                worn = model->changeModelNecklace(n);
                break;
            case 25:
                worn = model->changeModelMask(n);
                break;
            case 26:
                worn = model->changeModelWing(n);
                break;
            case 27:
                worn = model->changeModelDress(n);
                break;
            case 28:
                worn = model->changeModelShoe(n);
                break;
            default:
                return;
        }
        // The result of the change decides the highlight, so a thumbnail whose change returns
        // false goes dark.
        panel->setVisbleWithSelectStateLight(thumbnail, worn);
    }
};

}  // namespace paneltest
