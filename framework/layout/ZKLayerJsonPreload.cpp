// ZKLayerJsonPreload.cpp — the request and job queues and the worker loop (parsing a request,
// loading its pictures onto the workers' upload contexts, building its skeletons), and the main
// thread's side: asking for nested layouts, uploading what the workers could not, and completing
// requests with the callback and the completion event.
#include "framework/layout/ZKLayerJsonPreload.h"

#include "engine/base/BackgroundWork.h"
#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/base/Scheduler.h"
#include "engine/events/EventDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/platform/Clock.h"
#include "engine/platform/ThreadPriority.h"
#include "engine/textures/PngReader.h"
#include "engine/textures/PngTextureLoad.h"
#include "engine/textures/TextureCache.h"
#include "framework/layout/ZKLayerJson.h"
#include "framework/layout/ZKLayerJson1x.h"
#include "framework/layout/ZKLayerJson2x.h"
#include "framework/platform/ZKLog.h"
#include "framework/platform/ZKUtils.h"
#include "framework/skeleton/ZKSkeletonDataCache.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <utility>

namespace {

// Loads the pictures and skeletons of layouts ahead of their use. A request is posted on the main
// thread, parsed by a worker and split into picture jobs plus one skeleton step, which has to wait
// for the atlas pages. Each finished part lowers a counter in the shared result, and the last one
// hands the result to the main thread's timer, which runs the callback. One mutex guards what
// waits for workers, the other what workers leave for the main thread. The count of open requests
// keeps the timer alive.
constexpr std::size_t kWorkerCount = 2;
constexpr const char* kCheckTimerKey = "ZKLayerJsonPreload::onCheckPreloadTimer";
using Clock = std::chrono::steady_clock;
// Main-thread time per frame for the uploads the workers could not do: the frame stays smooth.
constexpr auto kUploadBudget = std::chrono::microseconds(3000);

engine::Director* director() { return engine::Director::getInstance(); }

}  // namespace

PreloadInfo::PreloadInfo() = default;
PreloadInfo::~PreloadInfo() = default;

// Files that do not exist are left out here, so nothing later waits for them.
void PreloadJsonResourceInfo::addImage(const std::string& file) {
    if (!file.empty() && engine::FileUtils::getInstance()->isFileExist(file)) _images.insert(file);
}

ZKLayerJsonPreload* ZKLayerJsonPreload::getInstance() {
    static ZKLayerJsonPreload* instance = new ZKLayerJsonPreload();  // lives as long as its workers
    return instance;
}

ZKLayerJsonPreload::ZKLayerJsonPreload() {
    // Each worker keeps its slot number for life and uses it to pick its own upload context from a
    // request.
    for (std::size_t slot = 0; slot < kWorkerCount; ++slot) _threads.emplace_back([this, slot] { parseJsonThreadRun(slot); });
    // Its timers and results live on the director: the workers end with it, before static objects.
    director()->addDestroyHook([this] { stopWorkers(); });
}

void ZKLayerJsonPreload::stopWorkers() {
    {
        std::lock_guard lock(_requestMutex);
        // Set under the mutex the workers wait with; otherwise a worker that has just tested the
        // condition could fall asleep and miss the wake-up.
        _stopping = true;
    }
    _wakeCondition.notify_all();
    // Joined without holding the request mutex, since a worker needs it to see the flag. A worker
    // in the middle of a job finishes that job first.
    for (std::thread& thread : _threads) thread.join();
    _threads.clear();
    engine::BackgroundWork::end(_requests.size() + _jobs.size());  // never started
    // What was left holds upload contexts, which must go with their view.
    _requests.clear();
    _jobs.clear();
    std::lock_guard lock(_resultMutex);
    _decodedPictures.clear();
    _results.clear();
    _uploads.clear();
    _upload.reset();
}

// ----- Asking -----

