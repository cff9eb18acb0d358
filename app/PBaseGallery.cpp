// PBaseGallery.cpp — the nine-slot gallery of saved princess photos: the slot list kept under
// "photoSavedSequence" and the picture files "savedPhoto%03i.png" of the writable folder. Reading
// repairs whatever the stored text holds; writing always stores nine well-formed slots. The file
// and the list change in an order that a crash at any moment leaves sound: a listed photo is
// always whole and in its place, and a photo file no stored list names is not kept.
#include "app/PBase.h"

#include "engine/base/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/NativeEntry.h"
#include "framework/platform/ZKLog.h"
#include "framework/platform/ZKUtils.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

constexpr const char* kDefaultSequence = "00!00!00!00!00!00!00!00!00!";
constexpr const char* kSeparator = "!";
// A new photo is written here whole, then renamed into its number's file.
constexpr const char* kNewPhotoFile = "savedPhotoNew.png";

bool isPhotoNumber(int number) { return number >= 1 && number <= PBase::kGallerySlots; }

bool photoFileExists(int number) {
    std::error_code error;
    return std::filesystem::is_regular_file(PBase::getSavedPhotoPath(number), error);
}

// Each photo number once, in the order given, then empty slots up to nine.
std::vector<int> wellFormed(const std::vector<int>& list) {
    std::vector<int> slots;
    for (int number : list) {
        if (!isPhotoNumber(number) || std::find(slots.begin(), slots.end(), number) != slots.end()) continue;
        slots.push_back(number);
    }
    slots.resize(PBase::kGallerySlots, 0);
    return slots;
}

// Photo files that no slot names, oldest first: the stored text lost them, the files did not.
std::vector<int> unlistedPhotos(const std::vector<int>& listed) {
    std::vector<std::pair<std::filesystem::file_time_type, int>> found;
    for (int number = 1; number <= PBase::kGallerySlots; ++number) {
        if (std::find(listed.begin(), listed.end(), number) != listed.end() || !photoFileExists(number)) continue;
        std::error_code error;
        found.emplace_back(std::filesystem::last_write_time(PBase::getSavedPhotoPath(number), error), number);
    }
    std::sort(found.begin(), found.end());
    std::vector<int> numbers;
    for (const auto& entry : found) numbers.push_back(entry.second);
    return numbers;
}

// Photo files that an intact stored list does not name: deleted photos whose removal a crash cut
// short, and photos whose save never got as far as listing them. Removed, so that a later loss
// of the settings cannot bring them back.
void removeUnlistedPhotos(const std::vector<int>& listed) {
    std::error_code error;
    std::filesystem::remove(ZKUtils::getWritableFolderPath() + kNewPhotoFile, error);
    for (int number = 1; number <= PBase::kGallerySlots; ++number)
        if (std::find(listed.begin(), listed.end(), number) == listed.end() && photoFileExists(number))
            engine::FileUtils::getInstance()->removeFile(PBase::getSavedPhotoPath(number));
}

// The number a new photo takes: the smallest free one, else the oldest entry's.
int nextPhotoNumber(const std::vector<int>& slots) {
    int number = 1;
    while (number <= PBase::kGallerySlots && PBase::isSavedThisPhotoInt(slots, number)) ++number;
    return number <= PBase::kGallerySlots ? number : slots.front();
}

std::string sequenceText(const std::vector<int>& slots) {
    std::string text;
    for (int number : slots) text += ZKUtils::stringAddInt("", number, 2) + kSeparator;
    return text;
}

}  // namespace

std::string PBase::getSavedPhotoPath(int number) {
    return ZKUtils::getWritableFolderPath() + ZKUtils::createFileName("savedPhoto", number, 3, ".png");
}

std::vector<int> PBase::getVectorIntByString(const std::string& text, const char* separator) {
    std::vector<std::string> pieces;
    ZKUtils::split(text, separator, pieces);
    while (!pieces.empty() && pieces.back().empty()) pieces.pop_back();
    std::vector<int> numbers;
    for (const std::string& piece : pieces) numbers.push_back(std::atoi(piece.c_str()));
    return numbers;
}

std::vector<int> PBase::getSavedPhotoSequenceVector() {
    // No stored text at all counts as damaged: a settings file lost or found corrupt at start
    // must not hide the photos on disk (a fresh install has none).
    const std::string text = engine::UserDefault::getInstance()->getStringForKey(kPhotoSequenceKey, "");
    const std::vector<int> listed = wellFormed(getVectorIntByString(text, kSeparator));
    std::vector<int> present;
    for (int number : listed)
        if (number != 0 && photoFileExists(number)) present.push_back(number);
    // Only a damaged text loses photos; a well-formed one was written by us, and a photo file it
    // leaves out is not in the gallery.
    if (sequenceText(listed) == text)
        removeUnlistedPhotos(listed);
    else
        for (int number : unlistedPhotos(present)) present.push_back(number);
    std::vector<int> slots = wellFormed(present);
    if (sequenceText(slots) != (text.empty() ? kDefaultSequence : text))
        ZKLog("getSavedPhotoSequenceVector", "stored gallery \"%s\" read as \"%s\"; repaired on the next write",
              text.c_str(), sequenceText(slots).c_str());
    return slots;
}

