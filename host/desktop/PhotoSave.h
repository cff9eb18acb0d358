// PhotoSave.h — the script's `photo`: saves the running scene the way the game keeps a photo of
// the princess, with no game scene needed, so that scripts (and the kill test) exercise the real
// write paths: the screen capture written to a gallery file, the stored gallery sequence, the
// settings flush.
#pragma once

namespace host {

// Writes the next gallery photo (the smallest free number of the nine, else the oldest) as the
// game does, then records it in the stored "photoSavedSequence" and flushes the settings. The
// photo comes first: a run stopped between the two never leaves the sequence naming a missing file.
bool saveScenePhoto();

}  // namespace host
