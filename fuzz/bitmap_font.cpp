// bitmap_font.cpp — fuzzes the .fnt reader with arbitrary bytes: it must accept or refuse without
// crashing or hanging, and whatever it accepts must hold only pictures inside their pages, on pages
// that exist, so that texture coordinates made from them stay in range.
#include "engine/textures/BitmapFontFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::BitmapFontData font;
    std::string error;
    if (!engine::parseBitmapFont(std::string_view(reinterpret_cast<const char*>(data), size), font, error))
        return 0;
    if (font.lineHeight <= 0 || font.pageWidth <= 0 || font.pageHeight <= 0 || font.chars.empty())
        std::abort();
    for (const auto& [id, glyph] : font.chars) {
        bool inside = glyph.x >= 0 && glyph.y >= 0 && glyph.width >= 0 && glyph.height >= 0 &&
                      glyph.x + glyph.width <= font.pageWidth && glyph.y + glyph.height <= font.pageHeight;
        bool onAPage = glyph.page >= 0 && static_cast<size_t>(glyph.page) < font.pages.size() &&
                       !font.pages[glyph.page].empty();
        if (!inside || !onAPage || id > 0x10FFFF) std::abort();
    }
    return 0;
}
