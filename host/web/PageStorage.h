// PageStorage.h — the writable folder in the browser's persistent storage (IndexedDB through
// emscripten's file system). The page mounts and loads it before the game starts; every file
// written, renamed or removed there marks it changed, and the host flushes it after the frame, so
// a closed tab loses nothing that was written.
#pragma once

namespace host {

// Writes the changes since the last flush to IndexedDB (in the background; a flush asked while
// one runs follows it).
void flushPageStorage();

}  // namespace host
