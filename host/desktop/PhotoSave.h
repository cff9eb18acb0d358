// PhotoSave.h — the script's `photo`: saves the running scene the way the game keeps a photo of
// the princess, with no game scene needed, so that scripts (and the kill test) exercise the real
// write paths: the screen capture written to a gallery file, the stored gallery sequence, the
// settings flush.
#pragma once

namespace host {

// velorine_save_scene_photo: the running scene as the next gallery photo, exactly as the game
// saves one (the picture written whole first, listed in "photoSavedSequence" only afterwards).
bool saveScenePhoto();

}  // namespace host