bool PBase::savedSequenece(const std::vector<int>& list) {
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    const std::string stored = settings->getStringForKey(kPhotoSequenceKey, "");
    const std::string text = sequenceText(wellFormed(list));
    settings->setStringForKey(kPhotoSequenceKey, text);
    if (settings->flush()) return true;
    // A change that cannot be stored is not made: the gallery in memory stays the one on disk.
    settings->setStringForKey(kPhotoSequenceKey, stored);
    ZKLog("savedSequenece", "the gallery \"%s\" cannot be stored; it stays \"%s\"", text.c_str(),
          stored.c_str());
    return false;
}

bool PBase::isSavedThisPhotoInt(const std::vector<int>& list, int number) {
    return std::find(list.begin(), list.end(), number) != list.end();
}

bool PBase::savedPhotoSequence(std::vector<int>& list, int number) {
    if (!isPhotoNumber(number)) {
        ZKLog("savedPhotoSequence", "no photo number %d; the gallery stays", number);
        return false;
    }
    // A number already listed moves to the newest place instead of appearing twice.
    std::vector<int> slots = wellFormed(list);
    slots.erase(std::remove(slots.begin(), slots.end(), number), slots.end());
    slots.resize(kGallerySlots, 0);
    auto empty = std::find(slots.begin(), slots.end(), 0);
    if (empty != slots.end()) {
        *empty = number;
    } else {
        slots.erase(slots.begin());
        slots.push_back(number);
    }
    if (!savedSequenece(slots)) return false;
    list = slots;
    return true;
}

std::string PBase::getSavedToAppPhotoPath() {
    return getSavedPhotoPath(nextPhotoNumber(getSavedPhotoSequenceVector()));
}

bool PBase::saveNewPhoto(const std::function<bool(const std::string& path)>& writePicture) {
    std::vector<int> slots = getSavedPhotoSequenceVector();
    const int number = nextPhotoNumber(slots);
    const std::string written = ZKUtils::getWritableFolderPath() + kNewPhotoFile;
    if (!writePicture(written)) {
        ZKLog("saveNewPhoto", "the photo could not be written; the gallery stays as it was");
        return false;
    }
    // A full gallery lets its oldest photo go before the new one takes its number: a crash in
    // between leaves eight whole photos, never the old picture listed as the newest.
    const auto oldest = std::find(slots.begin(), slots.end(), number);
    if (oldest != slots.end() && !removeSequenceNo(slots, int(oldest - slots.begin()))) {
        ZKLog("saveNewPhoto", "the oldest photo could not make room; the gallery stays as it was");
        return false;
    }
    const std::string path = getSavedPhotoPath(number);
    if (!engine::FileUtils::getInstance()->renameFile(written, path)) {
        ZKLog("saveNewPhoto", "photo %d could not be put in place; it is not in the gallery", number);
        return false;
    }
    // Listed only now that it is whole in its place.
    if (!savedPhotoSequence(slots, number)) {
        ZKLog("saveNewPhoto", "photo %d could not be listed; it is not in the gallery", number);
        return false;
    }
    return true;
}

bool PBase::saveNewPhotoOfScene(engine::Node* scene) {
    return saveNewPhoto([scene](const std::string& path) {
        return ZKUtils::captureScreen(scene, false) && ZKUtils::saveLastScreenShot(path, false, false);
    });
}

extern "C" bool velorine_save_scene_photo() {
    engine::Node* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) {
        ZKLog("velorine_save_scene_photo", "no running scene to save");
        return false;
    }
    return PBase::saveNewPhotoOfScene(scene);  // logs its own failures
}

bool PBase::isShowPhotoButton() {
    std::vector<int> slots = getSavedPhotoSequenceVector();
    return !slots.empty() && slots.front() != 0;
}

bool PBase::removeSequenceNo(std::vector<int>& list, int index) {
    if (index < 0 || index >= int(list.size())) {
        ZKLog("removeSequenceNo", "no gallery slot %d of %d; nothing removed", index, int(list.size()));
        return false;
    }
    std::vector<int> slots = list;
    const int number = slots[index];
    slots.erase(slots.begin() + index);
    slots.push_back(0);
    if (!savedSequenece(slots)) return false;
    list = slots;
    // Only once no stored list names it; a crash before this leaves a file that the next read removes.
    if (isPhotoNumber(number) && photoFileExists(number))
        engine::FileUtils::getInstance()->removeFile(getSavedPhotoPath(number));
    return true;
}
