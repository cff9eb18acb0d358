// The game's node helpers: text and dates, world transforms and moving a node to another parent,
// the canned animations, the pixel alpha hit test, particles and a sound with completion.
#include "game/TJUtils.h"

#include "engine/actions/MoveActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Scene.h"
#include "engine/textures/Image.h"
#include "engine/textures/TextureCache.h"
#include "framework/touch/ZKSprite.h"
#include "tests/support/LogLines.h"
#include "tests/support/TempFolder.h"
#include "tests/engine/particles/ParticleFiles.h"
#include "tests/support/GLTestEnvironment.h"

#include <filesystem>
#include <fstream>

namespace {

// A width x height picture whose columns left of `opaqueColumns` have alpha 255, the rest 0.
std::string writePicture(const test::TempFolder& folder, const std::string& name, int width, int height,
                         int opaqueColumns) {
    // The buffer starts zeroed, so pixels outside the opaque columns are transparent black, while
    // the loops set all four channels of the others to 255. In a 4-wide picture, row 1 column 1
    // starts at byte (1 * 4 + 1) * 4 = 20. `opaqueColumns` must not exceed `width`, or the writes
    // run on into the next row and, on the last row, past the buffer.
    std::vector<uint8_t> pixels(size_t(width * height * 4), 0);
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < opaqueColumns; ++column)
            for (int channel = 0; channel < 4; ++channel)
                pixels[size_t((row * width + column) * 4 + channel)] = 255;
    engine::Image image;
    image.initWithRawData(pixels.data(), width, height, false);
    // Plain string joining: the folder's path has to end in a separator for the picture to land
    // inside it.
    const std::string path = folder.path() + name;
    image.saveToFile(path);
    return path;
}

// Gives each test a running scene to hang nodes on, and a clock that advances only when the test
// calls `seconds`, so the timing of actions does not depend on the machine's speed.
class TJUtilsScene : public test::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        // A skip raised in the base SetUp returns only from that function, so it must be checked
        // here before `gl` is used.
        if (IsSkipped()) return;
        scene = gl.runScene();
    }
    // Turns seconds into whole steps at 60 a second, rounded to the nearest: 0.35 s gives 21 steps
    // and 1.05 s gives 63.
    void seconds(float s) { gl.step(int(s * 60 + 0.5f)); }
    engine::Scene* scene = nullptr;
};

}  // namespace

// Both indices belong to the range, so 0 to 3 takes four characters. An end beyond the text is cut
// back to its last character, while a reversed range, a negative start or an empty text gives an
// empty string.
TEST(TJUtilsText, SubStringCutsInclusiveRangesAndCapsTheEnd) {
    struct Case {
        const char* text;
        int first, last;
        const char* expected;
    };
    for (const Case& c :
         {Case{"20160704", 0, 3, "2016"}, Case{"20160704", 4, 5, "07"}, Case{"20160704", 6, 7, "04"},
          Case{"abc", 1, 10, "bc"}, Case{"abc", 2, 1, ""}, Case{"abc", -1, 2, ""}, Case{"", 0, 0, ""}})
        EXPECT_EQ(TJUtils::getSubString(c.text, c.first, c.last), c.expected) << c.text << " " << c.first;
}

// Sunday must come out as 7, not 0. The dates lean on January, February and the days around a leap
// day, where calendar formulas usually go wrong: 2000 is a leap year, 1900 and 2100 are not.
TEST(TJUtilsText, WeekDayCountsMondayOneToSundaySeven) {
    struct Case {
        unsigned year, month, day, weekDay;
    };
    for (const Case& c :
         {Case{2016, 1, 1, 5}, Case{2017, 1, 1, 7}, Case{2000, 2, 29, 2}, Case{2026, 12, 23, 3},
          Case{2024, 3, 4, 1}, Case{2023, 12, 30, 6}, Case{1900, 1, 1, 1}, Case{2100, 2, 28, 7}})
        EXPECT_EQ(TJUtils::weekDay(c.year, c.month, c.day), c.weekDay)
            << c.year << "-" << c.month << "-" << c.day;
}