void ZKLayerJsonPreload::asyncPreload(const char* layoutFile, void* userData, PreloadCallback callback) {
    postRequest(layoutFile, "", userData, std::move(callback));
}

void ZKLayerJsonPreload::asyncPreloadSpine(const char* jsonFile, const char* atlasFile, void* userData,
                                           PreloadCallback callback) {
    postRequest(jsonFile, atlasFile, userData, std::move(callback));
}

// Common entry for layouts, skeletons and nested layouts. An empty atlas name is what marks a
// request as a layout in runRequest.
void ZKLayerJsonPreload::postRequest(const char* jsonFile, const char* atlasFile, void* userData,
                                     PreloadCallback callback, std::vector<std::string> outerFiles) {
    director()->getEventDispatcher()->dispatchCustomEvent(kStartNotification, userData);
    auto info = std::make_unique<PreloadInfo>();
    info->_jsonFile = jsonFile ? jsonFile : "";
    info->_atlasFile = atlasFile ? atlasFile : "";
    info->_callback = std::move(callback);
    info->_userData = userData;
    info->_outerFiles = std::move(outerFiles);
    // Read once here and carried along, so that all pictures of the request are treated alike,
    // whichever thread decodes them.
    info->_premultiply = engine::Image::isPNGPremultipliedAlphaEnabled();
    if (engine::GLView* view = director()->getOpenGLView()) {
        for (std::size_t slot = 0; slot < kWorkerCount; ++slot) {
            std::shared_ptr<engine::GLUploadContext> context = view->getUploadContext(slot);
            // Stopping at the first gap keeps the index in the list equal to the worker's slot.
            if (!context) break;
            info->_uploadContexts.push_back(std::move(context));
        }
    }
    asyncPreload(std::move(info));
}

void ZKLayerJsonPreload::asyncPreload(std::unique_ptr<PreloadInfo> info) {
    {
        std::lock_guard lock(_requestMutex);
        _requests.push_back(std::move(info));
    }
    engine::BackgroundWork::begin();
    _wakeCondition.notify_one();
    // Counted up here and down only when the timer completes the request, so every request has to
    // reach _results, even one that loaded nothing.
    ++_taskCount;
    updateCheckTimer();
}

void ZKLayerJsonPreload::queueJobs(std::vector<Job> jobs) {
    {
        std::lock_guard lock(_requestMutex);
        for (Job& job : jobs) _jobs.push_back(std::move(job));
    }
    engine::BackgroundWork::begin(jobs.size());
    // Several jobs may have come in, so all workers are woken, not just one as for a single
    // request.
    _wakeCondition.notify_all();
}

void ZKLayerJsonPreload::updateCheckTimer() {
    engine::Scheduler* scheduler = director()->getScheduler();
    // Asked of the scheduler rather than remembered: a director reset drops its timers.
    const bool needed = _taskCount > 0;
    // Nothing to do when the timer already is as needed, so this can be called after any change of
    // the count.
    if (needed == scheduler->isScheduled(kCheckTimerKey, this)) return;
    if (needed)
        scheduler->schedule([this](float dt) { onCheckPreloadTimer(dt); }, this, 0, false, kCheckTimerKey);
    else
        scheduler->unschedule(kCheckTimerKey, this);
}

// ----- Workers -----

void ZKLayerJsonPreload::parseJsonThreadRun(std::size_t slot) {
    engine::lowerCurrentThreadPriority();
    for (;;) {
        std::unique_ptr<PreloadInfo> request;
        std::optional<Job> job;
        {
            std::unique_lock lock(_requestMutex);
            _wakeCondition.wait(lock, [this] { return _stopping || !_jobs.empty() || !_requests.empty(); });
            if (_stopping) return;
            // Jobs go before new requests, so that layouts already begun are finished before
            // others are opened.
            if (!_jobs.empty()) {
                job = std::move(_jobs.front());
                _jobs.pop_front();
            } else {
                request = std::move(_requests.front());
                _requests.pop_front();
            }
        }
        engine::BackgroundWork::awaitTurn();
        if (!job)
            runRequest(std::move(request));
        else if (job->kind == Job::Kind::Picture)
            loadPicture(*job, slot);
        else
            buildSkeletons(job->result);
        // Whatever it led to is queued for a worker or the main thread by now.
        engine::BackgroundWork::end();
    }
}

