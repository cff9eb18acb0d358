// PhotoSave.cpp — the gallery sequence and the photo write behind the script's `photo`.
#include "host/desktop/PhotoSave.h"

#include "engine/base/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/io/UserDefault.h"
#include "engine/platform/Log.h"
#include "framework/platform/ZKUtils.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace host {
namespace {

constexpr int kSlots = 9;

// Unreadable slots count as empty.
std::vector<int> readSequence() {
    std::string text = engine::UserDefault::getInstance()->getStringForKey(kPhotoSequenceKey);
    std::vector<int> numbers;
    for (size_t at = 0; numbers.size() < kSlots; at += 3) {
        int number = at + 2 < text.size() && text[at + 2] == '!' ? std::atoi(text.substr(at, 2).c_str()) : 0;
        numbers.push_back(number >= 1 && number <= kSlots ? number : 0);
    }
    return numbers;
}

std::string writeSequence(const std::vector<int>& numbers) {
    std::string text;
    char slot[8];
    for (int number : numbers) {
        std::snprintf(slot, sizeof slot, "%02d!", number);
        text += slot;
    }
    return text;
}

int nextNumber(const std::vector<int>& used) {
    for (int number = 1; number <= kSlots; ++number)
        if (std::find(used.begin(), used.end(), number) == used.end()) return number;
    return used.front();
}

// Into the first empty slot; when there is none the oldest goes and the number comes last.
void record(std::vector<int>& numbers, int number) {
    std::erase(numbers, 0);
    if (numbers.size() == kSlots) numbers.erase(numbers.begin());
    std::erase(numbers, number);
    numbers.push_back(number);
    numbers.resize(kSlots, 0);
}

}  // namespace

std::string photoFileName(int number) {
    char name[32];
    std::snprintf(name, sizeof name, "savedPhoto%03d.png", number);
    return name;
}

bool saveScenePhoto() {
    engine::Node* scene = engine::Director::getInstance()->getRunningScene();
    std::vector<int> sequence = readSequence();
    int number = nextNumber(sequence);
    std::string path = ZKUtils::getWritableFolderPath() + photoFileName(number);
    if (!scene || !ZKUtils::captureScreen(scene, false) || !ZKUtils::saveLastScreenShot(path, false, false)) {
        engine::log("host", "photo: cannot save %s", path.c_str());
        return false;
    }
    record(sequence, number);
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    settings->setStringForKey(kPhotoSequenceKey, writeSequence(sequence));
    return settings->flush();
}

}  // namespace host