TEST_F(TJUtilsScene, WorldScaleAndRotationMultiplyAndAddUpTheAncestors) {
    engine::Node* outer = engine::Node::create();
    outer->setScale(2, 3);
    outer->setRotation(30);
    engine::Node* inner = engine::Node::create();
    inner->setScale(1.5f, 0.5f);
    inner->setRotation(15);
    outer->addChild(inner);
    scene->addChild(outer);
    EXPECT_FLOAT_EQ(TJUtils::getNodeToWorldScaleX(inner), 3);
    EXPECT_FLOAT_EQ(TJUtils::getNodeToWorldScaleY(inner), 1.5f);
    EXPECT_FLOAT_EQ(TJUtils::getNodeToWorldRotation(inner), 45);
}

TEST_F(TJUtilsScene, ReorderToAnotherParentKeepsTheWorldTransformAndTheActions) {
    engine::Node* from = engine::Node::create();
    from->setPosition(100, 200);
    from->setScale(2);
    from->setRotation(30);
    engine::Node* to = engine::Node::create();
    to->setPosition(300, 100);
    to->setRotation(10);
    engine::Node* node = engine::Node::create();
    node->setPosition(10, 20);
    node->setScale(1.5f);
    node->setRotation(15);
    // An order other than the default 0, so that adding the node to its new parent without passing
    // the order on would be noticed.
    node->setLocalZOrder(7);
    from->addChild(node);
    scene->addChild(from);
    scene->addChild(to);
    // Moves by nothing, so it gives the node a running action to keep without disturbing the
    // position compared below. Removing the node from its parent with cleanup would stop it.
    node->runAction(engine::MoveBy::create(1, {0, 0}));
    // Taken before the move, because the node's position is relative to whichever parent it has at
    // the time.
    const engine::Vec2 world = from->convertToWorldSpace(node->getPosition());

    TJUtils::reorderNodeToOtherParent(node, to);
    EXPECT_EQ(node->getParent(), to);
    const engine::Vec2 now = to->convertToWorldSpace(node->getPosition());
    EXPECT_NEAR(now.x, world.x, 1e-3);
    EXPECT_NEAR(now.y, world.y, 1e-3);
    // 1.5 * 2 is the node's world scale, and `to` has scale 1. The rotation is the world's 30 + 15
    // less the 10 of the new parent, which leaves 35.
    EXPECT_FLOAT_EQ(node->getScaleX(), 3);
    EXPECT_FLOAT_EQ(node->getRotation(), 35);
    EXPECT_EQ(node->getLocalZOrder(), 7);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);

    // Without a parent the position stays; scale and relative rotation still apply.
    engine::RefPtr<engine::Node> loose(engine::Node::create());
    loose->setPosition(5, 6);
    loose->setScale(2);
    loose->setRotation(40);
    TJUtils::reorderNodeToOtherParent(loose.get(), to);
    EXPECT_EQ(loose->getPosition(), (engine::Vec2{5, 6}));
    EXPECT_FLOAT_EQ(loose->getScaleX(), 2);
    // 40 of its own less the new parent's 10.
    EXPECT_FLOAT_EQ(loose->getRotation(), 30);

    // A null node or a null parent makes the call do nothing; the node stays where the first move
    // put it.
    TJUtils::reorderNodeToOtherParent(nullptr, to);
    TJUtils::reorderNodeToOtherParent(node, nullptr);
    EXPECT_EQ(node->getParent(), to);
}

