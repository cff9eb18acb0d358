// FontAtlas.cpp — letter look-up, shelf packing into A8 pages kept in memory and uploaded to GL
// when a label draws, per-glyph fallback fonts, and bitmap-font letters.
#include "engine/textures/FontAtlas.h"

#include "engine/base/Director.h"
#include "engine/platform/Log.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/Shaders.h"
#include "engine/textures/BitmapFontFile.h"
#include "engine/textures/FontFreeType.h"
#include "engine/textures/FontFreeTypeSystem.h"
#include "engine/textures/Image.h"  // Texture2D keeps images by RefPtr
#include "engine/textures/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

// Serves letter metrics and pictures from two kinds of font through the same letter and page
// tables. For a FreeType font getLetter rasterises an unknown letter: fontFor picks the face,
// allocate reserves room, and the pixels go into the page's memory with their rows marked dirty,
// until getPageTexture uploads them. For a bitmap font init fills both tables and getLetter only
// looks up. A null _font marks the bitmap case. Fetch all letters of a draw before asking for page
// textures, or the new ones are missing from the upload.
constexpr const char* kTag = "FontAtlas";
constexpr int kPadding = 1;  // empty pixels around each picture, so filtering never samples a neighbour
constexpr int kMinPageSide = 256, kMaxPageSide = 1024;

// A8 textures sample as (0, 0, 0, a): the colour comes from the vertex, the coverage from the page.
constexpr const char* kAlphaProgramName = "PositionTextureA8Color";
// Colour and alpha are both scaled by the coverage, so a premultiplied vertex colour stays
// premultiplied.
constexpr const char* kAlphaFragment = R"(
precision mediump float;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = v_color * texture2D(u_texture, v_texCoord).a;
}
)";

// Room for about sixteen lines of sixteen letters, as a power of two within the limits.
int pageSideFor(float lineHeight) {
    // A line height of 20 needs 320 pixels and gets 512; 16 needs exactly 256 and stays there; 100
    // needs 1600 and stops at the 1024 limit.
    int side = kMinPageSide;
    while (side < kMaxPageSide && side < lineHeight * 16) side *= 2;
    return side;
}

}  // namespace

// An alpha-only page keeps its pixels in memory after the upload, and its texture is null until
// the first request for it. A bitmap-font page has only a texture, which may be null for an id
// without a picture.
struct FontAtlas::Page {
    RefPtr<Texture2D> texture;
    bool alphaOnly = false;
    // A8 pages only: the pixels, the shelf being filled and the rows not yet uploaded.
    std::vector<uint8_t> pixels;
    // The shelf's used width, its top row and the height of its tallest picture, the last with
    // padding included.
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
    int dirtyTop = 0, dirtyBottom = 0;  // rows [top, bottom) changed since the upload
};

FontAtlas* FontAtlas::createWithFreeType(FontFreeType* font, const std::string& fallbackFamily) {
    return createAutoreleased<FontAtlas>(font, fallbackFamily);
}

FontAtlas* FontAtlas::createWithBitmapFont(const BitmapFontData& font,
                                           const std::vector<RefPtr<Texture2D>>& pages,
                                           const Vec2& imageOffset) {
    return createAutoreleased<FontAtlas>(font, pages, imageOffset);
}

// Defined here because Page is complete only in this file, and the vector of pages needs the full
// type to build and destroy its elements.
FontAtlas::FontAtlas() = default;
FontAtlas::~FontAtlas() = default;

// No page is made yet; the first letter with a picture adds one. The page side is fixed here, and
// packing, uploads and texture coordinates all rely on it.
bool FontAtlas::init(FontFreeType* font, const std::string& fallbackFamily) {
    if (!font) return false;
    _font = font;
    _fallbackFamily = fallbackFamily;
    _lineHeight = font->getLineHeight();
    _ascender = font->getAscender();
    float side = static_cast<float>(pageSideFor(_lineHeight));
    _pageSize = {side, side};
    return true;
}

bool FontAtlas::init(const BitmapFontData& font, const std::vector<RefPtr<Texture2D>>& pages,
                     const Vec2& imageOffset) {
    _lineHeight = static_cast<float>(font.lineHeight);
    _pageSize = {static_cast<float>(font.pageWidth), static_cast<float>(font.pageHeight)};
    // Null textures are kept as pages too, so that an index in _pages stays equal to the font's
    // page id.
    for (const RefPtr<Texture2D>& texture : pages) {
        Page page;
        page.texture = texture;
        _pages.push_back(std::move(page));
    }
    for (const auto& [character, glyph] : font.chars) {
        FontLetter letter;
        letter.advance = static_cast<float>(glyph.xAdvance);
        // A letter with no picture or no page texture keeps page -1 but still has its advance, so
        // the text after it does not shift.
        if (glyph.width > 0 && glyph.height > 0 && glyph.page < static_cast<int>(_pages.size()) &&
            _pages[glyph.page].texture) {
            letter.page = glyph.page;
            letter.fill.rect = {imageOffset.x + glyph.x, imageOffset.y + glyph.y, float(glyph.width),
                                float(glyph.height)};
            letter.fill.offsetX = static_cast<float>(glyph.xOffset);
            letter.fill.offsetY = static_cast<float>(glyph.yOffset);
        }
        _letters.emplace(character, letter);
    }
    _bitmapKernings = font.kernings;
    return true;
}

