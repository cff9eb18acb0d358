// Catalog.cpp — the item categories, hair skins, sound files and the required-path list.
#include "tools/assetgen/Catalog.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace assetgen {

// Keeps the naming scheme of the generated files in one place. The category table supplies group,
// index, key and item count; the path functions turn these into file names, and requiredPaths
// walks the table and adds the fixed names to get the full list. Paths are built with this
// printf-style helper, whose arguments must match the pattern in number and type, and whose result
// is cut at 511 characters. Strings go in as C strings, not as std::string.
std::string format(const char* pattern, ...) {
    char buffer[512];
    va_list args;
    va_start(args, pattern);
    std::vsnprintf(buffer, sizeof buffer, pattern, args);
    va_end(args);
    return buffer;
}

// Built on the first call and never changed, so references into it stay valid. The index counts
// from 0 while folder names count from 1, and items run from 1 to the count: skirtUpper has index
// 2 and 61 items, so its folder is 03_skirtUpper and its files end in 001 to 061.
const std::vector<Category>& categories() {
    static const std::vector<Category> table = {
        {Group::DressDesign, 0, "coat", 50},     {Group::DressDesign, 1, "sleeve", 30},
        {Group::DressDesign, 2, "skirtUpper", 61}, {Group::DressDesign, 3, "belt", 40},
        {Group::DressDesign, 4, "decoration", 40}, {Group::DressDesign, 5, "light", 10},
        {Group::MakeUp, 0, "eyeBrow", 25},       {Group::MakeUp, 1, "eye", 20},
        {Group::MakeUp, 2, "eyeShadow", 11},     {Group::MakeUp, 3, "mascara", 11},
        {Group::MakeUp, 4, "lip", 20},           {Group::MakeUp, 5, "facepaint", 20},
        {Group::DressUp, 0, "hair", 29},         {Group::DressUp, 1, "tiara", 15},
        {Group::DressUp, 2, "flower", 20},       {Group::DressUp, 3, "earings", 20},
        {Group::DressUp, 4, "necklace", 20},     {Group::DressUp, 5, "mask", 15},
        {Group::DressUp, 6, "wing", 10},         {Group::DressUp, 7, "dress", 20},
        {Group::DressUp, 8, "shoe", 15},
    };
    return table;
}

// Group and key must both match. An unknown pair gives the first entry, coat, rather than an
// error, so a mistyped key shows up as coat paths.
const Category& category(Group group, const char* key) {
    for (const Category& c : categories())
        if (c.group == group && std::strcmp(c.key, key) == 0) return c;
    return categories().front();
}

// The result ends in a slash because callers append straight to it.
const char* groupFolder(Group group) {
    switch (group) {
        case Group::DressDesign: return "game/02_dressDesign/";
        case Group::MakeUp: return "game/03_makeUp/";
        default: return "game/04_dressUp/";
    }
}

// Decides two things that have to agree: whether thumbnailPath adds a princess folder, and whether
// requiredPaths asks for one thumbnail per princess or a single one.
bool thumbnailPerPrincess(const Category& c) {
    return c.group == Group::MakeUp && (std::strcmp(c.key, "eyeShadow") == 0 || std::strcmp(c.key, "mascara") == 0);
}

// The princess number is ignored for categories with shared thumbnails, for which requiredPaths
// passes 0. eyeShadow item 4 for princess 2 gives
// game/03_makeUp/03_eyeShadow/thum/modle02/thum004.png.
std::string thumbnailPath(const Category& c, int item, int princess) {
    std::string folder = format("%s%02i_%s/thum/", groupFolder(c.group), c.index + 1, c.key);
    if (thumbnailPerPrincess(c)) folder += format("modle%02i/", princess);
    return folder + format("thum%03i.png", item);
}

std::string iconPath(const Category& c) { return format("%sicon/%s.png", groupFolder(c.group), c.key); }

// Several hairs share a skin: 2, 13 and 22 all map to 2. The table has one entry per hair, so its
// length, the bound 29 and the hair count in categories() must change together. Numbers out of
// range get skin 1.
int hairSkin(int hair) {
    static const int skins[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 2, 8, 8,
                                6, 6, 5, 7, 5, 4, 2, 3, 10, 9, 9, 11, 11, 12};
    return hair >= 1 && hair <= 29 ? skins[hair - 1] : 1;
}

