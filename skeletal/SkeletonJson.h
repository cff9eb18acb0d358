// SkeletonJson.h — reads skeleton JSON as the 3.x editors export it (3.5 to 3.8 shapes) into
// SkeletonData, for the skeleton data cache and its preloading workers and for nodes that load
// their own. Thread-safe and free of GL: one reader per load, any thread.
#pragma once

#include "skeletal/SkeletonData.h"

#include <memory>
#include <string>

namespace skeletal {

class AttachmentLoader;

class SkeletonJson {
public:
    // The loader (and its atlas) must outlive the data read with it.
    explicit SkeletonJson(AttachmentLoader& loader) : _loader(loader) {}

    // Multiplies every length in the file (positions, sizes, vertices).
    void setScale(float scale) { _scale = scale; }

    // Null when the text is not a skeleton; getError() then says why.
    std::unique_ptr<SkeletonData> readSkeletonData(const std::string& json);
    // The same for a file read through the file hook.
    std::unique_ptr<SkeletonData> readSkeletonDataFile(const std::string& path);
    const std::string& getError() const { return _error; }

private:
    AttachmentLoader& _loader;
    float _scale = 1;
    std::string _error;
};

}  // namespace skeletal
