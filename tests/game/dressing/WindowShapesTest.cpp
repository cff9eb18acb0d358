// WindowShapesTest.cpp — the dressing scene in frames of every shape: the whole design is shown,
// centred between bars, so home, reset and next stay on screen and apart however wide or tall the
// window is, and the screenshot has the design exactly where the letterbox puts it.
#include "tests/game/dressing/DressingRun.h"

#include "engine/textures/Image.h"

#include <algorithm>
#include <cstdint>

namespace {

using namespace dressingtest;

struct Frame {
    int width, height;
};

// A box in frame pixels, origin top left.
struct Box {
    float left, top, right, bottom;
    bool overlaps(const Box& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
};

class DressingWindowShapes : public DressingRun, public ::testing::WithParamInterface<Frame> {
protected:
    // The design's 768 x 1363 points at the largest scale that shows them whole, centred.
    Box toPixels(float x, float y, float width, float height) const {
        const Frame f = GetParam();
        const float scale = std::min(f.width / 768.f, f.height / 1363.f);
        const float left = (f.width - 768 * scale) / 2, bottom = (f.height - 1363 * scale) / 2;
        return {left + x * scale, f.height - (bottom + (y + height) * scale), left + (x + width) * scale,
                f.height - (bottom + y * scale)};
    }
    Box controlBox(const test::SceneDumpTree::Node* node) const {
        const auto& bounds = (*node)["worldBounds"];
        return toPixels(bounds["x"].GetFloat(), bounds["y"].GetFloat(), bounds["width"].GetFloat(),
                        bounds["height"].GetFloat());
    }
};

const std::uint8_t* pixelAt(const engine::Image& image, float x, float y) {
    const int px = std::clamp(int(x), 0, image.getWidth() - 1), py = std::clamp(int(y), 0, image.getHeight() - 1);
    return image.getData() + (static_cast<size_t>(py) * image.getWidth() + px) * 4;
}

int alphaAt(const engine::Image& image, float x, float y) { return pixelAt(image, x, y)[3]; }

// Opaque black, as the frame is cleared: nothing is drawn there and the screenshot has no hole.
bool isBar(const engine::Image& image, float x, float y) {
    const std::uint8_t* pixel = pixelAt(image, x, y);
    return pixel[0] == 0 && pixel[1] == 0 && pixel[2] == 0 && pixel[3] == 255;
}

TEST_P(DressingWindowShapes, HomeResetAndNextAreOnScreenAndApart) {
    const Frame f = GetParam();
    frameSize = std::to_string(f.width) + "x" + std::to_string(f.height);
    seedSettings(writable, "00!00!00!00!00!00!00!00!00!");
    Script s;
    const float shown = toDressing(s, 1);
    s.at(shown + 0.5f).dump("dressed").screenshot("dressed");
    ASSERT_TRUE(play(s));

    const test::SceneDumpTree tree = dump("dressed");
    ASSERT_TRUE(tree.hasClass("P003")) << tree.rootClass();
    engine::Image shot;
    ASSERT_TRUE(shot.initWithImageFile((shots / "dressed.png").string()));
    ASSERT_EQ(shot.getWidth(), f.width);
    ASSERT_EQ(shot.getHeight(), f.height);

    const std::pair<const char*, const test::SceneDumpTree::Node*> controls[] = {
        {"home", tree.findByTag(3030)}, {"reset", tree.findByTag(3131)}, {"next", tree.findByName("next")}};
    std::vector<Box> boxes;
    for (const auto& [name, node] : controls) {
        ASSERT_NE(node, nullptr) << name;
        const Box box = controlBox(node);
        EXPECT_GE(box.left, 0) << name;
        EXPECT_GE(box.top, 0) << name;
        EXPECT_LE(box.right, f.width) << name;
        EXPECT_LE(box.bottom, f.height) << name;
        EXPECT_EQ(alphaAt(shot, (box.left + box.right) / 2, (box.top + box.bottom) / 2), 255) << name;
        for (const Box& other : boxes) EXPECT_FALSE(box.overlaps(other)) << name;
        boxes.push_back(box);
    }
    // The design fills the frame up to its edges and nothing is drawn in the bars beside it.
    const Box design = toPixels(0, 0, 768, 1363);
    EXPECT_EQ(alphaAt(shot, design.left + 1, design.top + 1), 255);
    EXPECT_EQ(alphaAt(shot, design.right - 2, design.bottom - 2), 255);
    if (design.left >= 2) {
        EXPECT_TRUE(isBar(shot, design.left / 2, f.height / 2.f));
    }
    if (design.top >= 2) {
        EXPECT_TRUE(isBar(shot, f.width / 2.f, design.top / 2));
    }
}

INSTANTIATE_TEST_SUITE_P(WideTallAndPhone, DressingWindowShapes,
                         ::testing::Values(Frame{1920, 1080}, Frame{100, 2000}, Frame{540, 960}),
                         [](const ::testing::TestParamInfo<Frame>& frame) {
                             return std::to_string(frame.param.width) + "x" + std::to_string(frame.param.height);
                         });

}  // namespace
