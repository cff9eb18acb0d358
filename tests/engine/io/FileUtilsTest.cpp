// FileUtilsTest.cpp — asset lookup through the search paths, whole-file reads, atomic writes and
// folder helpers.
#include "engine/io/FileUtils.h"

#include "tests/support/LogLines.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Unwritable.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <filesystem>
#include <functional>
#include <optional>

namespace {

using engine::FileUtils;

// Runs file lookup, reading, writing and folder handling against real files in temporary folders.
// FileUtils is one shared instance, so the lookup fixture saves its root and search paths, points
// it at a small asset tree and puts the old settings back afterwards. The writing tests pass
// absolute paths and so need no such setup. Lookup answers are cached inside FileUtils, which is
// why the order of changing files, changing paths and asking again matters in several tests.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(assets.path().empty());
        // Saved before anything is changed, since TearDown writes these two values back.
        savedRoot = files->getDefaultResourceRootPath();
        savedPaths = files->getSearchPaths();
        files->setDefaultResourceRootPath(assets.path());
        // Each test starts with the root alone and sets the search paths it needs.
        files->setSearchPaths({});
        // The same name is stored in two places with different text, so a test can tell from the
        // contents which copy was found.
        assets.write("hat.png", "default hat");
        assets.write("zh-cn/hat.png", "chinese hat");
        assets.write("game/image/dress.png", "dress");
        assets.write("extra/only-extra.png", "extra");
        assets.write("empty.txt", "");
        // Lies beside the asset root, not below it: reachable through an absolute path, refused
        // through a relative one.
        outside.write("secret.txt", "outside the assets");
    }
    void TearDown() override {
        files->setDefaultResourceRootPath(savedRoot);
        files->setSearchPaths(savedPaths);
    }

    // Borrowed from the singleton, not owned; whatever a test sets on it outlives the test.
    FileUtils* files = FileUtils::getInstance();
    test::TempFolder assets, outside;
    std::string savedRoot;
    std::vector<std::string> savedPaths;
};

// The first folder that has the name wins. With extra/ before zh-cn/, hat.png is not in extra/, so
// the zh-cn/ copy is found before the root's own. A name with ./, doubled slashes or an inner ../
// comes back in its cleaned form.
TEST_F(FileUtilsTest, SearchPathsAreTriedInOrderThenTheRoot) {
    struct Case {
        std::vector<std::string> searchPaths;
        const char* name;
        const char* found;  // relative to the root; empty when missing
    };
    for (const Case& c : {
             Case{{}, "hat.png", "hat.png"},
             Case{{"zh-cn/"}, "hat.png", "zh-cn/hat.png"},
             Case{{"zh-cn"}, "hat.png", "zh-cn/hat.png"},  // the slash is added
             Case{{"extra/", "zh-cn/"}, "hat.png", "zh-cn/hat.png"},
             Case{{"zh-cn/"}, "game/image/dress.png", "game/image/dress.png"},  // falls back to the root
             Case{{"extra/"}, "only-extra.png", "extra/only-extra.png"},
             Case{{}, "only-extra.png", ""},
             Case{{}, "./game//image/../image/dress.png", "game/image/dress.png"},
         }) {
        files->setSearchPaths(c.searchPaths);
        // An empty expectation stands for a missing file, and isFileExist has to agree with it.
        std::string expected = *c.found ? assets.path() + c.found : "";
        // Captures what FileUtils logs for the name that is not found; the wording is checked in
        // MissingFileIsLoggedAndReadsEmpty.
        test::LogLines quiet;
        EXPECT_EQ(files->fullPathForFilename(c.name), expected) << c.name;
        EXPECT_EQ(files->isFileExist(c.name), !expected.empty()) << c.name;
    }
}

// The second argument puts the new path in front of the others. Since extra/ has no hat.png, it is
// the comparison of the whole list that proves the order; the lookup shows that the added path is
// used.
TEST_F(FileUtilsTest, FrontSearchPathWinsAndComesFirst) {
    files->setSearchPaths({"extra/"});
    files->addSearchPath("zh-cn/", true);
    EXPECT_EQ(files->getSearchPaths(), (std::vector<std::string>{"zh-cn/", "extra/"}));
    EXPECT_EQ(files->fullPathForFilename("hat.png"), assets.path() + "zh-cn/hat.png");
    EXPECT_EQ(files->getStringFromFile("hat.png"), "chinese hat");
}