// Skin and hair number are both in the folder name: hair 14 has skin 8, so part 3 is
// 08-hair014/hair014_03.png. A changed skin entry therefore moves the files.
std::string hairPiecePath(int hair, int part) {
    return format("game/04_dressUp/01_hair/hair/%02i-hair%03i/hair%03i_%02i.png", hairSkin(hair), hair, hair, part);
}

// Lists every picture that makes up item n, each with the variant it shows. The values after the
// path are positional (side, frame, princess, part), and a branch that stops early leaves the rest
// at their defaults. n is not checked against the category's count.
std::vector<ItemFile> itemFiles(const Category& c, int n) {
    std::string key = c.key;
    std::vector<ItemFile> out;
    // Adds the left picture, then the right one. Each pattern passed in must take the same seven
    // arguments in this order; shoe 3 gives 09_shoe/shoeL/shoeL003.png and then the R twin.
    auto sides = [&](const char* folderPattern) {
        for (bool right : {false, true}) {
            const char* side = right ? "R" : "L";
            out.push_back({format(folderPattern, c.index + 1, c.key, c.key, side, c.key, side, n), right});
        }
    };
    if (c.group == Group::DressDesign) {
        out.push_back({format("game/02_dressDesign/%02i_%s/%s/%s%03i.png", c.index + 1, c.key, c.key, c.key, n)});
    } else if (key == "eyeBrow" || key == "eye") {
        sides("game/03_makeUp/%02i_%s/%s%s/%s%s%03i.png");
    } else if (key == "eyeShadow" || key == "mascara") {
        // One item has 2 * kEyeFrames * kPrincesses pictures, ordered by side, then frame, then
        // princess. Item 5 of eyeShadow, right side, frame 1, princess 1 ends in
        // eyeShadowR1/modle01/eyeShadowR005.png.
        for (bool right : {false, true})
            for (int frame = 1; frame <= kEyeFrames; ++frame)
                for (int p = 1; p <= kPrincesses; ++p) {
                    const char* side = right ? "R" : "L";
                    out.push_back({format("game/03_makeUp/%02i_%s/%s/%s%s%i/modle%02i/%s%s%03i.png", c.index + 1,
                                          c.key, c.key, c.key, side, frame, p, c.key, side, n),
                                   right, frame, p});
                }
    } else if (key == "lip") {
        // The folder number 05 is written out here, as 06 is for facepaint and 01 in
        // hairPiecePath, so reordering those categories in the table means changing these strings
        // too.
        for (int frame = 1; frame <= kLipFrames; ++frame)
            out.push_back({format("game/03_makeUp/05_lip/lip/lip%i/lip%03i.png", frame, n), false, frame});
    } else if (key == "facepaint") {
        out.push_back({format("game/03_makeUp/06_facepaint/facepaint/facepaint%03i.png", n)});
    } else if (key == "hair") {
        for (int part = 1; part <= kHairParts; ++part) out.push_back({hairPiecePath(n, part), false, 1, 0, part});
    } else if (key == "earings" || key == "shoe") {
        sides("game/04_dressUp/%02i_%s/%s%s/%s%s%03i.png");
    } else {
        // Takes the keys without a branch of their own: tiara, flower, necklace, mask, wing and
        // dress. The folder is fixed to 04_dressUp, so a new MakeUp key needs its own branch
        // above.
        out.push_back({format("game/04_dressUp/%02i_%s/%s/%s%03i.png", c.index + 1, c.key, c.key, c.key, n)});
    }
    return out;
}

