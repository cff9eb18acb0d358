// settings.cpp — fuzzes the stored-settings reader with arbitrary file contents: it must read
// what it can or start empty (keeping the bad file aside), and its getters must stay safe.
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/platform/Log.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/velorine-fuzz-settings-" + std::to_string(getpid()) + ".xml";
    static const bool quiet = (engine::setLogToStderr(false), true);
    (void)quiet;
    engine::FileUtils::getInstance()->writeBytesToFile(data, size, path);
    engine::UserDefault settings(path);
    volatile size_t sink = settings.getStringForKey("LanguageType").size() +
                           static_cast<size_t>(settings.getIntegerForKey("LanguageType", -1) & 1) +
                           settings.getBoolForKey("isEffectMute") + (settings.getDoubleForKey("volume") > 0);
    (void)sink;
    unlink(path.c_str());
    unlink((path + engine::UserDefault::kCorruptSuffix).c_str());
    return 0;
}
