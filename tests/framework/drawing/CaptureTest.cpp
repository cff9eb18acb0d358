// CaptureTest.cpp — screen capture into the last-screenshot slot on headless GL, the capture state
// clipping layers read while it draws, photos written whole (atomically) to their paths, and album
// copies the album hears of only once they are written.
#include "framework/platform/ZKUtils.h"

#include "engine/io/FileUtils.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/textures/Image.h"
#include "engine/textures/Texture2D.h"
#include "engine/textures/TextureCache.h"
#include "tests/framework/platform/PlatformTestSupport.h"
#include "tests/support/GLTestEnvironment.h"
#include "tests/support/LogLines.h"
#include "tests/support/Unwritable.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec2;

// Records what the capture state said when it was drawn.
class ProbeNode : public engine::Node {
public:
    static ProbeNode* create() { return engine::createAutoreleased<ProbeNode>(); }
    // Draws nothing. It copies the capture state at the moment of drawing, because the state is
    // off again by the time captureScreen returns and a test could not see it then.
    void draw(engine::Renderer*, const engine::AffineTransform&, uint32_t) override {
        sawCapture = ZKUtils::isCaptureScreen();
        offset = ZKUtils::getCaptureScreenOffset();
    }
    bool sawCapture = false;
    Vec2 offset;
};

class ZKUtilsCapture : public test::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        engine::FileUtils::getInstance()->setWritablePath(folder.path());
        ZKUtils::setBridgeTransport(nullptr);  // the desktop side: temporary folder and album below `folder`
        scene = gl.runScene();
        // A red square in the lower left corner, on nothing.
        scene->addChild(engine::LayerColor::create({255, 0, 0, 255}, 100, 100));
        probe = ProbeNode::create();
        scene->addChild(probe);
        gl.step();
    }
    // The last-screenshot slot is static: without this its texture and image would stay for the
    // next test.
    void TearDown() override { ZKUtils::releaseLastScreenShot(); }

    // A new image starts with one reference and RefPtr adds its own, so the release leaves the
    // RefPtr as the only owner. A file that cannot be read marks the test failed, but the image
    // object is still returned.
    static engine::RefPtr<engine::Image> readBack(const std::string& path) {
        engine::RefPtr<engine::Image> image(new engine::Image());
        image->release();
        EXPECT_TRUE(image->initWithImageFile(path, false)) << path;
        return image;
    }
    // Four bytes per pixel, rows from the top: (5, 39) in an image 100 wide starts at byte (39 *
    // 100 + 5) * 4 = 15620.
    static const uint8_t* pixel(const engine::Image& image, int x, int yFromTop) {
        return image.getData() + (size_t(yFromTop) * size_t(image.getWidth()) + size_t(x)) * 4;
    }

    test::TempFolder folder;
    engine::Scene* scene = nullptr;
    ProbeNode* probe = nullptr;
};

TEST_F(ZKUtilsCapture, VisibleAreaInDesignUnitsAndTheNodeIsPutBack) {
    // Values unlike the defaults, so a capture that reset the node instead of putting back what it
    // had would be noticed.
    scene->setScale(1.5f, 0.5f);
    scene->setPosition(3, 4);
    scene->setAnchorPoint({0.25f, 0.75f});
    engine::Texture2D* texture = ZKUtils::captureScreen(scene, false);
    ASSERT_NE(texture, nullptr);
    engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    EXPECT_EQ(texture->getPixelsWide(), int(visible.width));
    EXPECT_EQ(texture->getPixelsHigh(), int(visible.height));
    EXPECT_EQ(scene->getScaleX(), 1.5f);
    EXPECT_EQ(scene->getScaleY(), 0.5f);
    EXPECT_EQ(scene->getPosition(), Vec2(3, 4));
    EXPECT_EQ(scene->getAnchorPoint(), Vec2(0.25f, 0.75f));
    EXPECT_TRUE(probe->sawCapture);
    EXPECT_FALSE(ZKUtils::isCaptureScreen());
    EXPECT_FALSE(ZKUtils::isCaptureScreenFrameSize());
    EXPECT_EQ(ZKUtils::getLastScreenShotTexture(), texture);
    ASSERT_NE(ZKUtils::getLastScreenShotImage(), nullptr);
    EXPECT_EQ(ZKUtils::getLastScreenShotImage()->getWidth(), int(visible.width));
}

