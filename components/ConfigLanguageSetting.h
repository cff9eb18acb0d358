// ConfigLanguageSetting.h — the process-wide current language (engine language code and its name),
// stored as "LanguageType" in the stored settings. The configuration tables compare the name at
// each use and rebuild their rows when it changed; the launch sequence fixes it to Chinese.
// Main thread only.
#pragma once

#include <memory>
#include <string>

class ConfigLanguageSetting {
public:
    static constexpr const char* kStoredKey = "LanguageType";

    // The one instance; made on first call, which reads the stored or the device language.
    static ConfigLanguageSetting* instance();
    // Drops the instance; the next instance() reads the language again.
    static void release();

    // The stored code, or the device's when none is stored; remembered and returned.
    int queryUsedLanguage();
    // Stores the code (flushed at once) and makes it current.
    void setCurLanguage(int code);
    int getCurLanguage() const { return _curLanguage; }
    std::string getCurLanguageName() const { return _curLanguageName; }

    // "English", "Chinese", … by engine code; "Default" for Dutch and every code not named.
    static std::string calcLanguageName(int code);

private:
    ConfigLanguageSetting() = default;
    friend std::default_delete<ConfigLanguageSetting>;

    void use(int code);

    int _curLanguage = 0;
    std::string _curLanguageName = "English";
};
