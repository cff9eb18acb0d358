// VerifyFoldersTest.cpp — `assetgen --verify` over a designer's folder in front of the generated
// pack: the combined pack passes when the new files fit, and each kind of misfit is named.
#include "engine/textures/Image.h"
#include "tests/support/HostProcess.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string kPack = VELORINE_ASSETS;
constexpr const char* kThumbnail = "game/02_dressDesign/01_coat/thum/thum001.png";

// Looks for the tool in the directory of the running test binary, found through /proc/self/exe, so
// the result does not depend on the working directory. This needs Linux's /proc.
fs::path assetgen() { return fs::read_symlink("/proc/self/exe").parent_path() / "assetgen"; }

// The ASSERT macros return only from this helper: a failure marks the test as failed, but the
// calling case still runs on. They also require the helper to return void.
void writePicture(const std::string& file, int width, int height) {
    // Four bytes per pixel, so 124 x 124 takes 61504 bytes. The cast comes first so that the
    // product is computed in size_t rather than int.
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4, 200);
    engine::Image image;
    fs::create_directories(fs::path(file).parent_path());
    ASSERT_TRUE(image.initWithRawData(pixels.data(), width, height, false));
    ASSERT_TRUE(image.saveToFile(file));
}

// The pack's file with `edit` applied, written into the designer's folder.
void writeEdited(const test::TempFolder& art, const std::string& rel, const std::function<void(std::string&)>& edit) {
    std::string text = test::readTextFile(kPack + "/" + rel);
    ASSERT_FALSE(text.empty()) << rel;
    edit(text);
    art.write(rel, text);
}

// Text that is not found fails the test. Otherwise the edit would change nothing and the case
// would verify an unaltered copy of the pack's file.
void replaceFirst(std::string& text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

TEST(VerifyFolders, DesignersFolderPassesWhenItFitsAndEachMisfitIsNamed) {
    ASSERT_TRUE(fs::exists(assetgen()));
    struct Case {
        const char* what;
        std::function<void(const test::TempFolder&)> write;
        // Matched as a substring, so other output around it does not matter.
        const char* named;  // in the output; empty when the pack passes
    };
    const std::vector<Case> cases = {
        {"a thumbnail of the slot's size", [](const test::TempFolder& art) { writePicture(art.path() + kThumbnail, 124, 124); },
         ""},
        {"a thumbnail of another size", [](const test::TempFolder& art) { writePicture(art.path() + kThumbnail, 100, 124); },
         "thum001.png is 100x124 but the picture it replaces"},
        {"an atlas whose page is missing",
         [](const test::TempFolder& art) {
             // Only the page name inside the atlas text changes, and no picture of the new name is
             // written. The expected message shows the name resolved against the atlas's own
             // folder.
             writeEdited(art, "game/skeleton/fairy/fairy.atlas",
                         [](std::string& text) { replaceFirst(text, "fairy.png", "fairy-new.png"); });
         },
         "atlas page game/skeleton/fairy/fairy-new.png of game/skeleton/fairy/fairy.atlas is not a PNG"},
        {"a skeleton without an animation the game plays",
         [](const test::TempFolder& art) {
             // The quotes belong to the search, so a longer name containing this one is not hit,
             // and the text remains valid JSON: what fails is the look-up of the animation, not
             // the parsing.
             writeEdited(art, "game/skeleton/fairy/fairy.json",
                         [](std::string& text) { replaceFirst(text, "\"aniaAtion\"", "\"renamed\""); });
         },
         "game/skeleton/fairy/fairy.json lacks animation aniaAtion"},
        {"a layout that is not JSON", [](const test::TempFolder& art) { art.write("game/json/award.json", "{ not json"); },
         "unreadable JSON game/json/award.json"},
    };
    for (const Case& c : cases) {
        // Fresh folders for each case keep one misfit from showing up in the next. The output goes
        // to a second folder, so it never lies among the files being verified.
        test::TempFolder art, out;
        c.write(art);
        // The designer's folder comes before the pack because the first folder holding a file
        // wins; the pack supplies everything the case did not write.
        const int status = test::runProcess(assetgen(), {"--verify", art.path(), kPack}, out.path() + "output.txt");
        const std::string output = test::readTextFile(out.path() + "output.txt");
        if (*c.named) {
            EXPECT_EQ(status, 1) << c.what << "\n" << output;
            EXPECT_NE(output.find(c.named), std::string::npos) << c.what << "\n" << output;
        } else {
            EXPECT_EQ(status, 0) << c.what << "\n" << output;
        }
    }
}

// The complete pack stands behind the missing folder, so the run must fail on the folder itself; a
// mistyped path would otherwise pass on the pack alone.
TEST(VerifyFolders, MissingFolderFailsTheCheck) {
    test::TempFolder out;
    EXPECT_EQ(test::runProcess(assetgen(), {"--verify", "/nonexistent/art", kPack}, out.path() + "output.txt"), 1);
    EXPECT_NE(test::readTextFile(out.path() + "output.txt").find("no folder /nonexistent/art"), std::string::npos);
}

}  // namespace
