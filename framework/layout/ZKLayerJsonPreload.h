// ZKLayerJsonPreload.h — background preloading of what a layout (or one skeleton) needs before its
// scene is built: two worker threads, alive for the whole process, read and parse layouts and
// atlases and build skeleton data; pictures go through the texture cache's asynchronous loading;
// results come back to the main thread through a mutex-guarded queue polled every frame. Each
// request posts "AsyncPreloadStartNotification" when asked and "AsyncPreloadCompleteNotification"
// when done, missing and malformed files included. The loading scene and the skeleton data cache use it.
#pragma once

#include "engine/base/Ref.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

struct PreloadJsonResourceInfo;

using PreloadCallback = std::function<void(const std::string& file, void* userData)>;

// One request, made on the main thread.
struct PreloadInfo {
    PreloadInfo();
    ~PreloadInfo();

    std::string _jsonFile;   // the layout, or the skeleton JSON of a skeleton request
    std::string _atlasFile;  // empty for a layout
    PreloadCallback _callback;
    void* _userData = nullptr;  // not owned; handed back in the callback and the events
    // The layouts that led to this one through nested layout nodes (a layout nesting itself
    // would otherwise be preloaded forever).
    std::vector<std::string> _outerFiles;
    // Set only on the second phase that builds the skeletons of an earlier result.
    std::unique_ptr<PreloadJsonResourceInfo> _resultInfo;
};

// What one request needs; touched by one thread at a time.
struct PreloadJsonResourceInfo {
    // Adds `file` to the pictures when the file utilities find it.
    void addImage(const std::string& file);

    std::unique_ptr<PreloadInfo> _request;
    std::set<std::string> _images;
    std::map<std::string, std::string> _skeletons;  // skeleton JSON → atlas
    std::set<std::string> _subLayouts;
    bool _skeletonsLoaded = false;
};

class ZKLayerJsonPreload : public engine::Ref {
public:
    static constexpr const char* kStartNotification = "AsyncPreloadStartNotification";
    static constexpr const char* kCompleteNotification = "AsyncPreloadCompleteNotification";

    // Made on first use (on the main thread), never destroyed.
    static ZKLayerJsonPreload* getInstance();

    // ----- Main thread -----
    void asyncPreload(const char* layoutFile, void* userData, PreloadCallback callback);
    void asyncPreloadSpine(const char* jsonFile, const char* atlasFile, void* userData, PreloadCallback callback);
    // Requests not yet handed back by the workers; 0 right after asking means nothing was asked.
    int getTaskCount() const { return _taskCount; }

    // Any thread: the page pictures of an atlas (a non-empty line after an empty one) that exist,
    // from the atlas's folder.
    static bool parseAtlasFile(const std::string& atlas, PreloadJsonResourceInfo& result);

    ZKLayerJsonPreload(const ZKLayerJsonPreload&) = delete;
    ZKLayerJsonPreload& operator=(const ZKLayerJsonPreload&) = delete;

private:
    ZKLayerJsonPreload();

    void asyncPreload(std::unique_ptr<PreloadInfo> info);
    // Posts the start event, then queues the request.
    void postRequest(const char* jsonFile, const char* atlasFile, void* userData, PreloadCallback callback,
                     std::vector<std::string> outerFiles = {});

    // ----- Worker threads -----
    void parseJsonThreadRun();
    static void parseJson(PreloadJsonResourceInfo& result);
    static void parseSpineJson(PreloadJsonResourceInfo& result);

    // ----- Main thread -----
    void onCheckPreloadTimer(float dt);
    void onAsyncLoadImageCallback();
    void onAsyncLoadImageAllCompleted(float dt);
    void doCallback(std::unique_ptr<PreloadJsonResourceInfo> result);

    std::deque<std::unique_ptr<PreloadInfo>> _requests;
    std::deque<std::unique_ptr<PreloadJsonResourceInfo>> _results;
    std::mutex _requestMutex;  // guards _requests; the wait on _wakeCondition uses it
    std::mutex _resultMutex;   // guards _results
    std::condition_variable _wakeCondition;

    int _taskCount = 0;
    bool _busy = false;
    std::size_t _imageCounter = 0;
    std::unique_ptr<PreloadJsonResourceInfo> _current;  // the result whose pictures are loading
};
