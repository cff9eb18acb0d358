// ImageTest.cpp — PNG decoding of every colour type to RGBA8, premultiplication, the encode/decode
// round trip, atomic saving, and malformed files that must fail cleanly.
#include "engine/textures/Image.h"

#include "engine/io/FileUtils.h"

#include "PngWriter.h"
#include "tests/support/LogLines.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

namespace {

using engine::Image;
using Bytes = std::vector<uint8_t>;

// Decodes with the process-wide switch set as asked, and puts it back.
bool decode(Image& image, const Bytes& png, bool premultiply) {
    // The switch is static and read during decoding, so it has to be set before the call.
    Image::setPNGPremultipliedAlphaEnabled(premultiply);
    bool ok = image.initWithImageData(png.data(), png.size());
    // Writes the default, true, whatever the value was before the call.
    Image::setPNGPremultipliedAlphaEnabled(true);
    return ok;
}

// Copies the bytes out, so that whole pictures can be compared as vectors.
Bytes pixelsOf(const Image& image) { return {image.getData(), image.getData() + image.getDataLen()}; }

// The expected bytes are straight RGBA, four per pixel, whatever the layout's colour type.
struct DecodeCase {
    const char* name;
    PngLayout layout;
    Bytes rgba;
};

// The rows are packed as PNG stores them: several pixels share a byte below 8 bits, most
// significant bits first, and a 16-bit sample takes two bytes, high byte first.
PngLayout makeLayout(int width, int height, int colorType, int bitDepth, Bytes rows) {
    PngLayout s;
    s.width = width;
    s.height = height;
    s.colorType = colorType;
    s.bitDepth = bitDepth;
    s.rows = std::move(rows);
    return s;
}

// The alpha list may be shorter than the palette; entries beyond its end are opaque.
PngLayout withPalette(PngLayout s, std::vector<png_color> palette, Bytes alpha = {}) {
    s.palette = std::move(palette);
    s.paletteAlpha = std::move(alpha);
    return s;
}

// An RGB picture uses the three colour values and a grey one uses only grey, so callers pass 0 for
// the rest. The leading 0 is the palette index, which neither kind uses.
PngLayout withTransparent(PngLayout s, png_uint_16 red, png_uint_16 green, png_uint_16 blue,
                          png_uint_16 grey) {
    s.transparentColour = png_color_16{0, red, green, blue, grey};
    return s;
}

PngLayout interlaced(PngLayout s) {
    s.interlaced = true;
    return s;
}

// Runs each layout through the PNG writer and the decoder, with premultiplication off so that
// colours under low alpha stay comparable.
TEST(Image, DecodesEveryColourTypeAndBitDepthToStraightRGBA8) {
    // Nine different pixels for a 3 × 3 picture, so a pixel that interlacing puts in the wrong
    // place shows up.
    Bytes nineRgba;
    for (uint8_t i = 0; i < 9; ++i)
        nineRgba.insert(nineRgba.end(), {uint8_t(i * 20), uint8_t(i), 7, uint8_t(255 - i)});
    // Small samples are stretched to the full range: the 4-bit value 15 becomes 15 × 17 = 255. In
    // the 1-bit case the top bits 1, 0, 1 give white, black, white and the other five are padding;
    // the 2-bit byte holds indices 0, 1, 2, 3. A pixel equal to the tRNS colour gets alpha 0 but
    // keeps its colour, as grey 7 does.
    const DecodeCase cases[] = {
        {"grey 8", makeLayout(2, 1, PNG_COLOR_TYPE_GRAY, 8, {0, 200}), {0, 0, 0, 255, 200, 200, 200, 255}},
        {"grey 1",
         makeLayout(3, 1, PNG_COLOR_TYPE_GRAY, 1, {0b10100000}),
         {255, 255, 255, 255, 0, 0, 0, 255, 255, 255, 255, 255}},
        {"grey 4", makeLayout(2, 1, PNG_COLOR_TYPE_GRAY, 4, {0x0F}), {0, 0, 0, 255, 255, 255, 255, 255}},
        {"grey 16",
         makeLayout(2, 1, PNG_COLOR_TYPE_GRAY, 16, {0xFF, 0xFF, 0, 0}),
         {255, 255, 255, 255, 0, 0, 0, 255}},
        {"grey with alpha", makeLayout(1, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {90, 40}), {90, 90, 90, 40}},
        {"grey with tRNS",
         withTransparent(makeLayout(2, 1, PNG_COLOR_TYPE_GRAY, 8, {7, 8}), 0, 0, 0, 7),
         {7, 7, 7, 0, 8, 8, 8, 255}},
        {"palette 8 with tRNS",
         withPalette(makeLayout(3, 1, PNG_COLOR_TYPE_PALETTE, 8, {0, 1, 2}),
                     {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}}, {0, 128}),
         {10, 20, 30, 0, 40, 50, 60, 128, 70, 80, 90, 255}},
        {"palette 2",
         withPalette(makeLayout(4, 1, PNG_COLOR_TYPE_PALETTE, 2, {0b00011011}),
                     {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}}),
         {1, 1, 1, 255, 2, 2, 2, 255, 3, 3, 3, 255, 4, 4, 4, 255}},
        {"rgb 8", makeLayout(1, 1, PNG_COLOR_TYPE_RGB, 8, {1, 2, 3}), {1, 2, 3, 255}},
        {"rgb with tRNS",
         withTransparent(makeLayout(2, 1, PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 4, 5, 6}), 1, 2, 3, 0),
         {1, 2, 3, 0, 4, 5, 6, 255}},
        {"rgba 16",
         makeLayout(1, 1, PNG_COLOR_TYPE_RGB_ALPHA, 16, {0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}),
         {255, 0, 255, 255}},
        {"rgba interlaced", interlaced(makeLayout(3, 3, PNG_COLOR_TYPE_RGB_ALPHA, 8, nineRgba)), nineRgba},
    };
    for (const DecodeCase& c : cases) {
        Image image;
        ASSERT_TRUE(decode(image, writePng(c.layout), false)) << c.name;
        EXPECT_EQ(image.getWidth(), c.layout.width) << c.name;
        EXPECT_EQ(image.getHeight(), c.layout.height) << c.name;
        EXPECT_FALSE(image.hasPremultipliedAlpha()) << c.name;
        EXPECT_EQ(pixelsOf(image), c.rgba) << c.name;
    }
}

