// PictureViewer.h — the neutral backdrop every preview stands on, and the preview of a picture
// file: centred at design scale (one picture pixel per design point) over the grey, so transparent
// parts and edges show.
#pragma once

#include "engine/math/Vec2.h"

#include <string>

namespace engine {
class Scene;
}

namespace host {

// The neutral background behind previews.
inline constexpr unsigned char kViewerBackground[4] = {128, 128, 128, 255};

// A new scene holding only the grey layer over the whole design.
engine::Scene* makeViewerBackdrop();
// The middle of what is visible, in design points.
engine::Vec2 visibleCentre();

engine::Scene* makePictureScene(const std::string& fullPath, const std::string& animation,
                                const std::string& skin);

}  // namespace host
