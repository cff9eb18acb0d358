// PhotoSave.cpp — the script's `photo`, on the game's own gallery (the scene base's nine slots)
// and photo write (the screen capture saved as a file), in the order that survives a kill.
#include "host/desktop/PhotoSave.h"

#include "app/PBase.h"
#include "engine/base/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/Log.h"
#include "framework/platform/ZKUtils.h"

#include <vector>

namespace host {

bool saveScenePhoto() {
    engine::Node* scene = engine::Director::getInstance()->getRunningScene();
    // The number PBase::getSavedToAppPhotoPath picks, recorded only once its photo is written.
    std::vector<int> slots = PBase::getSavedPhotoSequenceVector();
    int number = 1;
    while (number <= PBase::kGallerySlots && PBase::isSavedThisPhotoInt(slots, number)) ++number;
    if (number > PBase::kGallerySlots) number = slots.front();
    std::string path = PBase::getSavedPhotoPath(number);
    if (!scene || !ZKUtils::captureScreen(scene, false) || !ZKUtils::saveLastScreenShot(path, false, false)) {
        engine::log("host", "photo: cannot save %s", path.c_str());
        return false;
    }
    PBase::savedPhotoSequence(slots, number);  // stores the sequence and flushes the settings
    return true;
}

}  // namespace host
