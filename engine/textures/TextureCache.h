// TextureCache.h — loads, shares and frees textures by key (the full path of the picture file, or a
// caller's key for images made in memory). Decodes asynchronous loads on one worker thread of its
// own and uploads them to GL on the main thread before their callbacks run. Owned by the director.
#pragma once

#include "engine/textures/Texture2D.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class Image;
class Scheduler;

class TextureCache {
public:
    using LoadSuccess = std::function<void(Texture2D*)>;
    using LoadFailure = std::function<void()>;
    // Names one asynchronous request so that its callbacks can be dropped; 0 is never used.
    using AsyncRequestId = std::uint64_t;

    // Construct on the main thread: that thread is the one GL and the callbacks belong to.
    // Results of worker decodes reach it through `scheduler`'s performFunctionInMainThread; the
    // scheduler is not retained and must outlive the cache (the director owns both).
    explicit TextureCache(Scheduler* scheduler);
    ~TextureCache();  // joins the worker; pending callbacks are dropped
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // Loads a picture file once and shares it (keyed by its full path). Null when it cannot be
    // read or decoded (logged). From another thread it decodes there and the upload waits for the
    // main thread's next tick (or the next main-thread lookup of the same key).
    Texture2D* addImage(const std::string& path);
    // Wraps an image made in memory under `key`; an existing texture of that key is returned as is.
    Texture2D* addImage(Image* image, const std::string& key);
    // Shares a texture made elsewhere under `key`; an existing texture of that key is returned instead.
    Texture2D* addTexture(Texture2D* texture, const std::string& key);

    // Main thread. Decodes on the worker and calls `onSuccess` on the main thread after the
    // upload, or `onFailure` when the picture cannot be loaded. A picture already cached calls
    // back on the next tick. Requests for the same file decode it once.
    AsyncRequestId addImageAsync(const std::string& path, LoadSuccess onSuccess, LoadFailure onFailure = {});
    // Drops the callbacks of one request (its owner is going away); the picture still gets cached.
    void unbindImageAsync(AsyncRequestId request);
    void unbindAllImageAsync();
    // Files being decoded for asynchronous requests whose results have not reached the main thread.
    std::size_t getPendingDecodeCount() const;

    // What the cache holds: how many textures, and their pixels' bytes.
    std::size_t getTextureCount() const;
    std::size_t getTextureBytes() const;

    // Null when nothing is cached under the key (a file name is resolved to its full path first).
    Texture2D* getTextureForKey(const std::string& key) const;
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    // Frees the textures that nobody but the cache holds.
    void removeUnusedTextures();
    void removeAllTextures();

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
