// FontFreeTypeSystem.cpp — fontconfig queries. Family names are added to patterns as plain values,
// never parsed as fontconfig's pattern syntax, so a name from a layout file cannot add properties.
#include "engine/textures/FontFreeTypeSystem.h"

#include "engine/platform/Log.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <memory>

namespace engine {
namespace {

constexpr const char* kTag = "FontFreeTypeSystem";
// The game runs in Chinese: where fonts cover a character differently by language (Han), pick the
// Simplified Chinese one.
constexpr const char* kPreferredLanguage = "zh-cn";

bool fontconfigReady() {
    static const bool ready = [] {
        if (FcInit()) {
            std::atexit(
                FcFini);  // our patterns never outlive a call, so nothing of fontconfig is in use at exit
            return true;
        }
        log(kTag, "fontconfig cannot load its configuration; system fonts are unavailable");
        return false;
    }();
    return ready;
}

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

Pattern requestFor(const std::string& family) {
    Pattern pattern(FcPatternCreate());
    if (!pattern) return pattern;
    if (!family.empty())
        FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8*>(kPreferredLanguage));
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    return pattern;
}

FontLocation locationOf(const FcPattern* font) {
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || !file) return {};
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    return {reinterpret_cast<const char*>(file), index};
}

}  // namespace

FontLocation findSystemFont(const std::string& family) {
    if (!fontconfigReady()) return {};
    Pattern request = requestFor(family);
    FcResult result = FcResultNoMatch;
    Pattern match(request ? FcFontMatch(nullptr, request.get(), &result) : nullptr);
    FontLocation location = match ? locationOf(match.get()) : FontLocation{};
    if (location.empty()) log(kTag, "no installed font for the family '%s'", family.c_str());
    return location;
}

FontLocation findFallbackFont(const std::string& family, char32_t character) {
    if (!fontconfigReady()) return {};
    Pattern request = requestFor(family);
    if (!request) return {};
    FcResult result = FcResultNoMatch;
    FcFontSet* sorted = FcFontSort(nullptr, request.get(), FcTrue, nullptr, &result);
    if (!sorted) return {};
    FontLocation location;
    for (int i = 0; i < sorted->nfont && location.empty(); ++i) {
        FcCharSet* characters = nullptr;
        if (FcPatternGetCharSet(sorted->fonts[i], FC_CHARSET, 0, &characters) == FcResultMatch &&
            FcCharSetHasChar(characters, character))
            location = locationOf(sorted->fonts[i]);
    }
    FcFontSetDestroy(sorted);
    return location;
}

}  // namespace engine
