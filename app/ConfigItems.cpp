// ConfigItems.cpp — the tables of the dress-up items: hair skins, each princess's first look, the
// item panel's categories per mode and the order of the items in each category.
#include "app/ConfigTables.h"

#include "framework/platform/ZKUtils.h"

#include <utility>

// Builds the tables that decide which dress-up items exist, how they are grouped and what a
// princess starts with. The tables lean on each other through their keys: a mode and one of its
// categories from InitSelectFrameConfig, joined by "_", name the SecondScrollSequence row that
// lists the items. None of the rows depends on the language, yet they are rebuilt after a language
// change like those of the other tables.
template class ConfigDataTemplate<HairWithSkinConfig>;
template class ConfigDataTemplate<InitPrincessConfig>;
template class ConfigDataTemplate<InitSelectFrameConfig>;
template class ConfigDataTemplate<SecondScrollSequence>;

void HairWithSkinConfig::InitData() {
    using Table = ConfigDataTemplate<HairWithSkinConfig>;
    if (!Table::beginBuild()) return;
    // Skin shape of hair 1, 2, 3, …
    static const int kSkins[] = {1, 2, 3, 4, 5, 6, 7, 8, 9,  10, 11, 12, 2,  8, 8,
                                 6, 6, 5, 7, 5, 4, 2, 3, 10, 9,  9,  11, 11, 12};
    int hair = 0;
    // The position in the list is the hair number, counted from 1, so inserting a value in the
    // middle shifts every later hair. The 13th value, 2, gives "Hair013" skin 2. The 29 values
    // match the count of "DressUp_hair" below.
    for (int skin : kSkins) Table::insert({ZKUtils::stringAddInt("Hair", ++hair, 3), skin});
}

void InitPrincessConfig::InitData() {
    using Table = ConfigDataTemplate<InitPrincessConfig>;
    if (!Table::beginBuild()) return;
    //                       hair eyeBrow eye eyeShadow mascara lip
    Table::insert({"Model001", 1, 1, 13, 1, 1, 1});
    // Values fill the struct in field order: hair 5, eyebrow 8, and item 1 for the rest.
    Table::insert({"Model002", 5, 8, 1, 1, 1, 1});
    Table::insert({"Model003", 11, 12, 5, 1, 1, 1});
}

void InitSelectFrameConfig::InitData() {
    using Table = ConfigDataTemplate<InitSelectFrameConfig>;
    if (!Table::beginBuild()) return;
    // The last category carries its "!" too. "DressDesign" with "coat" leads to the key
    // "DressDesign_coat", so a category added here also needs a count in SecondScrollSequence, or
    // Tem returns null for it.
    Table::insert({"DressDesign", "coat!sleeve!skirtUpper!belt!decoration!light!"});
    Table::insert({"MakeUp", "eyeBrow!eye!eyeShadow!mascara!lip!facepaint!"});
    Table::insert({"DressUp", "hair!tiara!flower!earings!necklace!mask!wing!dress!shoe!"});
}

void SecondScrollSequence::InitData() {
    using Table = ConfigDataTemplate<SecondScrollSequence>;
    if (!Table::beginBuild()) return;
    // Items per category; every category lists its items 001 up to the count.
    static const std::pair<const char*, int> kCounts[] = {
        {"DressDesign_coat", 50},
        {"DressDesign_sleeve", 30},
        {"DressDesign_skirtUpper", 61},
        {"DressDesign_belt", 40},
        {"DressDesign_decoration", 40},
        {"DressDesign_light", 10},
        {"MakeUp_eyeBrow", 25},
        {"MakeUp_eye", 20},
        {"MakeUp_eyeShadow", 11},
        {"MakeUp_mascara", 11},
        {"MakeUp_lip", 20},
        {"MakeUp_facepaint", 20},
        {"DressUp_hair", 29},
        {"DressUp_tiara", 15},
        {"DressUp_flower", 20},
        {"DressUp_earings", 20},
        {"DressUp_necklace", 20},
        {"DressUp_mask", 15},
        {"DressUp_wing", 10},
        {"DressUp_dress", 20},
        {"DressUp_shoe", 15},
    };
    for (const auto& [key, count] : kCounts) {
        std::string sequence;
        // A count of 10 yields "001!002!" and so on up to "010!", with the closing "!" kept.
        for (int n = 1; n <= count; ++n) sequence += ZKUtils::stringAddInt("", n, 3) + "!";
        Table::insert({key, std::move(sequence)});
    }
}
