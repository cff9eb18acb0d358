// ZKSkeletonData.cpp — frees a loaded skeleton in the order its parts depend on each other.
#include "framework/skeleton/ZKSkeletonData.h"

ZKSkeletonData::ZKSkeletonData(std::unique_ptr<skeletal::SkeletonData> data,
                               std::unique_ptr<skeletal::Atlas> atlas,
                               std::unique_ptr<skeletal::AtlasAttachmentLoader> loader)
    : _skeletonData(std::move(data)), _atlas(std::move(atlas)), _attachmentLoader(std::move(loader)) {}

ZKSkeletonData::~ZKSkeletonData() {
    // The data's attachments point into the atlas; the loader refers to it.
    _skeletonData.reset();
    _atlas.reset();
    _attachmentLoader.reset();
}
