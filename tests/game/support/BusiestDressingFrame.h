// BusiestDressingFrame.h — the busiest frame of the dressing scene, built on a running scene: the
// flower princess's layout, the princess wearing an item of every category (the all-in-one dress
// aside: it would hide the coat, sleeves, belt and skirt pieces), every free-piece list at its
// limit (35 skirt pieces, 50 decorations, 40 lights, 50 flowers) and the panel open on the hair
// thumbnails; with the show effect on, her silhouette is redrawn into its render texture every
// frame. Shared by the frame's benchmark and the test that its batched picture is unchanged.
#pragma once

#include "tests/support/GLTestEnvironment.h"

#include "engine/nodes/Scene.h"
#include "framework/layout/ZKLayerJson.h"
#include "framework/touch/ZKScrollLayer.h"
#include "game/ModelLayer.h"
#include "game/SelectUILayer.h"

#include <cstdint>

namespace busiest {

// One worn item per category that has a single item worn at a time.
inline void wearEveryCategory(ModelLayer* model) {
    model->changeModelCoat(3, true);
    model->changeModelSleeve(3, true);
    model->changeModelBelt(3, true);
    model->changeModelEyeBrow(3, true);
    model->changeModelEye(3, true);
    model->changeModelEyeShadow(3, true);
    model->changeModelMascara(3, true);
    model->changeModelLip(3, true);
    model->changeModelFacepaint(3);
    model->changeModelHair(3, true);
    model->changeModelTiara(3, true);
    model->changeModelEarings(3, true);
    model->changeModelNecklace(3);
    model->changeModelMask(3);
    model->changeModelWing(3);
    model->changeModelShoe(3);
}

// Free pieces of varied items until each list is full.
inline void fillEveryFreePieceList(ModelLayer* model) {
    struct List {
        UIStyle group;
        int category;
        int items;
    };
    for (const List& list :
         {List{DressDesign, 2, 61}, List{DressDesign, 4, 40}, List{DressDesign, 5, 10}, List{DressUp, 2, 20}})
        for (int n = 0; !model->isCountLimit(list.group, list.category); ++n)
            model->createMoveDressDesign(list.group, list.category, n % list.items + 1, nullptr, true);
}

// The princess, or null when the layout, the princess or the panel cannot be built. Search paths
// must lead to the asset pack. Afterwards sparkles have died out, the thumbnails have slid in and
// arrays and caches have reached their size.
inline ModelLayer* buildBusiestDressingFrame(test::GLTestEnvironment& gl, engine::Scene* scene, bool showEffect) {
    g_selectPrincess = 1;
    ZKLayerJson* layout = ZKLayerJson::create("game/json/game01.json");
    ModelLayer* model = layout ? ModelLayer::create(layout) : nullptr;
    SelectUILayer* panel = SelectUILayer::create(DressUp);
    if (!model || !panel) return nullptr;
    scene->addChild(layout);
    scene->addChild(model, 100);
    scene->addChild(panel, 1000);
    wearEveryCategory(model);
    fillEveryFreePieceList(model);
    panel->showSelectFrame(true, {});
    gl.step(30);
    // A finger on the first icon opens the hair category.
    engine::Node* icon = panel->getFirstScroll()->getItem(0)->getContentNode();
    const engine::Vec2 size = {icon->getContentSize().width / 2, icon->getContentSize().height / 2};
    engine::Vec2 pixel = gl.view()->convertDesignToScreen(icon->convertToWorldSpace(size));
    const intptr_t finger = 0;
    gl.view()->handleTouchesBegin(1, &finger, &pixel.x, &pixel.y);
    gl.view()->handleTouchesEnd(1, &finger, &pixel.x, &pixel.y);
    if (showEffect) model->showModelShowShadow({}, {});
    gl.step(180);
    return model;
}

}  // namespace busiest
