// ZKLayerJsonPreload.h — background preloading of what a layout (or one skeleton) needs before its
// scene is built. Two worker threads, alive until the director ends, read and parse layouts and
// atlases, decode the pictures (both at once, largest first) and upload each one on their own GL
// upload context; the thread that finishes a request's last atlas page builds its skeleton data.
// Where the view gives no upload context, decoded pictures go to the main thread, which uploads
// them within a small time budget per frame. Finished requests come back to the main thread
// through a mutex-guarded queue polled every frame. Each request posts
// "AsyncPreloadStartNotification" when asked and "AsyncPreloadCompleteNotification" when done,
// missing and malformed files included. The loading scene and the skeleton data cache use it.
#pragma once

#include "engine/base/GLUploadContext.h"
#include "engine/base/Ref.h"
#include "engine/textures/Image.h"
#include "framework/layout/ZKTextureUpload.h"

#include <atomic>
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
    // Taken on the main thread when asked: how its pictures decode, and the upload context of each
    // worker (none: the main thread uploads).
    bool _premultiply = true;
    std::vector<std::shared_ptr<engine::GLUploadContext>> _uploadContexts;
};

// What one request needs. Filled by the worker that parses it; then only its picture count is
// shared, by the threads loading its pictures.
struct PreloadJsonResourceInfo {
    // Adds `file` to the pictures when the file utilities find it.
    void addImage(const std::string& file);

    std::unique_ptr<PreloadInfo> _request;
    std::set<std::string> _images;
    std::map<std::string, std::string> _skeletons;  // skeleton JSON → atlas
    std::set<std::string> _subLayouts;
    std::set<std::string> _atlasPages;  // the pictures of `_images` that skeletons wait for
    // Counted down by the threads loading it: the atlas pages not yet in the texture cache (the
    // skeletons wait for them), and the parts not yet done (each picture, and the skeletons).
    // Whoever counts the last of either goes on.
    std::atomic<std::size_t> _pagesLeft{0};
    std::atomic<std::size_t> _partsLeft{0};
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
    // Requests asked and not yet completed; 0 right after asking means nothing was asked.
    int getTaskCount() const { return _taskCount; }

    // Any thread: the page pictures of an atlas (a non-empty line after an empty one) that exist,
    // from the atlas's folder, into `_images`, each also named in `_atlasPages`.
    static bool parseAtlasFile(const std::string& atlas, PreloadJsonResourceInfo& result);

    ZKLayerJsonPreload(const ZKLayerJsonPreload&) = delete;
    ZKLayerJsonPreload& operator=(const ZKLayerJsonPreload&) = delete;

private:
    using Result = std::shared_ptr<PreloadJsonResourceInfo>;
    // A worker's piece of a parsed request: one picture, or the skeletons once their atlas pages
    // are in the texture cache.
    struct Job {
        enum class Kind { Picture, Skeletons };
        Kind kind;
        Result result;
        std::string fullPath;
        bool atlasPage = false;
    };
    // A decoded picture on its way to the main thread's upload.
    struct DecodedPicture {
        Job job;
        engine::RefPtr<engine::Image> image;
    };
    // The layouts a parsed layout nests, for the main thread to ask for.
    struct NestedLayouts {
        std::vector<std::string> chain;  // the layouts that led here, this one last
        std::set<std::string> layouts;
    };

    ZKLayerJsonPreload();

    // Posts the start event, then queues the request with asyncPreload.
    void postRequest(const char* jsonFile, const char* atlasFile, void* userData, PreloadCallback callback,
                     std::vector<std::string> outerFiles = {});
    void asyncPreload(std::unique_ptr<PreloadInfo> info);
    void queueJobs(std::vector<Job> jobs);
    // One piece of a worker's work: a job, or else a request.
    struct Work {
        std::unique_ptr<PreloadInfo> request;
        std::optional<Job> job;
    };
    Work takeWorkLocked();  // with _requestMutex held and something queued
    void runWork(Work& work, std::size_t slot);
    // Where there are no threads: the queued work, on the main thread, until none is left.
    void runQueuedWorkHere();

    // ----- Worker threads (`slot` picks the upload context) -----
    void parseJsonThreadRun(std::size_t slot);
    // Main thread, when the director goes: wakes the workers and joins them.
    void stopWorkers();
    void runRequest(std::unique_ptr<PreloadInfo> request);
    static void parseJson(PreloadJsonResourceInfo& result);
    static void parseSpineJson(PreloadJsonResourceInfo& result);
    // Queues the pictures the texture cache lacks, largest first; builds the skeletons at once
    // when their atlas pages are all there.
    void queuePictures(const Result& result);
    void loadPicture(Job& job, std::size_t slot);
    // Decodes the picture straight into a texture on the worker's context and caches it; false
    // when the context cannot be used here (the picture is then left to the main thread).
    static bool uploadOnWorker(engine::GLUploadContext& context, const Job& job, const std::string& file);
    void buildSkeletons(const Result& result);
    // Any thread: counts a picture as loaded. The last atlas page leads to the skeletons: built
    // here on a worker, queued for one from the main thread.
    void pictureLoaded(const Job& job, bool onWorker);
    void partDone(const Result& result);

    // ----- Main thread -----
    void onCheckPreloadTimer(float dt);
    void askNestedLayouts(const NestedLayouts& nested);
    // Takes the decoded pictures and uploads them, a band of rows at a time, until `deadline`.
    void uploadDecodedPictures(std::chrono::steady_clock::time_point deadline);
    // Runs the timer while requests are counted, and only then.
    void updateCheckTimer();
    void doCallback(const PreloadJsonResourceInfo& result);

    std::deque<std::unique_ptr<PreloadInfo>> _requests;
    std::deque<Job> _jobs;  // taken before requests: they finish what was asked first
    std::mutex _requestMutex;  // guards _requests, _jobs and _stopping; the wait on _wakeCondition uses it
    std::condition_variable _wakeCondition;
    // Waiting on _wakeCondition when idle; stopWorkers wakes them there and joins them.
    std::vector<std::thread> _threads;
    bool _stopping = false;
    bool _runningHere = false;  // runQueuedWorkHere is on the stack

    std::deque<NestedLayouts> _nested;
    std::deque<DecodedPicture> _decodedPictures;
    std::deque<Result> _results;  // done, waiting for the main thread to complete them
    std::mutex _resultMutex;  // guards _nested, _decodedPictures and _results

    // Main thread only.
    int _taskCount = 0;  // asked and not yet completed
    std::deque<DecodedPicture> _uploads;  // decoded, going to GL in order
    std::optional<ZKTextureUpload> _upload;  // the front of _uploads, partly in GL
};
