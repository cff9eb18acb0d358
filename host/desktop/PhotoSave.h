// PhotoSave.h — the script's `photo`: saves the running scene the way the game keeps a photo of
// the princess, with no game scene needed, so that scripts (and the kill test) exercise the real
// write paths: the screen capture written to a gallery file, the stored gallery sequence, the
// settings flush.
#pragma once

#include <string>

namespace host {

// The nine-slot gallery list as stored: each slot a two-digit photo number and "!", 0 for empty.
inline constexpr const char* kPhotoSequenceKey = "photoSavedSequence";

// Writes `<writable>/savedPhoto%03i.png` for the next gallery number (the smallest unused of 1-9,
// else the oldest), then records it in the sequence and flushes the settings. The photo comes
// first: a run stopped between the two never leaves the sequence naming a missing file.
bool saveScenePhoto();

// The file of a gallery number, in the writable folder.
std::string photoFileName(int number);

}  // namespace host
