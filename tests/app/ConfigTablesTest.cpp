// ConfigTablesTest.cpp — the configuration tables: look-ups by key and group, the rebuild after a
// language change, the language setting itself, and the rows other parts of the game rely on.
#include "app/ConfigTables.h"
#include "tests/app/AppTestSupport.h"

#include <cstdlib>

namespace {

using apptest::SandboxTest;
using Sounds = ConfigDataTemplate<SoundTemplate>;
using Talk = ConfigDataTemplate<PrincessTalk>;

// Looks up rows in the static configuration tables and compares them with known keys, values and
// row counts, then checks how the current language is chosen, named and stored. Each test starts
// from a fresh sandbox that forgets the language object and marks the language-dependent tables as
// not built, so a test first sets the language or deployment file and then expects rows that
// match. This helper reduces rows to their keys, in the order given, so that a whole group
// compares as one list; the row pointers must not be null.
std::vector<std::string> keysOf(const std::vector<SoundTemplate*>& rows) {
    std::vector<std::string> keys;
    for (const SoundTemplate* row : rows) keys.push_back(row->key);
    return keys;
}

class ConfigTables : public SandboxTest {};

TEST_F(ConfigTables, LisTakesWholeGroupsInKeyOrder) {
    const std::vector<std::string> common = {"Common:button",   "Common:button01", "Common:button02",
                                             "Common:button03", "Common:camera",   "Common:close",
                                             "Common:popup"};
    struct Case {
        const char* prefix;
        std::vector<std::string> keys;
    };
    // The cases fit a comparison in which prefix and key both end in a colon: "Comm:" does not
    // begin "Common:button:", while "Game:001:" does match the key "Game:001".
    const Case cases[] = {
        {"Common", common},
        {"Common:", common},
        {"Comm", {}},  // the first letters of a group are not a group
        {"", {}},      // becomes ":" and matches nothing
        {"HomePage", {"HomePage:001", "HomePage:002"}},
        {"Game:001", {"Game:001"}},  // a whole key is a group of one
    };
    for (const Case& c : cases) EXPECT_EQ(keysOf(Sounds::Lis(c.prefix)), c.keys) << c.prefix;
}

TEST_F(ConfigTables, AbsentKeyIsNeitherFoundNorInserted) {
    // The second round catches a look-up that inserts on a miss, as operator[] of a std::map does:
    // Has would then turn true and the row count would pass 47.
    for (int round = 0; round < 2; ++round) {
        EXPECT_FALSE(Sounds::Has("Common:nothing"));
        EXPECT_EQ(Sounds::Tem("Common:nothing"), nullptr);
    }
    EXPECT_EQ(Sounds::mapdata.size(), 47u);
}

TEST_F(ConfigTables, SoundRowsCarryTheirSettings) {
    const SoundTemplate* delayed = Sounds::Tem("Game:008");
    ASSERT_NE(delayed, nullptr);
    EXPECT_FLOAT_EQ(delayed->delay, 0.1f);
    EXPECT_FALSE(delayed->loop);

    const SoundTemplate* music = Sounds::Tem("BGM:homePage");
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->loop);
    EXPECT_EQ(music->files, "sound/homepage.mp3");

    const SoundTemplate* voices = Sounds::Tem("Game:004");
    ASSERT_NE(voices, nullptr);
    // Files are separated by colons. One name such as "sound/game001.mp3" has 17 characters, so
    // two names and a colon make 35.
    EXPECT_EQ(voices->files.substr(0, 35), "sound/game001.mp3:sound/game002.mp3");
    EXPECT_EQ(voices->files.substr(voices->files.size() - 17), "sound/game013.mp3");
    // This list is separated by commas, unlike the files, and includes the row's own key.
    EXPECT_EQ(voices->exclusive, "Game:004,Game:002,Game:003,Game:001,Game:005");

    // An empty table would let the loop below pass without checking anything.
    ASSERT_FALSE(Sounds::mapdata.empty());
    for (const auto& [key, row] : Sounds::mapdata) {
        EXPECT_EQ(row->mode, "NoRepetitionRandom") << key;
        EXPECT_EQ(row->duration, 0) << key;
        EXPECT_EQ(row->volume, 1) << key;
    }
}

