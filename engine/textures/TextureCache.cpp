// TextureCache.cpp — loads, shares and frees textures; decodes off the main thread, uploads on it.
// The texture map is shared with threads that load synchronously (the skeleton preloader) and is
// guarded by a mutex; the asynchronous requests are main-thread state. The worker touches only
// files, images and its job queue, and hands each result back through the scheduler.
#include "engine/textures/TextureCache.h"

#include "engine/base/BackgroundWork.h"
#include "engine/base/Scheduler.h"
#include "engine/io/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/platform/ThreadPriority.h"
#include "engine/textures/Image.h"

#include <cassert>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {
namespace {

constexpr const char* kTag = "TextureCache";

// A new engine object held by its only reference.
template <class T>
RefPtr<T> adopt(T* object) {
    RefPtr<T> held(object);
    object->release();
    return held;
}

}  // namespace

struct TextureCache::Impl {
    struct Request {
        LoadSuccess onSuccess;
        LoadFailure onFailure;
    };
    struct Job {
        std::string fullPath;
        bool premultiply;
    };

    explicit Impl(Scheduler* givenScheduler)
        : scheduler(givenScheduler), mainThread(std::this_thread::get_id()) {}

    bool onMainThread() const { return std::this_thread::get_id() == mainThread; }
    void post(std::function<void(Impl&)> work);

    // Texture map; callers hold `texturesMutex`.
    Texture2D* findLocked(const std::string& key);
    Texture2D* insert(const std::string& key, Image* image);
    void uploadPendingTextures();

    void enqueue(Job job);
    void runWorker();
    void finishDecode(const std::string& fullPath, Image* image);
    void complete(AsyncRequestId request, Texture2D* texture);

    Scheduler* const scheduler;  // not retained: outlives the cache
    const std::thread::id mainThread;

    std::mutex texturesMutex;
    std::map<std::string, RefPtr<Texture2D>> textures;

    // Main thread only.
    std::map<AsyncRequestId, Request> requests;
    std::map<std::string, std::vector<AsyncRequestId>> decoding;  // full path -> requests awaiting it
    std::size_t decodesInFlight = 0;  // queued or running, result not yet back on the main thread
    AsyncRequestId lastRequestId = 0;

    std::mutex jobsMutex;
    std::condition_variable jobsChanged;
    std::deque<Job> jobs;
    bool stopping = false;
    std::thread worker;  // started by the first asynchronous request

    // Expires with the cache; functions already handed to the scheduler check it first.
    std::shared_ptr<char> lifetime = std::make_shared<char>();
};

void TextureCache::Impl::post(std::function<void(Impl&)> work) {
    std::weak_ptr<char> alive = lifetime;
    scheduler->performFunctionInMainThread([this, alive, work = std::move(work)] {
        if (!alive.expired()) work(*this);
    });
}

Texture2D* TextureCache::Impl::findLocked(const std::string& key) {
    auto it = textures.find(key);
    if (it == textures.end()) return nullptr;
    Texture2D* texture = it->second.get();
    if (texture->isUploadPending() && onMainThread()) texture->uploadPendingImage();
    return texture;
}

// The first insertion of a key wins; a later one drops its texture and gets the first.
Texture2D* TextureCache::Impl::insert(const std::string& key, Image* image) {
    const bool mainThreadNow = onMainThread();
    RefPtr<Texture2D> texture = adopt(new Texture2D());
    if (!(mainThreadNow ? texture->initWithImage(image) : texture->initWithImageDeferred(image)))
        return nullptr;
    {
        std::lock_guard lock(texturesMutex);
        if (Texture2D* existing = findLocked(key)) return existing;
        textures.emplace(key, texture);
    }
    if (!mainThreadNow) post([](Impl& impl) { impl.uploadPendingTextures(); });
    return texture.get();
}

