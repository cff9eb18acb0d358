// NativeLibrary.h — loads libvelorine.so beside the host (../lib) the way the Android glue would,
// and calls its native entry, which creates the application delegate.
#pragma once

#include <string>

namespace host {

// `exeFolder/../lib/libvelorine.so`. True when the library loaded (with or without an entry);
// failures are logged and the host runs without the game.
bool loadGameLibrary(const std::string& path);
std::string defaultGameLibraryPath();

}  // namespace host
