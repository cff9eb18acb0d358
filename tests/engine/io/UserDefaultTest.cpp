// UserDefaultTest.cpp — stored settings survive a restart and a torn write; a corrupt file is
// logged, kept aside and read as empty; a folder that cannot be written is said so.
#include "engine/io/UserDefault.h"

#include "engine/io/FileUtils.h"

#include "tests/support/LogLines.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Unwritable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

namespace {

using engine::UserDefault;

// Tests stored settings through real files: one UserDefault sets values and flushes them, and
// another built on the same path stands for the program after a restart. Values stay in memory
// until a flush, and the file is read when the object is built, so damaged files are put in place
// before that. Most tests use objects of their own; the last one goes through the shared instance,
// whose file lies in the writable folder.
class UserDefaultTest : public ::testing::Test {
protected:
    std::string settingsPath() const { return folder.path() + UserDefault::kFileName; }
    test::TempFolder folder;
};

TEST_F(UserDefaultTest, ValuesSurviveARestart) {
    // Mixes characters that XML has to escape with a line break, a trailing space and text outside
    // ASCII, all of which must come back unchanged.
    const std::string oddText = "<a & \"b\">\n  'c' 公主 ";
    {
        UserDefault settings(settingsPath());
        settings.setBoolForKey("isEffectMute", true);
        settings.setBoolForKey("isBGMusicMute", false);
        settings.setIntegerForKey("LanguageType", 1);
        // The smallest int has no positive counterpart, so code that read the digits first and
        // then negated them would overflow.
        settings.setIntegerForKey("negative", std::numeric_limits<int>::min());
        settings.setFloatForKey("volume", 0.1f);
        // Compared for exact equality below, so the file must hold enough digits to give back the
        // same double.
        settings.setDoubleForKey("precise", 1.0 / 3);
        settings.setStringForKey("Common:button key with spaces", oddText);
        settings.setStringForKey("empty", "");
        settings.setStringForKey("blank", "  ");
        ASSERT_TRUE(settings.flush());
    }
    // Built after the first object is gone, so what it returns can come only from the file.
    UserDefault restarted(settingsPath());
    EXPECT_TRUE(restarted.getBoolForKey("isEffectMute"));
    // The default is the opposite of the stored value, so a lost entry would show.
    EXPECT_FALSE(restarted.getBoolForKey("isBGMusicMute", true));
    EXPECT_EQ(restarted.getIntegerForKey("LanguageType", -1), 1);
    EXPECT_EQ(restarted.getIntegerForKey("negative"), std::numeric_limits<int>::min());
    EXPECT_EQ(restarted.getFloatForKey("volume"), 0.1f);
    EXPECT_EQ(restarted.getDoubleForKey("precise"), 1.0 / 3);
    EXPECT_EQ(restarted.getStringForKey("Common:button key with spaces"), oddText);
    // A stored empty string counts as present and must not be replaced by the default.
    EXPECT_EQ(restarted.getStringForKey("empty", "default"), "");
    EXPECT_EQ(restarted.getStringForKey("blank"), "  ");
}

TEST_F(UserDefaultTest, MissingOrMistypedValuesGiveTheDefault) {
    UserDefault settings(settingsPath());
    settings.setStringForKey("word", "abc");
    // A number has to fill the whole text: 12abc gives the default, not 12.
    settings.setStringForKey("partly", "12abc");
    // Twenty nines are too many for an int, so the default is returned, but as a double they round
    // to 1e20.
    settings.setStringForKey("huge", "99999999999999999999");
    for (const char* key : {"absent", "word", "partly", "huge"}) {
        EXPECT_EQ(settings.getIntegerForKey(key, -1), -1) << key;
        EXPECT_TRUE(settings.getBoolForKey(key, true)) << key;
        EXPECT_EQ(settings.getDoubleForKey(key, 2.5), key == std::string("huge") ? 1e20 : 2.5) << key;
    }
    settings.setIntegerForKey("gone", 5);
    settings.deleteValueForKey("gone");
    EXPECT_EQ(settings.getIntegerForKey("gone", 7), 7);
}

TEST_F(UserDefaultTest, OnlyFlushedValuesReachTheFile) {
    UserDefault settings(settingsPath());
    settings.setIntegerForKey("photoSavedSequence", 3);
    // A separate object sees only the file, which does not have the value until the flush.
    EXPECT_EQ(UserDefault(settingsPath()).getIntegerForKey("photoSavedSequence", -1), -1);
    ASSERT_TRUE(settings.flush());
    EXPECT_EQ(UserDefault(settingsPath()).getIntegerForKey("photoSavedSequence", -1), 3);
    EXPECT_FALSE(std::filesystem::exists(settingsPath() + engine::FileUtils::kTemporarySuffix));
}

TEST_F(UserDefaultTest, TornTemporaryFromACrashLosesNothing) {
    {
        UserDefault settings(settingsPath());
        settings.setIntegerForKey("LanguageType", 1);
        ASSERT_TRUE(settings.flush());
    }
    // A crash in the middle of the next save leaves only a half-written temporary.
    folder.write(std::string(UserDefault::kFileName) + engine::FileUtils::kTemporarySuffix,
                 "<?xml version=\"1.0\"?><userDefaultRoot><entry key=\"LanguageType\">0</en");
    test::LogLines log;
    UserDefault restarted(settingsPath());
    // The torn temporary says 0 and the real file says 1, so getting 1 shows which of them was
    // read.
    EXPECT_EQ(restarted.getIntegerForKey("LanguageType", -1), 1);
    EXPECT_TRUE(log.empty());
}

TEST_F(UserDefaultTest, CorruptFileIsLoggedKeptAsideAndReadAsEmpty) {
    // Four kinds of damage: XML cut off after a readable value, an empty file, binary data, and
    // well-formed XML with the wrong root element. The binary text is given its length of 10
    // because it ends in zero bytes.
    for (const std::string& contents :
         {std::string("<?xml version=\"1.0\"?><userDefaultRoot><entry key=\"LanguageType\">1</ent"),
          std::string(), std::string("\x89PNG\r\n\x1a\n\0\0", 10),
          std::string("<otherRoot><entry key=\"a\">1</entry></otherRoot>")}) {
        // Removes the copy kept in the previous pass, so the check below can only find this one.
        std::filesystem::remove(settingsPath() + UserDefault::kCorruptSuffix);
        folder.write(UserDefault::kFileName, contents);
        test::LogLines log;
        UserDefault settings(settingsPath());
        EXPECT_TRUE(log.contains("UserDefault:")) << contents;
        EXPECT_TRUE(log.contains("corrupt")) << contents;
        // The cut-off file still shows LanguageType as 1, but nothing is salvaged from a damaged
        // file.
        EXPECT_EQ(settings.getIntegerForKey("LanguageType", -1), -1) << contents;
        EXPECT_EQ(test::TempFolder::read(settingsPath() + UserDefault::kCorruptSuffix), contents);

        settings.setIntegerForKey("LanguageType", 0);
        ASSERT_TRUE(settings.flush());
        EXPECT_EQ(UserDefault(settingsPath()).getIntegerForKey("LanguageType", -1), 0);
        EXPECT_EQ(test::TempFolder::read(settingsPath() + UserDefault::kCorruptSuffix), contents)
            << "kept, not overwritten";
    }
}

TEST_F(UserDefaultTest, AReadOnlyFolderKeepsTheValuesInMemoryAndSaysWhy) {
    // Must be written before the folder is made read-only.
    folder.write(UserDefault::kFileName, "<userDefaultRoot><entry key=\"a\">1</ent");
    // Starts before the object is built, as the messages about the damaged file come from its
    // constructor.
    test::LogLines log;
    test::Unwritable readOnly(folder.path());
    if (!readOnly.holds()) GTEST_SKIP() << "this process writes everywhere";
    UserDefault settings(settingsPath());
    EXPECT_TRUE(log.contains("corrupt"));
    EXPECT_FALSE(log.contains("kept as")) << "it could not be put aside";
    settings.setIntegerForKey("LanguageType", 1);
    EXPECT_FALSE(settings.flush());
    // A failed flush does not drop the values; they can still be read from memory.
    EXPECT_EQ(settings.getIntegerForKey("LanguageType", -1), 1);
    EXPECT_TRUE(log.contains("Permission denied"));
}

TEST_F(UserDefaultTest, SharedInstanceLivesInTheWritableFolder) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::string savedWritable = files->getWritablePath();
    files->setWritablePath(folder.path());
    // Drops any instance tied to the earlier folder, so that the next getInstance takes its path
    // from the new one.
    UserDefault::destroyInstance();

    UserDefault::getInstance()->setStringForKey("isShowedStageAni", "yes");
    EXPECT_EQ(UserDefault::getInstance()->getFilePath(), settingsPath());
    UserDefault::destroyInstance();  // flushes what was pending
    // This is a new instance, so the value has been through the file even though the test never
    // called flush.
    EXPECT_EQ(UserDefault::getInstance()->getStringForKey("isShowedStageAni"), "yes");

    // Destroyed before the writable path is restored, so that no later test gets an instance bound
    // to this temporary folder.
    UserDefault::destroyInstance();
    files->setWritablePath(savedWritable);
}

}  // namespace
