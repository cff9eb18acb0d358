// GalleryRunTest.cpp — the gallery as a child reaches it from the selection's book: the newest
// photo first, flipped both ways by the arrows and by drags, one deleted for good, one saved to the
// album and one sent to the show by e-mail, down to a single photo without delete and arrows; a full
// gallery whose tenth photo, taken in a show, replaces the oldest and survives a restart; and damaged
// settings or photo files found at start, which lose no photo.
#include "tests/game/dressing/DressingRun.h"

#include <chrono>
#include <cstdio>

namespace {

using namespace dressingtest;

// The gallery picture shown in the middle, by its photo number; 0 when none is shown.
int shownPhoto(const std::filesystem::path& dump) {
    // A shown picture counts once: the first sets its number, a second turns the result to -1, and
    // a third keeps it there, so no equality check against a real photo number passes while two
    // overlap in mid-flip.
    int shown = 0;
    for (const PictureNode& node : findPictures(dump, "savedPhoto")) {
        if (!node.shown) continue;
        int number = -1;
        // The 10 is the length of "savedPhoto", so a picture ending in savedPhoto003.png is read
        // from "003.png" and gives 3. With no digits there, number stays -1. Searching from the
        // end skips the same word earlier in the path.
        std::sscanf(node.picture.c_str() + node.picture.rfind("savedPhoto") + 10, "%d", &number);
        shown = shown ? -1 : number;  // -1 when two are shown
    }
    return shown;
}

// Gathers files at any depth, and gives an empty list for a folder that was never made, so a test
// fails on its size check instead of on an exception. The order is unspecified; callers check for
// exactly one file before taking the first.
std::vector<fs::path> filesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    if (fs::exists(folder))
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (entry.is_regular_file()) files.push_back(entry.path());
    return files;
}

class GalleryRun : public DressingRun {
protected:
    // From launch to the gallery through the book; returns when it has faded in.
    static float toGallery(Script& s, float greetingAt) {
        // These steps are only written into the script here; nothing happens until play runs it.
        // The greeting has to be closed before the book is tapped half a second later.
        s.at(greetingAt + 0.5f).tap(384, 1200);  // closes the greeting talk
        s.at(greetingAt + 1).tap(kBookX, kBookY).until("scene P004");
        // The returned time is not yet set on the script: the caller passes it to at() before its
        // next step, or that step would come while the gallery is still fading in.
        return s.now() + 0.5f;
    }
};

