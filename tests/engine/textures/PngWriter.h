// PngWriter.h — writes PNG files of any colour type and bit depth straight through libpng, so that
// decoding is checked against files the engine's own encoder cannot make (grey, palette, 16-bit).
#pragma once

#include <png.h>

#include <cstdint>
#include <optional>
#include <vector>

struct PngLayout {
    int width = 1;
    int height = 1;
    int colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    int bitDepth = 8;
    std::vector<uint8_t> rows;  // packed as in the file (16-bit samples big-endian), top row first
    std::vector<png_color> palette;
    std::vector<uint8_t> paletteAlpha;              // tRNS of a palette
    std::optional<png_color_16> transparentColour;  // tRNS of grey or RGB
    bool interlaced = false;
};

std::vector<uint8_t> writePng(const PngLayout& layout);

// A valid straight-alpha RGBA8 file of width × height, every pixel `rgba`.
std::vector<uint8_t> solidPng(int width, int height, uint32_t rgba);
