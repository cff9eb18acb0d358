// FontFreeTypeSystem.h — finds installed fonts through fontconfig: the file of a family name
// (system-font labels) and a font that has a character the chosen one lacks (per-glyph fallback).
// Chinese is preferred where fonts differ by language, so Han characters come from Noto Sans CJK
// SC. Main thread only.
#pragma once

#include <string>

namespace engine {

struct FontLocation {
    std::string path;
    int faceIndex = 0;
    bool empty() const { return path.empty(); }
};

// The installed font fontconfig picks for `family` ("" or an unknown name gives the default sans
// font). Empty (logged) when fontconfig finds nothing at all.
FontLocation findSystemFont(const std::string& family);

// An installed font that has `character`, preferring one close to `family`. Empty when no
// installed font has it.
FontLocation findFallbackFont(const std::string& family, char32_t character);

}  // namespace engine
