// PhotoSave.cpp — the script's `photo`, through the library's own gallery entry, so a script
// exercises the very order the game keeps.
#include "host/desktop/PhotoSave.h"

#include "engine/platform/NativeEntry.h"

namespace host {

bool saveScenePhoto() { return velorine_save_scene_photo(); }

}  // namespace host
