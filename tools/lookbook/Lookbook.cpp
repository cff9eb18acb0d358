// Lookbook.cpp — dresses the princess item by item as the dressing scene does (the panel's
// categories and item numbers from the configuration tables, each item chosen as a tap would
// choose it, in the presentation of its stage) and draws each look into the category's sheet.
#include "tools/lookbook/Lookbook.h"

#include "app/ConfigTables.h"
#include "engine/base/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/Log.h"
#include "framework/layout/ZKLayerJson.h"
#include "framework/platform/ZKUtils.h"
#include "framework/skeleton/ZKSkeletonAnimation.h"
#include "game/ModelCategories.h"
#include "game/ModelLayer.h"
#include "tools/lookbook/ContactSheet.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace lookbook {

namespace {

// Turns the configuration tables into a list of categories, dresses one model from it, and draws
// her body or the layout into contact sheets. For a category sheet the model is reset and posed by
// present, then each item passes through wear, one turn of the main loop and ContactSheet::add.
// writePrincessPages sets up the scene all this runs in and calls the three sheet writers in turn.
// They share the model, so each resets it before dressing her, and they read the princess from the
// global g_selectPrincess.
const char* const kGroups[] = {"DressDesign", "MakeUp", "DressUp"};
constexpr float kPanelShift = -60;  // the open panel pushes her left, where the drop areas are
constexpr int kColumns = 10;

// Regions of the body skeleton (origin between her feet, y up).
const engine::Rect kFigure(-330, -50, 660, 1240);
const engine::Rect kHead(-230, 640, 460, 540);
const engine::Rect kFace(-150, 760, 300, 300);
const engine::Rect kEyes(-120, 850, 240, 160);
const engine::Rect kMouth(-60, 780, 120, 90);
const engine::Rect kFeet(-200, -50, 400, 360);
const engine::Rect kUpperBody(-230, 480, 460, 640);

// The index is the key's place in its group's list and decides which model call wear makes; the
// key decides the region, the caption and the file name.
struct Category {
    UIStyle style;
    int index;
    std::string key;
    std::vector<int> items;
};

std::vector<Category> categories() {
    std::vector<Category> found;
    // The enum value indexes kGroups here and kGroupFiles later, so both arrays must keep the
    // enum's order.
    for (int style = DressDesign; style <= DressUp; ++style) {
        const InitSelectFrameConfig* row = ConfigDataTemplate<InitSelectFrameConfig>::Tem(kGroups[style]);
        if (!row) continue;
        std::vector<std::string> keys;
        ZKUtils::split(row->categories, "!", keys);
        for (int index = 0; index < int(keys.size()); ++index) {
            Category category{UIStyle(style), index, keys[index], {}};
            // The item list is stored under group and key together, so shoe in the third group is
            // looked up as DressUp_shoe. A key without such a row still yields a category, with no
            // items.
            std::string key = std::string(kGroups[style]) + "_" + keys[index];
            std::vector<std::string> numbers;
            if (const SecondScrollSequence* sequence = ConfigDataTemplate<SecondScrollSequence>::Tem(key))
                ZKUtils::split(sequence->sequence, "!", numbers);
            for (const std::string& number : numbers) category.items.push_back(std::atoi(number.c_str()));
            found.push_back(std::move(category));
        }
    }
    return found;
}

// Crops to the part of the body an item sits on, so small pieces fill their cell; a key not named
// here gets the whole figure.
engine::Rect regionOf(const Category& c) {
    if (c.style == MakeUp) return kFace;
    if (c.style == DressUp) {
        if (c.key == "tiara" || c.key == "earings" || c.key == "mask" || c.key == "flower") return kHead;
        if (c.key == "necklace") return kUpperBody;
        if (c.key == "shoe") return kFeet;
    }
    return kFigure;
}

// The stage's presentation, held still where the scene shows her with the panel open.
void present(ModelLayer& model, ZKLayerJson& layout, UIStyle style) {
    ModelSize size = style == DressDesign ? Small : style == MakeUp ? Big : Small02;
    ZKSkeletonAnimation* body = model.getModelSkeleton();
    // An action still running on the body could move it again after it has been placed below.
    body->stopAllActions();
    // Through another size: asking for the current one would leave an earlier shift in place.
    model.changeModelBigOrSmall(size == Big ? Small : Big, model.getModelSize(), false);
    model.changeModelBigOrSmall(size, model.getModelSize(), false);
    // The shift is added to the x that the size change left, so it has to come after that change.
    // The make-up view is not shifted.
    if (size != Big) body->setPositionX(body->getPositionX() + kPanelShift);
    // Standing still with open eyes, so that each cell shows the item and not a blink.
    model.playModelAni("aniIdle", true, 0, true);
    // The hair is held by skeletons of its own, so pausing the body alone would leave it moving.
    // Whoever wants to step the body afterwards has to resume it, as writeMakeUpFrames does.
    for (ZKSkeletonAnimation* skeleton : {body, model.getHairFront(), model.getHairBack()}) skeleton->pauseAllAnimation();
}

// As a tap on the item's thumbnail chooses it.
void wear(ModelLayer& model, const Category& c, int n) {
    // Free pieces add up instead of replacing one another, so the earlier ones are cleared to
    // leave one item in the cell.
    if (freePieceCategory(c.style, c.index)) {
        model.removeAllVectorThing();
        model.createMoveDressDesign(c.style, c.index, n, nullptr, true);
        return;
    }
    // An index without a case, such as 2 in DressDesign or DressUp, changes nothing unless the
    // free piece branch above has taken it.
    switch (c.style) {
        case DressDesign:
            if (c.index == 0) model.changeModelCoat(n, true);
            if (c.index == 1) model.changeModelSleeve(n, true);
            if (c.index == 3) model.changeModelBelt(n, true);
            return;
        case MakeUp:
            switch (c.index) {
                case 0: model.changeModelEyeBrow(n, true); return;
                case 1: model.changeModelEye(n, true); return;
                case 2: model.changeModelEyeShadow(n, true); return;
                case 3: model.changeModelMascara(n, true); return;
                case 4: model.changeModelLip(n, true); return;
                case 5: model.changeModelFacepaint(n); return;
            }
            return;
        case DressUp:
            switch (c.index) {
                case 0: model.changeModelHair(n, true); return;
                case 1: model.changeModelTiara(n, true); return;
                case 3: model.changeModelEarings(n, true); return;
                case 4: model.changeModelNecklace(n); return;
                case 5: model.changeModelMask(n); return;
                case 6: model.changeModelWing(n); return;
                case 7: model.changeModelDress(n); return;
                case 8: model.changeModelShoe(n); return;
            }
            return;
    }
}

// Fixes the picture height and lets the width follow the region's shape. The whole figure, 660 by
// 1240, gives ceil(133.06) + 8 = 142. The extra 8 is ContactSheet's padding on both sides, and the
// 30 is its caption strip of 22 plus the same padding, so the picture itself comes out 250 high.
engine::Size cellFor(const engine::Rect& region) {
    constexpr float kPictureHeight = 250, kCaption = 30;
    float width = std::ceil(kPictureHeight * region.size.width / region.size.height) + 8;
    return engine::Size(std::max(width, 110.f), kPictureHeight + kCaption);
}

void frame() { engine::Director::getInstance()->mainLoop(); }

void writeCategory(ModelLayer& model, ZKLayerJson& layout, const Category& c, const std::string& path) {
    engine::Rect region = regionOf(c);
    // Rounds up: 23 items in 10 columns give 32 / 10 = 3 rows.
    int rows = (int(c.items.size()) + kColumns - 1) / kColumns;
    ContactSheet sheet(std::min(kColumns, int(c.items.size())), rows, cellFor(region),
                       formatPath("Princess %i: %s (%zu)", g_selectPrincess, c.key.c_str(), c.items.size()));
    if (!sheet.isReady()) return;
    // Takes off what the previous sheet left on her, so a sheet does not depend on the order they
    // are written in.
    model.resetAllDressUpAndMakeUpWithModel();
    present(model, layout, c.style);
    for (int n : c.items) {
        wear(model, c, n);
        frame();  // bound pieces take their places
        // The body is passed, not the layout, because the regions are measured from the body's own
        // origin.
        sheet.add(model.getModelSkeleton(), region, formatPath("%s %i", c.key.c_str(), n));
    }
    sheet.save(path);
}

// Runs `animation` from its start on the body alone up to just past the key where `part` shows `frame`.
bool seekFrame(ModelLayer& model, const char* animation, const char* part, int frame) {
    ZKSkeletonAnimation* body = model.getModelSkeleton();
    std::string value = std::to_string(frame);
    // The last argument is what comes back when the animation has no such key. The function then
    // returns before touching the model, which keeps the pose it had.
    float time = body->getAnimationEventTime(animation, part, value.c_str(), -1);
    if (time < 0) return false;
    // Started afresh each time, because the key's time counts from the start of the animation and
    // update only moves forward from where the body stands.
    model.playModelAni(animation, false, 0, true);
    // The extra millisecond carries the body past the key, where rounding might otherwise stop it
    // just short.
    body->update(time + 0.001f);
    return true;
}

void writeMakeUpFrames(ModelLayer& model, ZKLayerJson& layout, const std::string& path) {
    constexpr int kItems = 11, kFrames = 3;
    // One row per item number, with three eye cells followed by three lip cells: 6 columns by 11
    // rows.
    ContactSheet sheet(2 * kFrames, kItems, engine::Size(230, 150),
                       formatPath("Princess %i: make-up frames (eyes 1-3, lips 1-3)", g_selectPrincess));
    if (!sheet.isReady()) return;
    model.resetAllDressUpAndMakeUpWithModel();
    present(model, layout, MakeUp);
    // present has paused the body, and seekFrame relies on update moving it. The hair stays
    // paused.
    model.getModelSkeleton()->resumeAllAnimation(1);
    for (int n = 1; n <= kItems; ++n) {
        // The three kinds can be worn together, so one dressing serves the whole row.
        model.changeModelEyeShadow(n, false);
        model.changeModelMascara(n, false);
        model.changeModelLip(n, false);
        for (int f = 1; f <= kFrames; ++f) {
            // A missing frame is logged but its cell is still drawn; skipping it would shift every
            // later cell out of its column.
            if (!seekFrame(model, "aniIdle", "eyeL", f)) engine::log("lookbook", "no eye frame %i", f);
            // The frame number is read back from the model and not taken from f, so after a failed
            // seek the caption still tells what is shown.
            sheet.add(model.getModelSkeleton(), kEyes, formatPath("eyes %i frame %i", n, model.getEyeLFrame()));
        }
        for (int f = 1; f <= kFrames; ++f) {
            if (!seekFrame(model, "aniHappy02", "lip", f)) engine::log("lookbook", "no lip frame %i", f);
            sheet.add(model.getModelSkeleton(), kMouth, formatPath("lip %i frame %i", n, model.getLipFrame()));
        }
    }
    // Returns her to the looping idle animation; the last seek left her part way through one that
    // plays once.
    model.playModelAni("aniIdle", true, 0, true);
    sheet.save(path);
}

// One item of every category, chosen in her dressing stages, then shown in each presentation.
void writeSizes(ModelLayer& model, ZKLayerJson& layout, const std::vector<Category>& all, const std::string& path) {
    ContactSheet sheet(3, 1, engine::Size(300, 560), formatPath("Princess %i: dressed, in her three sizes", g_selectPrincess));
    if (!sheet.isReady()) return;
    model.resetAllDressUpAndMakeUpWithModel();
    for (const Category& c : all) {
        // An empty list must be skipped as well, since the pick below takes a remainder by its
        // size.
        if (c.items.empty() || c.key == "dress") continue;  // the all-in-one dress would hide the design
        present(model, layout, c.style);
        // Varies the pick by princess and category: princess 2, index 3 and 10 items give (14 + 9)
        // % 10 = 3, the fourth item.
        int n = c.items[(g_selectPrincess * 7 + c.index * 3) % c.items.size()];
        // Calls the model directly because wear would first remove the free pieces chosen for
        // earlier categories.
        if (freePieceCategory(c.style, c.index)) model.createMoveDressDesign(c.style, c.index, n, nullptr, true);
        else wear(model, c, n);
    }
    // The whole design area that main sets on the view, as the layout and not just the body is
    // drawn here.
    const engine::Rect screen(0, 0, 768, 1363);
    for (ModelSize size : {Small, Big, Small02}) {
        model.changeModelBigOrSmall(size, model.getModelSize(), false);
        for (int i = 0; i < 3; ++i) frame();
        const char* names[] = {"small", "big", "small 02"};
        // The size value itself is the index, so Small, Big and Small02 have to be 0, 1 and 2.
        sheet.add(&layout, screen, names[size]);
    }
    sheet.save(path);
}

}  // namespace