const std::vector<SoundFile>& soundFiles() {
    using K = SoundKind;
    // For Voice the third string is the Chinese line itself; for Effect and Music it is a short
    // English name of the sound. Watch the near-identical file names: game_006 is an effect and
    // game006 a voice line, and Game_010 and Game_012 have a capital letter that counts on
    // case-sensitive file systems.
    static const std::vector<SoundFile> table = {
        {"sound/button.mp3", K::Effect, "pop"},
        {"sound/button03.mp3", K::Effect, "double pop"},
        {"sound/camera.mp3", K::Effect, "shutter"},
        {"sound/close.mp3", K::Effect, "falling blip"},
        {"sound/popup.mp3", K::Effect, "rising blip"},
        {"sound/play.mp3", K::Effect, "fanfare"},
        {"sound/main_009.mp3", K::Effect, "magic chime"},
        {"sound/015_SFX.mp3", K::Effect, "sparkle"},
        {"sound/017_SFX.mp3", K::Effect, "bell"},
        {"sound/main_012.mp3", K::Effect, "twinkle"},
        {"sound/game_006.mp3", K::Effect, "whoosh up"},
        {"sound/game_007.mp3", K::Effect, "whoosh down"},
        {"sound/game_008.mp3", K::Effect, "harp glissando"},
        {"sound/photomove.mp3", K::Effect, "slide"},
        {"sound/Game_010.mp3", K::Effect, "chime"},
        {"sound/game_011.mp3", K::Effect, "tick"},
        {"sound/Game_012.mp3", K::Effect, "swish chime"},
        {"sound/homepage.mp3", K::Music, "home"},
        {"sound/bg_flower.mp3", K::Music, "flower"},
        {"sound/bg_leaf.mp3", K::Music, "leaf"},
        {"sound/bg_butterfly.mp3", K::Music, "butterfly"},
        {"sound/change.mp3", K::Music, "change"},
        {"sound/title.mp3", K::Voice, "仙子公主！"},
        {"sound/lead.mp3", K::Voice, "跟我来吧！"},
        {"sound/welcome001.mp3", K::Voice, "欢迎来到仙子世界！"},
        {"sound/welcome002.mp3", K::Voice, "快来选一位公主！"},
        {"sound/welcome003.mp3", K::Voice, "欢迎回来！"},
        {"sound/welcome004.mp3", K::Voice, "今天想打扮谁呢？"},
        {"sound/flowerPrincess001.mp3", K::Voice, "我是花朵公主！"},
        {"sound/flowerPrincess002.mp3", K::Voice, "我最喜欢花了！"},
        {"sound/flowerPrincess003.mp3", K::Voice, "一起设计裙子吧！"},
        {"sound/leafPrincess001.mp3", K::Voice, "我是绿叶公主！"},
        {"sound/leafPrincess002.mp3", K::Voice, "我住在森林里！"},
        {"sound/leafPrincess003.mp3", K::Voice, "快来帮我打扮！"},
        {"sound/butterflyPrincess001.mp3", K::Voice, "我是蝴蝶公主！"},
        {"sound/butterflyPrincess002.mp3", K::Voice, "我会飞哦！"},
        {"sound/butterflyPrincess003.mp3", K::Voice, "我想要漂亮裙子！"},
        {"sound/dressdesign001.mp3", K::Voice, "先来设计裙子吧！"},
        {"sound/dressdesign002.mp3", K::Voice, "选一件外衣！"},
        {"sound/dressdesign003.mp3", K::Voice, "把裙片拖上来！"},
        {"sound/dressdesign004.mp3", K::Voice, "加上闪亮装饰！"},
        {"sound/makeUp001.mp3", K::Voice, "现在来化妆吧！"},
        {"sound/makeUp002.mp3", K::Voice, "选一个眼影！"},
        {"sound/makeUp003.mp3", K::Voice, "涂上口红吧！"},
        {"sound/makeUp004.mp3", K::Voice, "画一个彩绘吧！"},
        {"sound/dressUp001.mp3", K::Voice, "来选发型吧！"},
        {"sound/dressUp002.mp3", K::Voice, "戴上皇冠吧！"},
        {"sound/dressUp003.mp3", K::Voice, "选一对翅膀！"},
        {"sound/dressUp004.mp3", K::Voice, "穿上新鞋子！"},
        {"sound/game001.mp3", K::Voice, "好漂亮！"},
        {"sound/game002.mp3", K::Voice, "我好喜欢！"},
        {"sound/game003.mp3", K::Voice, "太美了！"},
        {"sound/game004.mp3", K::Voice, "真好看！"},
        {"sound/game005.mp3", K::Voice, "哇，真棒！"},
        {"sound/game006.mp3", K::Voice, "谢谢你！"},
        {"sound/game007.mp3", K::Voice, "好可爱呀！"},
        {"sound/game008.mp3", K::Voice, "我是真公主！"},
        {"sound/game009.mp3", K::Voice, "再来一件吧！"},
        {"sound/game010.mp3", K::Voice, "真棒！"},
        {"sound/game011.mp3", K::Voice, "好闪亮！"},
        {"sound/game012.mp3", K::Voice, "你真厉害！"},
        {"sound/game013.mp3", K::Voice, "我太开心了！"},
        {"sound/over001.mp3", K::Voice, "演出开始啦！"},
        {"sound/over002.mp3", K::Voice, "我美吗？"},
        {"sound/over003.mp3", K::Voice, "我最美丽！"},
        {"sound/over004.mp3", K::Voice, "谢谢你帮我！"},
    };
    return table;
}