// Each colour becomes colour × alpha / 255, rounded to nearest: 200 × 128 / 255 = 100.4 gives 100,
// and 1 × 128 / 255 = 0.502 gives 1, where cutting off would give 0. Alpha 0 clears the colour and
// alpha 255 leaves it alone.
TEST(Image, PremultipliesUnlessTheLoadAsksForStraightAlpha) {
    const Bytes straight = {200, 100, 50, 128, 255, 1, 128, 128, 9, 9, 9, 0, 30, 60, 90, 255};
    Bytes png = writePng(makeLayout(4, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, straight));

    Image premultiplied;
    ASSERT_TRUE(premultiplied.initWithImageData(png.data(), png.size()));  // the default
    EXPECT_TRUE(premultiplied.hasPremultipliedAlpha());
    EXPECT_EQ(pixelsOf(premultiplied),
              (Bytes{100, 50, 25, 128, 128, 1, 64, 128, 0, 0, 0, 0, 30, 60, 90, 255}));

    Image plain;
    ASSERT_TRUE(decode(plain, png, false));
    EXPECT_EQ(pixelsOf(plain), straight);
    // Shows that decode left the process-wide switch on for whatever runs next.
    EXPECT_TRUE(Image::isPNGPremultipliedAlphaEnabled());
}

