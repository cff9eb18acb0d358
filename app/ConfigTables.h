// ConfigTables.h — the row types of the game's configuration tables. Each InitData() builds its
// table in code (ConfigDataTemplate); look-ups go through ConfigDataTemplate<Row>::Tem/Lis/Has.
// Read by the launch, the sound controller, the scenes and the model layer.
#pragma once

#include "components/ConfigDataTemplate.h"

#include <string>

// Platform keys (all begin with "Google:"); the values are deployment settings.
struct CommonTemplate {
    std::string key;
    std::string value;
    static void InitData();
};

// One sound key: its files joined by ":", how one is chosen, and how it plays.
struct SoundTemplate {
    std::string key;
    std::string files;
    std::string mode;    // "Order", "NoRepetitionRandom", anything else plain random
    float duration = 0;  // seconds; > 0 stops the effect after that long
    float delay = 0;     // seconds; > 0 starts it that much later
    bool loop = false;
    std::string exclusive;  // sound keys joined by ","; while one sounds, this key does not start
    float volume = 1;
    static void InitData();
};

// Dialog texts in the current language.
struct PrincessTalk {
    std::string key;
    std::string text;
    static void InitData();
};

// "Hair%03i" -> the number of the hair skin shape.
struct HairWithSkinConfig {
    std::string key;
    int skin = 0;
    static void InitData();
};

// "Model%03i" -> the items a freshly selected princess wears.
struct InitPrincessConfig {
    std::string key;
    int hair = 0, eyeBrow = 0, eye = 0, eyeShadow = 0, mascara = 0, lip = 0;
    static void InitData();
};

// Item panel mode -> its first-level categories, each followed by "!".
struct InitSelectFrameConfig {
    std::string key;
    std::string categories;
    static void InitData();
};

// mode + "_" + category -> three-digit item numbers each followed by "!", in display order.
struct SecondScrollSequence {
    std::string key;
    std::string sequence;
    static void InitData();
};

extern template class ConfigDataTemplate<CommonTemplate>;
extern template class ConfigDataTemplate<SoundTemplate>;
extern template class ConfigDataTemplate<PrincessTalk>;
extern template class ConfigDataTemplate<HairWithSkinConfig>;
extern template class ConfigDataTemplate<InitPrincessConfig>;
extern template class ConfigDataTemplate<InitSelectFrameConfig>;
extern template class ConfigDataTemplate<SecondScrollSequence>;
