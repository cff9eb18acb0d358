// TextureUploadTest.cpp — the preloader's banded upload: with no time left it still moves one band
// a call, and the finished texture holds every row of the picture in place.
#include "framework/layout/ZKTextureUpload.h"

#include "tests/support/GLTestEnvironment.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes readBack(const engine::Texture2D& texture) {
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture.getName(), 0);
    Bytes pixels(std::size_t(texture.getPixelsWide()) * texture.getPixelsHigh() * 4);
    glReadPixels(0, 0, texture.getPixelsWide(), texture.getPixelsHigh(), GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    return pixels;
}

using TextureUpload = test::GLTest;

TEST_F(TextureUpload, APictureOfSeveralBandsArrivesWholeOneBandACallWhenNoTimeIsLeft) {
    constexpr int kWidth = 1024, kHeight = 200;  // 256 KB bands of 64 rows: four calls
    Bytes pixels;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            pixels.insert(pixels.end(), {std::uint8_t(x), std::uint8_t(y), 9, 255});
    engine::RefPtr<engine::Image> image(new engine::Image());
    image->release();
    ASSERT_TRUE(image->initWithRawData(pixels.data(), kWidth, kHeight, true));

    ZKTextureUpload upload(image);
    const auto past = ZKTextureUpload::Clock::now() - std::chrono::seconds(1);
    int calls = 1;
    while (!upload.continueUntil(past)) ++calls;
    EXPECT_EQ(calls, 4);
    ASSERT_NE(upload.getTexture(), nullptr);
    EXPECT_TRUE(upload.getTexture()->hasPremultipliedAlpha());
    EXPECT_EQ(readBack(*upload.getTexture()), pixels);
}

}  // namespace