TEST_F(ConfigTables, EveryFileTheSoundTableNamesIsInTheAssetPack) {
    // The rows are read straight from mapdata with no look-up before them, so the table is filled
    // explicitly.
    SoundTemplate::InitData();
    ASSERT_FALSE(Sounds::mapdata.empty());
    for (const auto& [key, row] : Sounds::mapdata) {
        size_t start = 0;
        // Walks the colon-separated names. For "a:b" the first pass takes "a" and moves start to
        // 2; the second finds no colon and takes "b". The step expression then runs once more and
        // wraps start to 0, but the condition ends the loop before it is used.
        for (size_t end = 0; end != std::string::npos; start = end + 1) {
            end = row->files.find(':', start);
            // With no further colon, end is npos, and as a length that means the rest of the
            // string.
            std::string file = row->files.substr(start, end == std::string::npos ? end : end - start);
            EXPECT_TRUE(engine::FileUtils::getInstance()->isFileExist(file)) << key << ": " << file;
        }
    }
}

TEST_F(ConfigTables, LanguageChangeRebuildsTheTexts) {
    ConfigLanguageSetting::instance()->setCurLanguage(1);
    ASSERT_NE(Talk::Tem("goMain"), nullptr);
    EXPECT_EQ(Talk::Tem("goMain")->text, "你确定要重新开始吗？所有的更改都将丢失。");
    EXPECT_EQ(Talk::Tem("Yes")->text, "是");

    ConfigLanguageSetting::instance()->setCurLanguage(0);
    // The English text contains a full-width question mark, which the comparison needs exactly as
    // it stands.
    EXPECT_EQ(Talk::Tem("goMain")->text, "Are you sure you want to start over？All changes will be lost.");
    EXPECT_EQ(Talk::Tem("Yes")->text, "YES");
    EXPECT_EQ(Talk::lastLoadLanguage, "English");

    // Both variants take the addressee from the deployment settings.
    EXPECT_EQ(Talk::Tem("ShowAddressee")->text, ZKDeploymentSettings::getString("ShowAddressee"));
    // Two empty strings would satisfy the comparison above.
    EXPECT_FALSE(Talk::Tem("ShowAddressee")->text.empty());
}

TEST_F(ConfigTables, CommonKeysFollowTheVariantAndTheDeploymentSettings) {
    using Common = ConfigDataTemplate<CommonTemplate>;
    ConfigLanguageSetting::instance()->setCurLanguage(0);
    // In English the store address is a single setting; the Chinese variant below joins a prefix
    // setting and the package name.
    EXPECT_EQ(Common::Tem("Google:THIS_APP_STORE_URL")->value,
              ZKDeploymentSettings::getString("Google:THIS_APP_STORE_URL"));
    // The value is an address, a bar and then the subject, so the address setting must not bring a
    // bar of its own.
    EXPECT_EQ(Common::Tem("Google:EMAIL_FEEDBACK")->value,
              ZKDeploymentSettings::getString("Google:EMAIL_FEEDBACK_ADDRESS") +
                  "|Feedback about Velorine!(Android) V");

    ConfigLanguageSetting::instance()->setCurLanguage(1);
    EXPECT_EQ(Common::Tem("Google:THIS_APP_STORE_URL")->value,
              ZKDeploymentSettings::getString("Google:THIS_APP_STORE_URL_PREFIX.Chinese") +
                  ZKDeploymentSettings::getString("packageName"));
    const std::string share = Common::Tem("Google:EMAIL_SHARE")->value;
    // A leading bar means the address part is empty: a shared mail has no fixed recipient, unlike
    // the feedback mail.
    EXPECT_EQ(share.front(), '|');
    EXPECT_NE(share.find("这是下载地址： %s|"), std::string::npos);
    // rfind with position 0 can match only at the start, which makes it a prefix test.
    for (const auto& [key, row] : Common::mapdata) EXPECT_EQ(key.rfind("Google:", 0), 0u) << key;
}

TEST_F(ConfigTables, DeploymentFileOverridesTheDefaults) {
    // Lies inside the scratch folder, so closing the sandbox deletes it too.
    const std::string folder = writable.string() + "/pack/";
    std::filesystem::create_directories(folder + "config");
    ASSERT_TRUE(engine::FileUtils::getInstance()->writeStringToFile(
        R"({"Google:THIS_APP_ID": "pack-id", "ShowAddressee": "show@pack.test"})",
        folder + ZKDeploymentSettings::kFile));
    // The order matters: the file is written first, then the asset root points at it, then the
    // settings are reloaded, and only after that are the tables read. The next sandbox sets the
    // root back and reloads again.
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(folder);
    ZKDeploymentSettings::reload();
    // Code 2 is neither the English nor the Chinese used elsewhere, so the overrides are seen to
    // hold for another language as well.
    ConfigLanguageSetting::instance()->setCurLanguage(2);
    EXPECT_EQ(ConfigDataTemplate<CommonTemplate>::Tem("Google:THIS_APP_ID")->value, "pack-id");
    EXPECT_EQ(Talk::Tem("ShowAddressee")->text, "show@pack.test");
}

