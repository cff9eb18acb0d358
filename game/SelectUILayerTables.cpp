// SelectUILayerTables.cpp — what the panel reads for its current group: the category keys of
// the select-frame table, the item numbers of the sequence table, and the picture paths.
#include "game/SelectUILayer.h"

#include "app/ConfigTables.h"
#include "framework/platform/ZKUtils.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Empty for the show value, which has no categories.
const char* groupName(UIStyle style) {
    switch (style) {
        case DressDesign:
            return "DressDesign";
        case MakeUp:
            return "MakeUp";
        case DressUp:
            return "DressUp";
    }
    return "";
}

// Each folder ends in a slash, so callers append the rest of the path directly. Any other style
// gives an empty string, and the path then starts without a folder.
const char* groupFolder(UIStyle style) {
    switch (style) {
        case DressDesign:
            return "game/02_dressDesign/";
        case MakeUp:
            return "game/03_makeUp/";
        case DressUp:
            return "game/04_dressUp/";
    }
    return "";
}

// The pattern must hold exactly one %s. Results longer than 255 characters are cut, and the return
// value is a string copied out of the local buffer.
std::string format(const char* pattern, const char* text) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, pattern, text);
    return buffer;
}

// Chosen when the second argument is an int. The pattern must hold one int conversion, and the
// result is cut at 63 characters.
std::string format(const char* pattern, int n) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, n);
    return buffer;
}

}  // namespace

// The order of the names matters: the index taken by the sequence and path methods, and
// _firstSelectIndex, count into this vector from 0. A table text "a!b!c" gives three names; a
// group without a row gives an empty vector, which makes every index out of range for those
// methods.
std::vector<std::string> SelectUILayer::getNameVectorWithFirstFrame() const {
    std::vector<std::string> names;
    const std::string key = groupName(_panelStyle);
    if (!ConfigDataTemplate<InitSelectFrameConfig>::Has(key)) return names;
    ZKUtils::split(ConfigDataTemplate<InitSelectFrameConfig>::Tem(key)->categories, "!", names);
    return names;
}

std::vector<int> SelectUILayer::getSecondScrollSequence(int index) const {
    std::vector<int> numbers;
    const std::vector<std::string> names = getNameVectorWithFirstFrame();
    if (index < 0 || size_t(index) >= names.size()) return numbers;
    // The sequence table is keyed by group and category together, such as "MakeUp_eyeShadow", so
    // categories of the same name in two groups keep separate lists.
    const std::string key = std::string(groupName(_panelStyle)) + "_" + names[size_t(index)];
    if (!ConfigDataTemplate<SecondScrollSequence>::Has(key)) return numbers;
    std::vector<std::string> fields;
    ZKUtils::split(ConfigDataTemplate<SecondScrollSequence>::Tem(key)->sequence, "!", fields);
    // A field that does not start with a number becomes 0 and is kept, so the result has one entry
    // per field.
    for (const std::string& field : fields) numbers.push_back(std::atoi(field.c_str()));
    return numbers;
}

std::string SelectUILayer::getSecondScrollPath(int index, int number) const {
    const std::vector<std::string> names = getNameVectorWithFirstFrame();
    if (index < 0 || size_t(index) >= names.size()) return {};
    const std::string& category = names[size_t(index)];
    // Folder numbers start at 1 while index starts at 0. In MakeUp, index 0 with category
    // "eyeShadow", g_selectPrincess at 2 and number 7 gives
    // "game/03_makeUp/01_eyeShadow/thum/modle02/thum007.png".
    std::string path = groupFolder(_panelStyle) + format("%02i_", index + 1) + category + "/thum/";
    // Eye shadow and mascara are drawn on each princess's own eyes.
    if (_panelStyle == MakeUp && (category == "eyeShadow" || category == "mascara"))
        path += format("modle%02i/", g_selectPrincess);
    return path + format("thum%03i.png", number);
}

std::string SelectUILayer::getIconPath(const std::string& category) const {
    return std::string(groupFolder(_panelStyle)) + format("icon/%s.png", category.c_str());
}

std::string SelectUILayer::getSelectLightPath() const {
    if (_panelStyle != MakeUp) return "game/05_UI/choose02.png";
    const std::vector<std::string> names = getNameVectorWithFirstFrame();
    // The index is checked before use, so with no valid first selection the ordinary MakeUp
    // highlight is returned.
    const bool facepaint = _firstSelectIndex >= 0 && size_t(_firstSelectIndex) < names.size() &&
                           names[size_t(_firstSelectIndex)] == "facepaint";
    return facepaint ? "game/05_UI/choose03.png" : "game/05_UI/choose.png";
}
