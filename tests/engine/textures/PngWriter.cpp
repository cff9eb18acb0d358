// PngWriter.cpp — see PngWriter.h. Test input is always valid, so libpng's errors abort the test
// program through its default handler.
#include "PngWriter.h"

namespace {

// Builds PNG files in memory. libpng passes each piece of its output to appendTo, which adds it to
// the vector registered as the write struct's io pointer, so that vector must live until the
// struct is destroyed. writePng declares header, palette and transparency before png_write_info
// writes them, and then hands over the rows; solidPng fills a layout and goes the same way.
void appendTo(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

}  // namespace

std::vector<uint8_t> writePng(const PngLayout& layout) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, appendTo, nullptr);
    png_set_IHDR(png, info, layout.width, layout.height, layout.bitDepth, layout.colorType,
                 layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!layout.palette.empty()) png_set_PLTE(png, info, layout.palette.data(), int(layout.palette.size()));
    if (!layout.paletteAlpha.empty())
        png_set_tRNS(png, info, layout.paletteAlpha.data(), int(layout.paletteAlpha.size()), nullptr);
    if (layout.transparentColour) png_set_tRNS(png, info, nullptr, 0, &*layout.transparentColour);
    png_write_info(png, info);
    // The stride comes from the data, so height must not be zero and rows must hold equal rows: 16
    // bytes in 2 rows give 8.
    const std::size_t rowBytes = layout.rows.size() / layout.height;
    std::vector<png_bytep> rows(layout.height);
    for (int y = 0; y < layout.height; ++y)
        rows[y] = const_cast<png_bytep>(layout.rows.data()) + y * rowBytes;
    png_set_interlace_handling(png);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::vector<uint8_t> solidPng(int width, int height, uint32_t rgba) {
    PngLayout layout;
    layout.width = width;
    layout.height = height;
    // Highest byte first: 0xFF000080 becomes FF 00 00 80.
    for (int i = 0; i < width * height; ++i)
        for (int shift : {24, 16, 8, 0}) layout.rows.push_back(uint8_t(rgba >> shift));
    return writePng(layout);
}
