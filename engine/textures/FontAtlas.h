// FontAtlas.h — the letters of one font at one size and the page textures their pictures live in.
// A FreeType atlas rasterises letters on first use into one-byte (A8) pages and adds a page when
// the last is full; a bitmap-font atlas knows every letter up front and uses the font's pictures.
// Shared by every label of that font through the font atlas cache; main thread only.
#pragma once

#include "engine/base/Ref.h"
#include "engine/math/Geometry.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

struct BitmapFontData;
class FontFreeType;
class GLProgram;
class Texture2D;

struct FontLetter {
    // Where a picture sits in its page and how it is placed from the pen.
    struct Picture {
        Rect rect;          // page pixels from the page's top left
        float offsetX = 0;  // pen to the picture's left edge
        float offsetY = 0;  // line top down to the picture's top
        bool empty() const { return rect.size.width <= 0 || rect.size.height <= 0; }
    };
    int page = -1;  // -1: nothing to draw (a space)
    Picture fill;
    Picture outline;  // in the same page as the fill; empty without an outline
    float advance = 0;
};

class FontAtlas : public Ref {
public:
    // Letters come from `font`; characters it lacks from an installed font close to
    // `fallbackFamily`, then from the font's missing-glyph box.
    static FontAtlas* createWithFreeType(FontFreeType* font, const std::string& fallbackFamily);
    // Every letter of `font`, its pictures moved by `imageOffset` (a font drawn inside a larger
    // sheet); `pages` by page id, each null or the picture of that page.
    static FontAtlas* createWithBitmapFont(const BitmapFontData& font,
                                           const std::vector<RefPtr<Texture2D>>& pages,
                                           const Vec2& imageOffset);

    FontAtlas();
    ~FontAtlas() override;
    bool init(FontFreeType* font, const std::string& fallbackFamily);
    bool init(const BitmapFontData& font, const std::vector<RefPtr<Texture2D>>& pages,
              const Vec2& imageOffset);

    float getLineHeight() const { return _lineHeight; }
    float getKerning(char32_t left, char32_t right) const;
    // Null when the atlas cannot show the character. A FreeType atlas rasterises it on first use,
    // which may add a page. The letter stays valid as long as the atlas.
    const FontLetter* getLetter(char32_t character);
    bool hasOutline() const;

    std::size_t getPageCount() const;
    // Page size in pixels, which texture coordinates divide by.
    Size getPageSize() const { return _pageSize; }
    // The page's texture with every letter added so far (uploads what is new; needs GL). Null
    // (logged) when it cannot be made.
    Texture2D* getPageTexture(std::size_t page);
    // The program and alpha mode the pages draw with.
    GLProgram* getProgram() const;
    bool hasPremultipliedAlpha(std::size_t page) const;

private:
    struct Page;

    FontLetter* rasterise(char32_t character);
    FontFreeType* fontFor(char32_t character);
    // Finds room for a w × h picture, adding a page when the last is full; false when it can never fit.
    bool allocate(int width, int height, int& page, int& x, int& y);

    RefPtr<FontFreeType> _font;  // null for a bitmap font
    std::vector<RefPtr<FontFreeType>> _fallbacks;
    std::string _fallbackFamily;
    std::vector<Page> _pages;
    Size _pageSize;
    float _lineHeight = 0;
    float _ascender = 0;
    std::unordered_map<char32_t, FontLetter> _letters;  // nodes never move, so pointers stay valid
    std::unordered_map<uint64_t, int> _bitmapKernings;
};

}  // namespace engine
