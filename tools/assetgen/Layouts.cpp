// Layouts.cpp — every layout file the scenes, dialogs and loading screens load, with the node
// names their code looks up, placed in the 768 x 1363 design space (y up); and one version-1
// layout with a sprite sheet.
#include "tools/assetgen/Catalog.h"
#include "tools/assetgen/Generators.h"
#include "tools/assetgen/Layout.h"
#include "tools/assetgen/UiArt.h"
#include "tools/assetgen/UiPaths.h"

namespace assetgen {

namespace {

// Builds each layout as a node tree in memory and writes it out as JSON. A screen starts from
// screenLayout() and a dialog from a plain layer 600 wide; children are then pushed in drawing
// order, so a later sibling covers an earlier one. Positions count from the lower-left corner of
// the parent. A timeline finds its node by name alone, so renaming a node means renaming it in its
// timeline too. addLayoutJobs() only queues the work: no tree is built until the job runs.
constexpr double kMidX = kDesignW / 2.0, kMidY = kDesignH / 2.0;
const char* kModelJson = "game/skeleton/model/model.json";
const char* kFairyJson = "game/skeleton/fairy/fairy.json";

// Works on its own copy, so it can wrap a builder call inside push_back. The node stays in the
// tree and is written with its visible flag off.
LayoutNode hidden(LayoutNode n) {
    n.visible = false;
    return n;
}

// Princess numbers count from 1. Whatever is neither 1 nor 2 gets the stars, so a fourth princess
// would share them with the third.
const char* fxOf(int princess) { return princess == 1 ? ui::kFxPetals : princess == 2 ? ui::kFxLeaves : ui::kFxStars; }

Layout welcome() {
    Layout l = screenLayout("welcome");
    auto& c = l.root.children;
    c.push_back(sprite("bg_welcome", ui::background("welcome"), kMidX, kMidY));
    c.push_back(skeleton("QZSpine_logo", "game/skeleton/logo/logo.json", kMidX, 1080, 1, ""));
    // Goes in ahead of the button at the same point, so the sparkle shows from behind it.
    c.push_back(particle("Particle_play", ui::kFxSparkle, kMidX, 420));
    c.push_back(sprite("play", ui::kPlay, kMidX, 420));
    c.push_back(particle("Particle_play01", ui::kFxStars, 190, 330));
    c.push_back(particle("Particle_play02", ui::kFxHearts, 580, 330));
    c.push_back(skeleton("QZSpine_fairy", kFairyJson, kMidX, 420, 1.2, "aniaAtion"));
    l.duration = 120;
    // Each frame is index, x, y: the background swells by 3 percent up to frame 60 and shrinks
    // back. The first and last frames are equal, so a repeat shows no jump.
    l.timelines.push_back({"bg_welcome", "Scale", {{0, 1, 1}, {60, 1.03, 1.03}, {120, 1, 1}}});
    l.ranges.push_back({"aniBreath", 0, 120});
    return l;
}

// A text-free pill button of `width` x 96 with its caption as a child label.
LayoutNode captioned(const std::string& name, const std::string& file, double x, double y, double width,
                     const std::string& caption, unsigned color) {
    LayoutNode n = sprite(name, file, x, y);
    // The label is placed from the sprite's own lower-left corner, so `width` must be the
    // picture's real width or the caption sits off centre. A y of 51 is slightly above the middle
    // (48) of the 96-high pill. The child's name is derived: "award002" gets "award002Text".
    n.children.push_back(label(name + "Text", caption, width / 2, 51, 40, color));
    return n;
}

// The title on a panel's title bar (drawn 58 points below the panel's top).
LayoutNode panelTitle(const std::string& name, const std::string& text, double panelHeight, unsigned color) {
    // An x of 300 is the middle of a 600-wide panel, the width both dialogs use. Heights of 560
    // and 620 give y 502 and 562.
    return label(name, text, 300, panelHeight - 58, 44, color);
}

Layout award() {
    Layout l;
    // Replaces the default root with a layer of the panel's size, so the positions below are
    // relative to the panel, not the screen. The background sits at half of 600 x 560 and must
    // follow if the size changes.
    l.root = layer("award", 0, 0, 600, 560);
    auto& c = l.root.children;
    c.push_back(sprite("awardBg", ui::kAwardPanel, 300, 280));
    c.push_back(panelTitle("awardTitle", "每周之星", 560, 0x6a3c00));
    c.push_back(label("countdownTitle", "距离下次评选还有", 300, 380, 40, 0xb05a00));
    c.push_back(label("countdownLabel", "5 天", 300, 290, 64, 0xff5fa2));
    c.push_back(captioned("award002", ui::kAwardGo, 300, 130, 240, "去参加", 0xffffff));
    c.push_back(sprite("close", ui::kClose, 560, 510));
    return l;
}

Layout selection() {
    Layout l = screenLayout("main");
    auto& c = l.root.children;
    c.push_back(sprite("bg_main", ui::background("main"), kMidX, kMidY));
    c.push_back(sprite("title", ui::kTitle, kMidX, 1150));
    // One height per princess, with the middle one 80 higher. The loop indexes this with p - 1, so
    // raising kPrincesses above 3 needs more entries here.
    const double ys[] = {250, 330, 250};
    for (int p = 1; p <= kPrincesses; ++p) {
        double x = kSelectionPrincessX[p - 1], y = ys[p - 1];
        // The pedestal comes before the skeleton, so she stands in front of it. Princess 2 gives
        // "pedestal02" at y 340, with her skeleton at 330.
        c.push_back(sprite(format("pedestal%02i", p), ui::kPedestal, x, y + 10));
        c.push_back(particle(format("Particle_modle%02i", p), fxOf(p), x, y + 60));
        c.push_back(skeleton(format("QZSpine_begin%02i", p), format("game/skeleton/princess%02i/princess%02i.json", p, p), x, y,
                             0.8, "aniIdle"));
        c.push_back(particle(format("Particle_enter%02i", p), ui::kFxSparkle, x, y + 300));
        // A layer is placed by its lower-left corner, unlike the sprites around it, so half the
        // width of 240 is taken off x to centre the area on her. It reaches from her y up to y +
        // 560.
        LayoutNode area = layer(format("game%02i", p), x - 120, y, 240, 560);
        c.push_back(area);
        // Starts hidden. The name pads the princess number to three digits, not two as in the
        // other names here: princess 1 gives "talk_modle001_001".
        c.push_back(hidden(sprite(format("talk_modle%03i_001", p), format("game/05_UI/modle%03i_001.png", p),
                                  talkBubbleCentreX(p), y + 640)));
    }
    c.push_back(particle("Particle_book", ui::kFxSparkle, 648, 90));
    c.push_back(sprite("book", ui::kBook, 648, 90));
    l.duration = 120;
    // The title floats up 20 points by frame 60 and returns. These are absolute positions, so they
    // must be changed together with the sprite's own 1150.
    l.timelines.push_back({"title", "Position", {{0, kMidX, 1150}, {60, kMidX, 1170}, {120, kMidX, 1150}}});
    l.ranges.push_back({"aniTitle", 0, 120});
    return l;
}

Layout talk() {
    Layout l = screenLayout("talk");
    l.root.children.push_back(sprite("welcome_001", "game/05_UI/welcome_001.png", kMidX, 200));
    return l;
}

// The dressing scene of princess p. Presentations: small (dress design) full figure, big
// (make-up) her face filling the screen, small 02 (dress-up) a little larger with room for hair.
Layout dressing(int p) {
    // The root name, the background picture and the file name in addLayoutJobs() use the same
    // "game%02i" pattern, so princess 2 has "game02" in each.
    Layout l = screenLayout(format("game%02i", p));
    auto& c = l.root.children;
    c.push_back(sprite("bg_game", ui::background(format("game%02i", p).c_str()), kMidX, kMidY));
    c.push_back(skeleton(format("QZSpine_bg%02i", p), format("game/skeleton/scene/bg%02i.json", p), kMidX, 130, 1, "aniIdle"));
    // The three stages share one position, so a later one covers an earlier one while both are
    // visible. The temporary string behind c_str() lives until the whole statement ends, long
    // enough for the call.
    for (int s = 1; s <= 3; ++s) c.push_back(sprite(format("stage%02i", s), ui::background(format("stage%02i", s).c_str()), kMidX, kMidY));
    c.push_back(sprite("bg_show", ui::background("show"), kMidX, kMidY));
    c.push_back(skeleton("QZSpine_stage", "game/skeleton/scene/stage.json", kMidX, 120, 1, "aniIdle"));
    // With her face at skeleton y 905, a scale of 0.85 puts it at 150 + 769 = about 919 on screen,
    // and the 0.92 of the next model at 110 + 833 = about 943.
    c.push_back(skeleton("smallModel", kModelJson, kMidX, 150, 0.85, ""));
    c.push_back(skeleton("smallModel_02", kModelJson, kMidX, 110, 0.92, ""));
    // Her falling petals, leaves or stars drift behind her, so that they never cover her face.
    c.push_back(particle(format("Particle_game%02i", p), fxOf(p), kMidX, 1000));
    c.push_back(particle("Particle_show02", fxOf(p), 150, 1200));
    // Big: her face (skeleton y 905) at screen y 800, a little left so the open panel spares it.
    LayoutNode big = skeleton("bigModel", kModelJson, 340, 800 - 905 * 2.1, 2.1, "aniIdle");
    // The hair is a child of the body at 0, 0 and scale 1, so it inherits the body's position and
    // its scale of 2.1. Its own offset or scale would pull it off her head.
    big.children.push_back(skeleton("hairBackSpine", "game/skeleton/hairBack/hairBack.json", 0, 0, 1, "aniIdle"));
    big.children.push_back(skeleton("hairFrontSpine", "game/skeleton/hairFront/hairFront.json", 0, 0, 1, "aniIdle"));
    c.push_back(big);
    c.push_back(skeleton("QZSpine_upper", "game/skeleton/scene/upper.json", kMidX, kDesignH, 1, "aniIdle"));
    // Drop areas, where the small presentation stands once the panel has pushed her left. A piece
    // chosen by a tap lands a little below an area's centre: skirt pieces on the middle of her
    // skirt, flowers in the hair on top of her head (small 02, the dress-up presentation).
    c.push_back(layer("lightLayer", 90, 140, 470, 880));
    c.push_back(layer("decorationLayer", 140, 180, 370, 650));
    c.push_back(layer("skirtLayer", 140, 240, 370, 440));
    // Spans y 914 to 1234, so its centre is (320, 1074), above her face at about 943 in
    // smallModel_02. Moving or rescaling that model means moving this area as well.
    c.push_back(layer("headLayer", 170, 914, 300, 320));
    c.push_back(sprite("last", ui::kLast, 580, 1300));
    c.push_back(sprite("next", ui::kNext, 700, 1300));
    c.push_back(particle("Particle_next", ui::kFxSparkle, 700, 1300));
    c.push_back(sprite("left", ui::kLeft, 70, kMidY));
    c.push_back(sprite("right", ui::kRight, kDesignW - 70, kMidY));
    // The middle, then two spots 164 points to either side of it (384 - 164 and 384 + 164). Effect
    // 1 is thus the central one, and gets a different particle from effects 2 and 3.
    const double xs[] = {kMidX, 220, 548};
    for (int i = 1; i <= 3; ++i) {
        c.push_back(particle(format("Particle_changedress%02i", i), i == 1 ? ui::kFxSparkle : ui::kFxHearts, xs[i - 1], 560));
        c.push_back(particle(format("Particle_changewing%02i", i), i == 1 ? ui::kFxStars : ui::kFxSparkle, xs[i - 1], 820));
    }
    c.push_back(particle("Particle_show01", ui::kFxConfetti, kMidX, kDesignH));
    c.push_back(particle("Particle_show03", ui::kFxHearts, kMidX, 300));
    c.push_back(particle("Particle_chageStage", ui::kFxStars, kMidX, kMidY));
    return l;
}

Layout photo() {
    Layout l = screenLayout("photo");
    auto& c = l.root.children;
    for (int s = 1; s <= 3; ++s) c.push_back(sprite(format("stage%02i", s), ui::background(format("stage%02i", s).c_str()), kMidX, kMidY));
    // Comes after the stages, so the frame lies over whichever of them is visible.
    c.push_back(sprite("photo", ui::kPhotoFrame, kMidX, kMidY));
    c.push_back(particle("Particle_changeModle", ui::kFxSparkle, kMidX, kMidY));
    c.push_back(sprite("return", ui::kBack, 60, 1303));
    c.push_back(sprite("left", ui::kLeft, 70, kMidY));
    c.push_back(sprite("right", ui::kRight, kDesignW - 70, kMidY));
    c.push_back(sprite("delete", ui::kDelete, 60, 60));
    c.push_back(sprite("phone", ui::kPhone, kDesignW - 60, 60));
    c.push_back(sprite("show", ui::kShow, kMidX, 60));
    // The digit picture is a child, placed from the plate's lower-left corner, so it moves along
    // with the plate.
    LayoutNode number = sprite("number", ui::kNumberPlate, kMidX, 1303);
    number.children.push_back(sprite("nowNo", "game/05_UI/photo/number01.png", 100, 55));
    c.push_back(number);
    return l;
}

// The number n is part of each node name as well as of the pictures, so code that looks up nodes
// must build the same two-digit names, such as "loading03_text".
Layout loading(int n) {
    Layout l = screenLayout(format("loading%02i", n));
    auto& c = l.root.children;
    c.push_back(sprite(format("loading%02i_bg001", n), ui::background(format("loading%02i", n).c_str()), kMidX, kMidY));
    c.push_back(sprite(format("loading%02i_bg003", n), ui::loadingEmblem(n), kMidX, 760));
    c.push_back(sprite(format("loading%02i_text", n), ui::kLoadingText, kMidX, 460));
    l.duration = 60;
    // Alpha is the fourth member of a frame, so the unused x and y must be written as zeros before
    // it. The text fades from 255 to 150 at frame 30 and back by 60, which lets the range repeat
    // smoothly.
    l.timelines.push_back({format("loading%02i_text", n), "Alpha", {{0, 0, 0, 255}, {30, 0, 0, 150}, {60, 0, 0, 255}}});
    l.ranges.push_back({"aniLoading", 0, 60});
    return l;
}

Layout infoDialog() {
    Layout l;
    // Built like award() but 60 points taller. The close button keeps the same distance from the
    // corner, 40 from the right and 50 from the top, and the three buttons are 120 apart.
    l.root = layer("infoDialog", 0, 0, 600, 620);
    auto& c = l.root.children;
    c.push_back(sprite("infoBg", ui::kInfoPanel, 300, 310));
    c.push_back(panelTitle("infoTitle", "仙女公主换装", 620, 0xffffff));
    c.push_back(label("infoText", "和三位仙女公主一起换装吧！", 300, 500, 34, 0x6b3fb5));
    c.push_back(captioned("likeUs", ui::kLikeUs, 300, 390, 300, "喜欢我们", 0xffffff));
    c.push_back(captioned("contactUs", ui::kContactUs, 300, 270, 300, "联系我们", 0xffffff));
    c.push_back(captioned("rateUs", ui::kRateUs, 300, 150, 300, "给我们评分", 0x6a3c00));
    c.push_back(sprite("close", ui::kInfoClose, 560, 570));
    return l;
}

// A version-1 layout: a panel with images from a sprite sheet, a button (text without a font:
// no title), a label, a skeleton and named animations, the members the version-1 reader takes.
std::string versionOneLayout() {
    // A raw string is written out character for character, so the backslashes in "customProperty"
    // reach the file, where they escape the quotes of a JSON text stored inside a JSON string. The
    // sizes and positions are typed in and do not follow kDesignW and kDesignH. The names under
    // "actionnodelist" repeat widget names from the tree and must change with them.
    return R"({
 "textures": ["emblems.plist"],
 "texturesPng": ["emblems.png"],
 "widgetTree": {
  "classname": "Panel",
  "options": {"name": "root", "width": 768, "height": 1363, "anchorPointX": 0, "anchorPointY": 0},
  "children": [
   {"classname": "ImageView", "options": {"name": "flower", "x": 184, "y": 881, "fileNameData": {"path": "emblem01.png"}}, "children": []},
   {"classname": "ImageView", "options": {"name": "leaf", "x": 384, "y": 941, "fileNameData": {"path": "emblem02.png"}}, "children": []},
   {"classname": "ImageView", "options": {"name": "butterfly", "x": 584, "y": 881, "fileNameData": {"path": "emblem03.png"}}, "children": []},
   {"classname": "Button", "options": {"name": "ok", "x": 384, "y": 381, "normalData": {"path": "emblem04.png"}, "text": "OK", "fontSize": 40}, "children": []},
   {"classname": "QZSpineView", "options": {"name": "fairy", "x": 384, "y": 161, "customProperty": "{\"JsonFile\": \"game/skeleton/fairy/fairy.json\", \"AtlasFile\": \"game/skeleton/fairy/fairy.atlas\", \"Animation\": \"aniIdle\", \"AniLoop\": true}"}, "children": []},
   {"classname": "Label", "options": {"name": "caption", "x": 384, "y": 561, "text": "Three princesses", "fontSize": 44, "colorR": 200, "colorG": 60, "colorB": 140, "areaWidth": 600, "areaHeight": 80, "hAlignment": 1, "vAlignment": 1}, "children": []}
  ]
 },
 "animation": {"actionlist": [
  {"name": "aniBounce", "loop": true, "unittime": 0.1, "actionnodelist": [
   {"name": "flower", "ActionTag": 7001, "actionframelist": [
    {"frameid": 0, "positionx": 184, "positiony": 881, "scalex": 1, "scaley": 1, "opacity": 255},
    {"frameid": 10, "positionx": 184, "positiony": 941, "scalex": 1.1, "scaley": 1.1, "opacity": 255, "tweenType": 2},
    {"frameid": 20, "positionx": 184, "positiony": 881, "scalex": 1, "scaley": 1, "opacity": 255, "tweenType": 1}]},
   {"name": "butterfly", "ActionTag": 7002, "actionframelist": [
    {"frameid": 0, "positionx": 584, "positiony": 881, "rotation": 0},
    {"frameid": 15, "positionx": 584, "positiony": 921, "rotation": 12, "tweenType": 26},
    {"frameid": 30, "positionx": 584, "positiony": 881, "rotation": 0, "tweenType": 3}]}
  ]},
  {"name": "aniSway", "loop": false, "unittime": 0.1, "actionnodelist": [
   {"name": "leaf", "ActionTag": 7003, "actionframelist": [
    {"frameid": 0, "positionx": 384, "positiony": 941, "rotation": 0},
    {"frameid": 8, "positionx": 384, "positiony": 941, "rotation": -10, "tweenType": 4},
    {"frameid": 16, "positionx": 384, "positiony": 941, "rotation": 10, "tweenType": 6},
    {"frameid": 24, "positionx": 384, "positiony": 941, "rotation": 0, "tweenType": 5}]}
  ]}
 ]}
}
)";
}

}  // namespace

