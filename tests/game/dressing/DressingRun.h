// DressingRun.h — what the dressing and gallery runs share: the places a child touches in the
// dressing scene, its panel and the gallery; the times the game takes (the selection's answer,
// the loading scene, the greeting, the show); stored settings and gallery photos seeded before a
// run; and searches of a dump by picture, for what the princess wears and what a list shows.
#pragma once

#include "tests/game/scenes/GameRun.h"

#include <rapidjson/document.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace dressingtest {

using namespace scenetest;

// ----- Places (design points, y up) -----
constexpr float kNextX = 708, kLastX = 588, kStageButtonY = 1303;
constexpr float kCameraX = 60, kCameraY = 1193;
constexpr float kLeftArrowX = 70, kRightArrowX = 698, kArrowY = 681;
// The open panel: category icons from the top, thumbnails from the top, the open category's copy.
constexpr float kPanelX = 628;
constexpr float kIconY[] = {900, 751, 602, 453};
constexpr float kThumbY[] = {780, 631, 482};
constexpr float kOpenCategoryY = 910;
// The photo layer's close button, top right of its frame.
constexpr float kPhotoCloseX = 720, kPhotoCloseY = 1310;
// The selection's gallery book and the gallery's buttons.
constexpr float kBookX = 648, kBookY = 90;
constexpr float kGalleryReturnX = 60, kGalleryTopY = 1303;
constexpr float kDeleteX = 60, kAlbumX = 708, kShowX = 384, kGalleryBottomY = 60;

// ----- Times (seconds) -----
constexpr float kTapPlayAt = 4;
// A category opens: its icon rises (0.5 s), then its thumbnails slide in (1.2 s).
constexpr float kCategoryOpens = 2;
constexpr float kCategoryCloses = 0.7f;
// From next or last to the new group's open panel: frozen 1 s, the panel closes and reopens.
constexpr float kStageChange = 1.6f;
// From next in the dress-up to the photo layer with its buttons: the panel closes (0.3 s), the
// decoration closes (1 s) and opens (1 + 1 s), she is surprised (1.5 s), the flash (0.55 s).
constexpr float kShowPhotoShown = 6;
constexpr float kIntoShowFreeze = 8;
// From the selection's arrival until its princesses answer taps.
constexpr float kSelectionSettles = 2;

inline const char* princessName(int princess) {
    static const char* const names[] = {"flower", "leaf", "butterfly"};
    return names[princess - 1];
}

// When the selection scene greets (1 s after its fade in).
inline float selectionGreetingAt() { return selectionShownAt(kTapPlayAt) + 1; }

// Launch, play, close the greeting talk and choose `princess`; returns the time the dressing scene
// has faded in. With `away`, the game spends that long in the background before she is chosen.
inline float toDressing(Script& script, int princess, float away = 0) {
    script.at(kTapPlayAt).tap(kPlayX, kPlayY);
    script.at(selectionGreetingAt() + 0.5f).tap(384, 1200);  // closes the greeting talk
    if (away > 0) script.dump("selectionBefore").background().at(script.now() + away).foreground();
    script.at(script.now() + 0.5f).tap(kPrincessX[princess - 1], kPrincessY).until("scene P003");
    return script.now();
}

// Waits for the selection after a tap that leaves for it, and until it answers taps.
inline void untilSelection(Script& script) { script.until("scene P002").at(script.now() + kSelectionSettles); }

// When the panel has opened after the dressing scene's greeting (1 s, her line, the flight).
inline float panelOpenAt(float dressingShown, int princess) {
    return dressingShown + 1 +
           soundSeconds(std::string("sound/") + princessName(princess) + "Princess003.mp3") + 0.8f;
}

// Opens the category at `icon` (0-3 of the visible ones), taps thumbnail `thumb` (0-2), closes it.
inline void chooseItem(Script& script, int icon, int thumb) {
    script.tap(kPanelX, kIconY[icon]).at(script.now() + kCategoryOpens).tap(kPanelX, kThumbY[thumb]);
    script.at(script.now() + 0.5f);
}
inline void closeCategory(Script& script) {
    script.tap(kPanelX, kOpenCategoryY).at(script.now() + kCategoryCloses);
}

