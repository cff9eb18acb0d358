// SnapshotLayerTest.cpp — the photo layer on the 768 x 1363 portrait screen: where the frame,
// close button and action buttons go, the back key, buttons dead during the flash, a second photo
// replacing the first, and the photo written atomically (a failed write keeps the old file).
#include "tests/components/ComponentFixture.h"

#include "components/QZSnapshotLayer.h"
#include "engine/nodes/Sprite.h"
#include "engine/textures/Image.h"
#include "framework/touch/ZKButton.h"
#include "tests/support/Textures.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

namespace componenttest {
namespace {

using engine::Vec2;

// Fixture shared by the layout, key and photo tests. A test calls addLayer() first, since `layer`
// stays null until then, and calls show() or snapShow() before it reads positions. Clicks reach
// `clicks` through the callback given to the layer, in the order they are reported.
class SnapshotLayer : public ComponentTest {
protected:
    struct Click {
        int tag;
        // False for a click reported with a null event, as the back key does; a real tap passes
        // its event. This tells the two ways of closing apart.
        bool withEvent;
    };

    QZSnapshotLayer* addLayer() {
        layer = QZSnapshotLayer::create([this](engine::Node* node, ZKTouchEvent* event) {
            clicks.push_back({node->getTag(), event != nullptr});
        });
        // The close button is added like the action buttons, with kCloseTag marking it; the tests
        // then find it through getCloseButton().
        layer->addButton("button/snapshot/close.png", QZSnapshotLayer::kCloseTag, 1, 0, 0, "_", "selected",
                         0);
        scene->addChild(layer, 9000);
        return layer;
    }
    // Exactly as large as the window, so the frame sizes expected below can be worked out from 768
    // x 1363.
    engine::Texture2D* screenSizedPicture() { return test::solidTexture({200, 120, 220, 255}, 768, 1363); }
    // A node's bounding box is in its parent's space, so converting through `layer` gives a
    // correct tap point for direct children of the layer.
    engine::Vec2 centreOf(engine::Node* node) const {
        const engine::Rect box = node->getBoundingBox();
        return layer->convertToWorldSpace({box.getMidX(), box.getMidY()});
    }

    QZSnapshotLayer* layer = nullptr;
    std::vector<Click> clicks;
};

TEST_F(SnapshotLayer, OnAPortraitScreenTheCloseButtonSitsInTheFramesTopRightCorner) {
    addLayer();
    layer->show(screenSizedPicture(), false);
    const engine::Rect frame = layer->getBackground()->getBoundingBox();
    const engine::Rect close = layer->getCloseButton()->getBoundingBox();
    // The button's right edge stops 5 points short of the frame's, while the tops are level.
    EXPECT_NEAR(close.getMaxX(), frame.getMaxX() - 5, 0.01);
    EXPECT_NEAR(close.getMaxY(), frame.getMaxY(), 0.01);
    // The frame spans the visible width and keeps the picture's shape, 15 points flatter.
    EXPECT_NEAR(frame.size.width, 768, 0.01);
    // 1363 - 15 = 1348 points high for a picture that fills the window.
    EXPECT_NEAR(frame.size.height, 1363 - 15, 0.01);
}

// Places are compared after a show(). The second show() is needed because two buttons join after
// the first, and `contest` must move from its place on the right into a shared row.
TEST_F(SnapshotLayer, ActionButtonsShareThePicturesWidthOrALoneOneSitsRight) {
    addLayer();
    ZKButton* contest = layer->addButton("button/snapshot/contest.png", 114, 0.8f, 0, 0, "_", "selected", 0);
    layer->show(screenSizedPicture(), false);
    const engine::Rect picture = layer->getPictureSprite()->getBoundingBox();
    EXPECT_NEAR(contest->getBoundingBox().getMaxX(), picture.getMaxX() - 20, 0.01);

    ZKButton* email = layer->addButton("button/snapshot/email.png", 102, 0.8f, 0, 0, "_", "selected", 0);
    ZKButton* share = layer->addButton("button/snapshot/facebook.png", 104, 0.8f, 0, 0, "_", "selected", 0);
    layer->show(screenSizedPicture(), false);
    const engine::Rect a = contest->getBoundingBox(), b = email->getBoundingBox(),
                       c = share->getBoundingBox();
    // The left margin is measured, not computed, and the two spaces between buttons and the right
    // margin must then equal it. The check thus holds whatever the widths of the button pictures.
    const float gap = a.getMinX() - picture.getMinX();
    EXPECT_GT(gap, 0);
    EXPECT_NEAR(b.getMinX() - a.getMaxX(), gap, 0.01);
    EXPECT_NEAR(c.getMinX() - b.getMaxX(), gap, 0.01);
    EXPECT_NEAR(picture.getMaxX() - c.getMaxX(), gap, 0.01);
    EXPECT_EQ(a.getMidY(), c.getMidY());
    EXPECT_LT(a.getMaxY(), picture.getMinY());  // below the picture, on the frame
}

TEST_F(SnapshotLayer, TheBackKeyHidesItAndReportsTheCloseButtonWithoutEvent) {
    addLayer();
    layer->show(screenSizedPicture(), false);
    back();
    EXPECT_FALSE(layer->isVisible());
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].tag, QZSnapshotLayer::kCloseTag);
    EXPECT_FALSE(clicks[0].withEvent);

