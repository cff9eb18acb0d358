// NativeLibrary.cpp — dlopen and the native entry. The library stays loaded for the whole process:
// the delegate and every object it makes run its code.
#include "host/desktop/NativeLibrary.h"

#include "engine/platform/Log.h"
#include "engine/platform/NativeEntry.h"

#include <dlfcn.h>
#include <filesystem>

namespace host {

std::string defaultGameLibraryPath() {
    std::error_code error;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return "libvelorine.so";
    return (exe.parent_path().parent_path() / "lib" / "libvelorine.so").string();
}

bool loadGameLibrary(const std::string& path) {
    // The host links the library for the engine it holds, so this finds it loaded; dlopen is kept
    // as the Java side's way in, and for the entry looked up by name.
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (!library) {
        engine::log("host", "cannot load %s: %s; running without the game", path.c_str(), dlerror());
        return false;
    }
    auto entry = reinterpret_cast<engine::NativeEntryFunction>(dlsym(library, engine::kNativeEntryName));
    if (!entry) {
        engine::log("host", "%s has no %s; running without the game", path.c_str(), engine::kNativeEntryName);
        return true;
    }
    entry(nullptr);  // no JNI environment on the desktop
    return true;
}

}  // namespace host
