// ZKLayerJsonPreload.h — background preloading of what a layout (or one skeleton) needs before its
// scene is built: two worker threads, alive until the director ends, read and parse layouts and
// atlases, decode pictures (both at once, largest first) and build skeleton data; results and
// decoded pictures come back to the main thread through mutex-guarded queues polled every frame,
// where pictures go to GL within a small time budget per frame. Each
// request posts "AsyncPreloadStartNotification" when asked and "AsyncPreloadCompleteNotification"
// when done, missing and malformed files included. The loading scene and the skeleton data cache use it.
#pragma once

#include "engine/base/Ref.h"
#include "engine/textures/Image.h"
#include "framework/layout/ZKTextureUpload.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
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
    // One picture of the current result for a worker to decode.
    struct DecodeJob {
        std::string fullPath;
        bool premultiply;
    };
    // A decoded picture on its way to the main thread; no image when it could not be decoded.
    struct DecodedPicture {
        std::string fullPath;
        engine::RefPtr<engine::Image> image;
    };

    ZKLayerJsonPreload();

    void asyncPreload(std::unique_ptr<PreloadInfo> info);
    // Posts the start event, then queues the request.
    void postRequest(const char* jsonFile, const char* atlasFile, void* userData, PreloadCallback callback,
                     std::vector<std::string> outerFiles = {});

    // ----- Worker threads -----
    void parseJsonThreadRun();
    // Main thread, when the director goes: wakes the workers and joins them.
    void stopWorkers();
    static DecodedPicture decodePicture(const DecodeJob& job);
    void runRequest(std::unique_ptr<PreloadInfo> request);
    static void parseJson(PreloadJsonResourceInfo& result);
    static void parseSpineJson(PreloadJsonResourceInfo& result);

    // ----- Main thread -----
    void onCheckPreloadTimer(float dt);
    // Queues the current result's pictures that the texture cache lacks on the workers.
    void startLoadingPictures();
    // Takes the decoded pictures and uploads them, a band of rows at a time, until `deadline`.
    void uploadDecodedPictures(std::chrono::steady_clock::time_point deadline);
    // Runs the timer while requests are counted or pictures load, and only then.
    void updateCheckTimer();
    void onAsyncLoadImageCallback();
    void onAsyncLoadImageAllCompleted(float dt);
    void doCallback(std::unique_ptr<PreloadJsonResourceInfo> result);

    std::deque<std::unique_ptr<PreloadInfo>> _requests;
    std::deque<DecodeJob> _decodeJobs;  // taken before requests: they belong to the result loading now
    std::deque<std::unique_ptr<PreloadJsonResourceInfo>> _results;
    std::deque<DecodedPicture> _decodedPictures;
    std::mutex _requestMutex;  // guards _requests and _decodeJobs; the wait on _wakeCondition uses it
    std::mutex _resultMutex;   // guards _results and _decodedPictures
    std::condition_variable _wakeCondition;
    // Waiting on _wakeCondition when idle; stopWorkers wakes them there and joins them.
    std::vector<std::thread> _threads;
    bool _stopping = false;  // guarded by _requestMutex

    int _taskCount = 0;
    bool _busy = false;
    std::size_t _imageCounter = 0;
    std::unique_ptr<PreloadJsonResourceInfo> _current;  // the result whose pictures are loading
    std::deque<DecodedPicture> _uploads;  // decoded, going to GL in order
    std::optional<ZKTextureUpload> _upload;  // the front of _uploads, partly in GL
};
