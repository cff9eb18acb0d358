// ConfigSounds.cpp — the sound table: every sound key of the game, its files and how it plays.
// All keys choose their file by "NoRepetitionRandom" at full volume without a time limit.
#include "app/ConfigTables.h"

#include "framework/platform/ZKUtils.h"

// Builds the rows that tell the sound controller which files a key stands for and whether it
// loops, waits or yields to other keys. InitData passes each sound through add, which fills the
// settings they have in common, and numbered spells out the file list of keys with several
// variants. The part of a key before ":" is its group, by which Lis collects rows.
template class ConfigDataTemplate<SoundTemplate>;

namespace {

// Duration and volume keep the struct's defaults, 0 and 1. The defaults here describe a plain
// effect: no exclusive keys, no loop, no delay.
void add(const char* key, std::string files, const char* exclusive = "", bool loop = false, float delay = 0) {
    SoundTemplate row;
    row.key = key;
    row.files = std::move(files);
    row.mode = "NoRepetitionRandom";
    row.delay = delay;
    row.loop = loop;
    row.exclusive = exclusive;
    ConfigDataTemplate<SoundTemplate>::insert(std::move(row));
}

// "sound/<stem>001.mp3:…:sound/<stem>NNN.mp3".
std::string numbered(const char* stem, int count) {
    std::string files;
    for (int n = 1; n <= count; ++n) {
        // The separator goes in front of every file but the first, so the list neither starts nor
        // ends with ":". A count of 2 for "over" gives "sound/over001.mp3:sound/over002.mp3"; a
        // count of 0 gives an empty list.
        if (n > 1) files += ':';
        files += ZKUtils::createFileName(std::string("sound/") + stem, n, 3, ".mp3");
    }
    return files;
}

constexpr bool kLoop = true;

}  // namespace

void SoundTemplate::InitData() {
    if (!ConfigDataTemplate<SoundTemplate>::beginBuild()) return;

    // The "Common" group is what Common::loadCommonEffect preloads, so a key added under this
    // prefix is loaded at launch and again at each loading scene.
    add("Common:button", "sound/button.mp3");
    add("Common:button01", "sound/button.mp3");
    add("Common:button02", "sound/button.mp3");
    add("Common:button03", "sound/button03.mp3");
    add("Common:camera", "sound/camera.mp3");
    add("Common:close", "sound/close.mp3");
    add("Common:popup", "sound/popup.mp3");

    add("BGM:homePage", "sound/homepage.mp3", "", kLoop);
    add("BGM:bg_flower", "sound/bg_flower.mp3", "", kLoop);
    add("BGM:bg_leaf", "sound/bg_leaf.mp3", "", kLoop);
    add("BGM:bg_butterfly", "sound/bg_butterfly.mp3", "", kLoop);
    add("BGM:change", "sound/change.mp3", "", kLoop);

    // The exclusive list names the key itself as well, so a line neither overlaps its partner nor
    // a second copy of itself.
    add("HomePage:001", "sound/title.mp3", "HomePage:001,HomePage:002");
    add("HomePage:002", "sound/lead.mp3", "HomePage:002,HomePage:001");

    add("Main:001", "sound/welcome001.mp3");
    add("Main:002_1", "sound/welcome001.mp3");
    add("Main:002_2", "sound/welcome002.mp3");
    // The eight keys from 003_1 to 006_2 each list all eight, with their own key first, so that
    // only one of these voices sounds at a time. The rule lives in every row: a ninth voice has to
    // be added to all the lists, not just given its own.
    add("Main:003_1", "sound/welcome003.mp3",
        "Main:003_1,Main:003_2,Main:004_1,Main:004_2,Main:005_1,Main:005_2,Main:006_1,Main:006_2");
    add("Main:003_2", "sound/welcome004.mp3",
        "Main:003_2,Main:003_1,Main:004_1,Main:004_2,Main:005_1,Main:005_2,Main:006_1,Main:006_2");
    add("Main:004_1", "sound/flowerPrincess001.mp3",
        "Main:004_1,Main:003_2,Main:003_1,Main:004_2,Main:005_1,Main:005_2,Main:006_1,Main:006_2");
    add("Main:004_2", "sound/flowerPrincess002.mp3",
        "Main:004_2,Main:004_1,Main:003_2,Main:003_1,Main:005_1,Main:005_2,Main:006_1,Main:006_2");
    add("Main:005_1", "sound/leafPrincess001.mp3",
        "Main:005_1,Main:004_2,Main:004_1,Main:003_2,Main:003_1,Main:005_2,Main:006_1,Main:006_2");
    add("Main:005_2", "sound/leafPrincess002.mp3",
        "Main:005_2,Main:005_1,Main:004_2,Main:004_1,Main:003_2,Main:003_1,Main:006_1,Main:006_2");
    add("Main:006_1", "sound/butterflyPrincess001.mp3",
        "Main:006_1,Main:005_2,Main:005_1,Main:004_2,Main:004_1,Main:003_2,Main:003_1,Main:006_2");
    add("Main:006_2", "sound/butterflyPrincess002.mp3",
        "Main:006_2,Main:006_1,Main:005_2,Main:005_1,Main:004_2,Main:004_1,Main:003_2,Main:003_1");
    add("Main:007", "sound/play.mp3");
    add("Main:008", "sound/main_009.mp3");
    add("Main:009", "sound/main_009.mp3");
    add("Main:010", "sound/main_009.mp3");
    add("Main:011", "sound/015_SFX.mp3");
    add("Main:012", "sound/main_012.mp3");
    add("Main:013", "sound/017_SFX.mp3");

    // Each of these three lists only itself: it is not started twice over, but does not hold back
    // the other two.
    add("FlowerPrincess:001", "sound/flowerPrincess003.mp3", "FlowerPrincess:001");
    add("LeafPrincess:001", "sound/leafPrincess003.mp3", "LeafPrincess:001");
    add("ButterflyPrincess:001", "sound/butterflyPrincess003.mp3", "ButterflyPrincess:001");

    // Game:001 to Game:005 exclude one another and themselves in the same way, across all their
    // numbered files.
    add("Game:001", numbered("dressdesign", 4), "Game:001,Game:002,Game:003,Game:004,Game:005");
    add("Game:002", numbered("makeUp", 4), "Game:002,Game:001,Game:003,Game:004,Game:005");
    add("Game:003", numbered("dressUp", 4), "Game:003,Game:002,Game:001,Game:004,Game:005");
    add("Game:004", numbered("game", 13), "Game:004,Game:002,Game:003,Game:001,Game:005");
    add("Game:005", numbered("over", 4), "Game:005,Game:002,Game:003,Game:004,Game:001");
    add("Game:006", "sound/game_006.mp3");
    add("Game:007", "sound/game_007.mp3");
    // Starts 0.1 s after it is asked for. The empty list and false are spelled out only to reach
    // the delay parameter.
    add("Game:008", "sound/game_008.mp3", "", false, 0.1f);
    add("Game:009", "sound/photomove.mp3");
    add("Game:010", "sound/Game_010.mp3", "Game:010");
    add("Game:011", "sound/game_011.mp3");
    add("Game:012", "sound/Game_012.mp3");
}