TEST_F(GalleryRun, FlipsBothWaysDeletesSavesToTheAlbumAndSendsToTheShow) {
    // The sequence holds photo numbers oldest first, with 00 for an empty slot, so photo 3 is the
    // newest here. Each number listed needs its picture file, which the next line seeds.
    seedSettings(writable, "01!02!03!00!00!00!00!00!00!");
    for (int n = 1; n <= 3; ++n) seedPhoto(writable, n, "game/05_UI/bg/stage0" + std::to_string(n) + ".png");
    Script s;
    s.at(kTapPlayAt).tap(kPlayX, kPlayY);
    s.at(toGallery(s, selectionGreetingAt())).dump("entry").screenshot("entry");
    // Runs the gesture first and then counts 0.8 s from the time the gesture left on the script,
    // so the dump shows the flip finished.
    auto flip = [&s](const std::string& name, std::function<void()> gesture) {
        gesture();
        s.at(s.now() + 0.8f).dump(name);
    };
    // The four flips go from 3 to 1, 3, 1 and back to 3. They must end on the newest photo,
    // because the deletion that follows takes whichever photo is shown.
    flip("arrowRight", [&] { s.tap(kRightArrowX, kArrowY); });
    flip("arrowLeft", [&] { s.tap(kLeftArrowX, kArrowY); });
    flip("dragLeft", [&] { s.drag(500, 700, 250, 700, 0.2f); });
    flip("dragRight", [&] { s.drag(250, 700, 500, 700, 0.2f); });
    // The answer is given before the tap whose question it settles, and "1" is yes. This removes
    // photo 3, leaving 1 and 2.
    s.answer("1").tap(kDeleteX, kGalleryBottomY).at(s.now() + 0.8f).dump("deleted").screenshot("deleted");
    s.tap(kAlbumX, kGalleryBottomY).at(s.now() + 0.5f).dump("album");
    s.answer("1").tap(kShowX, kGalleryBottomY).at(s.now() + 0.8f);
    // The second deletion takes photo 2, so only photo 1 is left for the dump.
    s.answer("1").tap(kDeleteX, kGalleryBottomY).at(s.now() + 0.8f).dump("single");
    s.tap(kGalleryReturnX, kGalleryTopY);
    untilSelection(s);
    s.dump("back");
    ASSERT_TRUE(play(s)) << log;

    ASSERT_TRUE(dump("entry").hasClass("P004")) << log;
    EXPECT_EQ(shownPhoto(dumpFile("entry")), 3) << "the newest first";
    EXPECT_TRUE(dump("entry").isShown("delete"));
    EXPECT_TRUE(dump("entry").isShown("left"));
    EXPECT_EQ(shownPhoto(dumpFile("arrowRight")), 1) << "right from the newest goes round to the oldest";
    EXPECT_EQ(shownPhoto(dumpFile("arrowLeft")), 3) << "left from the oldest goes round to the newest";
    EXPECT_EQ(shownPhoto(dumpFile("dragLeft")), 1);
    EXPECT_EQ(shownPhoto(dumpFile("dragRight")), 3);

    EXPECT_TRUE(dump("deleted").isShown("left")) << "two photos are left";
    EXPECT_TRUE(dump("album").isShown("delete")) << "the buttons come back after the capture";
    const std::vector<fs::path> album = filesIn(writable / "album" / "Velorine");
    ASSERT_EQ(album.size(), 1u) << log;
    const std::vector<fs::path> outbox = filesIn(writable / "outbox");
    ASSERT_EQ(outbox.size(), 1u) << log;
    // Failure messages quote only the first 400 characters, since the attached picture makes the
    // mail long.
    const std::string mail = test::readTextFile(outbox[0]);
    EXPECT_NE(mail.find("show@velorine.example"), std::string::npos) << mail.substr(0, 400);
    EXPECT_NE(mail.find("Content-Disposition: attachment"), std::string::npos) << mail.substr(0, 400);

    EXPECT_FALSE(dump("single").isShown("delete")) << "one photo: nothing to delete down to";
    EXPECT_FALSE(dump("single").isShown("left"));
    EXPECT_FALSE(dump("single").isShown("right"));
    // Six characters cover two slots: photo 1 is in the first and the second is empty.
    EXPECT_EQ(storedSequence(settings()).substr(0, 6), "01!00!") << settings();
    for (int deleted : {2, 3})
        EXPECT_FALSE(fs::exists(writable / ("savedPhoto00" + std::to_string(deleted) + ".png")))
            << "a deleted photo's file goes with it";
    EXPECT_TRUE(dump("back").hasClass("P002"));
}

