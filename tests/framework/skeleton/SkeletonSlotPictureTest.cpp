// SkeletonSlotPictureTest.cpp — pictures put into slots through in-memory atlases (upright,
// mirrored, from a texture), what a failed or impossible replacement leaves, clearing, and pixel
// overwrites of a shared atlas page seen by every skeleton on it. Drawn headless and read back.
#include "framework/skeleton/ZKSkeletonAnimation.h"

#include "framework/skeleton/ZKSkeletonDataCache.h"
#include "tests/support/LogLines.h"
#include "tests/framework/skeleton/SkeletonTestFiles.h"
#include "tests/support/GLTestEnvironment.h"

#include "engine/nodes/Scene.h"
#include "engine/textures/Texture2D.h"
#include "skeletal/Resources.h"

#include <gtest/gtest.h>

namespace {

using namespace skeletontest;

// Puts pictures into the slots of a drawn skeleton and checks them by the pixels read back from
// the frame. Each test starts with one skeleton at the origin, so world and skeleton coordinates
// agree. A test changes a slot and then calls bodyShows, which draws a frame and samples the
// body's box. Replacing a slot's picture changes one skeleton, while overwriting attachment pixels
// changes the atlas page that skeletons from the same files share.
class SlotPictures : public test::GLTest {
protected:
    void SetUp() override {
        test::GLTest::SetUp();
        // The base may have skipped the test without leaving this function, and then there is no
        // scene to run.
        if (IsSkipped()) return;
        files = writeSkeleton(folder);
        scene = gl.runScene();
        node = add({0, 0});
        ASSERT_TRUE(node);
    }
    // Empties the shared cache so that the next test reads its own files, then releases what the
    // pool still holds.
    void TearDown() override {
        ZKSkeletonDataCache::getInstance()->removeAllSkeletonData();
        engine::AutoreleasePool::current().clear();
    }
    // Skeletons made here share their files and so the atlas page. The scene owns the result, and
    // null comes back when loading fails.
    ZKSkeletonAnimation* add(engine::Vec2 position) {
        ZKSkeletonAnimation* skeleton =
            ZKSkeletonAnimation::createWithFile(files.json.c_str(), files.atlas.c_str(), 1);
        if (!skeleton) return nullptr;
        skeleton->setPosition(position);
        scene->addChild(skeleton);
        return skeleton;
    }
    // The body's 40 x 40 box around (200, 300): colours of its upper and lower half.
    ::testing::AssertionResult bodyShows(engine::Color4B top, engine::Color4B bottom, float dy = 0) {
        // A frame has to be drawn first, or the pixels would still show the state before the
        // change.
        gl.step();
        // The box spans y 280 to 320, so 312 and 288 lie 12 above and below its middle, clear of
        // the blended seam. The shift dy moves both for a skeleton placed higher up.
        if (auto r = test::colorNear(gl.readPixel({200, 312 + dy}), top); !r) return r << " (upper half)";
        if (auto r = test::colorNear(gl.readPixel({200, 288 + dy}), bottom); !r) return r << " (lower half)";
        // x 217 is 3 inside the right edge at 220, so a picture drawn at its own smaller size
        // would miss this point.
        return test::colorNear(gl.readPixel({217, 312 + dy}), top) << " (stretched to the box)";
    }

