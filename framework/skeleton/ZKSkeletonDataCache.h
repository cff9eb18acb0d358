// ZKSkeletonDataCache.h — loaded skeletons shared by every skeleton node made from the same JSON
// file, keyed by that file name exactly as passed (the atlas name is not part of the key). Used by
// the skeleton node, the layout readers, the scenes and the preloader's worker threads: every map
// access is under the mutex; loading runs outside it, so two threads may load one file at once
// and the first insertion wins.
#pragma once

#include "framework/skeleton/ZKSkeletonData.h"

#include <functional>
#include <map>
#include <mutex>
#include <string>

class ZKSkeletonDataCache {
public:
    using AsyncCallback =
        std::function<void(const std::string& json, const std::string& atlas, void* userData)>;

    static ZKSkeletonDataCache* getInstance();

    // The record for json, loaded when absent; null (logged) when the files cannot be loaded.
    // The caller gets no reference of its own: a node that keeps the record retains it.
    ZKSkeletonData* addSkeletonData(const char* json, const char* atlas);
    ZKSkeletonData* getSkeletonData(const char* json);
    // Drops the cache's reference; records still used by nodes live until those nodes go.
    void removeSkeletonData(const char* json);
    // Drops every record that only the cache holds.
    void removeUnusedSkeletonData();
    void removeAllSkeletonData();

    // Main thread: loads on a preloader worker (with the preloader's start and completion events,
    // user data = userData) and then calls back on the main thread; an empty callback is skipped.
    void addSkeletonDataAsync(const char* json, const char* atlas, void* userData, AsyncCallback callback);

    ZKSkeletonDataCache(const ZKSkeletonDataCache&) = delete;
    ZKSkeletonDataCache& operator=(const ZKSkeletonDataCache&) = delete;

private:
    ZKSkeletonDataCache() = default;

    std::mutex _mutex;
    std::map<std::string, ZKSkeletonData*> _skeletonData;  // one reference each
};
