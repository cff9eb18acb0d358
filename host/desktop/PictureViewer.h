// PictureViewer.h — the preview of a picture file: centred at design scale (one picture pixel per
// design point) over a neutral grey, so transparent parts and edges show.
#pragma once

#include <string>

namespace engine {
class Scene;
}

namespace host {

// The neutral background behind previews.
inline constexpr unsigned char kViewerBackground[4] = {128, 128, 128, 255};

engine::Scene* makePictureScene(const std::string& fullPath, const std::string& animation);

}  // namespace host