TEST_F(ZKUtilsCapture, AreaOffsetIsTheStateClippingReads) {
    // The offset is the area's origin negated. The area covers x 50 to 150 and y 80 to 120, and
    // the square ends at 100. Column 5 is x 55; row 0 lies just under y 120, above the square, and
    // row 39 just over y 80, inside it.
    engine::Texture2D* texture = ZKUtils::captureScreen(scene, engine::Rect(50, 80, 100, 40), false);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 100);
    EXPECT_EQ(probe->offset, Vec2(-50, -80));
    EXPECT_EQ(ZKUtils::getCaptureScreenOffset(), Vec2(-50, -80));  // kept after the capture
    // Top-down rows: the top left of the area is above the square, the bottom left inside it.
    const engine::Image& image = *ZKUtils::getLastScreenShotImage();
    EXPECT_EQ(pixel(image, 5, 0)[3], 0);
    EXPECT_EQ(pixel(image, 5, 39)[0], 255);
    EXPECT_EQ(pixel(image, 5, 39)[3], 255);
}

TEST_F(ZKUtilsCapture, SavedPhotoReplacesTheOldFileWhole) {
    ASSERT_NE(ZKUtils::captureScreen(scene, engine::Rect(0, 0, 200, 200), false), nullptr);
    // The old content is no picture, so reading the file back can only succeed if it was replaced.
    std::string path = folder.write("photo.png", "an older photo");
    EXPECT_TRUE(ZKUtils::saveLastScreenShot(path, false, true));
    EXPECT_EQ(folder.files(""), (std::vector<std::string>{"photo.png"}));  // no temporary file left
    auto image = readBack(path);
    ASSERT_EQ(image->getWidth(), 200);
    // Image rows count from the top, the scene from the bottom: of 200 rows, row 150 is about y
    // 50, inside the 100 by 100 square. The second probe, at column 150, lies to the right of it.
    const uint8_t* red = pixel(*image, 50, 150);
    EXPECT_EQ(red[0], 255);
    EXPECT_EQ(red[1], 0);
    EXPECT_EQ(red[3], 255);
    const uint8_t* empty = pixel(*image, 150, 50);
    EXPECT_EQ(empty[3], 0);
}

// Width and height of a baseline JPEG from its frame header; (0, 0) when there is none.
std::pair<int, int> jpegSize(const std::string& file) {
    if (!file.starts_with("\xff\xd8") || !file.ends_with("\xff\xd9")) return {0, 0};
    // Looks for the baseline frame marker only; a progressive JPEG uses another one and is meant
    // to give (0, 0).
    size_t frame = file.find("\xff\xc0");
    // byte(8) is the last one read below, so nine bytes counted from the marker have to be there.
    if (frame == std::string::npos || frame + 9 > file.size()) return {0, 0};
    // Through uint8_t first: where char is signed, the byte 0xC8 would otherwise come out as -56
    // and spoil the sum.
    auto byte = [&](size_t i) { return int(uint8_t(file[frame + i])); };
    // High byte first: 200 is stored as 0 and 0xC8, and 0 << 8 | 200 gives 200. The header has
    // height before width, so the width comes from bytes 7 and 8.
    return {byte(7) << 8 | byte(8), byte(5) << 8 | byte(6)};
}

TEST_F(ZKUtilsCapture, JpgPhotosAreJpegFiles) {
    ASSERT_NE(ZKUtils::captureScreen(scene, engine::Rect(0, 0, 200, 120), false), nullptr);
    std::string path = ZKUtils::saveLastScreenShot(true, false);
    EXPECT_EQ(path, folder.path() + "tmp/screenshot.jpg");
    EXPECT_EQ(jpegSize(test::TempFolder::read(path)), (std::pair{200, 120}));
    EXPECT_EQ(folder.files("tmp"), (std::vector<std::string>{"screenshot.jpg"}));

    // A picture file standing in for the screenshot is converted too.
    ASSERT_TRUE(ZKUtils::saveLastScreenShot(folder.path() + "shot.png", false, false));
    // The slot now stands for a PNG file and holds no captured image, so a plain copy of that file
    // under the new name would fail the size check; it has to be encoded anew.
    ZKUtils::captureScreenFromFile(folder.path() + "shot.png");
    ASSERT_TRUE(ZKUtils::saveLastScreenShot(folder.path() + "shot.jpg", true, false));
    EXPECT_EQ(jpegSize(test::TempFolder::read(folder.path() + "shot.jpg")), (std::pair{200, 120}));
}

