// DeviceLanguage.cpp — maps the POSIX locale variables to the engine's language codes.
#include "engine/platform/DeviceLanguage.h"

#include <cctype>
#include <cstdlib>
#include <utility>

namespace engine {
namespace {

// Finds the user's language in the environment: the variables are tried in order, each value is
// cut down to a two-letter code, and this table turns the code into a LanguageType. Both public
// getters share that search and fall back to English when it finds nothing. They differ for a code
// outside the table: "sv" is returned as it is by getDeviceLanguageCode, but getDeviceLanguage
// gives English.
constexpr std::pair<const char*, LanguageType> kLanguages[] = {
    {"en", LanguageType::English},  {"zh", LanguageType::Chinese},   {"fr", LanguageType::French},
    {"it", LanguageType::Italian},  {"de", LanguageType::German},    {"es", LanguageType::Spanish},
    {"nl", LanguageType::Dutch},    {"ru", LanguageType::Russian},   {"ko", LanguageType::Korean},
    {"ja", LanguageType::Japanese}, {"hu", LanguageType::Hungarian}, {"pt", LanguageType::Portuguese},
    {"ar", LanguageType::Arabic},   {"nb", LanguageType::Norwegian}, {"no", LanguageType::Norwegian},
    {"pl", LanguageType::Polish},   {"tr", LanguageType::Turkish},   {"uk", LanguageType::Ukrainian},
    {"ro", LanguageType::Romanian}, {"bg", LanguageType::Bulgarian},
};

std::string environmentLanguageCode() {
    // A value without a usable code does not end the search: with only LC_ALL=C and
    // LANG=fr_FR.UTF-8 set, the result is "fr".
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value) continue;
        std::string text = value;
        // LANGUAGE is a priority list ("de_AT:de"); the first entry decides.
        if (std::string code = languageCodeOfLocale(text.substr(0, text.find(':'))); !code.empty())
            return code;
    }
    return {};
}

}  // namespace

std::string languageCodeOfLocale(const std::string& locale) {
    if (locale == "C" || locale == "POSIX") return {};
    std::string code;
    for (char c : locale) {
        if (c == '_' || c == '-' || c == '.' || c == '@') break;
        // The cast matters because std::isalpha is undefined for negative char values.
        if (!std::isalpha(static_cast<unsigned char>(c))) return {};
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // "pt-BR" gives "pt", while a three-letter code such as "fil_PH" gives an empty string.
    return code.size() == 2 ? code : std::string();
}

LanguageType languageOfCode(const std::string& twoLetterCode) {
    for (const auto& [code, language] : kLanguages)
        if (twoLetterCode == code) return language;
    return LanguageType::English;
}

LanguageType getDeviceLanguage() { return languageOfCode(environmentLanguageCode()); }

std::string getDeviceLanguageCode() {
    std::string code = environmentLanguageCode();
    return code.empty() ? "en" : code;
}

}  // namespace engine