// Builds the list from the tables alone and does not look at the disk. Categories, items and
// sounds added to the tables appear here by themselves; the other files are named by hand below.
std::vector<std::string> requiredPaths() {
    std::vector<std::string> out;
    auto add = [&](std::string path) { out.push_back(std::move(path)); };
    for (const Category& c : categories()) {
        add(iconPath(c));
        for (int n = 1; n <= c.count; ++n) {
            // The loop keeps the temporary vector alive, so each path can be moved out of it
            // instead of copied.
            for (ItemFile& f : itemFiles(c, n)) add(std::move(f.path));
            if (thumbnailPerPrincess(c))
                for (int p = 1; p <= kPrincesses; ++p) add(thumbnailPath(c, n, p));
            else
                add(thumbnailPath(c, n, 0));
        }
    }
    for (int p = 1; p <= kPrincesses; ++p) {
        add(format("game/01_character/body/body%02i.png", p));
        add(format("game/01_character/face/face%02i.png", p));
        // The part name appears as folder and as file name prefix: yanbaiL for princess 1 is
        // yanbaiL/modle01/yanbaiL01.png.
        for (const char* part : {"yanbaiL", "yanbaiR", "yankuangL", "yankuangR"})
            add(format("game/01_character/%s/modle%02i/%s01.png", part, p, part));
        for (int line = 1; line <= 2; ++line) add(format("game/05_UI/modle%03i_%03i.png", p, line));
        add(format("game/05_UI/welcome_%03i.png", p));
        add(format("game/json/game%02i.json", p));
        add(format("game/json/loading%02i.json", p));
    }
    for (int n = 1; n <= 9; ++n) add(format("game/05_UI/photo/number%02i.png", n));
    for (int n = 1; n <= 3; ++n) add(format("game/05_UI/frame/frame%03i.png", n));
    for (const char* f : {"game/05_UI/choose.png", "game/05_UI/choose02.png", "game/05_UI/choose03.png"}) add(f);
    // Buttons; the menu's main button shows "_opened" while open, the photo layer's "_selected" when pressed.
    for (const char* b : {"menu", "menu_opened", "return", "music_on", "music_off", "music_def_on",
                          "music_def_off", "rate", "award", "moregame", "home", "reset", "camera",
                          "forParents", "crown", "info", "sound_on", "sound_off"})
        add(format("button/%s.png", b));
    // These four need a second picture with the suffix _selected, unlike the buttons above, whose
    // names are listed in full.
    for (const char* b : {"close", "contest", "email", "facebook"}) {
        add(format("button/snapshot/%s.png", b));
        add(format("button/snapshot/%s_selected.png", b));
    }
    for (const char* f : {"base/none.png", "appIcon002.png", "snapshotBg.png", "snapshotEffect.png",
                          "particles/change.plist", "game/welcome/road.plist", "game/json/loading04.json",
                          "game/json/welcome.json", "game/json/award.json", "game/json/main.json",
                          "game/json/talk.json", "game/json/photo.json", "infoDialog/infoDialog.json",
                          "config/deployment.json"})
        add(f);
    // Folder and file share the skeleton's name. The page PNGs that an atlas refers to are not
    // part of this list.
    for (const char* s : {"fairy", "wings", "flower", "leaves", "butterfly"}) {
        add(format("game/skeleton/%s/%s.json", s, s));
        add(format("game/skeleton/%s/%s.atlas", s, s));
    }
    for (const SoundFile& s : soundFiles()) add(s.path);
    // std::unique drops only neighbouring duplicates, so the sort has to come first. Callers get
    // the paths in byte order, not in the order they were added.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

}  // namespace assetgen
