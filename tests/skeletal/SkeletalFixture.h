// SkeletalFixture.h — loads small skeletons written inline in the tests against a one-page atlas,
// without textures, or whole exports from disk with the atlas beside them.
#pragma once

#include "skeletal/Atlas.h"
#include "skeletal/AttachmentLoader.h"
#include "skeletal/Resources.h"
#include "skeletal/SkeletonData.h"
#include "skeletal/SkeletonJson.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace skeletal::testing {

// 256 x 256 page: "box" 64x32 at the origin, "disc" 32x32 beside it, "tall" 16x48 stored turned.
inline const char* const kTestAtlas = R"(
test.png
size: 256,256
format: RGBA8888
filter: Linear,Linear
repeat: none
box
  rotate: false
  xy: 0, 0
  size: 64, 32
  orig: 64, 32
  offset: 0, 0
  index: -1
disc
  rotate: false
  xy: 64, 0
  size: 32, 32
  orig: 32, 32
  offset: 0, 0
  index: -1
tall
  rotate: true
  xy: 96, 0
  size: 16, 48
  orig: 16, 48
  offset: 0, 0
  index: -1
)";

struct Loaded {
    std::unique_ptr<Atlas> atlas;
    std::unique_ptr<AtlasAttachmentLoader> loader;
    std::unique_ptr<SkeletonData> data;
    std::string error;
};

inline Loaded loadSkeleton(const std::string& json, float scale = 1, const char* atlasText = kTestAtlas) {
    Loaded loaded;
    loaded.atlas = Atlas::createFromText(atlasText, "", false, loaded.error);
    if (!loaded.atlas) return loaded;
    loaded.loader = std::make_unique<AtlasAttachmentLoader>(*loaded.atlas);
    SkeletonJson reader(*loaded.loader);
    reader.setScale(scale);
    loaded.data = reader.readSkeletonData(json);
    loaded.error = reader.getError();
    return loaded;
}

// Files straight from disk, without the engine's search paths; undo with setFileReader({}).
inline void readFilesFromDisk() {
    setFileReader([](const std::string& path, std::string& contents) {
        std::ifstream file(path, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        contents = text.str();
        return bool(file);
    });
}

// A skeleton file with the atlas of the same base name beside it, without textures.
inline Loaded loadSkeletonFile(const std::filesystem::path& json) {
    Loaded loaded;
    std::filesystem::path atlasPath = json;
    atlasPath.replace_extension(".atlas");
    loaded.atlas = Atlas::createFromFile(atlasPath.string(), false, loaded.error);
    if (!loaded.atlas) return loaded;
    loaded.loader = std::make_unique<AtlasAttachmentLoader>(*loaded.atlas);
    SkeletonJson reader(*loaded.loader);
    loaded.data = reader.readSkeletonDataFile(json.string());
    loaded.error = reader.getError();
    return loaded;
}

}  // namespace skeletal::testing
