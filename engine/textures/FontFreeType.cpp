// FontFreeType.cpp — faces, sizes and glyph rasterising with FreeType; outlines through its stroker.
#include "engine/textures/FontFreeType.h"

#include "engine/platform/Log.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

// Opens one face at one size and turns characters into 8-bit coverage bitmaps, with a second,
// wider one when an outline is wanted. init must succeed before the other methods run, since they
// use the face unchecked. renderGlyph loads a glyph into the face's slot, takes a copy of it,
// strokes another copy for the outline and passes each to copyBitmap, which frees it. FreeType
// measures in 1/64 pixel, so sizes are scaled on the way in and metrics on the way out.
constexpr const char* kTag = "FontFreeType";

// One library for the process, never freed: faces may outlive any owner we could give it, and
// freeing it before them would crash at exit.
FT_Library library() {
    // Tried once per process. A failure is kept as null and logged once, and init then refuses
    // every font.
    static FT_Library instance = [] {
        FT_Library created = nullptr;
        if (FT_Init_FreeType(&created) != 0) {
            log(kTag, "FreeType cannot start; no TrueType or system-font text will draw");
            return FT_Library{};
        }
        return created;
    }();
    return instance;
}

// For example, 96 becomes 1.5 pixels.
float fromFixed(FT_Pos value) { return static_cast<float>(value) / 64.f; }

// Renders `glyph` into `out` and frees it. Only 8-bit coverage comes out (bitmap strikes are not
// loaded).
bool copyBitmap(FT_Glyph glyph, GlyphBitmap& out) {
    // On success FreeType frees the original and puts the bitmap glyph in its place; on failure
    // the original is untouched. Either way `glyph` is the one object left to free.
    if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, true) != 0) {
        FT_Done_Glyph(glyph);
        return false;
    }
    auto* bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(glyph);
    const FT_Bitmap& bitmap = bitmapGlyph->bitmap;
    out.width = static_cast<int>(bitmap.width);
    out.height = static_cast<int>(bitmap.rows);
    out.left = bitmapGlyph->left;
    out.top = bitmapGlyph->top;
    out.pixels.assign(static_cast<size_t>(out.width) * out.height, 0);
    // A glyph without pixels, such as a space, counts as copied whatever its pixel mode.
    bool copied = bitmap.pixel_mode == FT_PIXEL_MODE_GRAY || out.pixels.empty();
    if (copied && !out.pixels.empty()) {
        for (int row = 0; row < out.height; ++row) {
            // A row in FreeType's buffer may be longer than the picture, so rows are copied one by
            // one. A negative pitch means the rows are stored bottom up: with 10 rows, row 0 is
            // read from the tenth.
            const unsigned char* source = bitmap.pitch >= 0
                                              ? bitmap.buffer + row * bitmap.pitch
                                              : bitmap.buffer + (out.height - 1 - row) * -bitmap.pitch;
            std::memcpy(&out.pixels[static_cast<size_t>(row) * out.width], source, out.width);
        }
    }
    FT_Done_Glyph(glyph);
    return copied;
}

}  // namespace

FontFreeType* FontFreeType::create(const std::string& fullPath, int faceIndex, float size, int outlineSize) {
    return createAutoreleased<FontFreeType>(fullPath, faceIndex, size, outlineSize);
}

FontFreeType::~FontFreeType() {
    // Either may be null when init stopped early, so both are checked.
    if (_stroker) FT_Stroker_Done(_stroker);
    if (_face) FT_Done_Face(_face);
}