// With the grown-ups' gate deployed, the mail to the show waits for it: the back key drops the
// mail, a three-second hold on the gate's button sends it.
TEST_F(GalleryRun, TheGateStopsTheMailToTheShowAndAHoldSendsIt) {
    const fs::path deployment = folder / "deployment";
    std::string file = test::readTextFile(std::string(VELORINE_ASSETS) + "/config/deployment.json");
    // The insertion below relies on the file opening with a brace as its very first character.
    ASSERT_EQ(file.rfind("{", 0), 0u);
    fs::create_directories(deployment / "config");
    // Writes a new opening brace and the gate's entry, then the old text without its own brace:
    // {"a": 1} becomes { "parentsGate": true,"a": 1}. The temporary stream closes at the end of
    // the statement, so the file is complete before the game starts.
    std::ofstream(deployment / "config" / "deployment.json") << "{\n  \"parentsGate\": true," << file.substr(1);
    assetFolders = {deployment};
    seedSettings(writable, "01!00!00!00!00!00!00!00!00!");
    seedPhoto(writable, 1, "game/05_UI/bg/stage01.png");
    const float gateHoldX = 384, gateHoldY = 632;  // the gate's button, below the middle of the window
    Script s;
    s.at(kTapPlayAt).tap(kPlayX, kPlayY);
    s.at(toGallery(s, selectionGreetingAt()));
    s.answer("1").tap(kShowX, kGalleryBottomY).until("shown parentsGate").at(s.now() + 1).dump("gated");
    s.backKey().until("hidden parentsGate").dump("cancelled");
    // The cancelled mail used up its answer, so the second try needs its own.
    s.at(s.now() + 1).answer("1").tap(kShowX, kGalleryBottomY).until("shown parentsGate").at(s.now() + 1);
    // The hold lasts 3.2 s, a little over the three seconds the gate asks for.
    s.press(gateHoldX, gateHoldY).at(s.now() + 3.2f).release(gateHoldX, gateHoldY);
    s.until("hidden parentsGate").at(s.now() + 0.5f).dump("passed");
    ASSERT_TRUE(play(s)) << log;

    EXPECT_TRUE(dump("gated").isShown("parentsGateHold"));
    EXPECT_TRUE(dump("passed").hasClass("P004")) << "the game goes on under the mail";
    const std::vector<fs::path> outbox = filesIn(writable / "outbox");
    ASSERT_EQ(outbox.size(), 1u) << "one mail: the cancelled one never left\n" << log;
    EXPECT_NE(test::readTextFile(outbox[0]).find("show@velorine.example"), std::string::npos);
}

TEST_F(GalleryRun, TheTenthPhotoReplacesTheOldestAndTheGalleryOutlivesARestart) {
    seedSettings(writable, "01!02!03!04!05!06!07!08!09!");
    // Nine photos share three pictures in turn: photos 1, 4 and 7 get stage01, photo 9 gets
    // stage03.
    for (int n = 1; n <= 9; ++n)
        seedPhoto(writable, n, "game/05_UI/bg/stage0" + std::to_string((n - 1) % 3 + 1) + ".png");
    // The size has to be read before play, which overwrites this file with the new photo.
    const auto seeded = fs::file_size(writable / "savedPhoto001.png");
    Script s;
    const float shown = toDressing(s, 1);
    // Three taps on next lead from the dress design through make-up and dress-up into the show.
    s.at(shown + 8.5f).tap(kNextX, kStageButtonY);
    s.at(s.now() + 1.2f).tap(kNextX, kStageButtonY);
    s.at(s.now() + 1.2f).tap(kNextX, kStageButtonY);
    const float show = s.now();
    s.at(show + kShowPhotoShown).tap(kPhotoCloseX, kPhotoCloseY);
    // Next is frozen while the show begins, so the tap waits until just after the freeze, counted
    // from the tap that opened the show.
    s.at(show + kIntoShowFreeze + 0.3f).tap(kNextX, kStageButtonY);
    untilSelection(s);
    s.tap(kBookX, kBookY).until("scene P004").at(s.now() + 1).dump("gallery");
    ASSERT_TRUE(play(s)) << log;

    ASSERT_TRUE(dump("gallery").hasClass("P004")) << log;
    // With all nine slots full, number 01 is freed by dropping the oldest photo, reused for the
    // new one and moved to the end.
    EXPECT_EQ(storedSequence(settings()), "02!03!04!05!06!07!08!09!01!");
    EXPECT_NE(fs::file_size(writable / "savedPhoto001.png"), seeded) << "the oldest file holds the new photo";
    EXPECT_EQ(shownPhoto(dumpFile("gallery")), 1) << "the newest, now in the last slot, is shown first";

    // A second script on the same writable folder acts as a restart: settings and photos come only
    // from what the first run stored.
    Script restart;
    restart.at(kTapPlayAt).tap(kPlayX, kPlayY);
    restart.at(toGallery(restart, selectionGreetingAt())).dump("again");
    ASSERT_TRUE(play(restart)) << log;
    ASSERT_TRUE(dump("again").hasClass("P004")) << "no first-visit talk held the book back\n" << log;
    EXPECT_EQ(shownPhoto(dumpFile("again")), 1);
    EXPECT_EQ(storedSequence(settings()), "02!03!04!05!06!07!08!09!01!");
    EXPECT_NE(settings().find(R"(<entry key="isFirstRunP002">false</entry>)"), std::string::npos)
        << settings();
}

