// PngTextureLoadTest.cpp — a PNG decoded straight into a texture band by band: the same texels as
// a whole decode (interlaced pictures too), and damaged files that fail cleanly.
#include "engine/textures/PngTextureLoad.h"

#include "engine/textures/Image.h"

#include "PngWriter.h"
#include "TextureReadback.h"
#include "tests/support/GLTestEnvironment.h"
#include "tests/support/LogLines.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<uint8_t>;

// 1030 pixels wide: bands of 63 rows, so 150 rows take three, the last one short.
PngLayout gradient(bool interlaced) {
    PngLayout layout;
    layout.width = 1030;
    layout.height = 150;
    layout.interlaced = interlaced;
    for (int y = 0; y < layout.height; ++y)
        for (int x = 0; x < layout.width; ++x)
            layout.rows.insert(layout.rows.end(), {uint8_t(x), uint8_t(y), uint8_t(x ^ y), uint8_t(100 + y)});
    return layout;
}

using PngTextureLoadTest = test::GLTest;

TEST_F(PngTextureLoadTest, BandByBandGivesTheTexelsOfAWholeDecode) {
    for (bool interlaced : {false, true}) {
        const PngLayout layout = gradient(interlaced);
        const Bytes png = writePng(layout);
        engine::Image whole;
        ASSERT_TRUE(whole.initWithImageData(png.data(), png.size(), true, "whole"));
        engine::RefPtr<engine::Texture2D> texture = engine::loadPngTexture(png.data(), png.size(), true, "banded");
        ASSERT_NE(texture, nullptr) << "interlaced " << interlaced;
        EXPECT_TRUE(texture->hasPremultipliedAlpha());
        EXPECT_EQ(readTexturePixels(texture->getName(), layout.width, layout.height),
                  Bytes(whole.getData(), whole.getData() + whole.getDataLen()))
            << "interlaced " << interlaced;
    }
}

TEST_F(PngTextureLoadTest, DamagedFilesAreLoggedAndGiveNoTexture) {
    Bytes truncated = writePng(gradient(false));
    truncated.resize(truncated.size() / 2);  // the header whole, the rows cut short
    const Bytes notPng = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'};
    test::LogLines logs;
    EXPECT_EQ(engine::loadPngTexture(truncated.data(), truncated.size(), true, "half.png"), nullptr);
    EXPECT_TRUE(logs.contains("cannot decode half.png"));
    EXPECT_EQ(engine::loadPngTexture(notPng.data(), notPng.size(), true, "text.png"), nullptr);
    EXPECT_TRUE(logs.contains("cannot decode text.png: not a PNG file"));
}

}  // namespace
