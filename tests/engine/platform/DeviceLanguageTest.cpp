// DeviceLanguageTest.cpp — locale variables map to the engine's fixed language codes.
#include "engine/platform/DeviceLanguage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

using engine::LanguageType;

// Checks the path from a locale string to a language code and on to an enum value, first with
// plain strings and then through environment variables. English is the answer whenever a locale
// names no language or one without an enum value. The environment cases change process-wide state,
// so their fixture saves the variables, clears them and puts them back.
TEST(DeviceLanguage, LocaleStringsGiveTheirLanguage) {
    struct Case {
        const char* locale;
        const char* code;
        LanguageType language;
    };
    // Region, encoding and modifier are cut off and the rest is lower-cased, so "DE" gives "de".
    // "sv" is a valid code without a language of its own, while the three-letter "fil" gives no
    // code at all.
    for (const Case& c :
         {Case{"zh_CN.UTF-8", "zh", LanguageType::Chinese}, Case{"en_US", "en", LanguageType::English},
          Case{"pt-BR", "pt", LanguageType::Portuguese}, Case{"nl_NL@euro", "nl", LanguageType::Dutch},
          Case{"DE", "de", LanguageType::German}, Case{"ar", "ar", LanguageType::Arabic},
          Case{"sv_SE", "sv", LanguageType::English}, Case{"C", "", LanguageType::English},
          Case{"POSIX", "", LanguageType::English}, Case{"C.UTF-8", "", LanguageType::English},
          Case{"fil_PH", "", LanguageType::English}}) {
        EXPECT_EQ(engine::languageCodeOfLocale(c.locale), c.code) << c.locale;
        EXPECT_EQ(engine::languageOfCode(engine::languageCodeOfLocale(c.locale)), c.language) << c.locale;
    }
}

TEST(DeviceLanguage, CodesKeepTheValuesTheGameStores) {
    // The numbers are fixed because stored values depend on them; inserting or reordering an
    // enumerator would change what they mean.
    EXPECT_EQ(static_cast<int>(LanguageType::English), 0);
    EXPECT_EQ(static_cast<int>(LanguageType::Chinese), 1);
    EXPECT_EQ(static_cast<int>(LanguageType::Dutch), 6);
    EXPECT_EQ(static_cast<int>(LanguageType::Arabic), 12);
}

class DeviceLanguageEnvironment : public ::testing::Test {
protected:
    static constexpr const char* kNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    void SetUp() override {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            // The flag tells an unset variable from one set to an empty string, which getenv
            // reports differently.
            saved.emplace_back(value ? value : "", value != nullptr);
            unsetenv(name);
        }
    }
    void TearDown() override {
        // Entries were saved in the order of kNames, so the same index finds the name for each
        // value.
        for (size_t i = 0; i < saved.size(); ++i) {
            if (saved[i].second)
                setenv(kNames[i], saved[i].first.c_str(), 1);
            else
                unsetenv(kNames[i]);
        }
    }
    std::vector<std::pair<std::string, bool>> saved;
};

TEST_F(DeviceLanguageEnvironment, FirstUsableVariableWins) {
    EXPECT_EQ(engine::getDeviceLanguage(), LanguageType::English);
    EXPECT_EQ(engine::getDeviceLanguageCode(), "en");

    // Each variable set from here on outranks those set before it, and the earlier ones stay set,
    // so a changed answer shows the order of precedence.
    setenv("LANG", "fr_FR.UTF-8", 1);
    EXPECT_EQ(engine::getDeviceLanguage(), LanguageType::French);
    setenv("LC_MESSAGES", "it_IT", 1);
    EXPECT_EQ(engine::getDeviceLanguage(), LanguageType::Italian);
    setenv("LC_ALL", "C", 1);  // says nothing about the language: the next one decides
    EXPECT_EQ(engine::getDeviceLanguage(), LanguageType::Italian);
    // LANGUAGE may hold a colon-separated list; its first entry, ja_JP, decides.
    setenv("LANGUAGE", "ja_JP:en", 1);
    EXPECT_EQ(engine::getDeviceLanguage(), LanguageType::Japanese);
    EXPECT_EQ(engine::getDeviceLanguageCode(), "ja");
}

}  // namespace