TEST_F(GalleryRun, DamagedSettingsOrPhotosAtStartLoseNoPhoto) {
    const fs::path picture = fs::path(VELORINE_ASSETS) / "game/05_UI/bg/stage02.png";
    struct Case {
        const char* name;
        // Null means that an intact sequence of four photos is seeded instead.
        const char* settings;  // the whole stored-settings file
        std::vector<std::pair<int, std::string>> photos;  // number and bytes, oldest first
        int shown;             // the photo the gallery opens on
        const char* logLine;
    };
    const std::string good = test::readTextFile(picture);
    const Case cases[] = {
        {"settings cut off mid-write",
         "<?xml version=\"1.0\"?>\n<userDefaultRoot>\n  <entry key=\"photoSavedSequence\">02!05!00!0",
         {{5, good}, {2, good}}, 2, "is corrupt"},
        {"damaged photos", nullptr, {{1, ""}, {2, good.substr(0, 100)}, {3, "not a picture"}, {4, good}}, 4,
         "cannot decode"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases run in one test, so the photos and settings of the first must be gone before
        // the second.
        fs::remove_all(writable);
        if (c.settings) {
            fs::create_directories(writable);
            std::ofstream(writable / "UserDefault.xml") << c.settings;
        } else {
            seedSettings(writable, "01!02!03!04!00!00!00!00!00!");
        }
        for (size_t age = 0; age < c.photos.size(); ++age) {
            char name[32];
            std::snprintf(name, sizeof name, "savedPhoto%03d.png", c.photos[age].first);
            std::ofstream(writable / name, std::ios::binary) << c.photos[age].second;
            // The first photo is dated 100 s ago and the next 99 s ago. In the cut-off case this
            // makes photo 2 newer than photo 5, against both their numbers and the broken
            // sequence, so opening on 2 shows that file times decide. The time is set after the
            // temporary stream has closed, as a later write would change it.
            fs::last_write_time(writable / name, fs::file_time_type::clock::now() -
                                                     std::chrono::seconds(100 - int(age)));
        }
        // A lost settings file brings back the first-visit talk, which blocks the book until spoken.
        const float greetingAt =
            selectionGreetingAt() + (c.settings ? soundSeconds("sound/welcome001.mp3") : 0);
        Script s;
        s.at(kTapPlayAt).tap(kPlayX, kPlayY);
        s.at(toGallery(s, greetingAt)).dump("gallery");
        s.tap(kRightArrowX, kArrowY).at(s.now() + 0.8f).tap(kRightArrowX, kArrowY).at(s.now() + 0.8f);
        ASSERT_TRUE(play(s)) << log;

        ASSERT_TRUE(dump("gallery").hasClass("P004")) << log;
        EXPECT_EQ(shownPhoto(dumpFile("gallery")), c.shown) << log;
        EXPECT_TRUE(logged(c.logLine)) << log;
        // The bytes are compared after the gallery has been opened and flipped twice, so even an
        // undecodable file must be left exactly as it was found.
        for (const auto& [number, bytes] : c.photos) {
            char name[32];
            std::snprintf(name, sizeof name, "savedPhoto%03d.png", number);
            EXPECT_EQ(test::readTextFile(writable / name), bytes) << name << " changed";
        }
    }
}

}  // namespace