    test::TempFolder folder;
    Files files;
    engine::Scene* scene = nullptr;
    ZKSkeletonAnimation* node = nullptr;
};

TEST_F(SlotPictures, APictureFillsTheSetupBoxUprightOrMirrored) {
    ASSERT_TRUE(bodyShows(kRed, kGreen)) << "the atlas picture";
    // The picture is 16 by 8, neither square nor the size of the box, so filling 40 by 40 needs
    // stretching in both directions.
    std::string picture = writePng(folder, "piece.png", 16, 8, kYellow, kBlue);
    node->setSlotTexture("body", picture.c_str(), "RGBA8888", false);
    EXPECT_TRUE(bodyShows(kYellow, kBlue));
    const auto* attachment =
        static_cast<const skeletal::RegionAttachment*>(node->findSlot("body")->getAttachment());
    // A replacement carries this fixed name instead of the name of the region it stands in for.
    EXPECT_EQ(attachment->getName(), "zkattachment");
    EXPECT_EQ(attachment->width, 40);
    EXPECT_EQ(attachment->height, 40);
    // x 223 is 3 outside the right edge at 220, where only the background may show.
    EXPECT_TRUE(test::colorNear(gl.readPixel({223, 300}), kBlack)) << "no larger than the box";

    // The same file is used with and without the flip, so a kept picture must be told apart by the
    // flip as well as by its path.
    node->setSlotTexture("body", picture.c_str(), "RGBA8888", true);
    EXPECT_TRUE(bodyShows(kBlue, kYellow)) << "mirrored along the region's y axis";
    node->setSlotTexture("body", picture.c_str(), "RGBA8888", false);
    EXPECT_TRUE(bodyShows(kYellow, kBlue)) << "the same file without flip is upright again";
}

TEST_F(SlotPictures, ASecondPictureTakesTheSetupBoxNotTheCurrentOne) {
    // Makes the slot show the 20 by 20 box at (10, 20), turned by 90 degrees, so that it differs
    // from the setup disc in size, place and rotation.
    node->playAnimation("swap", false, 0);
    gl.step();
    ASSERT_EQ(node->findSlot("arm")->getAttachment()->getName(), "box")
        << "the animation shows the small box";
    std::string picture = writePng(folder, "piece.png", 8, 8, kYellow, kYellow);
    // In the first round the slot holds the animation's box, in the second the replacement itself.
    // Both must lead to the setup disc's 40 by 40.
    for (int i = 0; i < 2; ++i) {
        node->setSlotTexture("arm", picture.c_str(), "RGBA8888", false);
        const auto* shown =
            static_cast<const skeletal::RegionAttachment*>(node->findSlot("arm")->getAttachment());
        EXPECT_EQ(shown->getName(), "zkattachment");
        EXPECT_EQ(shown->width, 40) << "the setup disc's box, round " << i;
        EXPECT_EQ(shown->x, 0);
        EXPECT_EQ(shown->rotation, 0);
    }
    // While "swap" plays, the next frame would key the small box back into the slot, so the tracks
    // are emptied before drawing.
    node->stopAllAnimation();
    gl.step();
    EXPECT_TRUE(test::colorNear(gl.readPixel({318, 318}), kYellow));
}

// Pictures taken out of a slot are kept and put back (the make-up's blink frames): what comes
// back must be the file and the box asked for, not merely a kept picture.
TEST_F(SlotPictures, APictureAskedForAgainShowsThatFileInTheBoxAskedFor) {
    std::string open = writePng(folder, "open.png", 8, 8, kYellow, kBlue);
    std::string shut = writePng(folder, "shut.png", 8, 8, kGreen, kRed);
    // From the second round on, both pictures have been taken out of the slot before, so they can
    // come from the kept ones. The two files differ in both halves, which makes a mix-up visible.
    for (int round = 0; round < 3; ++round) {
        node->setSlotTexture("body", open.c_str(), "RGBA8888", false);
        EXPECT_TRUE(bodyShows(kYellow, kBlue)) << "round " << round;
        node->setSlotTexture("body", shut.c_str(), "RGBA8888", false);
        EXPECT_TRUE(bodyShows(kGreen, kRed)) << "round " << round;
    }
    // "empty" has no setup picture: it takes the box it shows now, the arm's small turned one.
    skeletal::Slot* empty = node->findSlot("empty");
    // Lends the slot another slot's attachment, as a replacement needs a box to fill. The body
    // already has this file kept at 40 by 40, so a match by file alone would give the wrong width.
    empty->setAttachment(node->getAttachment("arm", "box"));
    node->setSlotTexture("empty", open.c_str(), "RGBA8888", false);
    const auto* shown = static_cast<const skeletal::RegionAttachment*>(empty->getAttachment());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getName(), "zkattachment");
    EXPECT_EQ(shown->width, 20) << "not the body's kept picture of the same file";
    EXPECT_EQ(shown->rotation, 90);
}

