// ZKSkeletonDataCache.cpp — loading one skeleton (atlas, loader, JSON) and the locked map of
// records.
#include "framework/skeleton/ZKSkeletonDataCache.h"

#include "framework/layout/ZKLayerJsonPreload.h"
#include "framework/platform/ZKLog.h"
#include "framework/skeleton/ZKSkeletonHooks.h"

#include "skeletal/SkeletonJson.h"

#include <vector>

// Loads skeletons once per JSON name and lends them out as plain pointers, with one reference to
// each record held by the map. Creating the instance installs the runtime's hooks first, so they
// are in place before a load through this cache. Lookups and removals run under the mutex, but
// files are read outside it, and the insertion settles which copy stays.
ZKSkeletonDataCache* ZKSkeletonDataCache::getInstance() {
    // Never destroyed: its records hold GL textures, which must not be freed after the context at exit.
    static ZKSkeletonDataCache* instance = [] {
        ZKSkeletonHooks::install();
        return new ZKSkeletonDataCache();
    }();
    return instance;
}

// For a name already cached the atlas argument is not looked at.
ZKSkeletonData* ZKSkeletonDataCache::addSkeletonData(const char* json, const char* atlas) {
    if (ZKSkeletonData* existing = getSkeletonData(json)) return existing;

    std::string error;
    auto skeletonAtlas = skeletal::Atlas::createFromFile(atlas, true, error);
    if (!skeletonAtlas) {
        ZKLog("addSkeletonData", "create spine atlas failed: %s, %s", json, atlas);
        return nullptr;
    }
    // The loader keeps to this atlas by reference; moving the unique_ptr into the record later
    // does not move the atlas itself.
    auto loader = std::make_unique<skeletal::AtlasAttachmentLoader>(*skeletonAtlas);
    skeletal::SkeletonJson reader(*loader);
    reader.setScale(1);
    auto data = reader.readSkeletonDataFile(json);
    // A reader error alone is only logged; the load fails when no data came back.
    if (!reader.getError().empty())
        ZKLog("addSkeletonData", "create spine read skeleton data file error: %s, %s, %s",
              reader.getError().c_str(), json, atlas);
    if (!data) {
        ZKLog("addSkeletonData", "create spine data failed: %s, %s", json, atlas);
        return nullptr;
    }

    auto* record = new ZKSkeletonData(std::move(data), std::move(skeletonAtlas), std::move(loader));
    std::lock_guard lock(_mutex);
    auto [it, inserted] = _skeletonData.emplace(json, record);
    if (!inserted) record->release();  // another thread loaded it meanwhile; its copy wins
    return it->second;
}

// The pointer is borrowed: it stays good only while the cache or another holder keeps a reference.
ZKSkeletonData* ZKSkeletonDataCache::getSkeletonData(const char* json) {
    std::lock_guard lock(_mutex);
    auto it = _skeletonData.find(json);
    return it == _skeletonData.end() ? nullptr : it->second;
}

void ZKSkeletonDataCache::removeSkeletonData(const char* json) {
    std::lock_guard lock(_mutex);
    auto it = _skeletonData.find(json);
    if (it == _skeletonData.end()) return;
    it->second->release();
    _skeletonData.erase(it);
}

void ZKSkeletonDataCache::removeUnusedSkeletonData() {
    std::lock_guard lock(_mutex);
    // Names are collected first, because erasing inside the loop would invalidate its iterator.
    std::vector<std::string> unused;
    for (auto& [json, record] : _skeletonData) {
        // A count of 1 is the map's own reference; a record also held by one node counts 2 and
        // stays.
        if (record->getReferenceCount() != 1) continue;
        unused.push_back(json);
        record->release();
    }
    for (const std::string& json : unused) _skeletonData.erase(json);
}

// Nodes keep their records, but the next add for the same name loads a second copy.
void ZKSkeletonDataCache::removeAllSkeletonData() {
    std::lock_guard lock(_mutex);
    for (auto& entry : _skeletonData) entry.second->release();
    _skeletonData.clear();
}

void ZKSkeletonDataCache::addSkeletonDataAsync(const char* json, const char* atlas, void* userData,
                                               AsyncCallback callback) {
    ZKLayerJsonPreload::getInstance()->asyncPreloadSpine(
        json, atlas, userData,
        [atlasFile = std::string(atlas), callback = std::move(callback)](const std::string& jsonFile,
                                                                         void* data) {
            if (callback) callback(jsonFile, atlasFile, data);
        });
}