// The pixels include colour under alpha 0 and under very low alpha, which any multiplying or
// dividing by alpha on the way would change.
TEST(Image, EncodedPixelsDecodeToTheSameBytes) {
    const Bytes pixels = {255, 0, 0, 255, 0,   255, 0,   128, 0, 0, 255, 0,
                          1,   2, 3, 4,   250, 251, 252, 253, 9, 8, 7,   6};
    for (bool premultipliedSource : {false, true}) {
        Image source;
        ASSERT_TRUE(source.initWithRawData(pixels.data(), 3, 2, premultipliedSource));
        Bytes png = source.encodePNG();
        ASSERT_FALSE(png.empty());

        // Bytes are written as they are: straight decoding gives them back whatever the source was.
        Image decoded;
        ASSERT_TRUE(decode(decoded, png, false));
        EXPECT_EQ(decoded.getWidth(), 3);
        EXPECT_EQ(decoded.getHeight(), 2);
        EXPECT_EQ(pixelsOf(decoded), pixels) << premultipliedSource;
    }
}

// Saving must leave the finished file and no temporary one, and a save that fails must return
// false.
TEST(Image, SavesAtomicallyAndReadsBack) {
    test::LogLines logs;
    test::TempFolder folder;
    const Bytes pixels = {10, 20, 30, 255, 40, 50, 60, 70};
    Image source;
    ASSERT_TRUE(source.initWithRawData(pixels.data(), 2, 1, false));
    const std::string path = folder.path() + "savedPhoto001.png";
    ASSERT_TRUE(source.saveToFile(path));
    EXPECT_FALSE(std::filesystem::exists(path + engine::FileUtils::kTemporarySuffix));

    Image loaded;
    // Loading from a file obeys the same switch. With it on, the second pixel, whose alpha is 70,
    // would come back darkened.
    Image::setPNGPremultipliedAlphaEnabled(false);
    ASSERT_TRUE(loaded.initWithImageFile(path));
    Image::setPNGPremultipliedAlphaEnabled(true);
    EXPECT_EQ(pixelsOf(loaded), pixels);

    EXPECT_FALSE(source.saveToFile(folder.path() + "missing/folder/photo.png"));
    // An image without pixels is refused at encoding, so no file may appear.
    EXPECT_FALSE(Image().saveToFile(folder.path() + "empty.png"));
    EXPECT_TRUE(logs.contains("encodePNG: the image is empty"));
    EXPECT_FALSE(std::filesystem::exists(folder.path() + "empty.png"));
}

// Rewrites the data of the first chunk of `type` and its checksum, so that the file is wrong only
// in the way a case wants.
Bytes patchChunk(Bytes png, const char* type, const std::function<void(uint8_t*, std::size_t)>& patch) {
    // Chunks begin after the 8-byte signature. Each has 4 bytes of length, 4 of type, the data and
    // 4 of checksum, hence 12 bytes besides the data.
    for (std::size_t at = 8; at + 12 <= png.size();) {
        std::size_t length =
            (std::size_t(png[at]) << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3];
        if (std::memcmp(&png[at + 4], type, 4) == 0) {
            // The patch gets the data in place and can't change its length.
            patch(&png[at + 8], length);
            // The checksum covers the type and the data but not the length field, so it starts at
            // at + 4 and runs for length + 4 bytes.
            uLong crc = crc32(0, &png[at + 4], uInt(length + 4));
            for (int i = 0; i < 4; ++i) png[at + 8 + length + i] = uint8_t(crc >> (24 - 8 * i));
            return png;
        }
        at += length + 12;
    }
    // Marks the test as failed, yet returns the bytes unchanged so that the caller can go on.
    ADD_FAILURE() << "no " << type << " chunk";
    return png;
}