bool FontFreeType::init(const std::string& fullPath, int faceIndex, float size, int outlineSize) {
    if (!library()) return false;
    // Written as a negation so that NaN is refused too.
    if (!(size > 0) || size > 1024) {
        log(kTag, "%s: font size %g is outside 0..1024", fullPath.c_str(), size);
        return false;
    }
    if (FT_New_Face(library(), fullPath.c_str(), faceIndex, &_face) != 0) {
        // Cleared so that the destructor does not free a face that was never opened.
        _face = nullptr;
        log(kTag, "cannot read a font from %s", fullPath.c_str());
        return false;
    }
    // At 72 dots per inch a point is a pixel, so size 24 becomes 1536 units and a 24-pixel em.
    // Rounding after the scaling keeps fractional sizes: 12.5 becomes 800.
    if (!FT_IS_SCALABLE(_face) ||
        FT_Set_Char_Size(_face, 0, static_cast<FT_F26Dot6>(std::lround(size * 64)), 72, 72)) {
        log(kTag, "%s is not a scalable font", fullPath.c_str());
        return false;
    }
    FT_Select_Charmap(_face, FT_ENCODING_UNICODE);  // most faces select it already; others keep theirs
    _path = fullPath;
    _faceIndex = faceIndex;
    _size = size;
    _outlineSize = std::max(0, outlineSize);
    if (_outlineSize > 0) {
        if (FT_Stroker_New(library(), &_stroker) != 0) {
            _stroker = nullptr;
            log(kTag, "%s: no stroker, the outline is dropped", fullPath.c_str());
            // Must be zeroed, because the metrics below, the advance and the atlas all reckon with
            // this size.
            _outlineSize = 0;
        } else {
            // The radius is in 1/64 pixel: an outline of 2 is passed as 128.
            FT_Stroker_Set(_stroker, _outlineSize * 64, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND,
                           0);
        }
    }
    const FT_Size_Metrics& metrics = _face->size->metrics;
    // Comes after the stroker set-up, which may drop the outline. With ascender 22.3, height 28.1
    // and outline 2, the ascender is 23 + 2 = 25 and the line height 29 + 4 = 33.
    _ascender = std::ceil(fromFixed(metrics.ascender)) + _outlineSize;
    _lineHeight = std::ceil(fromFixed(metrics.height)) + 2 * _outlineSize;
    return true;
}

// Index 0 is the missing-glyph box, so it means the face lacks the character.
bool FontFreeType::hasGlyph(char32_t character) const { return FT_Get_Char_Index(_face, character) != 0; }

float FontFreeType::getKerning(char32_t left, char32_t right) const {
    if (!FT_HAS_KERNING(_face)) return 0;
    FT_Vector delta{};
    // The distance comes back at the current size in 1/64 pixel; a failed look-up counts as no
    // kerning.
    if (FT_Get_Kerning(_face, FT_Get_Char_Index(_face, left), FT_Get_Char_Index(_face, right),
                       FT_KERNING_DEFAULT, &delta) != 0)
        return 0;
    return fromFixed(delta.x);
}

bool FontFreeType::renderGlyph(char32_t character, GlyphBitmap& fill, GlyphBitmap* outline,
                               float& advance) const {
    FT_UInt index = FT_Get_Char_Index(_face, character);
    // A character the face lacks has index 0, so its missing-glyph box is loaded. Embedded bitmaps
    // are refused because only vector shapes can be stroked.
    if (FT_Load_Glyph(_face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) {
        log(kTag, "%s: cannot load the glyph of U+%04X", _path.c_str(), static_cast<unsigned>(character));
        return false;
    }
    // Set before rendering, so the caller has an advance even when the picture fails later. An
    // advance of 10.6 with outline 2 gives 11 + 4 = 15.
    advance = std::round(fromFixed(_face->glyph->advance.x)) + 2 * _outlineSize;
    FT_Glyph glyph = nullptr;
    if (FT_Get_Glyph(_face->glyph, &glyph) != 0) return false;
    FT_Glyph stroked = nullptr;
    // A successful stroke replaces the copy with its outer border and frees the old one. When
    // stroking fails, the copy is still ours and is freed below.
    if (outline && _stroker && FT_Glyph_Copy(glyph, &stroked) == 0 &&
        FT_Glyph_StrokeBorder(&stroked, _stroker, false, true) == 0) {
        copyBitmap(stroked, *outline);
        // copyBitmap has already freed the glyph, so the pointer is cleared to keep it from being
        // freed twice.
        stroked = nullptr;
    }
    if (stroked) FT_Done_Glyph(stroked);
    // Only the fill decides the result; a letter whose outline fails is still returned, with its
    // fill.
    if (!copyBitmap(glyph, fill)) {
        log(kTag, "%s: cannot render the glyph of U+%04X", _path.c_str(), static_cast<unsigned>(character));
        return false;
    }
    // The outline widens the letter on both sides; the pen starts where the outline does.
    fill.left += _outlineSize;
    // With outline 2, a fill at left 1 has its outline at about -1; after the shift they sit at 3
    // and 1.
    if (outline) outline->left += _outlineSize;
    return true;
}

}  // namespace engine