bool writePrincessPages(int princess, const std::string& folder) {
    // Set ahead of the layout and model, and read again by the sheet titles and by the item picks
    // in writeSizes.
    g_selectPrincess = princess;
    std::string layoutFile = formatPath("game/json/game%02i.json", princess);
    engine::Scene* scene = engine::Scene::create();
    ZKLayerJson* layout = ZKLayerJson::create(layoutFile.c_str());
    ModelLayer* model = layout ? ModelLayer::create(layout) : nullptr;
    // A layout that failed to load leaves model null too, so this one test covers both.
    if (!model || !model->getModelSkeleton()) {
        engine::log("lookbook", "princess %i: no dressing layout with a model in %s", princess, layoutFile.c_str());
        return false;
    }
    scene->addChild(layout);
    scene->addChild(model, 100);
    engine::Director::getInstance()->replaceScene(scene);
    // One turn of the loop lets the director take up the new scene before anything is dressed or
    // drawn.
    frame();

    std::vector<Category> all = categories();
    for (const Category& c : all) {
        static const char* const kGroupFiles[] = {"1_dressDesign", "2_makeUp", "3_dressUp"};
        // Files are numbered from 1 although the index starts at 0: index 8 with key shoe in
        // DressUp becomes 3_dressUp_09_shoe.png.
        std::string path = formatPath("%s/%s_%02i_%s.png", folder.c_str(), kGroupFiles[c.style], c.index + 1, c.key.c_str());
        writeCategory(*model, *layout, c, path);
    }
    writeMakeUpFrames(*model, *layout, folder + "/2_makeUp_frames.png");
    writeSizes(*model, *layout, all, folder + "/0_sizes.png");
    return true;
}

}  // namespace lookbook
