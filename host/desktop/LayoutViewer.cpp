// LayoutViewer.cpp — `--view` for JSON files. Layouts need the framework, which lives in the game
// library: the library is loaded (without starting the game) and its preview entry builds the
// layer, in design space over the neutral grey. Other JSON files are previewed as skeletons.
#include "host/desktop/LayoutViewer.h"

#include "host/desktop/NativeLibrary.h"
#include "host/desktop/PictureViewer.h"
#include "host/desktop/SkeletonViewer.h"

#include "engine/base/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/Log.h"
#include "framework/layout/ZKLayoutPreview.h"

#include <rapidjson/document.h>

#include <dlfcn.h>
#include <strings.h>

namespace host {
namespace {

// Layouts hold their node tree under a root "Content" (second version) or "widgetTree" (first
// version), in any case.
bool isLayout(const std::string& fullPath) {
    std::string text = engine::FileUtils::getInstance()->getStringFromFile(fullPath);
    rapidjson::Document document;
    document.Parse(text.c_str(), text.size());
    if (document.HasParseError() || !document.IsObject()) return false;
    for (const auto& member : document.GetObject())
        if (strcasecmp(member.name.GetString(), "Content") == 0 ||
            strcasecmp(member.name.GetString(), "widgetTree") == 0)
            return true;
    return false;
}

LayoutPreviewFunction previewEntry() {
    std::string path = defaultGameLibraryPath();
    // Already loaded (the host takes its engine from it): this only looks the entry up.
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (!library) {
        engine::log("host", "cannot preview layouts: %s does not load: %s", path.c_str(), dlerror());
        return nullptr;
    }
    auto entry = reinterpret_cast<LayoutPreviewFunction>(dlsym(library, kLayoutPreviewEntryName));
    if (!entry) engine::log("host", "cannot preview layouts: %s has no %s", path.c_str(), kLayoutPreviewEntryName);
    return entry;
}

engine::Scene* makeLayoutScene(const std::string& fullPath, const std::string& animation) {
    LayoutPreviewFunction preview = previewEntry();
    if (!preview) return nullptr;
    engine::Node* layout = preview(fullPath.c_str(), animation.c_str());
    if (!layout) return nullptr;  // the library logged why

    engine::Size design = engine::Director::getInstance()->getWinSize();
    engine::Scene* scene = engine::Scene::create();
    const unsigned char* grey = kViewerBackground;
    scene->addChild(engine::LayerColor::create(engine::Color4B(grey[0], grey[1], grey[2], grey[3]),
                                               design.width, design.height));
    scene->addChild(layout);
    return scene;
}

}  // namespace

engine::Scene* makeJsonScene(const std::string& fullPath, const std::string& animation,
                             const std::string& skin) {
    return isLayout(fullPath) ? makeLayoutScene(fullPath, animation)
                              : makeSkeletonScene(fullPath, animation, skin);
}

}  // namespace host
