// SkeletonViewer.h — the preview of a skeleton file (the atlas of the same name beside it),
// centred over the neutral grey, playing one animation in a loop.
#pragma once

#include <string>

namespace engine {
class Scene;
}

namespace host {

// Null (logged) when the file is not a skeleton with its atlas.
engine::Scene* makeSkeletonScene(const std::string& fullPath, const std::string& animation);

}  // namespace host