std::size_t FontAtlas::getPageCount() const { return _pages.size(); }

bool FontAtlas::hasOutline() const { return _font && _font->getOutlineSize() > 0; }

float FontAtlas::getKerning(char32_t left, char32_t right) const {
    if (!_font) {
        auto found = _bitmapKernings.find(BitmapFontData::kerningKey(left, right));
        return found == _bitmapKernings.end() ? 0.f : static_cast<float>(found->second);
    }
    // Pairs across fonts have no kerning; a fallback letter is never in the primary font.
    return _font->hasGlyph(left) && _font->hasGlyph(right) ? _font->getKerning(left, right) : 0.f;
}

// Null comes only from a bitmap font. A FreeType atlas returns an entry even for a letter that
// could not be drawn, with page -1.
const FontLetter* FontAtlas::getLetter(char32_t character) {
    auto found = _letters.find(character);
    if (found != _letters.end()) return &found->second;
    return _font ? rasterise(character) : nullptr;
}

// Tries the main font, then the fallbacks already open, and only then searches the installed
// fonts. The pointer returned is owned by the atlas.
FontFreeType* FontAtlas::fontFor(char32_t character) {
    if (_font->hasGlyph(character)) return _font.get();
    for (const RefPtr<FontFreeType>& fallback : _fallbacks)
        if (fallback->hasGlyph(character)) return fallback.get();
    FontLocation location = findFallbackFont(_fallbackFamily, character);
    if (location.empty()) return _font.get();  // its missing-glyph box shows that something is missing
    bool known = location.path == _font->getPath() && location.faceIndex == _font->getFaceIndex();
    for (const RefPtr<FontFreeType>& fallback : _fallbacks)
        known =
            known || (location.path == fallback->getPath() && location.faceIndex == fallback->getFaceIndex());
    if (known) return _font.get();  // fontconfig's idea of coverage differs from the face's
    // Opened at the main font's size and outline, so its letters match their neighbours.
    FontFreeType* fallback = FontFreeType::create(location.path, location.faceIndex, _font->getFontSize(),
                                                  _font->getOutlineSize());
    if (!fallback) return _font.get();
    // The list holds the reference that keeps the new font alive, and later characters find it
    // here without another search.
    _fallbacks.emplace_back(fallback);
    return fallback;
}

FontLetter* FontAtlas::rasterise(char32_t character) {
    // The entry is made before any work, so a letter that fails is remembered and not tried again.
    // The reference stays good because map nodes do not move.
    FontLetter& letter = _letters[character];
    GlyphBitmap fill, outline;
    FontFreeType* font = fontFor(character);
    bool withOutline = font->getOutlineSize() > 0;
    if (!font->renderGlyph(character, fill, withOutline ? &outline : nullptr, letter.advance)) return &letter;
    // The outline goes to the left of the fill with an empty column between them. An outline 20
    // wide and a fill 16 wide take 21 + 16 = 37 pixels, and the fill starts at x + 21.
    int outlineWidth = outline.pixels.empty() ? 0 : outline.width + kPadding;
    int width = outlineWidth + fill.width, height = std::max(outline.height, fill.height);
    int page = 0, x = 0, y = 0;
    // The empty test comes first, so that a space takes no room and never adds a page.
    if (fill.pixels.empty() || !allocate(width, height, page, x, y)) return &letter;  // a space, or too big

    // Taken only after allocate, which may add a page and move the others in memory.
    Page& target = _pages[page];
    int side = static_cast<int>(_pageSize.width);
    auto blit = [&](const GlyphBitmap& bitmap, int left, FontLetter::Picture& picture) {
        for (int row = 0; row < bitmap.height; ++row)
            std::memcpy(&target.pixels[static_cast<size_t>(y + row) * side + left],
                        &bitmap.pixels[static_cast<size_t>(row) * bitmap.width], bitmap.width);
        picture.rect = {float(left), float(y), float(bitmap.width), float(bitmap.height)};
        picture.offsetX = static_cast<float>(bitmap.left);
        // bitmap.top counts up from the baseline, the offset counts down from the line top:
        // ascender 30 and top 22 give 8. The main font's ascender is used for fallback letters
        // too, so all share one baseline.
        picture.offsetY = _ascender - static_cast<float>(bitmap.top);
    };
    if (outlineWidth) blit(outline, x, letter.outline);
    blit(fill, x + outlineWidth, letter.fill);
    letter.page = page;
    // An empty range must be replaced, not widened: merging rows 100 to 120 into 0 to 0 would mark
    // everything from row 0.
    if (target.dirtyTop >= target.dirtyBottom) {
        target.dirtyTop = y;
        target.dirtyBottom = y + height;
    } else {
        target.dirtyTop = std::min(target.dirtyTop, y);
        target.dirtyBottom = std::max(target.dirtyBottom, y + height);
    }
    return &letter;
}

