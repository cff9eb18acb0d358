// Resources.h — the two doors through which the skeleton runtime reaches outside data: reading a
// skeleton or atlas file, and making the texture of an atlas page. Both are process-wide hooks
// the framework may replace; the defaults go through the engine's file utilities and texture
// cache. Also holds the registry of textures by key that page loading consults first.
#pragma once

#include "engine/textures/Texture2D.h"

#include <functional>
#include <string>

namespace skeletal {

// Fills `contents` with the whole file; false when it cannot be read (the hook logs why).
using FileReader = std::function<bool(const std::string& path, std::string& contents)>;
// The texture for an atlas page file, or null. The page retains what it gets.
using PageTextureLoader = std::function<engine::Texture2D*(const std::string& path)>;

// Set these before loading starts: loaders on worker threads read them without a lock.
void setFileReader(FileReader reader);
void setPageTextureLoader(PageTextureLoader loader);
bool readSkeletalFile(const std::string& path, std::string& contents);
engine::Texture2D* loadPageTexture(const std::string& path);

// The default page loader: the registry entry for the path, else the engine's texture cache.
engine::Texture2D* defaultPageTexture(const std::string& path);

// Textures that an in-memory atlas names by key instead of by file. Not retained: a caller
// registers a texture only while it builds an atlas on it.
void registerPageTexture(const std::string& key, engine::Texture2D* texture);
void unregisterPageTexture(const std::string& key);
engine::Texture2D* findRegisteredPageTexture(const std::string& key);

}  // namespace skeletal