TEST_F(TJUtilsScene, JumpInPlaceCallsBackAndRepeatsUntilStopped) {
    engine::Node* node = engine::Node::create();
    node->setPosition(100, 100);
    scene->addChild(node);
    int jumps = 0;
    // A named object, because the helper takes a pointer to the callback; it outlives every jump
    // played here. Null is accepted too, as the jump to a position shows.
    const std::function<void()> landed = [&] { ++jumps; };
    TJUtils::playAniWithJump(node, &landed, false, 0, 0.5f, 40, 1);
    ASSERT_NE(node->getActionByTag(TJUtils::kJumpActionTag), nullptr);
    // Half of the 0.5 s jump, when the node is near its peak of 100 + 40; the limit of 130 leaves
    // room for the step size. The next 0.3 s carry it past the landing, which must put it back
    // exactly where it began.
    seconds(0.25f);
    EXPECT_GT(node->getPositionY(), 130);
    seconds(0.3f);
    EXPECT_EQ(jumps, 1);
    EXPECT_EQ(node->getPosition(), (engine::Vec2{100, 100}));

    // One round is 0.5 s of jump and 0.5 s of pause, so 2.1 s hold two landings and the count goes
    // from 1 to 3. The third landing is at least 0.4 s away.
    TJUtils::playAniWithJump(node, &landed, true, 0.5f, 0.5f, 40, 1);
    seconds(2.1f);  // two rounds of a jump and a pause
    EXPECT_EQ(jumps, 3);
    // The repeating jump never ends by itself and would go on moving the node during the next one.
    // It may be stopped in mid-air, which does no harm because the next jump has an absolute
    // target.
    TJUtils::stopAniWithAllJump(node);
    EXPECT_EQ(node->getActionByTag(TJUtils::kJumpActionTag), nullptr);

    TJUtils::playAniWithJumpToPostion(node, {200, 50}, nullptr, 0.3f, 20, 2);
    seconds(0.35f);
    EXPECT_EQ(node->getPosition(), (engine::Vec2{200, 50}));

    // Null nodes must be ignored; there is nothing to compare, so getting through these calls is
    // the test.
    TJUtils::playAniWithJump(nullptr, &landed, true, 0, 1, 1, 1);
    TJUtils::stopAniWithAllJump(nullptr);
    TJUtils::stopAniWithAllBigSmallScale(nullptr);
}

TEST_F(TJUtilsScene, PulseReachesThePeakAtHalfPeriodAndFloatingReturns) {
    engine::Node* node = engine::Node::create();
    scene->addChild(node);
    // Grows from 1 to 1.2 in 0.5 s and shrinks back in another 0.5 s, over and over. The checks
    // fall at a quarter, a half and the whole of that 1 s cycle.
    TJUtils::playAniWithBigSmallScale(node, 1, 1.2f, 0.5f, true);
    ASSERT_NE(node->getActionByTag(TJUtils::kBigSmallScaleActionTag), nullptr);
    seconds(0.25f);
    EXPECT_NEAR(node->getScale(), 1.1f, 1e-3);  // rate 1: linear
    seconds(0.25f);
    EXPECT_NEAR(node->getScale(), 1.2f, 1e-3);
    seconds(0.5f);
    EXPECT_NEAR(node->getScale(), 1, 1e-3);
    TJUtils::stopAniWithAllBigSmallScale(node);
    EXPECT_EQ(node->getActionByTag(TJUtils::kBigSmallScaleActionTag), nullptr);

    engine::Node* floater = engine::Node::create();
    floater->setPosition(0, 100);
    scene->addChild(floater);
    // Rises by 20 in 1 s and sinks back in the next. The extra 0.05 s below lets the single round
    // finish, so that no action is left on the node.
    TJUtils::playAniWithFloating(floater, false, 1, 20);
    seconds(1);
    EXPECT_NEAR(floater->getPositionY(), 120, 1e-3);
    seconds(1.05f);
    EXPECT_NEAR(floater->getPositionY(), 100, 1e-3);
    EXPECT_EQ(floater->getNumberOfRunningActions(), 0u);
}