// Packs left to right on shelves, on the last page only; room left on earlier pages is not used
// again. Padding goes on the left and top: a picture 10 wide on a new shelf sits at x=1, and the
// next starts at x=12, leaving column 11 empty.
bool FontAtlas::allocate(int width, int height, int& page, int& x, int& y) {
    int side = static_cast<int>(_pageSize.width);
    // Checked before a page is added, so a fresh page is sure to have room. On a 256-pixel page
    // the largest side that fits is 255.
    if (width + kPadding > side || height + kPadding > side) {
        log(kTag, "a %d x %d glyph does not fit a %d-pixel page; it is not drawn", width, height, side);
        return false;
    }
    // Moves the page on to its next shelf as a side effect. If that shelf is too low as well, a
    // new page follows and this one is not packed again.
    auto fits = [&](Page& candidate) {
        if (candidate.shelfX + width + kPadding > side) {  // next shelf
            candidate.shelfY += candidate.shelfHeight;
            candidate.shelfX = 0;
            candidate.shelfHeight = 0;
        }
        return candidate.shelfY + height + kPadding <= side;
    };
    if (_pages.empty() || !fits(_pages.back())) {
        Page fresh;
        fresh.alphaOnly = true;
        // Zero is no coverage, so the padding between pictures draws nothing.
        fresh.pixels.assign(static_cast<size_t>(side) * side, 0);
        _pages.push_back(std::move(fresh));
    }
    Page& current = _pages.back();
    page = static_cast<int>(_pages.size()) - 1;
    x = current.shelfX + kPadding;
    y = current.shelfY + kPadding;
    current.shelfX += width + kPadding;
    current.shelfHeight = std::max(current.shelfHeight, height + kPadding);
    return true;
}

Texture2D* FontAtlas::getPageTexture(std::size_t index) {
    if (index >= _pages.size()) return nullptr;
    Page& page = _pages[index];
    if (!page.alphaOnly) return page.texture.get();
    int side = static_cast<int>(_pageSize.width);
    // The first request uploads the whole page, including what was marked dirty. After a failure
    // the texture stays null, so the next call tries again.
    if (!page.texture) {
        auto* texture = new Texture2D();
        texture->autorelease();
        if (!texture->initWithData(page.pixels.data(), Texture2D::PixelFormat::A8, side, side, true)) {
            log(kTag, "cannot upload a glyph page; its letters are not drawn");
            return nullptr;
        }
        page.texture = texture;
        page.dirtyTop = page.dirtyBottom = 0;
    } else if (page.dirtyTop < page.dirtyBottom) {
        // Whole rows are sent because they lie together in memory. On a 512-pixel page, dirty rows
        // 90 to 130 mean 40 rows starting at byte 90 * 512 = 46080.
        page.texture->updateWithData(&page.pixels[static_cast<size_t>(page.dirtyTop) * side], 0,
                                     page.dirtyTop, side, page.dirtyBottom - page.dirtyTop);
        page.dirtyTop = page.dirtyBottom = 0;
    }
    return page.texture.get();
}

GLProgram* FontAtlas::getProgram() const {
    GLProgramCache* cache = Director::getInstance()->getGLProgramCache();
    if (!_font) return cache->getProgram(GLProgramCache::kPositionTextureColor);
    // The program is added on first use and then shared through the cache by every FreeType atlas.
    if (!cache->hasProgram(kAlphaProgramName))
        cache->addProgram(kAlphaProgramName, shaders::kPositionTextureColorVertex, kAlphaFragment);
    return cache->getProgram(kAlphaProgramName);
}

bool FontAtlas::hasPremultipliedAlpha(std::size_t page) const {
    if (page >= _pages.size()) return true;
    return _pages[page].alphaOnly || !_pages[page].texture || _pages[page].texture->hasPremultipliedAlpha();
}

}  // namespace engine
