// LayoutViewer.h — the preview of ".json" files: a layout (root member "Content", or "widgetTree"
// for the first version) is built by the game library and shown over the neutral grey, playing
// the animation asked for; any other JSON file goes to the skeleton preview.
#pragma once

#include <string>

namespace engine {
class Scene;
}

namespace host {

// Null (logged) when the file is neither a layout nor a skeleton with its atlas.
engine::Scene* makeJsonScene(const std::string& fullPath, const std::string& animation,
                             const std::string& skin);

}  // namespace host
