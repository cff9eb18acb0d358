// FontFreeType.h — one font face at one pixel size through FreeType: line metrics, whether it has a
// character, kerning, and coverage bitmaps of glyphs (and of their outlines). Font atlases own
// these; main thread only (FreeType's library object is not shared across threads).
#pragma once

#include "engine/base/Ref.h"

#include <cstdint>
#include <string>
#include <vector>

struct FT_FaceRec_;
struct FT_StrokerRec_;

namespace engine {

// A glyph's coverage, one byte a pixel, rows top first; `left` and `top` place it from the pen on
// the baseline (top is upwards).
struct GlyphBitmap {
    int width = 0, height = 0;
    int left = 0, top = 0;
    std::vector<uint8_t> pixels;
};

class FontFreeType : public Ref {
public:
    // `fullPath` is a file path as given (callers resolve asset names first); `faceIndex` picks a
    // face of a collection (.ttc). `outlineSize` in pixels, 0 for none. Null (logged) when the file
    // is missing, is not a font FreeType reads, or the size is not positive.
    static FontFreeType* create(const std::string& fullPath, int faceIndex, float size, int outlineSize);

    FontFreeType() = default;
    ~FontFreeType() override;
    bool init(const std::string& fullPath, int faceIndex, float size, int outlineSize);

    const std::string& getPath() const { return _path; }
    int getFaceIndex() const { return _faceIndex; }
    float getFontSize() const { return _size; }
    // Pixels, outline included.
    float getLineHeight() const { return _lineHeight; }
    float getAscender() const { return _ascender; }
    int getOutlineSize() const { return _outlineSize; }

    bool hasGlyph(char32_t character) const;
    // Pixels to add between two characters of this face (0 when it has no kerning for them).
    float getKerning(char32_t left, char32_t right) const;
    // Renders a character (glyph 0, the font's missing-glyph box, when it lacks it). `outline` is
    // filled only when the face has an outline size. False (logged) when FreeType fails.
    bool renderGlyph(char32_t character, GlyphBitmap& fill, GlyphBitmap* outline, float& advance) const;

private:
    std::string _path;
    int _faceIndex = 0;
    FT_FaceRec_* _face = nullptr;
    FT_StrokerRec_* _stroker = nullptr;
    float _size = 0;
    int _outlineSize = 0;
    float _lineHeight = 0;
    float _ascender = 0;
};

}  // namespace engine