void TextureCache::Impl::uploadPendingTextures() {
    std::lock_guard lock(texturesMutex);
    for (auto& [key, texture] : textures)
        if (texture->isUploadPending()) texture->uploadPendingImage();
}

void TextureCache::Impl::enqueue(Job job) {
    {
        std::lock_guard lock(jobsMutex);
        jobs.push_back(std::move(job));
    }
    BackgroundWork::begin();
    if (!worker.joinable()) worker = std::thread([this] { runWorker(); });
    jobsChanged.notify_one();
}

void TextureCache::Impl::runWorker() {
    lowerCurrentThreadPriority();
    for (;;) {
        Job job;
        {
            std::unique_lock lock(jobsMutex);
            jobsChanged.wait(lock, [this] { return stopping || !jobs.empty(); });
            if (stopping) return;
            job = std::move(jobs.front());
            jobs.pop_front();
        }
        BackgroundWork::awaitTurn();
        // The image is touched only by whoever holds it: here until it is posted, then the main
        // thread, which does not retain it; the shared count lets either side drop it last.
        std::shared_ptr<Image> image(new Image(), [](Image* unused) { unused->release(); });
        if (!image->initWithImageFile(job.fullPath, job.premultiply)) image.reset();  // logged
        post([path = std::move(job.fullPath), image](Impl& impl) { impl.finishDecode(path, image.get()); });
        BackgroundWork::end();
    }
}

void TextureCache::Impl::finishDecode(const std::string& fullPath, Image* image) {
    --decodesInFlight;
    RefPtr<Texture2D> texture;
    {
        std::lock_guard lock(texturesMutex);
        texture = findLocked(fullPath);  // a synchronous load may have come first
    }
    if (!texture && image) texture = insert(fullPath, image);
    std::vector<AsyncRequestId> waiting;
    if (auto it = decoding.find(fullPath); it != decoding.end()) {
        waiting = std::move(it->second);
        decoding.erase(it);
    }
    for (AsyncRequestId request : waiting) complete(request, texture.get());
}

void TextureCache::Impl::complete(AsyncRequestId request, Texture2D* texture) {
    auto it = requests.find(request);
    if (it == requests.end()) return;  // unbound
    Request callbacks = std::move(it->second);
    requests.erase(it);
    if (texture) {
        if (callbacks.onSuccess) callbacks.onSuccess(texture);
    } else if (callbacks.onFailure) {
        callbacks.onFailure();
    }
}

TextureCache::TextureCache(Scheduler* scheduler) : _impl(std::make_unique<Impl>(scheduler)) {
    assert(scheduler && "the cache hands results to the main thread through a scheduler");
}

TextureCache::~TextureCache() {
    {
        std::lock_guard lock(_impl->jobsMutex);
        _impl->stopping = true;
        BackgroundWork::end(_impl->jobs.size());  // never decoded
    }
    _impl->jobsChanged.notify_one();
    if (_impl->worker.joinable()) _impl->worker.join();
}

Texture2D* TextureCache::addImage(const std::string& path) {
    std::string fullPath = FileUtils::getInstance()->fullPathForFilename(path);  // logs a miss
    if (fullPath.empty()) return nullptr;
    {
        std::lock_guard lock(_impl->texturesMutex);
        if (Texture2D* cached = _impl->findLocked(fullPath)) return cached;
    }
    RefPtr<Image> image = adopt(new Image());
    return image->initWithImageFile(fullPath) ? _impl->insert(fullPath, image.get()) : nullptr;  // logged
}

Texture2D* TextureCache::addImage(Image* image, const std::string& key) {
    if (!image || key.empty()) {
        log(kTag, "addImage: no image or no key");
        return nullptr;
    }
    {
        std::lock_guard lock(_impl->texturesMutex);
        if (Texture2D* cached = _impl->findLocked(key)) return cached;
    }
    return _impl->insert(key, image);
}