TEST_F(SlotPictures, ATextureGoesInUnderAKeyThatLivesOnlyForTheCall) {
    engine::RefPtr<engine::Texture2D> texture(new engine::Texture2D());
    // The new object starts with one reference and the RefPtr adds its own. Giving up the first
    // leaves the RefPtr as sole owner, which the last check depends on.
    texture->release();
    engine::Image* image = twoToneImage(4, 4, kBlue, kRed);
    texture->initWithData(image->getData(), engine::Texture2D::PixelFormat::RGBA8888, 4, 4, false);
    node->setSlotTexture("body", texture.get(), false);
    // The key registers the texture only while the atlas is being built. An entry left behind
    // could be found by a later call using the same key.
    EXPECT_EQ(skeletal::findRegisteredPageTexture("_slotTextureKey_"), nullptr);
    EXPECT_TRUE(bodyShows(kBlue, kRed));
    // Gives up the test's own reference. Drawing again shows that the slot's picture holds one.
    texture = nullptr;
    EXPECT_TRUE(bodyShows(kBlue, kRed)) << "the in-memory atlas page keeps the texture";
}

TEST_F(SlotPictures, ReplacementsThatCannotBeDoneLeaveTheSlotAsItWas) {
    std::string picture = writePng(folder, "piece.png", 8, 8, kYellow, kBlue);
    node->setSlotTexture("body", picture.c_str(), "RGBA8888", false);
    // Kept as a pointer, since the slot must hold the very same attachment afterwards and not an
    // equal one made anew.
    const skeletal::Attachment* before = node->findSlot("body")->getAttachment();
    {
        test::LogLines log;
        node->setSlotTexture("body", (folder.path() + "missing.png").c_str(), "RGBA8888", false);
        EXPECT_TRUE(log.contains("setSlotTexture: cannot load"));
    }
    EXPECT_EQ(node->findSlot("body")->getAttachment(), before)
        << "the earlier picture stays and is not freed";
    EXPECT_TRUE(bodyShows(kYellow, kBlue));
    {
        test::LogLines log;
        // This slot has neither a setup picture nor one on show, so there is no size to take and
        // the call does nothing but log.
        node->setSlotTexture("empty", picture.c_str(), "RGBA8888", false);
        EXPECT_TRUE(log.contains("has no region")) << "no box to fill";
    }
    EXPECT_EQ(node->findSlot("empty")->getAttachment(), nullptr);
    // An unknown slot and a null texture are ignored, and the body keeps its attachment through
    // both calls.
    node->setSlotTexture("nosuchslot", picture.c_str(), "RGBA8888", false);
    node->setSlotTexture("body", static_cast<engine::Texture2D*>(nullptr), false);
    EXPECT_EQ(node->findSlot("body")->getAttachment(), before);
}

TEST_F(SlotPictures, ClearingEmptiesTheSlotWhetherOrNotItWasReplaced) {
    // The arm still has its setup picture here, while the body below is cleared after a
    // replacement. Both must end up with no attachment.
    node->clearSlotTexture("arm");
    EXPECT_EQ(node->findSlot("arm")->getAttachment(), nullptr);
    std::string picture = writePng(folder, "piece.png", 8, 8, kYellow, kBlue);
    node->setSlotTexture("body", picture.c_str(), "RGBA8888", false);
    node->clearSlotTexture("body");
    EXPECT_EQ(node->findSlot("body")->getAttachment(), nullptr);
    EXPECT_TRUE(bodyShows(kBlack, kBlack));
    // Clearing removes what is shown, but the box comes from the setup data, so a new picture can
    // still be fitted.
    node->setSlotTexture("body", picture.c_str(), "RGBA8888", false);
    EXPECT_TRUE(bodyShows(kYellow, kBlue)) << "the setup box is still found after clearing";
    // The slot must let go of the attachment when it is disposed of, as the next frame would
    // otherwise draw from freed memory.
    node->disposeSlotAttachment(node->findSlot("body"));
    EXPECT_EQ(node->findSlot("body")->getAttachment(), nullptr) << "never left on a freed attachment";
    node->clearSlotTexture("nosuchslot");
}

