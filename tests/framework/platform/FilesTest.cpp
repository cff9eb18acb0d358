// FilesTest.cpp — file-name helpers as tables, and the folders below the writable folder.
#include "framework/platform/ZKUtils.h"

#include "engine/io/FileUtils.h"
#include "tests/framework/platform/PlatformTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Path helpers are run over tables of plain strings, which need no files on disk. The folder and
// copy cases use a fixture that points the shared FileUtils instance at a fresh temporary folder,
// and then check the result on disk, mostly through std::filesystem. Paths use forward slashes,
// and a returned folder keeps its trailing slash so that a file name can be appended directly.
TEST(ZKUtilsFiles, PathAndNameAroundTheLastSlash) {
    struct Case { const char* path; const char* folder; const char* name; int number; };
    // The number is read between the last slash and the dot, and both must be there: "pics/12.png"
    // gives 12, while "12.png" and "a/7" give -1. A name without digits, such as hat, gives 0.
    for (auto c : {Case{"pics/12.png", "pics/", "12.png", 12}, Case{"12.png", "", "12.png", -1},
                   Case{"a/b/hat.png", "a/b/", "hat.png", 0}, Case{"a/7", "a/", "7", -1},
                   Case{"a.b/c", "a.b/", "c", -1}, Case{"dir/", "dir/", "", -1}}) {
        EXPECT_EQ(ZKUtils::getFilePath(c.path), c.folder) << c.path;
        EXPECT_EQ(ZKUtils::getFileName(c.path), c.name) << c.path;
        EXPECT_EQ(ZKUtils::getFileNameNo(c.path), c.number) << c.path;
    }
}

TEST(ZKUtilsFiles, SuffixesAreRemovedAndAddedInTheFileNameOnly) {
    struct Case { const char* path; const char* suffix; const char* extra; const char* removed; const char* added; };
    // Removing cuts from the suffix up to the dot, so "_" takes "_1" out of "hat_1.png". Adding
    // removes first and then puts suffix and extra before the dot: "_1" with "2" gives
    // "hat_12.png". Names without a dot stay as they are.
    for (auto c : {Case{"hat_1.png", "_", "2", "hat.png", "hat_2.png"},
                   Case{"hat_1.png", "_1", "2", "hat.png", "hat_12.png"},
                   Case{"hat.png", "_", "2", "hat.png", "hat_2.png"},
                   Case{"dir_1/hat.png", "_", "2", "dir_1/hat.png", "dir_1/hat_2.png"},
                   Case{"a.b_x", "_x", "y", "a.b", "a_xy.b"},
                   Case{"noext_1", "_1", "2", "noext_1", "noext_1"}}) {
        EXPECT_EQ(ZKUtils::removeFileSuffix(c.path, c.suffix), c.removed) << c.path << " " << c.suffix;
        EXPECT_EQ(ZKUtils::addFileSuffix(c.path, c.suffix, c.extra), c.added) << c.path << " " << c.suffix;
    }
    EXPECT_EQ(ZKUtils::addFileSuffix("hat.png", "_", 2), "hat_2.png");
}

TEST(ZKUtilsFiles, NumberedFileNames) {
    EXPECT_EQ(ZKUtils::createFileName("savedPhoto", 3, 3), "savedPhoto003.png");
    EXPECT_EQ(ZKUtils::createFileName("icon", 12, 1, ".jpg"), "icon12.jpg");
    EXPECT_EQ(ZKUtils::createFileNameSuffix("item", 1, 12, 2), "item01-12.png");
    // The arguments are count 3, first number 9 and 2 digits, so the padding ends at 10.
    EXPECT_EQ(ZKUtils::createFileList("f/", 3, 9, 2), (std::vector<std::string>{"f/09.png", "f/10.png", "f/11.png"}));
    EXPECT_TRUE(ZKUtils::createFileList("f/", 0, 1, 2).empty());
}

class ZKUtilsFolders : public ::testing::Test {
protected:
    // FileUtils is one shared instance, so each test has to point it at its own new folder before
    // asking for paths.
    void SetUp() override { engine::FileUtils::getInstance()->setWritablePath(folder.path()); }
    test::TempFolder folder;
};

TEST_F(ZKUtilsFolders, WritableSubFolderIsCreatedWithEveryFolderOnTheWay) {
    std::string path = ZKUtils::getWritableFolderPath("photos/2016");
    EXPECT_EQ(path, folder.path() + "photos/2016/");
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() + "photos"));
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() + "photos/2016"));
    EXPECT_EQ(ZKUtils::getWritableFolderPath("photos/2016/"), path);  // already there: same answer
    // Without a name the result is the writable folder itself.
    EXPECT_EQ(ZKUtils::getWritableFolderPath(), folder.path());
    EXPECT_EQ(ZKUtils::getCachesFolderPath("c"), folder.path() + "c/");
}

TEST_F(ZKUtilsFolders, CopyAndDeleteFiles) {
    // The length 7 is given because the bytes contain a zero; building the string from the bare
    // literal would stop after 4 bytes and leave the binary part of the copy untested.
    std::string from = folder.write("a.bin", std::string("\x89PNG\0\1\2", 7));
    ZKUtils::copyFile(from, folder.path() + "b.bin");
    EXPECT_EQ(test::TempFolder::read(folder.path() + "b.bin"), std::string("\x89PNG\0\1\2", 7));
    EXPECT_TRUE(ZKUtils::fileExists(folder.path() + "b.bin"));
    EXPECT_EQ(ZKUtils::deleteFile(folder.path() + "b.bin"), 0);
    EXPECT_FALSE(ZKUtils::fileExists(folder.path() + "b.bin"));
    // Deleting reports success as 0, so a second try on the same file must give something else.
    EXPECT_NE(ZKUtils::deleteFile(folder.path() + "b.bin"), 0);

    test::LogLines log;
    ZKUtils::copyFile(folder.path() + "missing", folder.path() + "c.bin");  // logged, nothing written
    EXPECT_FALSE(std::filesystem::exists(folder.path() + "c.bin"));
    EXPECT_TRUE(log.contains("copyFile"));
}

}  // namespace