// Nested layouts are queued before the pictures on purpose: once the pictures are queued the
// result can complete, and the timer must by then have the nested requests to count, or it could
// stop too early.
void ZKLayerJsonPreload::runRequest(std::unique_ptr<PreloadInfo> request) {
    auto result = std::make_shared<PreloadJsonResourceInfo>();
    result->_request = std::move(request);
    if (result->_request->_atlasFile.empty())
        parseJson(*result);
    else
        parseSpineJson(*result);
    if (!result->_subLayouts.empty()) {
        NestedLayouts nested{result->_request->_outerFiles, std::move(result->_subLayouts)};
        // The chain handed on includes this file, so a layout that nests itself directly is caught
        // as well.
        nested.chain.push_back(result->_request->_jsonFile);
        std::lock_guard lock(_resultMutex);
        _nested.push_back(std::move(nested));
    }
    queuePictures(result);
}

void ZKLayerJsonPreload::parseJson(PreloadJsonResourceInfo& result) {
    const std::string& file = result._request->_jsonFile;
    std::unique_ptr<JsonDocument> tree = ZKLayerJson::readJsonFromFile(file.c_str());
    if (!tree) return;  // completes empty; the file utilities or the parser said why
    if (!ZKLayerJson::isJson1x(*tree)) {
        ZKLayerJson2x::parseJsonPreloadRoot(*tree, result);
        return;
    }
    ZKLayerJson1xResources resources;
    resources.addImage = [&result](const std::string& picture) { result.addImage(picture); };
    resources.addSkeleton = [&result](const std::string& json, const std::string& atlas) {
        // The pages have to be known as atlas pages before the pictures are queued, because the
        // skeletons wait for them.
        parseAtlasFile(atlas, result);
        result._skeletons.emplace(json, atlas);
    };
    ZKLayerJson1x::parseJsonPreloadRoot(*tree, file.c_str(), resources);
}

void ZKLayerJsonPreload::parseSpineJson(PreloadJsonResourceInfo& result) {
    parseAtlasFile(result._request->_atlasFile, result);
    result._skeletons.emplace(result._request->_jsonFile, result._request->_atlasFile);
}

// A page name is a non-empty line right after an empty one. The lines "", "a.png", "size: 8,8",
// "", "b.png" give the pages a.png and b.png, each with the atlas's folder in front. An unreadable
// atlas has no lines and so gives no pages.
bool ZKLayerJsonPreload::parseAtlasFile(const std::string& atlas, PreloadJsonResourceInfo& result) {
    std::vector<std::uint8_t> bytes = ZKLayerJson::readJsonFileData(atlas.c_str());
    std::string folder = ZKUtils::getFilePath(atlas);
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    bool previousEmpty = false;
    bool first = true;
    // Only lines ended by a line feed count; a last line without one is not a page name.
    for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string_view::npos; start = end + 1) {
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty() && previousEmpty && !first) {
            std::string page = folder + std::string(line);
            // A page that does not exist is refused by addImage and stays only in _atlasPages. As
            // queuePictures walks _images, the skeletons do not wait for it.
            result.addImage(page);
            result._atlasPages.insert(std::move(page));
        }
        previousEmpty = line.empty();
        first = false;
    }
    return true;
}