// The header data starts with width and then height, each as four bytes with the highest first:
// 16000 is written as 0, 0, 0x3E, 0x80.
void setSize(uint8_t* ihdr, uint32_t width, uint32_t height) {
    for (int i = 0; i < 4; ++i) {
        ihdr[i] = uint8_t(width >> (24 - 8 * i));
        ihdr[4 + i] = uint8_t(height >> (24 - 8 * i));
    }
}

// Each case starts from a valid 8 × 8 picture and spoils one thing. The image already holds a
// pixel, so the test also shows that a failed decode leaves the old contents in place.
TEST(Image, MalformedDataFailsWithALogAndKeepsThePicture) {
    const Bytes good = solidPng(8, 8, 0x11223344);
    auto prefix = [&](std::size_t n) { return Bytes(good.begin(), good.begin() + n); };
    Bytes badHeaderChecksum = good;
    // The signature takes 8 bytes, the length and type of the header chunk 8 more and its data 13,
    // so byte 29 is the first byte of its checksum.
    badHeaderChecksum[29] ^= 0xFF;
    // Patched chunks carry a correct checksum, so the decoder has to reject the contents
    // themselves. The end chunk is 12 bytes with no data, which is why cutting 12 removes exactly
    // that. A size of 16000 × 16000 would need 1,024,000,000 bytes of RGBA, far more than the 8 ×
    // 8 pixel data can fill. Filling with 0xA5 breaks the zlib header, whose low four bits must be
    // 8 for deflate.
    const std::pair<const char*, Bytes> cases[] = {
        {"empty", {}},
        {"not a PNG", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}},
        {"signature only", prefix(8)},
        {"cut inside the header", prefix(20)},
        {"cut inside the pixel data", prefix(good.size() / 2)},
        {"cut before the end chunk", prefix(good.size() - 12)},
        {"header checksum wrong", badHeaderChecksum},
        {"zero width", patchChunk(good, "IHDR", [](uint8_t* d, std::size_t) { setSize(d, 0, 8); })},
        {"larger than any texture",
         patchChunk(good, "IHDR", [](uint8_t* d, std::size_t) { setSize(d, 100000, 100000); })},
        {"too short for its size",
         patchChunk(good, "IHDR", [](uint8_t* d, std::size_t) { setSize(d, 16000, 16000); })},
        {"bad bit depth", patchChunk(good, "IHDR", [](uint8_t* d, std::size_t) { d[8] = 3; })},
        {"pixel data not deflate",
         patchChunk(good, "IDAT", [](uint8_t* d, std::size_t n) { std::memset(d, 0xA5, n); })},
    };
    const Bytes before = {1, 2, 3, 4};
    for (const auto& [name, png] : cases) {
        // A new log for each case keeps an earlier message from satisfying the check.
        test::LogLines logs;
        Image image;
        ASSERT_TRUE(image.initWithRawData(before.data(), 1, 1, true));
        EXPECT_FALSE(image.initWithImageData(png.data(), png.size())) << name;
        EXPECT_TRUE(logs.contains("Image: cannot decode PNG data")) << name;
        EXPECT_EQ(pixelsOf(image), before) << name;
        EXPECT_EQ(image.getWidth(), 1) << name;
    }
}

// Both failures leave the image empty, and the message for the broken file has to name its path.
TEST(Image, MissingOrBrokenFilesFailWithTheirPathInTheLog) {
    test::TempFolder folder;
    const Bytes good = solidPng(2, 2, 0xFFFFFFFF);
    // Half of a valid file: it can be opened and read, so the failure has to come from decoding.
    const std::string broken =
        folder.write("broken.png", std::string(good.begin(), good.begin() + long(good.size()) / 2));
    test::LogLines logs;
    Image image;
    EXPECT_FALSE(image.initWithImageFile(folder.path() + "absent.png"));
    EXPECT_FALSE(logs.empty());
    EXPECT_FALSE(image.initWithImageFile(broken));
    EXPECT_TRUE(logs.contains("cannot decode " + broken));
    EXPECT_TRUE(image.isEmpty());
}

}  // namespace