TEST_F(TJUtilsScene, AlphaHitTestReadsThePixelUnderThePoint) {
    test::TempFolder folder;
    const std::string file = writePicture(folder, "piece.png", 4, 4, 2);
    ZKSprite* sprite = ZKSprite::create(file.c_str(), true);
    ASSERT_NE(sprite, nullptr);
    sprite->setAnchorPoint({0, 0});
    // Away from the origin, so a helper that took the world point for a local one would look
    // outside the 4 x 4 picture.
    sprite->setPosition(100, 100);
    scene->addChild(sprite);
    struct Case {
        engine::Vec2 local;
        bool hit;
        const char* line;
    };
    // The log tells apart the two kinds of miss, a transparent pixel and a point outside the
    // picture, which both return false. The texts must match what the helper logs letter for
    // letter, odd spelling included.
    test::LogLines log;
    // Local y runs upwards while picture rows count from the top, so the row is 4 - y: y = 4 reads
    // row 0 and y = 0 would read row 4, one past the last. x = 3.5 falls in column 3, which is
    // transparent. x = -0.5 must not be rounded towards zero into column 0.
    for (const Case& c : {Case{{0.5f, 2}, true, "this pixel more than 30"},
                          Case{{3.5f, 2}, false, "this pixel no more tham 30"},
                          Case{{4, 2}, false, "checkPos No in ckeckSprite!"},  // x = width
                          Case{{1, 0}, false, "checkPos No in ckeckSprite!"},  // bottom edge: row = height
                          Case{{1, 4}, true, "this pixel more than 30"},       // top edge: row 0
                          Case{{-0.5f, 2}, false, "checkPos No in ckeckSprite!"}}) {
        // Without this, a line from an earlier case could satisfy a later one.
        log.clear();
        EXPECT_EQ(TJUtils::isAlphaWithThisPos(sprite, sprite->convertToWorldSpace(c.local), 30), c.hit)
            << c.local.x << "," << c.local.y;
        EXPECT_TRUE(log.contains(c.line)) << c.local.x << "," << c.local.y;
    }
    log.clear();
    EXPECT_FALSE(TJUtils::isAlphaWithThisPos(nullptr, {0, 0}, 30));
    EXPECT_TRUE(log.contains("No CheckSprite!"));
}

TEST_F(TJUtilsScene, AlphaHitTestReadsAChangedPictureAgain) {
    test::TempFolder folder;
    const std::string file = writePicture(folder, "piece.png", 4, 4, 4);
    ZKSprite* sprite = ZKSprite::create(file.c_str(), true);
    ASSERT_NE(sprite, nullptr);
    scene->addChild(sprite);
    const engine::Vec2 point = sprite->convertToWorldSpace({1, 1});
    EXPECT_TRUE(TJUtils::isAlphaWithThisPos(sprite, point, 30));
    // Only the file turns transparent; the sprite is left alone. The hit test must therefore
    // answer from the file as it is now, not from alpha remembered from the first call.
    writePicture(folder, "piece.png", 4, 4, 0);
    // The same size; a later time stamp marks the change even on a coarse clock.
    std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + std::chrono::seconds(2));
    EXPECT_FALSE(TJUtils::isAlphaWithThisPos(sprite, point, 30));

    // With the file gone, the remembered alpha must not be used either: the answer is a miss and
    // the failure is logged.
    std::filesystem::remove(file);
    test::LogLines log;
    EXPECT_FALSE(TJUtils::isAlphaWithThisPos(sprite, point, 30));
    EXPECT_TRUE(log.contains("cannot read the picture"));
    TJUtils::clearAlphaCache();
}

TEST_F(TJUtilsScene, ParticlesArePlacedNamedAndRemovedWhenFinished) {
    test::TempFolder folder;
    writePicture(folder, "dot.png", 2, 2, 2);
    // Emits for 0.2 s particles that live 0.2 s, so the effect is over after about 0.4 s, well
    // within the 1 s stepped below.
    const std::string file =
        folder.write("sparkle.plist", test::emitterPlist({{"duration", "0.2"}, {"particleLifespan", "0.2"}}));

    ZKSprite* owner = ZKSprite::create();
    owner->setContentSize({200, 100});
    scene->addChild(owner);
    // Centring wins over the given position: {1, 1} is ignored and the effect sits in the middle
    // of the 200 x 100 owner.
    engine::ParticleSystem* centred =
        TJUtils::playPartilce(file.c_str(), owner, nullptr, 5, true, true, {1, 1}, 2, 45);
    ASSERT_NE(centred, nullptr);
    EXPECT_EQ(centred->getParent(), owner);
    // The name is the path exactly as passed in, so the effect can be found again by its file.
    EXPECT_EQ(centred->getName(), file);
    EXPECT_EQ(centred->getLocalZOrder(), 5);
    EXPECT_EQ(centred->getPosition(), (engine::Vec2{100, 50}));
    EXPECT_FLOAT_EQ(centred->getScale(), 2);
    EXPECT_FLOAT_EQ(centred->getRotation(), 45);

    engine::Node* plain = engine::Node::create();
    plain->setContentSize({60, 40});
    scene->addChild(plain);
    // Centred again, but without automatic removal, so it must still be there after it has
    // finished.
    engine::ParticleSystem* kept =
        TJUtils::playPartilce(file.c_str(), plain, nullptr, 0, false, true, {}, 1, 0);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->getPosition(), (engine::Vec2{30, 20}));
    // Without centring, the given position is used as it stands.
    engine::ParticleSystem* placed =
        TJUtils::playPartilce(file.c_str(), plain, nullptr, 0, false, false, {7, 8}, 1, 0);
    EXPECT_EQ(placed->getPosition(), (engine::Vec2{7, 8}));

    seconds(1);
    EXPECT_TRUE(owner->getChildren().empty()) << "auto-removed once finished";
    EXPECT_EQ(kept->getParent(), plain);

    test::LogLines log;
    // A missing file and a missing owner both give null instead of an effect.
    EXPECT_EQ(TJUtils::playPartilce((folder.path() + "none.plist").c_str(), plain, nullptr, 0, true, false,
                                    {}, 1, 0),
              nullptr);
    EXPECT_EQ(TJUtils::playPartilce(file.c_str(), nullptr, nullptr, 0, true, false, {}, 1, 0), nullptr);
    EXPECT_TRUE(log.contains("playPartilce"));
}

