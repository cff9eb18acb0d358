// ModelSkeletons.cpp — the princess body, her front and back hair, and the wings.
// Every slot the game fills has a setup attachment with the box of its pictures (a transparent
// "blank" region where she wears nothing at first), because replaced pictures take that box.
#include "tools/assetgen/Atlas.h"
#include "tools/assetgen/Catalog.h"
#include "tools/assetgen/Generators.h"
#include "tools/assetgen/HairArt.h"
#include "tools/assetgen/ItemArt.h"
#include "tools/assetgen/ModelRig.h"
#include "tools/assetgen/Princess.h"

#include <algorithm>

namespace assetgen {

using namespace figure;

namespace {

// The slot name also serves as attachment key and, for worn slots, as the picture's name in the
// atlas, so all three change together.
struct BodySlot {
    const char* slot;
    Box box;
    const char* bone;
    bool worn;  // shows a real picture in the setup pose (princess 1's look)
};

// Draw order, back to front.
const std::vector<BodySlot>& bodySlots() {
    // The eye parts depend on this order: eyeShadow follows yanbai, eye and yankuang because its
    // lid must cover them in a blink, and mascara follows eyeShadow so the lashes stay visible on
    // the lid.
    static const std::vector<BodySlot> slots = {
        {"hair", kPlaceholder, "head", false},   {"body", kBody, "hip", true},
        {"shoey", kPlaceholder, "hip", false},   {"shoez", kPlaceholder, "hip", false},
        {"shoeL", kShoeL, "hip", false},         {"shoeR", kShoeR, "hip", false},
        {"skirt", kPlaceholder, "hip", false},   {"dress", kDress, "hip", false},
        {"coat", kCoat, "hip", false},           {"sleeve", kSleeve, "hip", false},
        {"necklace", kNecklace, "hip", false},   {"decoration", kPlaceholder, "hip", false},
        {"face", kFace, "head", true},           {"facepaint", kFace, "head", false},
        {"yanbaiL", kEyeL, "head", true},        {"yanbaiR", kEyeR, "head", true},
        {"eyeL", kEyeL, "head", true},           {"eyeR", kEyeR, "head", true},
        {"yankuangL", kEyeL, "head", true},      {"yankuangR", kEyeR, "head", true},
        {"eyeShadowL", kEyeL, "head", true},     {"eyeShadowR", kEyeR, "head", true},
        {"mascaraL", kEyeL, "head", true},       {"mascaraR", kEyeR, "head", true},
        {"eyeBrowL", kBrowL, "head", true},      {"eyeBrowR", kBrowR, "head", true},
        {"lip", kLip, "head", true},             {"mask", kMask, "head", false},
    };
    return slots;
}

// Princess 1 with her first look, for the setup pose.
Canvas setupPicture(const std::string& slot) {
    // Only a final R marks the right side; names such as lip count as not right. The two calls
    // that pass !right take the flag the other way round.
    bool right = slot.back() == 'R';
    if (slot == "body") return drawBody(1);
    if (slot == "face") return drawFace(1);
    if (slot.rfind("yanbai", 0) == 0) return drawEyeWhite(1, !right);
    if (slot.rfind("yankuang", 0) == 0) return drawEyeRim(1, !right);
    if (slot.rfind("eyeShadow", 0) == 0) return drawEyeShadow(1, right, 1, 1);
    if (slot.rfind("mascara", 0) == 0) return drawMascara(1, right, 1, 1);
    if (slot.rfind("eyeBrow", 0) == 0) return drawEyeBrow(1, right);
    // This test must stay below those for eyeShadow and eyeBrow, which also begin with eye.
    // Whatever matches no test gets the lip picture, so a new worn slot needs its own branch.
    if (slot.rfind("eye", 0) == 0) return drawEye(13, right);
    return drawLip(1, 1);
}

// Builds slots, regions and pictures in one pass over bodySlots, so the table alone decides the
// draw order and which pictures enter the atlas.
void writeModel(Pack& pack) {
    SpineSkeleton s;
    s.name = "model";
    s.width = kBody.w;
    s.height = 1100;
    addModelBones(s, true);
    std::vector<AtlasPicture> pictures;
    pictures.push_back({"blank", Canvas(4, 4)});
    SpineSkin& skin = s.skin("default");
    for (const BodySlot& b : bodySlots()) {
        s.slots.push_back({b.slot, b.bone, b.slot});
        // A worn slot leaves the path empty, so its key names the picture; the others all point at
        // the one blank picture but keep the size of their own box.
        skin.regions.push_back(figureRegion(b.slot, b.slot, b.box, b.bone, b.worn ? "" : "blank"));
        if (b.worn) pictures.push_back({b.slot, setupPicture(b.slot)});
    }
    // The belt slot only marks where the belt sparkle goes; the belt is a sprite on the bone.
    s.slots.push_back({"belt", "belt", ""});
    addModelAnimations(s, true);
    pack.writeText("game/skeleton/model/model.json", s.toJson());
    writeAtlas(pack, "game/skeleton/model/model", std::move(pictures));
}

// Each hair skin brings its own slots, and its regions fill only those, so choosing a skin shows
// that hair and leaves the slots of the other skins empty.
void writeHair(Pack& pack, bool front) {
    SpineSkeleton s;
    s.name = front ? "hairFront" : "hairBack";
    s.width = 480;
    s.height = 1100;
    // The slots here all hang on the head, so the short bone chain is enough.
    addModelBones(s, false);
    std::vector<AtlasPicture> pictures;
    pictures.push_back({"blank", Canvas(4, 4)});
    // Part numbers in drawing order, back to front: in the back skeleton part 4 lies deepest, in
    // the front one part 6 lies on top.
    static const int backOrder[] = {4, 1, 2, 3};
    static const int frontOrder[] = {5, 7, 8, 9, 10, 6};
    for (int skinNo = 1; skinNo <= kHairSkins; ++skinNo) {
        SpineSkin& skin = s.skin(format("hair%02i", skinNo));
        // Skin 3 with part 7 becomes slot hair003_07 in skin hair03. One string serves as slot,
        // key and picture name, which is how the region finds its picture.
        auto addPart = [&](int part) {
            std::string slot = format("hair%03i_%02i", skinNo, part);
            s.slots.push_back({slot, "head", slot});
            skin.regions.push_back(figureRegion(slot, slot, hairPartBox(skinNo, part), "head"));
            pictures.push_back({slot, drawHairPart(skinNo, part, skinNo)});
        };
        if (front) for (int part : frontOrder) addPart(part);
        else for (int part : backOrder) addPart(part);
    }
    // Asked for only after the hair skins, so that it stands last in s.skins. The rotation below
    // relies on this: hair01, hair02, default turns into default, hair01, hair02.
    SpineSkin& base = s.skin("default");
    std::vector<std::pair<const char*, Box>> extras;
    if (front) extras = {{"mask", kMask}, {"earingsR", kEaringR}, {"tiara", kTiara}};
    else extras = {{"earingsL", kEaringL}};
    for (const auto& [slot, box] : extras) {
        // These slots are added after the hair slots and so are drawn over the hair of the same
        // skeleton.
        s.slots.push_back({slot, "head", slot});
        base.regions.push_back(figureRegion(slot, slot, box, "head", "blank"));
    }
    // Default skin first, as exporters write it.
    std::rotate(s.skins.begin(), s.skins.end() - 1, s.skins.end());
    // No face events here, only the bone movement shared with the body.
    addModelAnimations(s, false);
    std::string file = front ? "game/skeleton/hairFront/hairFront" : "game/skeleton/hairBack/hairBack";
    pack.writeText(file + ".json", s.toJson());
    writeAtlas(pack, file, std::move(pictures));
}

// Each wing has its own bone 4 units from the middle, so the flap turns it about its root and not
// about the picture's centre.
void writeWings(Pack& pack) {
    SpineSkeleton s;
    s.name = "wings";
    s.width = kWingW * 2;
    s.height = kWingH;
    s.bones = {{"root", "", 0, 0}, {"wingL", "root", -4, 0}, {"wingR", "root", 4, 0}};
    s.slots = {{"wingL", "wingL", "wingL"}, {"wingR", "wingR", "wingR"}};
    SpineSkin& skin = s.skin("default");
    // The wing's root is the middle of its right edge; the right wing is the mirrored picture.
    SpineRegion left{"wingL", "wingL", "", -kWingW / 2.0 + 6, 0, 0, 1, 1, double(kWingW), double(kWingH)};
    // The negative x scale does the mirroring. Both regions are shifted 6 units back past their
    // bone, so the roots overlap the turning point.
    SpineRegion right{"wingR", "wingR", "", kWingW / 2.0 - 6, 0, 0, -1, 1, double(kWingW), double(kWingH)};
    skin.regions = {left, right};
    SpineAnimation idle;
    // The wings turn in opposite directions to stay mirror images, while the narrowing to 0.92 is
    // the same for both. Each track returns to its start at 0.8 seconds.
    idle.bones["wingL"].rotate = {{0, 0}, {0.4, -9}, {0.8, 0}};
    idle.bones["wingR"].rotate = {{0, 0}, {0.4, 9}, {0.8, 0}};
    idle.bones["wingL"].scale = {{0, 1, 1}, {0.4, 0.92, 1}, {0.8, 1, 1}};
    idle.bones["wingR"].scale = {{0, 1, 1}, {0.4, 0.92, 1}, {0.8, 1, 1}};
    s.animations["aniIdle"] = idle;
    pack.writeText("game/skeleton/wings/wings.json", s.toJson());
    std::vector<AtlasPicture> pictures;
    pictures.push_back({"wingL", drawWing(1)});
    // The same unmirrored picture as wingL, stored under a second name for the other slot; its
    // region flips it.
    pictures.push_back({"wingR", drawWing(1)});
    writeAtlas(pack, "game/skeleton/wings/wings", std::move(pictures));
}

}  // namespace

// Only queues the work; nothing is drawn until a job runs. The jobs hold a reference to pack, so
// it must outlive them.
void addModelSkeletonJobs(Pack& pack, std::vector<Job>& jobs) {
    jobs.push_back({"skeleton: model", [&pack] { writeModel(pack); }});
    jobs.push_back({"skeleton: hair front", [&pack] { writeHair(pack, true); }});
    jobs.push_back({"skeleton: hair back", [&pack] { writeHair(pack, false); }});
    jobs.push_back({"skeleton: wings", [&pack] { writeWings(pack); }});
}

}  // namespace assetgen
