// TJUtilsPixels.cpp — the per-pixel alpha hit test on a touchable sprite's picture. Decoded
// alpha planes are cached by file; a file whose size or modification time changed is read again.
#include "game/TJUtils.h"

#include "engine/io/FileUtils.h"
#include "engine/textures/Image.h"
#include "framework/platform/ZKLog.h"
#include "framework/touch/ZKSprite.h"

#include <cstdint>
#include <filesystem>
#include <list>
#include <vector>

namespace {

constexpr size_t kCachedPictures = 8;  // dress pieces of one stage stay decoded

struct AlphaPlane {
    std::string path;
    std::filesystem::file_time_type modified;
    std::uintmax_t bytes = 0;
    int width = 0, height = 0;
    std::vector<uint8_t> alpha;  // row-major, top row first
};

// Most recently used first.
std::list<AlphaPlane> s_alphaPlanes;

// The alpha plane of a picture file, decoded again when the file changed; null when unreadable.
const AlphaPlane* alphaPlaneFor(const std::string& file) {
    const std::string path = engine::FileUtils::getInstance()->fullPathForFilename(file);
    if (path.empty()) return nullptr;
    std::error_code error;
    const auto modified = std::filesystem::last_write_time(path, error);
    const auto bytes = std::filesystem::file_size(path, error);
    if (error) return nullptr;
    for (auto it = s_alphaPlanes.begin(); it != s_alphaPlanes.end(); ++it) {
        if (it->path != path) continue;
        if (it->modified == modified && it->bytes == bytes) {
            s_alphaPlanes.splice(s_alphaPlanes.begin(), s_alphaPlanes, it);
            return &s_alphaPlanes.front();
        }
        s_alphaPlanes.erase(it);
        break;
    }
    engine::Image image;  // freed once its alpha is copied
    if (!image.initWithImageFile(path, false)) return nullptr;
    AlphaPlane plane{path, modified, bytes, image.getWidth(), image.getHeight(), {}};
    const uint8_t* pixels = image.getData();
    plane.alpha.resize(size_t(plane.width) * size_t(plane.height));
    for (size_t i = 0; i < plane.alpha.size(); ++i) plane.alpha[i] = pixels[i * 4 + 3];
    s_alphaPlanes.push_front(std::move(plane));
    if (s_alphaPlanes.size() > kCachedPictures) s_alphaPlanes.pop_back();
    return &s_alphaPlanes.front();
}

}  // namespace

bool TJUtils::isAlphaWithThisPos(ZKSprite* sprite, const engine::Vec2& worldPoint, int threshold) {
    if (!sprite) {
        ZKLog("isAlphaWithThisPos", "No CheckSprite!");
        return false;
    }
    const engine::Vec2 local = sprite->convertToNodeSpace(worldPoint);
    const engine::Size& size = sprite->getContentSize();
    const int column = int(local.x);
    const int row = int(size.height - local.y);
    // Truncation would pull points just left of or below the picture onto its edge.
    if (local.x < 0 || column >= int(size.width) || size.height - local.y < 0 || row >= int(size.height)) {
        ZKLog("isAlphaWithThisPos", "checkPos No in ckeckSprite!");
        return false;
    }
    const AlphaPlane* plane = alphaPlaneFor(sprite->getSpriteFileName());
    if (!plane) {
        ZKLog("isAlphaWithThisPos", "cannot read the picture %s; no hit",
              sprite->getSpriteFileName().c_str());
        return false;
    }
    if (column >= plane->width || row >= plane->height) {
        ZKLog("isAlphaWithThisPos", "checkPos No in ckeckSprite!");
        return false;
    }
    const int alpha = plane->alpha[size_t(row) * size_t(plane->width) + size_t(column)];
    if (alpha > threshold) {
        ZKLog("isAlphaWithThisPos", "this pixel more than %i", threshold);
        return true;
    }
    ZKLog("isAlphaWithThisPos", "this pixel no more tham %i", threshold);
    return false;
}

void TJUtils::clearAlphaCache() { s_alphaPlanes.clear(); }
