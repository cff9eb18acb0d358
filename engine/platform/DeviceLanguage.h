// DeviceLanguage.h — the language the device is set to, read from the process environment
// (LANGUAGE, LC_ALL, LC_MESSAGES, LANG, first non-empty wins). The game asks for it when no
// language has been stored yet.
#pragma once

#include <string>

namespace engine {

// The engine's language codes; the game stores them as integers, so the values are fixed.
enum class LanguageType : int {
    English = 0,
    Chinese = 1,
    French = 2,
    Italian = 3,
    German = 4,
    Spanish = 5,
    Dutch = 6,
    Russian = 7,
    Korean = 8,
    Japanese = 9,
    Hungarian = 10,
    Portuguese = 11,
    Arabic = 12,
    Norwegian = 13,
    Polish = 14,
    Turkish = 15,
    Ukrainian = 16,
    Romanian = 17,
    Bulgarian = 18,
};

// English when the environment names no language or one outside the list.
LanguageType getDeviceLanguage();
// The lower-case two-letter code ("en", "zh"); "en" when nothing usable is set.
std::string getDeviceLanguageCode();

// The same rules applied to one locale string ("zh_CN.UTF-8", "pt-BR", "C"); for tests and callers
// that have a locale from elsewhere. Empty for "C", "POSIX" or anything without a two-letter language.
std::string languageCodeOfLocale(const std::string& locale);
LanguageType languageOfCode(const std::string& twoLetterCode);

}  // namespace engine
