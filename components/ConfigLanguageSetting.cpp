// ConfigLanguageSetting.cpp — the language names and the stored "LanguageType".
#include "components/ConfigLanguageSetting.h"

#include "engine/io/UserDefault.h"
#include "engine/platform/DeviceLanguage.h"

namespace {

// Holds the current language as a code with its matching name, created on first use and filled
// from the stored setting or else the device. Both ways of changing it end in use(), which keeps
// code and name in step.
std::unique_ptr<ConfigLanguageSetting> s_instance;

}  // namespace

ConfigLanguageSetting* ConfigLanguageSetting::instance() {
    if (!s_instance) {
        s_instance.reset(new ConfigLanguageSetting());
        s_instance->queryUsedLanguage();
    }
    return s_instance.get();
}

void ConfigLanguageSetting::release() { s_instance.reset(); }

int ConfigLanguageSetting::queryUsedLanguage() {
    int code = engine::UserDefault::getInstance()->getIntegerForKey(kStoredKey, -1);
    // -1 marks "nothing stored", so the device's language is used but not written to the settings.
    if (code == -1) code = static_cast<int>(engine::getDeviceLanguage());
    use(code);
    return code;
}

void ConfigLanguageSetting::setCurLanguage(int code) {
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    settings->setIntegerForKey(kStoredKey, code);
    settings->flush();
    use(code);
}

void ConfigLanguageSetting::use(int code) {
    _curLanguage = code;
    _curLanguageName = calcLanguageName(code);
}

std::string ConfigLanguageSetting::calcLanguageName(int code) {
    static const char* const kNames[] = {"English",   "Chinese",    "French",  "Italian", "German",
                                         "Spanish",   "Default",    "Russian", "Korean",  "Japanese",
                                         "Hungarian", "Portuguese", "Arabic"};
    constexpr int kCount = int(sizeof kNames / sizeof kNames[0]);
    // The code is the index into kNames, so the order must not change: 1 gives "Chinese", while 13
    // or -2 falls back to "Default".
    return code >= 0 && code < kCount ? kNames[code] : "Default";
}