// The job keeps a reference to `pack`, so the Pack must outlive the run of the jobs, not just this
// call.
void addLayoutJobs(Pack& pack, std::vector<Job>& jobs) {
    jobs.push_back({"layouts", [&pack] {
        // toJson() changes the layout while numbering its nodes, which is fine here because each
        // layout is a fresh temporary used once.
        pack.writeText("game/json/welcome.json", welcome().toJson());
        pack.writeText("game/json/award.json", award().toJson());
        pack.writeText("game/json/main.json", selection().toJson());
        pack.writeText("game/json/talk.json", talk().toJson());
        for (int p = 1; p <= kPrincesses; ++p) pack.writeText(format("game/json/game%02i.json", p), dressing(p).toJson());
        pack.writeText("game/json/photo.json", photo().toJson());
        // The upper limit is a plain 4, separate from kPrincesses; a fifth loading screen needs
        // this limit raised and its pictures made.
        for (int n = 1; n <= 4; ++n) pack.writeText(format("game/json/loading%02i.json", n), loading(n).toJson());
        pack.writeText("infoDialog/infoDialog.json", infoDialog().toJson());
        // Already JSON text, so it skips Layout and toJson(), which write version 2 only.
        pack.writeText("game/json/v1/emblems_v1.json", versionOneLayout());
    }});
}

}  // namespace assetgen