    // Longer than the 800 ms in which a repeated back press is dropped, so the count stays at 1
    // because the layer is hidden and not because of the throttle.
    wait(1);
    back();  // hidden: the key is not its own any more
    EXPECT_EQ(clicks.size(), 1u);
}

// Taps the same two points twice, during the flash and after it. The action button changes from
// dead to working, while the counter below must stay at 0 both times.
TEST_F(SnapshotLayer, ButtonsAreDeadDuringTheFlashAndNothingBelowCanBeTouched) {
    int below = 0;
    addCounter({100, 100}, {100, 100}, below);
    addLayer();
    ZKButton* contest = layer->addButton("button/snapshot/contest.png", 114, 0.8f, 0, 0, "_", "selected", 0);
    wait(0.1);
    layer->show(screenSizedPicture(), true);
    // Read after show(), once the button has its final place.
    const Vec2 button = centreOf(contest);
    wait(0.2);
    tap(button);
    tap({100, 100});
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(below, 0);

    // About 0.7 s after show() the flash is over and the same tap is reported with its event.
    wait(0.5);
    tap(button);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].tag, 114);
    EXPECT_TRUE(clicks[0].withEvent);
    tap({100, 100});
    EXPECT_EQ(below, 0);
}

TEST_F(SnapshotLayer, ATapOnCloseHidesTheLayerAndReportsIt) {
    addLayer();
    layer->show(screenSizedPicture(), false);
    wait(0.1);
    tap(centreOf(layer->getCloseButton()));
    EXPECT_FALSE(layer->isVisible());
    // Closing disables the button as well as hiding the layer.
    EXPECT_FALSE(layer->getCloseButton()->isEnabled());
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].tag, QZSnapshotLayer::kCloseTag);
    EXPECT_TRUE(clicks[0].withEvent);
}

TEST_F(SnapshotLayer, ASecondPhotoReplacesTheFirst) {
    addLayer();
    layer->show(screenSizedPicture(), false);
    // Holds the first sprite past its removal; without this reference the getParent() check could
    // read a destroyed node.
    engine::RefPtr<engine::Sprite> first(layer->getPictureSprite());
    layer->show(screenSizedPicture(), false);
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_NE(layer->getPictureSprite(), first.get());
    int pictures = 0;
    // Pictures are recognised by their local z-order of 1. A first photo left in place would make
    // the sum 2.
    for (engine::Node* child : layer->getChildren()) pictures += child->getLocalZOrder() == 1;
    EXPECT_EQ(pictures, 1);
}

// Adds a file with known text at the target path, so a test can tell a replaced photo from an
// untouched one.
class SnapshotPhoto : public SnapshotLayer {
protected:
    void SetUp() override {
        SnapshotLayer::SetUp();
        // A skip in the base SetUp() returns from that function alone, so this one must stop by
        // itself before it uses what the base should have prepared.
        if (IsSkipped()) return;
        // Drops a capture left by an earlier test; otherwise savePhoto() could succeed where
        // "nothing captured yet" is expected.
        ZKUtils::releaseLastScreenShot();
        path = (writable / "savedPhoto001.png").string();
        // The unnamed stream closes at the end of the statement, so the text is in the file before
        // the test body runs.
        std::ofstream(path) << "old photo";
    }
    // Gives an empty string when the file is missing, which also fails a comparison with "old
    // photo".
    std::string readFile() const {
        std::ifstream in(path);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::string path;
};

TEST_F(SnapshotPhoto, ACaptureIsShownAndWrittenAsAPicture) {
    scene->addChild(engine::Sprite::createWithTexture(test::solidTexture({255, 0, 0, 255}, 768, 1363)));
    // Puts the sprite's lower left corner at the origin, so the red covers the whole window and
    // not just a quarter of it.
    scene->getChildren().back()->setAnchorPoint({0, 0});
    addLayer();
    ASSERT_TRUE(layer->snapShow(scene, {}, false, false));
    EXPECT_TRUE(layer->isVisible());
    ASSERT_TRUE(layer->savePhoto(path));

    engine::RefPtr<engine::Image> photo(new engine::Image());
    // `new` already counts one reference and RefPtr adds its own; giving up the first leaves
    // `photo` as sole owner.
    photo->release();
    ASSERT_TRUE(photo->initWithImageFile(path));
    EXPECT_EQ(photo->getWidth(), 768);
    EXPECT_EQ(photo->getHeight(), 1363);
    // The first byte is the red channel of the first pixel.
    EXPECT_EQ(photo->getData()[0], 255);  // red, as captured
}

TEST_F(SnapshotPhoto, AFailedWriteKeepsTheOldPhoto) {
    addLayer();
    EXPECT_FALSE(layer->savePhoto(path));  // nothing captured yet
    EXPECT_EQ(readFile(), "old photo");

    ASSERT_TRUE(layer->snapShow(scene, {}, false, false));
    // The temporary file cannot be made: the write fails part-way, before the old file is touched.
    std::filesystem::create_directory(path + ".tmp");
    // The capture exists this time, so the failure comes from the blocked temporary path. The old
    // text survives because the target is replaced only after the temporary file has been written.
    EXPECT_FALSE(layer->savePhoto(path));
    EXPECT_EQ(readFile(), "old photo");
}

}  // namespace
}  // namespace componenttest