// A designer's folder in front of the pack: it wins file by file, its own "zh-cn/" copy included,
// and whatever it lacks still comes from the pack.
TEST_F(FileUtilsTest, EarlierRootOverridesLaterFileByFile) {
    // Goes away at the end of the test body, by which time the roots are back to the assets alone.
    test::TempFolder designer;
    designer.write("hat.png", "designer hat");
    designer.write("game/image/new.png", "new");
    designer.write("zh-cn/game/image/dress.png", "designer chinese dress");
    // Roots are the outer loop: within one root the search paths are tried, then the root itself,
    // and only then the next root. For hat.png that means the designer's zh-cn/ (missing), then
    // the designer's own hat.png (found), so the pack's zh-cn/ copy is never reached.
    files->setResourceRootPaths({designer.path(), assets.path()});
    files->setSearchPaths({"zh-cn/"});
    struct Case {
        const char* name;
        std::string found;
    };
    for (const Case& c : {
             Case{"hat.png", designer.path() + "hat.png"},  // before the pack's zh-cn copy
             Case{"game/image/dress.png", designer.path() + "zh-cn/game/image/dress.png"},
             Case{"game/image/new.png", designer.path() + "game/image/new.png"},
             Case{"extra/only-extra.png", assets.path() + "extra/only-extra.png"},
             Case{"nowhere.png", ""},
         }) {
        test::LogLines quiet;
        EXPECT_EQ(files->fullPathForFilename(c.name), c.found) << c.name;
    }
    // With several roots, the single-root getter reports the first.
    EXPECT_EQ(files->getDefaultResourceRootPath(), designer.path());
    EXPECT_EQ(files->getResourceRootPaths(), (std::vector<std::string>{designer.path(), assets.path()}));
    // Lookups are cached; a new set of roots forgets them.
    files->setResourceRootPaths({assets.path()});
    // The search path zh-cn/ is still set, so the translated copy beats the default one in the
    // remaining root.
    EXPECT_EQ(files->getStringFromFile("hat.png"), "chinese hat");
}

// An absolute search path is used as it is, without the root in front, so it can reach a folder
// outside the assets.
TEST_F(FileUtilsTest, AbsoluteSearchPathStandsAlone) {
    files->setSearchPaths({outside.path()});
    EXPECT_EQ(files->fullPathForFilename("secret.txt"), outside.path() + "secret.txt");
}

TEST_F(FileUtilsTest, AbsolutePathsPassThrough) {
    std::string path = assets.path() + "hat.png";
    EXPECT_EQ(files->fullPathForFilename(path), path);
    EXPECT_TRUE(files->isFileExist(path));
    EXPECT_FALSE(files->isFileExist(assets.path() + "nothing.png"));
    EXPECT_FALSE(files->isFileExist(assets.path() + "zh-cn"));  // a folder is not a file
    EXPECT_TRUE(files->isDirectoryExist(assets.path() + "zh-cn"));
    // A relative folder is resolved below the root, as file names are.
    EXPECT_TRUE(files->isDirectoryExist("game/image"));
}

TEST_F(FileUtilsTest, MissingFileIsLoggedAndReadsEmpty) {
    test::LogLines log;
    EXPECT_EQ(files->fullPathForFilename("game/image/missing.png"), "");
    EXPECT_TRUE(log.contains("FileUtils: fullPathForFilename: no file game/image/missing.png"));
    // Starts with old text to show that a failed read clears the caller's string instead of
    // leaving it.
    std::string contents = "stale";
    EXPECT_FALSE(files->readFile("missing.txt", contents));
    EXPECT_EQ(contents, "");
    EXPECT_TRUE(files->getDataFromFile("missing.txt").empty());
    // The size is -1 for a missing file, because 0 is the true size of an empty one.
    EXPECT_EQ(files->getFileSize("missing.txt"), -1);
}

// An empty file and a missing one both leave the string empty; only the return value and the size
// tell them apart.
TEST_F(FileUtilsTest, EmptyFileIsReadNotMissing) {
    std::string contents = "stale";
    EXPECT_TRUE(files->readFile("empty.txt", contents));
    EXPECT_EQ(contents, "");
    EXPECT_EQ(files->getFileSize("empty.txt"), 0);
    // The text "default hat" is 11 bytes long.
    EXPECT_EQ(files->getFileSize("hat.png"), 11);
    std::vector<uint8_t> bytes = files->getDataFromFile("game/image/dress.png");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "dress");
}

