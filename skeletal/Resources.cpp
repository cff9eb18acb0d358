// Resources.cpp — file-reading and page-texture hooks with their engine defaults, and the
// registry of textures by key. The registry is locked: worker threads load atlases too.
#include "skeletal/Resources.h"

#include "engine/base/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/textures/TextureCache.h"

#include <map>
#include <mutex>

namespace skeletal {
namespace {

bool engineFileReader(const std::string& path, std::string& contents) {
    return engine::FileUtils::getInstance()->readFile(path, contents);
}

// The static is built on the first call and already holds the engine reader, so files can be read
// before setFileReader has ever run, whatever order other static objects start in.
FileReader& fileReader() {
    static FileReader reader = engineFileReader;
    return reader;
}

PageTextureLoader& pageTextureLoader() {
    static PageTextureLoader loader = defaultPageTexture;
    return loader;
}

struct Registry {
    std::mutex mutex;
    std::map<std::string, engine::Texture2D*> textures;  // not retained
};

Registry& registry() {
    static Registry instance;
    return instance;
}

}  // namespace

// An empty function puts the engine reader back, so readSkeletalFile can call the hook without
// testing it.
void setFileReader(FileReader reader) { fileReader() = reader ? std::move(reader) : engineFileReader; }

// Here an empty loader is stored as it is, and loadPageTexture then returns null for every page.
// To go back to the default, pass defaultPageTexture.
void setPageTextureLoader(PageTextureLoader loader) { pageTextureLoader() = std::move(loader); }

bool readSkeletalFile(const std::string& path, std::string& contents) { return fileReader()(path, contents); }

engine::Texture2D* loadPageTexture(const std::string& path) {
    const PageTextureLoader& loader = pageTextureLoader();
    return loader ? loader(path) : nullptr;
}

engine::Texture2D* defaultPageTexture(const std::string& path) {
    // The lookup takes and drops the registry lock itself, so the mutex is not held during the
    // texture cache call below.
    if (engine::Texture2D* texture = findRegisteredPageTexture(path)) return texture;
    engine::Director* director = engine::Director::getInstance();
    if (!director || !director->getTextureCache()) return nullptr;
    return director->getTextureCache()->addImage(path);
}

void registerPageTexture(const std::string& key, engine::Texture2D* texture) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    // Registering a key again replaces its texture. A null texture reads back like a missing key.
    r.textures[key] = texture;
}

void unregisterPageTexture(const std::string& key) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.textures.erase(key);
}

engine::Texture2D* findRegisteredPageTexture(const std::string& key) {
    Registry& r = registry();
    // The lock covers the map only; keeping the returned texture alive is up to whoever registered
    // it.
    std::lock_guard lock(r.mutex);
    auto it = r.textures.find(key);
    return it == r.textures.end() ? nullptr : it->second;
}

}  // namespace skeletal
