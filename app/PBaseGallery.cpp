// PBaseGallery.cpp — the nine-slot gallery of saved princess photos: the slot list kept under
// "photoSavedSequence" and the picture files "savedPhoto%03i.png" of the writable folder. Reading
// repairs whatever the stored text holds; writing always stores nine well-formed slots.
#include "app/PBase.h"

#include "engine/base/Director.h"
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

// The number a new photo takes: the smallest free one, else the oldest entry's.
int nextPhotoNumber(const std::vector<int>& slots) {
    int number = 1;
    while (number <= PBase::kGallerySlots && PBase::isSavedThisPhotoInt(slots, number)) ++number;
    return number > PBase::kGallerySlots ? slots.front() : number;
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
    // Only a damaged text loses photos; a well-formed one was written by us, and a photo it leaves
    // out was deleted from the gallery (its file stays until its number is used again).
    if (sequenceText(listed) != text)
        for (int number : unlistedPhotos(present)) present.push_back(number);
    std::vector<int> slots = wellFormed(present);
    if (sequenceText(slots) != (text.empty() ? kDefaultSequence : text))
        ZKLog("getSavedPhotoSequenceVector", "stored gallery \"%s\" read as \"%s\"; repaired on the next write",
              text.c_str(), sequenceText(slots).c_str());
    return slots;
}

void PBase::savedSequenece(const std::vector<int>& list) {
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    settings->setStringForKey(kPhotoSequenceKey, sequenceText(wellFormed(list)));
    settings->flush();
}

bool PBase::isSavedThisPhotoInt(const std::vector<int>& list, int number) {
    return std::find(list.begin(), list.end(), number) != list.end();
}

void PBase::savedPhotoSequence(std::vector<int>& list, int number) {
    if (!isPhotoNumber(number)) {
        ZKLog("savedPhotoSequence", "no photo number %d; the gallery stays", number);
        return;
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
    list = slots;
    savedSequenece(list);
}

std::string PBase::getSavedToAppPhotoPath() {
    std::vector<int> slots = getSavedPhotoSequenceVector();
    int number = nextPhotoNumber(slots);
    savedPhotoSequence(slots, number);
    return getSavedPhotoPath(number);
}

extern "C" bool velorine_save_scene_photo() {
    engine::Node* scene = engine::Director::getInstance()->getRunningScene();
    std::vector<int> slots = PBase::getSavedPhotoSequenceVector();
    int number = nextPhotoNumber(slots);
    std::string path = PBase::getSavedPhotoPath(number);
    if (!scene || !ZKUtils::captureScreen(scene, false) || !ZKUtils::saveLastScreenShot(path, false, false)) {
        ZKLog("velorine_save_scene_photo", "cannot save %s", path.c_str());
        return false;
    }
    PBase::savedPhotoSequence(slots, number);
    return true;
}

bool PBase::isShowPhotoButton() {
    std::vector<int> slots = getSavedPhotoSequenceVector();
    return !slots.empty() && slots.front() != 0;
}

void PBase::removeSequenceNo(std::vector<int>& list, int index) {
    if (index < 0 || index >= int(list.size())) {
        ZKLog("removeSequenceNo", "no gallery slot %d of %d; nothing removed", index, int(list.size()));
        return;
    }
    list.erase(list.begin() + index);
    list.push_back(0);
    savedSequenece(list);
}