Texture2D* TextureCache::addTexture(Texture2D* texture, const std::string& key) {
    if (!texture || key.empty()) {
        log(kTag, "addTexture: no texture or no key");
        return nullptr;
    }
    std::lock_guard lock(_impl->texturesMutex);
    if (Texture2D* cached = _impl->findLocked(key)) return cached;
    _impl->textures.emplace(key, texture);
    return texture;
}

TextureCache::AsyncRequestId TextureCache::addImageAsync(const std::string& path, LoadSuccess onSuccess,
                                                         LoadFailure onFailure) {
    assert(_impl->onMainThread() && "asynchronous loads are requested on the main thread");
    AsyncRequestId request = ++_impl->lastRequestId;
    _impl->requests.emplace(request, Impl::Request{std::move(onSuccess), std::move(onFailure)});

    std::string fullPath = FileUtils::getInstance()->fullPathForFilename(path);  // logs a miss
    RefPtr<Texture2D> cached;
    if (!fullPath.empty()) {
        std::lock_guard lock(_impl->texturesMutex);
        cached = _impl->findLocked(fullPath);
    }
    if (fullPath.empty() || cached) {
        // Callers expect the answer after this returns, never inside it.
        _impl->post([request, cached](Impl& impl) { impl.complete(request, cached.get()); });
        return request;
    }
    std::vector<AsyncRequestId>& waiting = _impl->decoding[fullPath];
    waiting.push_back(request);
    if (waiting.size() == 1) {
        ++_impl->decodesInFlight;
        _impl->enqueue({fullPath, Image::isPNGPremultipliedAlphaEnabled()});
    }
    return request;
}

void TextureCache::unbindImageAsync(AsyncRequestId request) { _impl->requests.erase(request); }

void TextureCache::unbindAllImageAsync() { _impl->requests.clear(); }

std::size_t TextureCache::getPendingDecodeCount() const { return _impl->decodesInFlight; }

std::size_t TextureCache::getTextureCount() const {
    std::lock_guard lock(_impl->texturesMutex);
    return _impl->textures.size();
}

std::size_t TextureCache::getTextureBytes() const {
    std::lock_guard lock(_impl->texturesMutex);
    std::size_t bytes = 0;
    for (const auto& [key, texture] : _impl->textures) {
        const std::size_t pixel = texture->getPixelFormat() == Texture2D::PixelFormat::A8 ? 1 : 4;
        bytes += std::size_t(texture->getPixelsWide()) * std::size_t(texture->getPixelsHigh()) * pixel;
    }
    return bytes;
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    std::lock_guard lock(_impl->texturesMutex);
    if (Texture2D* texture = _impl->findLocked(key)) return texture;
    // Keys of files are full paths; a name is resolved quietly (a miss is an answer here).
    FileUtils* files = FileUtils::getInstance();
    if (!files->isFileExist(key)) return nullptr;
    return _impl->findLocked(files->fullPathForFilename(key));
}

void TextureCache::removeTexture(Texture2D* texture) {
    std::lock_guard lock(_impl->texturesMutex);
    std::erase_if(_impl->textures, [texture](const auto& entry) { return entry.second == texture; });
}

void TextureCache::removeTextureForKey(const std::string& key) {
    std::lock_guard lock(_impl->texturesMutex);
    if (_impl->textures.erase(key)) return;
    FileUtils* files = FileUtils::getInstance();
    if (files->isFileExist(key)) _impl->textures.erase(files->fullPathForFilename(key));
}

void TextureCache::removeUnusedTextures() {
    std::lock_guard lock(_impl->texturesMutex);
    // A texture still waiting for its upload was just handed to a loading thread, which may not
    // have taken its reference yet.
    std::erase_if(_impl->textures, [](const auto& entry) {
        return entry.second->getReferenceCount() == 1 && !entry.second->isUploadPending();
    });
}

void TextureCache::removeAllTextures() {
    std::lock_guard lock(_impl->texturesMutex);
    _impl->textures.clear();
}

}  // namespace engine
