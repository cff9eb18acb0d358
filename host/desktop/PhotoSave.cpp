// PhotoSave.cpp — the script's `photo`, on the game's own gallery save (the scene base's nine
// slots, the screen capture written as a file), so a script exercises the very order the game keeps.
#include "host/desktop/PhotoSave.h"

#include "app/PBase.h"
#include "engine/base/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/Log.h"

namespace host {

bool saveScenePhoto() {
    engine::Node* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) {
        engine::log("host", "photo: no running scene to save");
        return false;
    }
    return PBase::saveNewPhotoOfScene(scene);  // logs its own failures
}

}  // namespace host