TEST_F(FileUtilsTest, NamesThatClimbOutOfTheAssetsAreRefused) {
    // Builds the way from the asset root to its sibling folder. If outside is /tmp/abc/,
    // parent_path drops the last slash, filename gives abc, and the result is ../abc/secret.txt.
    // Without parent_path the filename would be empty, because the path ends in a slash. It needs
    // both folders to have the same parent, which the next check confirms.
    std::string climb =
        "../" + std::filesystem::path(outside.path()).parent_path().filename().string() + "/secret.txt";
    ASSERT_TRUE(std::filesystem::exists(assets.path() + climb));  // the file is really there
    // The second name goes down one folder and then up two, giving zh-cn/../../abc/secret.txt, so
    // looking only at the start of the name would miss it. The third is the parent folder itself.
    for (const std::string& name :
         {climb, std::string("zh-cn/../../") + climb.substr(3), std::string("..")}) {
        test::LogLines log;
        EXPECT_EQ(files->fullPathForFilename(name), "") << name;
        EXPECT_FALSE(files->isFileExist(name)) << name;
        EXPECT_TRUE(log.contains("leaves the asset folders")) << name;
    }
    // A name may contain .. as long as the cleaned path stays inside the root.
    EXPECT_EQ(files->fullPathForFilename("zh-cn/../hat.png"), assets.path() + "hat.png");
}

TEST_F(FileUtilsTest, LookupsAreCachedUntilPurged) {
    files->setSearchPaths({"zh-cn/"});
    EXPECT_EQ(files->fullPathForFilename("hat.png"), assets.path() + "zh-cn/hat.png");
    std::filesystem::remove(assets.path() + "zh-cn/hat.png");
    // The file is gone, yet the old answer stands: a cached lookup does not look at the disk
    // again.
    EXPECT_EQ(files->fullPathForFilename("hat.png"), assets.path() + "zh-cn/hat.png");
    files->purgeCachedEntries();
    // With the cache empty the search runs afresh and falls back to the copy in the root.
    EXPECT_EQ(files->fullPathForFilename("hat.png"), assets.path() + "hat.png");
    // Changing the search paths forgets old answers too.
    assets.write("zh-cn/hat.png", "again");
    // The list is the same as before, so it is the call itself that clears the cache, not a change
    // of value.
    files->setSearchPaths({"zh-cn/"});
    EXPECT_EQ(files->fullPathForFilename("hat.png"), assets.path() + "zh-cn/hat.png");
}

// Works with absolute paths in its own folder, so there are no shared settings to save; the one
// test that changes the writable path restores it itself.
class FileWriteTest : public ::testing::Test {
protected:
    FileUtils* files = FileUtils::getInstance();
    test::TempFolder folder;
};

TEST_F(FileWriteTest, WriteReplacesTheFileAndLeavesNoTemporary) {
    std::string path = folder.write("photo.png", "old");
    ASSERT_TRUE(files->writeStringToFile("new contents", path));
    EXPECT_EQ(test::TempFolder::read(path), "new contents");
    // Contents go through a temporary next to the target, named by adding the suffix to the full
    // path; after a good write it must be gone.
    EXPECT_FALSE(std::filesystem::exists(path + FileUtils::kTemporarySuffix));
    ASSERT_TRUE(files->writeDataToFile({0, 1, 2, 255}, path));
    // The length is given because the first byte is zero, which would otherwise end the text at
    // once.
    EXPECT_EQ(test::TempFolder::read(path), std::string("\0\1\2\xff", 4));
}

TEST_F(FileWriteTest, TornTemporaryFromACrashIsIgnoredAndReplaced) {
    std::string path = folder.write("settings.xml", "complete old file");
    folder.write(std::string("settings.xml") + FileUtils::kTemporarySuffix, "<half writ");
    // Reading looks only at the real name, so the leftover beside it has no effect.
    EXPECT_EQ(files->getStringFromFile(path), "complete old file");
    ASSERT_TRUE(files->writeStringToFile("complete new file", path));
    EXPECT_EQ(test::TempFolder::read(path), "complete new file");
    EXPECT_FALSE(std::filesystem::exists(path + FileUtils::kTemporarySuffix));
}

TEST_F(FileWriteTest, FailedWriteKeepsTheOldFileAndSaysSo) {
    std::string path = folder.write("settings.xml", "old");
    // The temporary cannot be created where a folder of its name stands.
    std::filesystem::create_directory(path + FileUtils::kTemporarySuffix);
    test::LogLines log;
    EXPECT_FALSE(files->writeStringToFile("new", path));
    EXPECT_TRUE(log.contains("cannot write"));
    // The old file is replaced only once the temporary has been written, so a failure before that
    // leaves it whole.
    EXPECT_EQ(test::TempFolder::read(path), "old");

    // Writing does not make missing parent folders; createDirectory has to come first.
    EXPECT_FALSE(files->writeStringToFile("x", folder.path() + "no/such/folder/file.txt"));
    EXPECT_FALSE(files->writeStringToFile("x", folder.path()));
}

