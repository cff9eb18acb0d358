// BitmapFontFile.h — reads the text form of AngelCode bitmap-font descriptors (.fnt): line metrics,
// page picture names, characters and kerning pairs. Pure parsing, no GL and no files; the font
// atlas cache loads the pages. Malformed input gives false and a reason, never a crash.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

struct BitmapFontChar {
    // Picture in page pixels, from the page's top left, y down.
    int x = 0, y = 0, width = 0, height = 0;
    int xOffset = 0;  // pen to the picture's left edge
    int yOffset = 0;  // line top down to the picture's top
    int xAdvance = 0;
    int page = 0;
};

struct BitmapFontData {
    int lineHeight = 0;
    int base = 0;  // line top down to the baseline
    int pageWidth = 0, pageHeight = 0;
    std::vector<std::string> pages;  // picture file by page id, as the file names it
    std::unordered_map<char32_t, BitmapFontChar> chars;
    std::unordered_map<uint64_t, int> kernings;  // kerningKey(first, second) -> amount

    static uint64_t kerningKey(char32_t first, char32_t second) { return (uint64_t(first) << 32) | second; }
    int kerning(char32_t first, char32_t second) const;
};

// Fills `font` from the text of a .fnt file. False with `error` saying why when the text is not a
// usable font (no common line, a zero or absurd page size, no page, no character). Characters that
// name a missing page or leave the page are dropped; `error` then lists them although the result
// is true.
bool parseBitmapFont(std::string_view text, BitmapFontData& font, std::string& error);

}  // namespace engine
