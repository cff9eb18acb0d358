// FontAtlasCache.h — the font atlases shared by labels, one per font file (or family, or bitmap
// font), size and outline. Atlases no label holds are freed when the director purges its cached
// data. Process-wide like the director; main thread only.
#pragma once

#include "engine/math/Vec2.h"

#include <cstddef>
#include <string>

namespace engine {

class FontAtlas;

class FontAtlasCache {
public:
    // A TrueType or OpenType file from the assets (found through the file utilities). Null (logged)
    // when it is missing or not a font.
    static FontAtlas* getFontAtlasTTF(const std::string& fontFile, float size, int outlineSize);
    // An installed font by family name ("" for the default). Null (logged) when none is installed.
    static FontAtlas* getFontAtlasSystem(const std::string& family, float size, int outlineSize);
    // A text .fnt file and its page pictures (through the texture cache). Null (logged) when the
    // file or a page picture is missing or malformed.
    static FontAtlas* getFontAtlasBMFont(const std::string& fntFile, const Vec2& imageOffset);

    // Frees the atlases no label holds, then the page pictures they held.
    static void removeUnusedAtlases();
    static std::size_t getAtlasCount();
};

}  // namespace engine
