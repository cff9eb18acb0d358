// ParticleSystemTexture.cpp — the picture file beside the property list, else the embedded one,
// cached under the property list's name so that every system of one file shares it.
#include "engine/nodes/ParticleSystemTexture.h"

#include "engine/base/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Inflate.h"
#include "engine/io/PropertyList.h"
#include "engine/io/RelativePath.h"
#include "engine/nodes/ParticleSystemConfig.h"
#include "engine/platform/Log.h"
#include "engine/textures/Image.h"
#include "engine/textures/TextureCache.h"

namespace engine {
namespace {

constexpr const char* kTag = "ParticleSystem";
// A particle picture is small; this leaves room for 1024 × 1024 RGBA with PNG's overhead.
constexpr std::size_t kMaxEmbeddedBytes = 8u << 20;

}  // namespace

bool decodeEmbeddedParticleImage(const std::string& base64Text, Image& image, const std::string& origin) {
    std::optional<std::vector<uint8_t>> packed = decodeBase64(base64Text);
    if (!packed || packed->empty()) {
        log(kTag, "%s: textureImageData is not base64", origin.c_str());
        return false;
    }
    std::optional<std::vector<uint8_t>> bytes =
        inflateBytes(packed->data(), packed->size(), kMaxEmbeddedBytes, origin.c_str());
    return bytes && image.initWithImageData(bytes->data(), bytes->size());
}

Texture2D* loadParticleTexture(const ParticleSystemConfig& config, const std::string& plistFullPath) {
    TextureCache* cache = Director::getInstance()->getTextureCache();
    if (!config.textureFileName.empty()) {
        std::string path = resolveBesideFile(plistFullPath, config.textureFileName);
        if (path.empty())
            log(kTag, "%s: textureFileName %s leaves the folder; ignored", plistFullPath.c_str(),
                config.textureFileName.c_str());
        else if (FileUtils::getInstance()->isFileExist(path))
            return cache->addImage(path);
    }
    if (config.textureImageData.empty()) {
        log(kTag, "%s: no picture (textureFileName %s missing, nothing embedded)", plistFullPath.c_str(),
            config.textureFileName.c_str());
        return nullptr;
    }
    std::string key = plistFullPath + "#textureImageData";
    if (Texture2D* cached = cache->getTextureForKey(key)) return cached;
    RefPtr<Image> image(new Image());
    image->release();  // the RefPtr holds the one reference
    if (!decodeEmbeddedParticleImage(config.textureImageData, *image, plistFullPath)) return nullptr;
    return cache->addImage(image.get(), key);
}

}  // namespace engine
