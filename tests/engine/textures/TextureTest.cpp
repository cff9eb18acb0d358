// TextureTest.cpp — GL textures: uploads, sub-image updates of exact pixels, parameters, deletion,
// and reading the frame buffer back into a top-down image.
#include "engine/textures/Texture2D.h"

#include "engine/textures/FramebufferReadback.h"
#include "engine/textures/Image.h"

#include "TextureReadback.h"
#include "tests/support/LogLines.h"
#include "tests/support/GLTestEnvironment.h"

#include <gtest/gtest.h>

namespace {

using engine::Image;
using engine::RefPtr;
using engine::Texture2D;
using Bytes = std::vector<uint8_t>;

// Uploads pixels through Texture2D, then checks them against real GL state: contents are read back
// through a framebuffer object and compared byte for byte, while bindings, names and parameters
// are queried from GL itself. The fixture's coordinateTexture encodes each pixel's position in its
// bytes, so a shifted, swapped or flipped row shows up as a wrong value. Refused input is checked
// by its return value and, in several tests, by the captured log. Engine objects start with one
// reference owned by whoever called new, which the tests must give back.
class TextureTest : public test::GLTest {
protected:
    // A texture of `width` × `height` pixels, each pixel (x, y, 7, 255): every pixel tells where it is.
    static RefPtr<Texture2D> coordinateTexture(int width, int height) {
        // Rows are appended with y outermost, so row 0 comes first, the order readTexturePixels
        // returns. Coordinates are cut to a byte: beyond 256 pixels a side, positions would
        // repeat.
        Bytes pixels;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) pixels.insert(pixels.end(), {uint8_t(x), uint8_t(y), 7, 255});
        RefPtr<Texture2D> texture(new Texture2D());
        // The RefPtr took its own reference, so dropping the one from new leaves it the sole
        // owner; without this the texture would outlive the test.
        texture->release();
        // EXPECT rather than ASSERT, because a fatal gtest assertion can only be used in a
        // function returning void. A failed upload is reported, yet the caller still receives the
        // texture.
        EXPECT_TRUE(
            texture->initWithData(pixels.data(), Texture2D::PixelFormat::RGBA8888, width, height, false));
        return texture;
    }
};

// Leaves GL_TEXTURE_2D unbound afterwards, so it must not be called where a test relies on the
// current binding.
GLint parameter(GLuint texture, GLenum name) {
    GLint value = 0;
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
    glBindTexture(GL_TEXTURE_2D, 0);
    return value;
}

