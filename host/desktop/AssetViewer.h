// AssetViewer.h — `--view FILE`: a scene that previews one asset instead of the game, chosen by
// the file's extension. Each kind of asset registers a maker; the host asks for the scene.
#pragma once

#include <functional>
#include <string>

namespace engine {
class Scene;
}

namespace host {

// Builds the preview of the file at `fullPath`, playing `animation` when the kind has animations
// and wearing `skin` when it has skins (empty: its default). Null (logged) when it cannot be shown.
using ViewerMaker = std::function<engine::Scene*(const std::string& fullPath, const std::string& animation,
                                                 const std::string& skin)>;

// `extension` in lower case with its dot (".png").
void registerViewer(const std::string& extension, ViewerMaker maker);
// Registers the kinds the host knows.
void registerBuiltInViewers();

// The preview scene (autoreleased), or null (logged) for an unknown kind or a file that fails.
engine::Scene* createViewerScene(const std::string& file, const std::string& animation,
                                 const std::string& skin);

}  // namespace host