TEST_F(SlotPictures, OverwrittenPixelsOfASharedPageShowInEverySkeletonOnIt) {
    // Placed 400 higher, so the two bodies do not overlap and each can be sampled on its own.
    ZKSkeletonAnimation* other = add({0, 400});
    ASSERT_TRUE(other);
    ASSERT_TRUE(bodyShows(kRed, kGreen, 400));
    // The pixels go into the 32 by 32 region on the page, so the picture has to be exactly that
    // size and is not stretched.
    EXPECT_TRUE(node->setSlotAttachmentTexture("body", nullptr, twoToneImage(32, 32, kYellow, kBlue)));
    EXPECT_TRUE(bodyShows(kYellow, kBlue)) << "this skeleton";
    EXPECT_TRUE(bodyShows(kYellow, kBlue, 400)) << "the other skeleton on the same atlas";
    // The arm's disc uses the region right beside this one on the page, so a write that ran too
    // wide would change its blue.
    EXPECT_TRUE(test::colorNear(gl.readPixel({300, 300}), kBlue)) << "the neighbouring region is untouched";

    // By name: the arm's box is the body's region too.
    EXPECT_TRUE(node->setSlotAttachmentTexture("arm", "box", twoToneImage(32, 32, kGreen, kRed)));
    EXPECT_TRUE(bodyShows(kGreen, kRed));
    EXPECT_TRUE(node->setSlotAttachmentTexture("body", nullptr, static_cast<engine::Image*>(nullptr)));
    EXPECT_TRUE(bodyShows(kBlack, kBlack)) << "no image clears the region";
    std::string file = writePng(folder, "wing.png", 32, 32, kRed, kYellow);
    // Written through the second skeleton and read back on the first, so sharing works in both
    // directions.
    EXPECT_TRUE(other->setSlotAttachmentTexture("body", file.c_str()));
    EXPECT_TRUE(bodyShows(kRed, kYellow));
}

TEST_F(SlotPictures, PixelOverwritesThatDoNotFitAreRefused) {
    test::LogLines log;
    // Half the region's width: a partial fill is refused and the log names both sizes.
    EXPECT_FALSE(node->setSlotAttachmentTexture("body", nullptr, twoToneImage(16, 32, kYellow, kBlue)));
    EXPECT_TRUE(log.contains("picture of 16 x 32 for region box of 32 x 32"));
    EXPECT_FALSE(node->setSlotAttachmentTexture("nosuchslot", nullptr, twoToneImage(32, 32, kYellow, kBlue)));
    EXPECT_FALSE(node->setSlotAttachmentTexture("empty", nullptr, twoToneImage(32, 32, kYellow, kBlue)))
        << "a slot with nothing to show";
    EXPECT_FALSE(node->setSlotAttachmentTexture("body", (folder.path() + "missing.png").c_str()));
    // The file exists under a picture's name but cannot be decoded, which is a different failure
    // from the missing file above.
    std::string notPng = folder.write("text.png", "not a picture");
    EXPECT_FALSE(node->setSlotAttachmentTexture("body", notPng.c_str()));
    // After all the refusals the page still has its first colours, so none of them wrote part of a
    // picture.
    EXPECT_TRUE(bodyShows(kRed, kGreen));
}

}  // namespace
