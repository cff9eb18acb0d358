// SkeletonViewer.h — the preview of a skeleton file (the atlas of the same name beside it): its
// setup-pose bounds framed in what is visible over the neutral grey, wearing one skin and playing
// one animation in a loop.
#pragma once

#include <string>

namespace engine {
class Scene;
}

namespace host {

// `skin` empty: the skin named "default", else the first. Null (logged) when the file is not a
// skeleton with its atlas.
engine::Scene* makeSkeletonScene(const std::string& fullPath, const std::string& animation,
                                 const std::string& skin);

}  // namespace host
