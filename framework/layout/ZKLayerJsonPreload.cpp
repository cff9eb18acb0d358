// ZKLayerJsonPreload.cpp — the request and result queues, the worker loop, and the main-thread
// side: picking up one result at a time, having its pictures decoded by both workers and uploading
// them within a budget per frame, sending its skeletons back to a worker, and completing it with
// the callback and the completion event.
#include "framework/layout/ZKLayerJsonPreload.h"

#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/events/EventDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/textures/TextureCache.h"
#include "framework/layout/ZKLayerJson.h"
#include "framework/layout/ZKLayerJson1x.h"
#include "framework/layout/ZKLayerJson2x.h"
#include "framework/platform/ZKLog.h"
#include "framework/platform/ZKUtils.h"
#include "framework/skeleton/ZKSkeletonDataCache.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <system_error>
#include <string_view>
#include <thread>
#include <utility>

namespace {

constexpr int kWorkerCount = 2;
constexpr const char* kCheckTimerKey = "ZKLayerJsonPreload::onCheckPreloadTimer";
using Clock = std::chrono::steady_clock;
// Main-thread time per frame for picture uploads: the frame stays smooth while a scene preloads.
constexpr auto kUploadBudget = std::chrono::microseconds(3000);

engine::Director* director() { return engine::Director::getInstance(); }

}  // namespace

PreloadInfo::PreloadInfo() = default;
PreloadInfo::~PreloadInfo() = default;

void PreloadJsonResourceInfo::addImage(const std::string& file) {
    if (!file.empty() && engine::FileUtils::getInstance()->isFileExist(file)) _images.insert(file);
}

ZKLayerJsonPreload* ZKLayerJsonPreload::getInstance() {
    static ZKLayerJsonPreload* instance = new ZKLayerJsonPreload();  // lives as long as its workers
    return instance;
}

ZKLayerJsonPreload::ZKLayerJsonPreload() {
    for (int i = 0; i < kWorkerCount; ++i) _threads.emplace_back([this] { parseJsonThreadRun(); });
    // Its timers and results live on the director: the workers end with it, before static objects.
    director()->addDestroyHook([this] { stopWorkers(); });
}

void ZKLayerJsonPreload::stopWorkers() {
    {
        std::lock_guard lock(_requestMutex);
        _stopping = true;
    }
    _wakeCondition.notify_all();
    for (std::thread& thread : _threads) thread.join();
    _threads.clear();
}

// ----- Asking -----

void ZKLayerJsonPreload::asyncPreload(const char* layoutFile, void* userData, PreloadCallback callback) {
    postRequest(layoutFile, "", userData, std::move(callback));
}

void ZKLayerJsonPreload::asyncPreloadSpine(const char* jsonFile, const char* atlasFile, void* userData,
                                           PreloadCallback callback) {
    postRequest(jsonFile, atlasFile, userData, std::move(callback));
}

void ZKLayerJsonPreload::postRequest(const char* jsonFile, const char* atlasFile, void* userData,
                                     PreloadCallback callback, std::vector<std::string> outerFiles) {
    director()->getEventDispatcher()->dispatchCustomEvent(kStartNotification, userData);
    auto info = std::make_unique<PreloadInfo>();
    info->_jsonFile = jsonFile ? jsonFile : "";
    info->_atlasFile = atlasFile ? atlasFile : "";
    info->_callback = std::move(callback);
    info->_userData = userData;
    info->_outerFiles = std::move(outerFiles);
    asyncPreload(std::move(info));
}

void ZKLayerJsonPreload::asyncPreload(std::unique_ptr<PreloadInfo> info) {
    {
        std::lock_guard lock(_requestMutex);
        _requests.push_back(std::move(info));
    }
    _wakeCondition.notify_one();
    ++_taskCount;
    updateCheckTimer();
}

void ZKLayerJsonPreload::updateCheckTimer() {
    engine::Scheduler* scheduler = director()->getScheduler();
    // Asked of the scheduler rather than remembered: a director reset drops its timers.
    const bool needed = _taskCount > 0 || _busy;
    if (needed == scheduler->isScheduled(kCheckTimerKey, this)) return;
    if (needed)
        scheduler->schedule([this](float dt) { onCheckPreloadTimer(dt); }, this, 0, false, kCheckTimerKey);
    else
        scheduler->unschedule(kCheckTimerKey, this);
}

// ----- Workers -----

void ZKLayerJsonPreload::parseJsonThreadRun() {
    for (;;) {
        std::unique_ptr<PreloadInfo> request;
        std::optional<DecodeJob> decode;
        {
            std::unique_lock lock(_requestMutex);
            _wakeCondition.wait(lock, [this] { return _stopping || !_decodeJobs.empty() || !_requests.empty(); });
            if (_stopping) return;
            if (!_decodeJobs.empty()) {
                decode = std::move(_decodeJobs.front());
                _decodeJobs.pop_front();
            } else {
                request = std::move(_requests.front());
                _requests.pop_front();
            }
        }
        if (decode) {
            DecodedPicture picture = decodePicture(*decode);
            std::lock_guard lock(_resultMutex);
            _decodedPictures.push_back(std::move(picture));
        } else {
            runRequest(std::move(request));
        }
    }
}

ZKLayerJsonPreload::DecodedPicture ZKLayerJsonPreload::decodePicture(const DecodeJob& job) {
    engine::RefPtr<engine::Image> image(new engine::Image());
    image->release();
    if (!image->initWithImageFile(job.fullPath, job.premultiply)) image = nullptr;  // logged; still counts
    return {job.fullPath, std::move(image)};
}