TEST_F(ZKUtilsCapture, AlbumCopyGoesIntoTheAlbumFolder) {
    ASSERT_NE(ZKUtils::captureScreen(scene, false), nullptr);
    ZKUtils::saveLastScreenShotToSystemAlbum("Velo/rine", false, false);
    std::vector<std::string> files = folder.files("album/Velo_rine");
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(ZKUtils::startWith(files[0], "Velorine"));  // the album name without its slash
    EXPECT_TRUE(ZKUtils::endWith(files[0], ".png"));
    // 26 characters: 8 letters, 14 in between and 4 for ".png". The folder has an underscore where
    // the slash was, the file name simply drops it.
    EXPECT_EQ(files[0].size(), std::string("Velorine").size() + 14 + 4);

    // A second copy within the same second keeps the first.
    ZKUtils::saveLastScreenShotToSystemAlbum("Velo/rine", false, false);
    files = folder.files("album/Velo_rine");
    EXPECT_EQ(files.size(), 2u);
}

TEST_F(ZKUtilsCapture, AnAlbumCopyThatCannotBeWrittenIsNotAdded) {
    ASSERT_NE(ZKUtils::captureScreen(scene, engine::Rect(0, 0, 20, 10), false), nullptr);
    // The album folder read-only, or the writable folder, so that the album cannot be made.
    for (const std::string& locked : {folder.path() + "album/Velorine", folder.path()}) {
        SCOPED_TRACE(locked);
        // Cleared while nothing is locked, so that the second pass really has no album folder and
        // must fail at making it.
        std::filesystem::remove_all(folder.path() + "album");
        if (locked != folder.path()) std::filesystem::create_directories(locked);
        // A log of its own for each pass; a "Permission denied" from the first would otherwise
        // satisfy the second.
        test::LogLines log;
        {
            test::Unwritable readOnly(locked);
            if (!readOnly.holds()) GTEST_SKIP() << "this process writes everywhere";
            ZKUtils::saveLastScreenShotToSystemAlbum("Velorine", false, false);
        }
        EXPECT_TRUE(log.contains("Permission denied")) << (log.empty() ? "" : log.lines.back());
        EXPECT_FALSE(log.contains("picture added"));
        EXPECT_TRUE(folder.files("album/Velorine").empty());
    }
}

TEST_F(ZKUtilsCapture, FileStandsInForTheScreenshot) {
    ASSERT_NE(ZKUtils::captureScreen(scene, engine::Rect(0, 0, 20, 10), false), nullptr);
    ASSERT_TRUE(ZKUtils::saveLastScreenShot(folder.path() + "small.png", false, false));
    engine::Texture2D* texture = ZKUtils::captureScreenFromFile(folder.path() + "small.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(ZKUtils::getLastScreenShotImage(), nullptr);
    EXPECT_EQ(ZKUtils::getLastScreenShotTexture(), texture);
    EXPECT_TRUE(ZKUtils::saveLastScreenShot(folder.path() + "copy.png", false, false));
    EXPECT_EQ(test::TempFolder::read(folder.path() + "copy.png"), test::TempFolder::read(folder.path() + "small.png"));

    ZKUtils::releaseLastScreenShot();
    EXPECT_EQ(ZKUtils::getLastScreenShotTexture(), nullptr);
    // With the slot empty, the overload that is given a path reports false and the one that
    // chooses the path itself returns an empty string.
    EXPECT_FALSE(ZKUtils::saveLastScreenShot(folder.path() + "none.png", false, false));
    EXPECT_EQ(ZKUtils::saveLastScreenShot(false, false), "");
}

TEST(ZKUtilsUnblend, StraightAlphaFromPremultiplied) {
    engine::RefPtr<engine::Image> image(new engine::Image());
    image->release();
    // 64 * 255 / 128 is 127.5 and 32 * 255 / 128 is 63.75; both are cut, not rounded, to 127 and
    // 63. Alpha 0 would mean dividing by zero, so that pixel stays as it is, and alpha 255 changes
    // nothing.
    const uint8_t pixels[] = {64, 32, 0, 128, 10, 20, 30, 0, 255, 255, 255, 255};
    ASSERT_TRUE(image->initWithRawData(pixels, 3, 1, true));
    ZKUtils::unblendImage(image.get());
    const uint8_t expected[] = {127, 63, 0, 128, 10, 20, 30, 0, 255, 255, 255, 255};
    EXPECT_EQ(std::vector<uint8_t>(image->getData(), image->getData() + 12), std::vector<uint8_t>(expected, expected + 12));
}

}  // namespace