// Presses thumbnail `thumb`, leaves the list to the left and drops the piece at (x, y).
inline void dragPieceOut(Script& script, int thumb, float x, float y) {
    const float thumbY = kThumbY[thumb];
    script.press(kPanelX, thumbY);
    for (float dx = 15; dx <= 90; dx += 15) script.move(kPanelX - dx, thumbY);
    const int steps = 12;
    for (int i = 1; i <= steps; ++i)
        script.move(kPanelX - 90 + (x - kPanelX + 90) * i / steps, thumbY + (y - thumbY) * i / steps);
    script.release(x, y).at(script.now() + 0.5f);
}

// ----- Dumps searched by picture -----

// Every node of a dump whose picture contains `part`, with its parent's picture.
struct PictureNode {
    std::string picture, parentPicture;
    bool shown;
    double rotation;  // degrees, clockwise
};

inline std::vector<PictureNode> findPictures(const std::filesystem::path& file, const std::string& part) {
    rapidjson::Document tree;
    tree.Parse(test::readTextFile(file).c_str());
    std::vector<PictureNode> found;
    std::function<void(const rapidjson::Value&, const std::string&, bool)> walk =
        [&](const rapidjson::Value& node, const std::string& parentPicture, bool parentShown) {
            if (!node.IsObject()) return;
            const bool shown = parentShown && node.HasMember("visible") && node["visible"].GetBool();
            const std::string picture =
                node.HasMember("picture") && node["picture"].IsString() ? node["picture"].GetString() : "";
            const double rotation =
                node.HasMember("rotation") && node["rotation"].IsNumber() ? node["rotation"].GetDouble() : 0;
            if (!picture.empty() && picture.find(part) != std::string::npos)
                found.push_back({picture, parentPicture, shown, rotation});
            if (node.HasMember("children"))
                for (const rapidjson::Value& child : node["children"].GetArray()) walk(child, picture, shown);
        };
    walk(tree, "", true);
    return found;
}

// Shown nodes with that picture part.
inline int countShown(const std::filesystem::path& file, const std::string& part) {
    int n = 0;
    for (const PictureNode& node : findPictures(file, part)) n += node.shown;
    return n;
}

// The picture of the shown highlight's thumbnail, empty when no highlight is shown.
inline std::string highlightedThumbnail(const std::filesystem::path& file) {
    for (const char* light : {"05_UI/choose.png", "05_UI/choose02.png", "05_UI/choose03.png"})
        for (const PictureNode& node : findPictures(file, light))
            if (node.shown) return node.parentPicture;
    return "";
}

// ----- Seeded state -----

// Stored settings of a device that has seen the first visit, with the gallery's slots.
inline void seedSettings(const std::filesystem::path& writable, const std::string& sequence) {
    std::filesystem::create_directories(writable);
    std::ofstream(writable / "UserDefault.xml") << R"(<?xml version="1.0" encoding="utf-8"?>
<userDefaultRoot>
  <entry key="isFirstRunP002">false</entry>
  <entry key="photoSavedSequence">)" << sequence << R"(</entry>
</userDefaultRoot>
)";
}

// Gallery photo `number` as a copy of a picture of the pack (each stage looks different).
inline void seedPhoto(const std::filesystem::path& writable, int number, const std::string& packPicture) {
    char name[32];
    std::snprintf(name, sizeof name, "savedPhoto%03d.png", number);
    std::filesystem::copy_file(std::string(VELORINE_ASSETS) + "/" + packPicture, writable / name,
                               std::filesystem::copy_options::overwrite_existing);
}

inline std::string storedSequence(const std::string& settings) {
    const std::string key = R"(<entry key="photoSavedSequence">)";
    const size_t at = settings.find(key);
    if (at == std::string::npos) return "";
    const size_t end = settings.find('<', at + key.size());
    return settings.substr(at + key.size(), end - at - key.size());
}

// A game run with one renderer thread: runs go side by side, and more threads only compete.
class DressingRun : public GameRun {
protected:
    void SetUp() override {
        GameRun::SetUp();
        setenv("LP_NUM_THREADS", "1", 0);
    }
    fs::path dumpFile(const std::string& name) const { return shots / (name + ".json"); }
};

}  // namespace dressingtest