TEST_F(TJUtilsScene, SoundCallsBackWithItsIdAndFileWhenItHasFinished) {
    // Playback then needs no sound hardware, yet still takes the length of the sound.
    engine::AudioEngine::useNullDevice(true);
    test::TempFolder folder;
    std::filesystem::create_directories(folder.path() + "sound");
    std::filesystem::copy_file(std::string(VELORINE_TEST_DATA) + "/audio/tone-1200ms.mp3",
                               folder.path() + "sound/button.mp3");
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // The file utilities are shared by the whole process, so the search paths are kept here and
    // put back at the end; otherwise later tests would search this temporary folder.
    const std::vector<std::string> searchPaths = files->getSearchPaths();
    files->addSearchPath(folder.path(), true);

    std::vector<std::pair<int, std::string>> finished;
    EXPECT_TRUE(TJUtils::setFinishCallBackWithSound(
        "Common:button", [&](int id, const std::string& path) { finished.emplace_back(id, path); }));
    // The tone lasts 1.2 s: after 1 s it must still be playing, and after 1.5 s it must have
    // reported its end exactly once.
    seconds(1);
    EXPECT_TRUE(finished.empty());
    seconds(0.5f);
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_GE(finished[0].first, 0);
    EXPECT_NE(finished[0].second.find("button.mp3"), std::string::npos);

    test::LogLines log;
    // A sound that cannot be played returns false and never calls back; a call would add an entry
    // with id -1 and raise the count above 1.
    EXPECT_FALSE(TJUtils::setFinishCallBackWithSound(
        "No:such", [&](int, const std::string&) { finished.emplace_back(-1, ""); }));
    seconds(0.1f);
    EXPECT_EQ(finished.size(), 1u);
    EXPECT_TRUE(log.contains("No:such did not play"));
    files->setSearchPaths(searchPaths);
}

TEST_F(TJUtilsScene, BlurredCopyCoversTheWindowBehindAndKeepsTheNodeInPlace) {
    engine::Node* picture = engine::LayerColor::create({255, 0, 0, 255}, 200, 200);
    picture->setPosition(10, 20);
    scene->addChild(picture);
    TJUtils::shaderBlurQuickWithNode(scene, picture, -5);
    // The helper draws the node at another place to make the copy, so it has to put the position
    // back afterwards.
    EXPECT_EQ(picture->getPosition(), (engine::Vec2{10, 20}));
    gl.step();
    // The copy was drawn with the node's origin at the window centre (384, 681.5).
    EXPECT_TRUE(test::colorNear(gl.readPixel({484, 781}), {255, 0, 0, 255}, 8));
    // Its edge is soft: red spreads a few pixels beyond the copy's left edge, and no further.
    const engine::Color4B spread = gl.readPixel({382, 781});
    EXPECT_GT(spread.r, 10);
    EXPECT_LT(spread.r, 250);
    EXPECT_LE(gl.readPixel({376, 781}).r, 2);
}