TEST_F(ConfigTables, ItemTablesHoldTheirRows) {
    ASSERT_TRUE(ConfigDataTemplate<HairWithSkinConfig>::Has("Hair001"));
    EXPECT_EQ(ConfigDataTemplate<HairWithSkinConfig>::mapdata.size(), 29u);
    // Several hairs share a skin number range that does not follow the hair number, so samples are
    // taken from across the table, up to the last row, Hair029.
    for (auto [hair, skin] : {std::pair{"Hair001", 1}, {"Hair013", 2}, {"Hair015", 8}, {"Hair029", 12}})
        EXPECT_EQ(ConfigDataTemplate<HairWithSkinConfig>::Tem(hair)->skin, skin) << hair;
    EXPECT_FALSE(ConfigDataTemplate<HairWithSkinConfig>::Has("Hair030"));

    const InitPrincessConfig* leaf = ConfigDataTemplate<InitPrincessConfig>::Tem("Model002");
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(leaf->hair, 5);
    EXPECT_EQ(leaf->eyeBrow, 8);
    EXPECT_EQ(leaf->eye, 1);

    // Every entry ends with an exclamation mark, the last one included, so splitting on it leaves
    // an empty piece at the end.
    EXPECT_EQ(ConfigDataTemplate<InitSelectFrameConfig>::Tem("MakeUp")->categories,
              "eyeBrow!eye!eyeShadow!mascara!lip!facepaint!");

    using Sequence = ConfigDataTemplate<SecondScrollSequence>;
    EXPECT_EQ(Sequence::Tem("DressDesign_light")->sequence, "001!002!003!004!005!006!007!008!009!010!");
    const std::string& skirts = Sequence::Tem("DressDesign_skirtUpper")->sequence;
    // Each entry is three digits and an exclamation mark, so 61 entries take 244 characters; the
    // check below makes sure that the last is number 61.
    EXPECT_EQ(skirts.size(), 61u * 4);
    EXPECT_EQ(skirts.substr(skirts.size() - 4), "061!");
    EXPECT_EQ(Sequence::mapdata.size(), 21u);
}

class LanguageSetting : public SandboxTest {};

TEST_F(LanguageSetting, NamesByCode) {
    // Covers both ends of the range: 12 still has a name, while 13 and -1 fall back to "Default",
    // the name that code 6 also has.
    for (auto [code, name] : {std::pair{0, "English"},
                              {1, "Chinese"},
                              {6, "Default"},
                              {12, "Arabic"},
                              {13, "Default"},
                              {-1, "Default"}})
        EXPECT_EQ(ConfigLanguageSetting::calcLanguageName(code), name) << code;
}

TEST_F(LanguageSetting, WithoutStoredLanguageTheDeviceLanguageDecides) {
    // Dutch has no texts of its own: its tables build the non-Chinese variant.
    const char* saved = std::getenv("LANGUAGE");
    // Copied because setenv may invalidate the text that getenv returned.
    std::string previous = saved ? saved : "";
    // Set before the first instance() call, since the sandbox released the old object and the new
    // one takes its language from the device.
    setenv("LANGUAGE", "nl_NL", 1);
    ConfigLanguageSetting* language = ConfigLanguageSetting::instance();
    EXPECT_EQ(language->getCurLanguage(), 6);
    EXPECT_EQ(language->getCurLanguageName(), "Default");
    EXPECT_EQ(Talk::Tem("No")->text, "NO");
    // A variable that was unset is removed again instead of being left empty. The checks above are
    // EXPECTs, so a mismatch does not skip this restore.
    if (saved)
        setenv("LANGUAGE", previous.c_str(), 1);
    else
        unsetenv("LANGUAGE");
}

TEST_F(LanguageSetting, StoredLanguageWinsAndIsWrittenOnChange) {
    // Stored before the language object exists, so that its creation has to pick up code 4.
    engine::UserDefault::getInstance()->setIntegerForKey("LanguageType", 4);
    EXPECT_EQ(ConfigLanguageSetting::instance()->getCurLanguageName(), "German");
    ConfigLanguageSetting::instance()->setCurLanguage(1);
    engine::UserDefault::destroyInstance();  // read back from the file
    // The fallback of -1 tells a value that never reached the file from the expected 1.
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("LanguageType", -1), 1);
}

}  // namespace
