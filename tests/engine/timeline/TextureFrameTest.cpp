// Texture frames change a sprite's picture: from a file or a sprite frame, kept when a file is
// missing, and refused on nodes that are not sprites.
#include "tests/support/GLTestEnvironment.h"

#include "engine/actions/ActionManager.h"
#include "engine/base/Director.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/platform/Log.h"
#include "engine/textures/Image.h"
#include "engine/textures/Texture2D.h"
#include "engine/textures/TextureCache.h"
#include "engine/timeline/ActionTimeline.h"
#include "engine/timeline/TextureFrame.h"

#include <string>
#include <vector>

namespace engine::test {
namespace {

// Plays one timeline of three picture keyframes on a sprite under a root node and steps it by hand
// through the director's action manager. picture() writes real PNG files to the temporary folder,
// textureAt() turns a path or a sprite frame into a keyframe, and the timeline finds its sprite
// through the shared action tag 3. Log lines gather in `logged`, since a missing picture or a
// refused node leaves the display as it was and shows itself there.
class TextureFrameTest : public ::test::GLTest {
protected:
    void SetUp() override {
        ::test::GLTest::SetUp();
        // The capture holds `this`, so TearDown has to replace it before the fixture is destroyed;
        // a later log line would otherwise write into a dead string.
        setLogCapture(
            [this](const std::string& tag, const std::string& line) { logged += tag + ": " + line + "\n"; });
    }
    void TearDown() override {
        manager()->removeAllActions();
        AutoreleasePool::current().clear();
        setLogCapture({});
    }
    static ActionManager* manager() { return Director::getInstance()->getActionManager(); }

    static std::string picture(const std::string& name, int width, int height) {
        // Four bytes a pixel, each 200: a 4 by 4 picture takes 64 bytes.
        std::vector<uint8_t> pixels(static_cast<std::size_t>(width * height * 4), 200);
        RefPtr<Image> image(new Image());
        image->release();  // the RefPtr holds the only reference
        EXPECT_TRUE(image->initWithRawData(pixels.data(), width, height, false));
        std::string path = ::testing::TempDir() + "/" + name;
        EXPECT_TRUE(image->saveToFile(path));
        return path;
    }
    static TextureFrame* textureAt(int index, const std::string& file, SpriteFrame* frame = nullptr) {
        TextureFrame* result = TextureFrame::create();
        result->setFrameIndex(index);
        result->setTextureName(file);
        result->setSpriteFrame(frame);
        return result;
    }

    std::string logged;
};

TEST_F(TextureFrameTest, PicturesChangeAtTheirKeyframes) {
    std::string square = picture("timeline_square.png", 4, 4);
    std::string wide = picture("timeline_wide.png", 8, 2);
    Texture2D* sheet = Director::getInstance()->getTextureCache()->addImage(wide);
    ASSERT_NE(sheet, nullptr);
    // The frame covers 4 by 2 of the 8 by 2 sheet, so its size differs from both the square and
    // the whole sheet and the size checks can tell which picture is shown.
    SpriteFrame* half = SpriteFrame::create(sheet, {0, 0, 4, 2});

    Node* root = Node::create();
    Sprite* sprite = Sprite::create();
    sprite->setActionTag(3);
    root->addChild(sprite);
    Timeline* pictures = Timeline::create();
    pictures->setActionTag(3);
    pictures->addFrame(textureAt(0, square));
    pictures->addFrame(textureAt(5, "", half));
    pictures->addFrame(textureAt(10, "no/such/picture.png"));
    ActionTimeline* play = ActionTimeline::create();
    play->setDuration(10);
    play->addTimeline(pictures);
    manager()->addAction(play, root, false);

    play->gotoFrameAndPlay(0, true);
    EXPECT_EQ(sprite->getFileName(), square);
    EXPECT_EQ(sprite->getContentSize(), (Size{4, 4}));
    // Five updates of a sixtieth of a second move from frame 0 to the keyframe at 5.
    for (int i = 0; i < 5; ++i) manager()->update(1.0f / 60);
    EXPECT_TRUE(sprite->isFrameDisplayed(half));
    EXPECT_EQ(sprite->getContentSize(), (Size{4, 2}));
    for (int i = 0; i < 5; ++i) manager()->update(1.0f / 60);
    EXPECT_NE(logged.find("no/such/picture.png"), std::string::npos) << logged;
    EXPECT_TRUE(sprite->isFrameDisplayed(half));  // a missing picture keeps the last one
    manager()->update(1.0f / 60);                 // the loop starts over
    EXPECT_EQ(sprite->getFileName(), square);
    EXPECT_EQ(sprite->getContentSize(), (Size{4, 4}));

    // A texture frame on a plain node changes nothing and says so.
    Node* plain = Node::create();
    // Swaps the timeline's target from the sprite to a plain node; going to frame 0 then tries to
    // apply the square picture to it.
    pictures->setNode(plain);
    play->gotoFrameAndPause(0);
    EXPECT_NE(logged.find("is not a sprite"), std::string::npos) << logged;
}

}  // namespace
}  // namespace engine::test