void ZKLayerJsonPreload::queuePictures(const Result& result) {
    engine::TextureCache* textures = director()->getTextureCache();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::vector<std::pair<std::size_t, Job>> pictures;
    for (const std::string& image : result->_images) {
        std::string fullPath = files->fullPathForFilename(image);
        // Pictures already in the texture cache need no job, so a layout whose pictures are all
        // loaded completes without any.
        if (fullPath.empty() || textures->getTextureForKey(fullPath)) continue;
        // The header's size only; the worker that decodes it reads the rest.
        constexpr std::size_t kPngHeaderBytes = 24;
        std::string header;
        if (!files->readFile(fullPath, header, kPngHeaderBytes)) continue;  // logged; nothing to wait for
        const std::size_t pixels =
            engine::PngReader::getPixelCount(reinterpret_cast<const std::uint8_t*>(header.data()), header.size());
        const bool atlasPage = result->_atlasPages.count(image) > 0;
        pictures.emplace_back(pixels, Job{Job::Kind::Picture, result, std::move(fullPath), atlasPage});
    }
    // Largest first, so that both workers finish close together.
    std::stable_sort(pictures.begin(), pictures.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<Job> jobs;
    for (auto& picture : pictures) {
        // Counts only pages that really become jobs; cached or unreadable ones would never be
        // counted down.
        if (picture.second.atlasPage) ++result->_pagesLeft;
        jobs.push_back(std::move(picture.second));
    }
    // The extra part is the skeleton step, which is counted even when there are no skeletons:
    // three pictures make four parts, and none makes one. Both counters must be set before the
    // jobs are queued, since a worker may finish one at once.
    result->_partsLeft = jobs.size() + 1;
    // Read before queueing. Afterwards a worker may already have brought the counter to zero and
    // built the skeletons, and asking then would build them twice.
    const bool pagesThere = result->_pagesLeft == 0;
    if (!jobs.empty()) queueJobs(std::move(jobs));
    if (pagesThere) buildSkeletons(result);
}

void ZKLayerJsonPreload::loadPicture(Job& job, std::size_t slot) {
    const PreloadInfo& request = *job.result->_request;
    engine::GLUploadContext* context =
        slot < request._uploadContexts.size() ? request._uploadContexts[slot].get() : nullptr;
    std::string file;
    // The picture is decoded for the main thread only if this worker has no context or could not
    // make it current. A file that cannot be read skips both ways and is still counted below.
    if (engine::FileUtils::getInstance()->readFile(job.fullPath, file) &&
        (!context || !uploadOnWorker(*context, job, file))) {
        engine::RefPtr<engine::Image> image(new engine::Image());
        image->release();
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(file.data());
        if (image->initWithImageData(bytes, file.size(), request._premultiply, job.fullPath)) {
            std::lock_guard lock(_resultMutex);
            // The job moves along with the image, and its part stays open until the main thread
            // has uploaded it.
            _decodedPictures.push_back({std::move(job), std::move(image)});
            return;
        }
    }
    pictureLoaded(job, true);  // a picture that failed is logged and still counts
}

// False means only that the context could not be used. A picture that fails to load still returns
// true, so it is not decoded a second time.
bool ZKLayerJsonPreload::uploadOnWorker(engine::GLUploadContext& context, const Job& job, const std::string& file) {
    if (!context.makeCurrent()) return false;
    {
        // Made, cached and dropped while the context is current: a texture another thread cached
        // first is deleted here.
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(file.data());
        engine::RefPtr<engine::Texture2D> texture =
            engine::loadPngTexture(bytes, file.size(), job.result->_request->_premultiply, job.fullPath);
        if (texture) director()->getTextureCache()->addTexture(texture.get(), job.fullPath);
    }  // a picture that failed was logged
    context.release();
    return true;
}

void ZKLayerJsonPreload::pictureLoaded(const Job& job, bool onWorker) {
    // Ordinary pictures never touch the page counter. Whoever finishes the last page starts the
    // skeletons: a worker builds them on the spot, the main thread passes them on as a job to keep
    // the frame free.
    if (job.atlasPage && --job.result->_pagesLeft == 0) {
        if (onWorker)
            buildSkeletons(job.result);
        else
            queueJobs({Job{Job::Kind::Skeletons, job.result, {}}});
    }
    partDone(job.result);
}

void ZKLayerJsonPreload::buildSkeletons(const Result& result) {
    for (const auto& [json, atlas] : result->_skeletons)
        ZKSkeletonDataCache::getInstance()->addSkeletonData(json.c_str(), atlas.c_str());
    partDone(result);
}

// Called once per picture and once for the skeletons. Only the call that reaches zero publishes
// the result, so a request completes exactly once.
void ZKLayerJsonPreload::partDone(const Result& result) {
    if (--result->_partsLeft > 0) return;
    std::lock_guard lock(_resultMutex);
    _results.push_back(result);
}

// ----- Main thread -----

void ZKLayerJsonPreload::onCheckPreloadTimer(float dt) {
    std::deque<NestedLayouts> nested;
    std::deque<Result> finished;
    {
        // The lists are only taken over under the lock and worked on after it, because finishing
        // an upload ends in partDone, which takes the same mutex. Results completed that way are
        // seen at the next tick.
        std::lock_guard lock(_resultMutex);
        nested.swap(_nested);
        finished.swap(_results);
        for (DecodedPicture& picture : _decodedPictures) _uploads.push_back(std::move(picture));
        _decodedPictures.clear();
    }
    // Asked before finished requests are counted off, so the count does not touch zero between a
    // layout and those nested in it.
    for (const NestedLayouts& layouts : nested) askNestedLayouts(layouts);
    // On the virtual clock a frame takes no time, so the uploads do not wait for later frames.
    uploadDecodedPictures(engine::Clock::isVirtual() ? Clock::time_point::max() : Clock::now() + kUploadBudget);
    for (const Result& result : finished) {
        // Counted off before the callback, which may itself post new requests and must find the
        // right total.
        --_taskCount;
        doCallback(*result);
    }
    updateCheckTimer();
}

void ZKLayerJsonPreload::askNestedLayouts(const NestedLayouts& nested) {
    for (const std::string& layout : nested.layouts) {
        // If A nests B and B nests A, the request for B carries the chain {A}. B's own nested list
        // then has the chain {A, B}, so A is found in it and the loop ends.
        if (std::find(nested.chain.begin(), nested.chain.end(), layout) != nested.chain.end()) {
            ZKLog("onCheckPreloadTimer", "%s nests itself through %s, not preloaded again", layout.c_str(),
                  nested.chain.back().c_str());
            continue;
        }
        // Nested requests have no callback, but they still send the start and completion events,
        // with null user data.
        postRequest(layout.c_str(), "", nullptr, {}, nested.chain);
    }
}

void ZKLayerJsonPreload::uploadDecodedPictures(Clock::time_point deadline) {
    engine::TextureCache* textures = director()->getTextureCache();
    while (!_uploads.empty() && Clock::now() < deadline) {
        DecodedPicture& picture = _uploads.front();
        // An upload cut off by the deadline stays in _upload and its picture stays at the front;
        // new pictures are added at the back, so the next call goes on with the same one.
        if (!_upload) _upload.emplace(picture.image);
        if (!_upload->continueUntil(deadline)) return;  // the rest of it next frame
        if (engine::Texture2D* texture = _upload->getTexture()) textures->addTexture(texture, picture.job.fullPath);
        _upload.reset();
        // A failed upload is counted too, or its request would never complete. The entry is
        // removed only afterwards, as picture refers into the queue.
        pictureLoaded(picture.job, false);
        _uploads.pop_front();
    }
}

void ZKLayerJsonPreload::doCallback(const PreloadJsonResourceInfo& result) {
    const PreloadInfo& request = *result._request;
    // The request's own callback runs first, the event for all listeners second. Both also come
    // for a layout that could not be read.
    if (request._callback) request._callback(request._jsonFile, request._userData);
    director()->getEventDispatcher()->dispatchCustomEvent(kCompleteNotification, request._userData);
}
