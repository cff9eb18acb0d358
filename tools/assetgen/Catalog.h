// Catalog.h — what the game can ask for: the item categories with their counts and picture
// paths, the hair skins, the sound table's files, and the full list of required paths that
// `--verify` checks. The item, sound and verify code all read these tables, so they cannot drift.
#pragma once

#include <string>
#include <vector>

namespace assetgen {

enum class Group { DressDesign = 0, MakeUp = 1, DressUp = 2 };

struct Category {
    Group group;
    int index;         // position in the group's category list
    const char* key;   // "coat", "eyeShadow", ...
    int count;         // items numbered 1..count
};

constexpr int kPrincesses = 3;
constexpr int kEyeFrames = 3;   // 1 open, 2 half closed, 3 closed
constexpr int kLipFrames = 3;   // 1 smile, 2 half open, 3 open
constexpr int kHairParts = 10;  // parts 1..4 on the back hair skeleton, 5..10 on the front one
constexpr int kHairSkins = 12;
constexpr int kBackHairParts = 4;

const std::vector<Category>& categories();
const Category& category(Group group, const char* key);
const char* groupFolder(Group group);  // "game/02_dressDesign/" ...
bool thumbnailPerPrincess(const Category& c);
std::string thumbnailPath(const Category& c, int item, int princess);  // princess ignored unless per-princess
std::string iconPath(const Category& c);
// One picture file of an item and the variant it shows.
struct ItemFile {
    std::string path;
    bool right = false;  // the right-hand piece of a pair (mirrored art)
    int frame = 1;       // eye or lip animation frame
    int princess = 0;    // for the per-princess make-up pictures
    int part = 0;        // hair piece number
};
// Every picture file of one item (all sides, frames and princess variants), thumbnails excluded.
std::vector<ItemFile> itemFiles(const Category& c, int item);
int hairSkin(int hair);  // the skin number of a hair item (1..12)
std::string hairPiecePath(int hair, int part);
std::string format(const char* pattern, ...);

enum class SoundKind { Effect, Music, Voice };
struct SoundFile {
    const char* path;
    SoundKind kind;
    const char* text;  // voice line (Chinese) or a short description of the effect or tune
};
const std::vector<SoundFile>& soundFiles();

// Every path the game reads by name, expanded from the tables and patterns.
std::vector<std::string> requiredPaths();

}  // namespace assetgen