TEST_F(TextureTest, UploadsPixelsWithLinearClampedSampling) {
    RefPtr<Texture2D> texture = coordinateTexture(3, 2);
    ASSERT_NE(texture->getName(), 0u);
    EXPECT_EQ(texture->getPixelsWide(), 3);
    EXPECT_EQ(texture->getPixelsHigh(), 2);
    EXPECT_EQ(texture->getContentSize(), engine::Size(3, 2));
    EXPECT_FALSE(texture->hasPremultipliedAlpha());
    // Two rows of three pixels: the last one, (2, 1), starts at byte (1 * 3 + 2) * 4 = 20 and
    // reads 2, 1, 7, 255.
    EXPECT_EQ(readTexturePixels(texture->getName(), 3, 2),
              (Bytes{0, 0, 7, 255, 1, 0, 7, 255, 2, 0, 7, 255, 0, 1, 7, 255, 1, 1, 7, 255, 2, 1, 7, 255}));
    // A 3 x 2 texture is not a power of two, and OpenGL ES 2 samples such a texture only with
    // clamped wrapping and a minifying filter that uses no mipmaps.
    EXPECT_EQ(parameter(texture->getName(), GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    EXPECT_EQ(parameter(texture->getName(), GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    EXPECT_EQ(parameter(texture->getName(), GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
    EXPECT_EQ(parameter(texture->getName(), GL_TEXTURE_WRAP_T), GL_CLAMP_TO_EDGE);

    texture->setAliasTexParameters();
    EXPECT_EQ(parameter(texture->getName(), GL_TEXTURE_MIN_FILTER), GL_NEAREST);
    EXPECT_EQ(parameter(texture->getName(), GL_TEXTURE_MAG_FILTER), GL_NEAREST);
    texture->setAntiAliasTexParameters();
    EXPECT_EQ(parameter(texture->getName(), GL_TEXTURE_MIN_FILTER), GL_LINEAR);
}

TEST_F(TextureTest, LeavesTheBoundTextureBoundAndDeletesItsNameWhenFreed) {
    GLuint other = 0;
    glGenTextures(1, &other);
    // A bystander texture stays bound throughout. Uploads and parameter changes act on the bound
    // texture, so each Texture2D call below has to bind its own and then put this one back.
    glBindTexture(GL_TEXTURE_2D, other);

    // Held by a raw pointer so that the release below drops the last reference at a known point,
    // while the GL name can still be queried.
    auto* texture = new Texture2D();
    const uint8_t alpha[4] = {0, 64, 128, 255};
    ASSERT_TRUE(texture->initWithData(alpha, Texture2D::PixelFormat::A8, 2, 2, true));
    GLuint name = texture->getName();
    EXPECT_TRUE(glIsTexture(name));
    texture->updateWithData(alpha, 0, 0, 1, 1);
    texture->setAliasTexParameters();
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(GLuint(bound), other);

    texture->release();
    EXPECT_FALSE(glIsTexture(name));
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &other);
}

TEST_F(TextureTest, SubImageUploadChangesExactlyTheGivenPixels) {
    RefPtr<Texture2D> texture = coordinateTexture(4, 4);
    // Starting from what GL holds now, rather than from computed pixels, means that only the patch
    // may differ later.
    Bytes expected = readTexturePixels(texture->getName(), 4, 4);
    const Bytes patch = {200, 201, 202, 203, 210, 211, 212, 213};  // two pixels, one row
    ASSERT_TRUE(texture->updateWithData(patch.data(), 1, 2, 2, 1));
    // Column 1 of row 2 is pixel 2 * 4 + 1 = 9, so the 8 patch bytes replace bytes 36 to 43, which
    // are pixels 9 and 10.
    std::copy(patch.begin(), patch.end(), expected.begin() + (2 * 4 + 1) * 4);
    EXPECT_EQ(readTexturePixels(texture->getName(), 4, 4), expected);

    test::LogLines logs;
    // Each entry is x, y, width, height. In order: past the right edge (3 + 2 = 5), past the last
    // row (3 + 2 = 5), negative x, negative y, zero width, and wider than the texture.
    const int outside[][4] = {{3, 0, 2, 1},  {0, 3, 1, 2}, {-1, 0, 1, 1},
                              {0, -1, 1, 1}, {0, 0, 0, 1}, {0, 0, 5, 1}};
    for (const auto& [x, y, w, h] : outside) {
        // The max calls keep the buffer non-empty for the zero-width case, so the rectangle is the
        // only thing wrong with the call. The value 99 occurs nowhere in the texture, so a stray
        // write would show in the final comparison.
        Bytes pixels(std::size_t(std::max(w, 1) * std::max(h, 1)) * 4, 99);
        EXPECT_FALSE(texture->updateWithData(pixels.data(), x, y, w, h))
            << x << "," << y << " " << w << "x" << h;
    }
    EXPECT_TRUE(logs.contains("outside the 4 x 4 texture"));
    EXPECT_EQ(readTexturePixels(texture->getName(), 4, 4), expected);
}

TEST_F(TextureTest, AReservedTextureFilledInBandsHoldsExactlyThosePixels) {
    RefPtr<Texture2D> texture(new Texture2D());
    texture->release();
    // Reserving storage supplies no pixels, so the comparison below is meaningful only because the
    // two bands together cover all three rows.
    ASSERT_TRUE(texture->initWithSize(Texture2D::PixelFormat::RGBA8888, 2, 3, true));
    EXPECT_TRUE(texture->hasPremultipliedAlpha());
    const Bytes top = {1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255, 10, 11, 12, 255};  // rows 0 and 1
    const Bytes bottom = {13, 14, 15, 255, 16, 17, 18, 255};
    ASSERT_TRUE(texture->updateWithData(top.data(), 0, 0, 2, 2));
    ASSERT_TRUE(texture->updateWithData(bottom.data(), 0, 2, 2, 1));
    // Both bands span the full width and follow each other, so joining their bytes gives the whole
    // image in row order.
    Bytes expected = top;
    expected.insert(expected.end(), bottom.begin(), bottom.end());
    EXPECT_EQ(readTexturePixels(texture->getName(), 2, 3), expected);

    test::LogLines logs;
    RefPtr<Texture2D> empty(new Texture2D());
    empty->release();
    EXPECT_FALSE(empty->initWithSize(Texture2D::PixelFormat::RGBA8888, 0, 3, false));
    EXPECT_TRUE(logs.contains("refusing a 0 x 3 texture"));
}

TEST_F(TextureTest, IsOpaqueOnlyWhenEveryTexelItWasGivenIsFullyOpaque) {
    // 2 x 4 textures: made whole, or reserved and then filled by the given updates in order.
    struct Update {
        int x, y, width, height;
        uint8_t alpha;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> wholeAlpha;  // per texel when made whole; empty: reserved
        std::vector<Update> updates;
        bool opaque;
    };
    // A false answer does not prove a translucent texel. A reserved texture becomes opaque here
    // only through full-width opaque bands that continue from the top: row 0, then rows 1 to 3.
    // The bottom-up bands and the side-by-side halves cover every texel with 255 and still expect
    // false.
    const Case cases[] = {
        {"made of opaque texels", Bytes(8, 255), {}, true},
        {"made with one texel at 254", {255, 255, 255, 255, 255, 254, 255, 255}, {}, false},
        {"reserved, never filled", {}, {}, false},
        {"opaque bands from the top down", {}, {{0, 0, 2, 1, 255}, {0, 1, 2, 3, 255}}, true},
        {"opaque bands from the bottom up", {}, {{0, 2, 2, 2, 255}, {0, 0, 2, 2, 255}}, false},
        {"a band with a translucent texel", {}, {{0, 0, 2, 2, 255}, {0, 2, 2, 2, 128}}, false},
        {"opaque, then a translucent patch", Bytes(8, 255), {{1, 1, 1, 1, 0}}, false},
        {"opaque, then an opaque patch", Bytes(8, 255), {{1, 1, 1, 2, 255}}, true},
        {"opaque halves side by side", {}, {{0, 0, 1, 4, 255}, {1, 0, 1, 4, 255}}, false},
    };
    for (const Case& c : cases) {
        RefPtr<Texture2D> texture(new Texture2D());
        texture->release();
        if (c.wholeAlpha.empty()) {
            ASSERT_TRUE(texture->initWithSize(Texture2D::PixelFormat::RGBA8888, 2, 4, true));
        } else {
            Bytes pixels;
            // The alpha is repeated in all four channels because the texture is declared
            // premultiplied, where no colour may exceed its alpha.
            for (uint8_t alpha : c.wholeAlpha) pixels.insert(pixels.end(), {alpha, alpha, alpha, alpha});
            ASSERT_TRUE(texture->initWithData(pixels.data(), Texture2D::PixelFormat::RGBA8888, 2, 4, true));
        }
        for (const Update& update : c.updates) {
            const Bytes pixels(std::size_t(update.width * update.height) * 4, update.alpha);
            ASSERT_TRUE(texture->updateWithData(pixels.data(), update.x, update.y, update.width, update.height));
        }
        EXPECT_EQ(texture->isOpaque(), c.opaque) << c.what;
    }
    const Bytes alphaOnly(8, 255);
    RefPtr<Texture2D> alpha(new Texture2D());
    alpha->release();
    ASSERT_TRUE(alpha->initWithData(alphaOnly.data(), Texture2D::PixelFormat::A8, 2, 4, false));
    EXPECT_FALSE(alpha->isOpaque()) << "an alpha texture is a mask, drawn with blending";
}

TEST_F(TextureTest, KeepsTheDecodedImageOnlyWhenAsked) {
    const Bytes pixels = {1, 2, 3, 4};
    auto* image = new Image();
    ASSERT_TRUE(image->initWithRawData(pixels.data(), 1, 1, true));
    // These live on the stack, so nothing may call release on them; they end with the test's
    // scope.
    Texture2D plain, keeping;
    ASSERT_TRUE(plain.initWithImage(image));
    ASSERT_TRUE(keeping.initWithImage(image, true));
    EXPECT_EQ(plain.getImage(), nullptr);
    EXPECT_EQ(keeping.getImage(), image);
    // One reference belongs to the test and one to keeping; plain holds none once its upload is
    // done.
    EXPECT_EQ(image->getReferenceCount(), 2u);
    EXPECT_TRUE(keeping.hasPremultipliedAlpha());
    // From here the image lives only through keeping's reference.
    image->release();

    test::LogLines logs;
    Texture2D empty;
    Image nothing;
    EXPECT_FALSE(empty.initWithImage(&nothing));
    EXPECT_FALSE(empty.initWithData(nullptr, Texture2D::PixelFormat::RGBA8888, 4, 4, false));
    EXPECT_EQ(empty.getName(), 0u);
}

TEST_F(TextureTest, FramebufferReadBackIsTopDown) {
    RefPtr<Texture2D> texture = coordinateTexture(2, 3);
    // Declared after the texture, so it is destroyed first and the framebuffer is gone before its
    // attachment is freed. While it lives, the reads below take their pixels from the texture.
    TextureFramebuffer framebuffer(texture->getName());
    ASSERT_TRUE(framebuffer.isComplete());

    Image* image = engine::readFramebufferToImage(0, 0, 2, 3);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getWidth(), 2);
    EXPECT_EQ(image->getHeight(), 3);
    EXPECT_TRUE(image->hasPremultipliedAlpha());
    // GL's row 2 is the top of the frame, so it comes first.
    EXPECT_EQ(Bytes(image->getData(), image->getData() + image->getDataLen()),
              (Bytes{0, 2, 7, 255, 1, 2, 7, 255, 0, 1, 7, 255, 1, 1, 7, 255, 0, 0, 7, 255, 1, 0, 7, 255}));

    // The rectangle is given in GL coordinates, with y counted from GL's row 0. So y = 2 picks the
    // top row, and only the order of rows in the result is flipped.
    Image* corner = engine::readFramebufferToImage(1, 2, 1, 1);
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(Bytes(corner->getData(), corner->getData() + 4), (Bytes{1, 2, 7, 255}));

    test::LogLines logs;
    EXPECT_EQ(engine::readFramebufferToImage(0, 0, 0, 3), nullptr);
    EXPECT_TRUE(logs.contains("nothing to read"));
}

}  // namespace