void ZKLayerJsonPreload::runRequest(std::unique_ptr<PreloadInfo> request) {
    std::unique_ptr<PreloadJsonResourceInfo> result;
    if (request->_resultInfo) {
        result = std::move(request->_resultInfo);
        for (const auto& [json, atlas] : result->_skeletons)
            ZKSkeletonDataCache::getInstance()->addSkeletonData(json.c_str(), atlas.c_str());
        result->_skeletonsLoaded = true;
    } else {
        result = std::make_unique<PreloadJsonResourceInfo>();
        result->_request = std::move(request);
        if (result->_request->_atlasFile.empty())
            parseJson(*result);
        else
            parseSpineJson(*result);
    }
    std::lock_guard lock(_resultMutex);
    _results.push_back(std::move(result));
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
        parseAtlasFile(atlas, result);
        result._skeletons.emplace(json, atlas);
    };
    ZKLayerJson1x::parseJsonPreloadRoot(*tree, file.c_str(), resources);
}

void ZKLayerJsonPreload::parseSpineJson(PreloadJsonResourceInfo& result) {
    parseAtlasFile(result._request->_atlasFile, result);
    result._skeletons.emplace(result._request->_jsonFile, result._request->_atlasFile);
}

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
        if (!line.empty() && previousEmpty && !first) result.addImage(folder + std::string(line));
        previousEmpty = line.empty();
        first = false;
    }
    return true;
}

// ----- Main thread -----

void ZKLayerJsonPreload::onCheckPreloadTimer(float dt) {
    uploadDecodedPictures(Clock::now() + kUploadBudget);
    if (_busy) return;
    std::unique_ptr<PreloadJsonResourceInfo> result;
    {
        std::lock_guard lock(_resultMutex);
        if (_results.empty()) return;
        result = std::move(_results.front());
        _results.pop_front();
    }
    --_taskCount;
    const PreloadInfo& request = *result->_request;
    for (const std::string& layout : result->_subLayouts) {
        std::vector<std::string> chain = request._outerFiles;
        chain.push_back(request._jsonFile);
        if (std::find(chain.begin(), chain.end(), layout) != chain.end()) {
            ZKLog("onCheckPreloadTimer", "%s nests itself through %s, not preloaded again", layout.c_str(),
                  request._jsonFile.c_str());
            continue;
        }
        postRequest(layout.c_str(), "", nullptr, {}, std::move(chain));
    }
    result->_subLayouts.clear();

    if (result->_skeletonsLoaded) {
        doCallback(std::move(result));
    } else {
        _imageCounter = 0;
        _busy = true;
        _current = std::move(result);
        startLoadingPictures();
    }
    updateCheckTimer();
}

void ZKLayerJsonPreload::startLoadingPictures() {
    engine::TextureCache* textures = director()->getTextureCache();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::vector<std::pair<std::uintmax_t, DecodeJob>> jobs;
    std::size_t cached = 0;
    for (const std::string& image : _current->_images) {
        std::string fullPath = files->fullPathForFilename(image);
        if (fullPath.empty() || textures->getTextureForKey(fullPath)) {
            ++cached;
            continue;
        }
        std::error_code error;
        std::uintmax_t size = std::filesystem::file_size(fullPath, error);
        jobs.push_back({error ? 0 : size, DecodeJob{std::move(fullPath), engine::Image::isPNGPremultipliedAlphaEnabled()}});
    }
    // Largest first, so that the two workers finish close together.
    std::stable_sort(jobs.begin(), jobs.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    if (!jobs.empty()) {
        {
            std::lock_guard lock(_requestMutex);
            for (auto& job : jobs) _decodeJobs.push_back(std::move(job.second));
        }
        _wakeCondition.notify_all();
    }
    if (_current->_images.empty()) onAsyncLoadImageCallback();
    for (std::size_t i = 0; i < cached && _current; ++i) onAsyncLoadImageCallback();
}

void ZKLayerJsonPreload::uploadDecodedPictures(Clock::time_point deadline) {
    {
        std::lock_guard lock(_resultMutex);
        for (DecodedPicture& picture : _decodedPictures) _uploads.push_back(std::move(picture));
        _decodedPictures.clear();
    }
    engine::TextureCache* textures = director()->getTextureCache();
    while (!_uploads.empty() && Clock::now() < deadline) {
        DecodedPicture& picture = _uploads.front();
        if (picture.image) {
            if (!_upload) _upload.emplace(picture.image);
            if (!_upload->continueUntil(deadline)) return;  // the rest of it next frame
            if (engine::Texture2D* texture = _upload->getTexture())
                textures->addTexture(texture, picture.fullPath);
            _upload.reset();
        }
        _uploads.pop_front();
        onAsyncLoadImageCallback();  // a picture that fails still counts: its completion must come
    }
}

void ZKLayerJsonPreload::onAsyncLoadImageCallback() {
    ++_imageCounter;
    if (_current && _imageCounter >= _current->_images.size()) onAsyncLoadImageAllCompleted(0);
}

void ZKLayerJsonPreload::onAsyncLoadImageAllCompleted(float dt) {
    if (!_current) return;
    std::unique_ptr<PreloadJsonResourceInfo> result = std::move(_current);
    _busy = false;
    if (result->_skeletons.empty()) {
        doCallback(std::move(result));
    } else {
        auto second = std::make_unique<PreloadInfo>();
        second->_resultInfo = std::move(result);
        asyncPreload(std::move(second));
    }
    updateCheckTimer();
}

void ZKLayerJsonPreload::doCallback(std::unique_ptr<PreloadJsonResourceInfo> result) {
    const PreloadInfo& request = *result->_request;
    if (request._callback) request._callback(request._jsonFile, request._userData);
    director()->getEventDispatcher()->dispatchCustomEvent(kCompleteNotification, request._userData);
}