TEST_F(FileWriteTest, FoldersAreMadeListedAndRemoved) {
    std::string deep = folder.path() + "photos/2016/";
    ASSERT_TRUE(files->createDirectory(deep));
    EXPECT_TRUE(files->createDirectory(deep));  // already there
    // The umask can be read only by setting it, so it is set to 0 and put back at once.
    mode_t mask = umask(0);
    umask(mask);
    // New folders get 0755 less the umask: 022 leaves 0755, while 077 leaves 0700.
    EXPECT_EQ(std::filesystem::status(deep).permissions() & std::filesystem::perms::all,
              static_cast<std::filesystem::perms>(0755 & ~mask));
    EXPECT_TRUE(files->isDirectoryExist(deep));
    folder.write("photos/b.png", "b");
    folder.write("photos/a.png", "a");
    // The listing holds full paths, marks folders with a final slash and does not go into them.
    // b.png was written before a.png, so the expected order does not follow creation.
    EXPECT_EQ(files->listFiles(folder.path() + "photos"),
              (std::vector<std::string>{folder.path() + "photos/2016/", folder.path() + "photos/a.png",
                                        folder.path() + "photos/b.png"}));

    ASSERT_TRUE(files->renameFile(folder.path() + "photos/a.png", folder.path() + "photos/c.png"));
    EXPECT_TRUE(files->isFileExist(folder.path() + "photos/c.png"));
    ASSERT_TRUE(files->removeFile(folder.path() + "photos/c.png"));
    EXPECT_FALSE(files->isFileExist(folder.path() + "photos/c.png"));

    test::LogLines log;
    // c.png was removed above, so this and the next two calls meet missing names; they report
    // failure or an empty list and do not throw.
    EXPECT_FALSE(files->removeFile(folder.path() + "photos/c.png"));
    EXPECT_FALSE(files->renameFile(folder.path() + "nothing", folder.path() + "else"));
    EXPECT_TRUE(files->listFiles(folder.path() + "nothing").empty());
    // Removal takes the contents along, so the filesystem root and relative paths are turned down.
    EXPECT_FALSE(files->removeDirectory("/"));
    EXPECT_FALSE(files->removeDirectory("relative/folder"));
    EXPECT_FALSE(log.empty());

    // The folder still holds 2016/ and b.png, so this also shows that a full folder can be
    // removed.
    ASSERT_TRUE(files->removeDirectory(folder.path() + "photos"));
    EXPECT_FALSE(files->isDirectoryExist(folder.path() + "photos"));
    std::string blocked = folder.write("file-not-folder", "x");
    EXPECT_FALSE(files->createDirectory(blocked + "/inside"));
}

// The logged cause must be that of the first step that failed. When making locked/photos/2016/,
// the refusal comes at photos; reporting the later failure at 2016 would say only that its parent
// is missing.
TEST_F(FileWriteTest, WritesAndFoldersThatFailNameTheirRealCause) {
    const std::string locked = folder.path() + "locked";
    std::filesystem::create_directory(locked);
    const std::string blocked = folder.write("file-not-folder", "x");
    struct Case {
        const char* what;
        // Kept as a function so that it runs inside the loop, after the folder has been made
        // read-only.
        std::function<bool()> attempt;
        const char* cause;
        bool readOnly;  // while `locked` cannot be written
    };
    const Case cases[] = {
        // The first folder is refused; the ones below it only fail for want of it.
        {"folders inside a read-only one", [&] { return files->createDirectory(locked + "/photos/2016/"); },
         "Permission denied", true},
        {"a file in a read-only folder", [&] { return files->writeStringToFile("x", locked + "/a.txt"); },
         "Permission denied", true},
        {"a folder where a file stands", [&] { return files->createDirectory(blocked + "/inside/"); },
         "Not a directory", false},
    };
    for (const Case& c : cases) {
        // Optional, so that only the cases that ask for it hold the folder read-only, each for its
        // own pass.
        std::optional<test::Unwritable> readOnly;
        if (c.readOnly) readOnly.emplace(locked);
        // A process such as root can write whatever the permissions say, so the expected refusal
        // would not come. Skipping leaves the whole test, not just this case.
        if (readOnly && !readOnly->holds()) GTEST_SKIP() << "this process writes everywhere";
        test::LogLines log;
        EXPECT_FALSE(c.attempt()) << c.what;
        // The last log line is added to the message only if there is one, as back() needs a list
        // that is not empty.
        EXPECT_TRUE(log.contains(c.cause)) << c.what << ": " << (log.empty() ? "" : log.lines.back());
    }
}

// The slash is added when missing and not doubled when present, so callers can append a file name
// directly.
TEST_F(FileWriteTest, WritablePathAlwaysEndsWithSlash) {
    std::string saved = files->getWritablePath();
    files->setWritablePath("/tmp/velorine-data");
    EXPECT_EQ(files->getWritablePath(), "/tmp/velorine-data/");
    files->setWritablePath("/tmp/velorine-data/");
    EXPECT_EQ(files->getWritablePath(), "/tmp/velorine-data/");
    files->setWritablePath(saved);
}

}  // namespace
