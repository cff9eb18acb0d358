// AssetViewer.cpp — the registry of preview makers by file extension.
#include "host/desktop/AssetViewer.h"

#include "host/desktop/LayoutViewer.h"
#include "host/desktop/PictureViewer.h"

#include "engine/io/FileUtils.h"
#include "engine/platform/Log.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>

namespace host {
namespace {

// The map is a function-local static, built on the first call, because other sources register from
// their own static initializers, as FontViewer.cpp does, and those may run before this file's
// globals would be constructed.
std::map<std::string, ViewerMaker>& makers() {
    static std::map<std::string, ViewerMaker> registry;
    return registry;
}

std::string lowerExtension(const std::string& file) {
    size_t slash = file.find_last_of('/');
    size_t dot = file.find_last_of('.');
    // A dot before the last slash belongs to a folder: "fonts.v2/readme" gives an empty extension,
    // while "a.b/Title.PNG" gives ".png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    std::string extension = file.substr(dot);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // plain char can hold for UTF-8 bytes.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

}  // namespace

void registerViewer(const std::string& extension, ViewerMaker maker) {
    // A second registration for the same extension replaces the first. Lookups use lower case, so
    // a key with capitals would not be found.
    makers()[extension] = std::move(maker);
}

void registerBuiltInViewers() {
    registerViewer(".png", makePictureScene);
    registerViewer(".json", makeJsonScene);  // layouts, else skeletons
}

engine::Scene* createViewerScene(const std::string& file, const std::string& animation,
                                 const std::string& skin) {
    std::string extension = lowerExtension(file);
    auto maker = makers().find(extension);
    if (maker == makers().end()) {
        std::string known;
        for (const auto& entry : makers()) known += " " + entry.first;
        engine::log("host", "cannot preview %s: no viewer for '%s' files (known:%s)", file.c_str(),
                    extension.c_str(), known.c_str());
        return nullptr;
    }
    // A name in the asset pack first, then a path as the shell gave it.
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // Stays empty unless one of the two lookups below succeeds, which is what the check after them
    // relies on.
    std::string fullPath;
    if (files->isFileExist(file)) {
        fullPath = files->fullPathForFilename(file);
    } else {
        std::error_code error;
        // The error_code overloads report failure through `error` instead of throwing, so a bad
        // path ends in the logged null below.
        std::filesystem::path local = std::filesystem::absolute(file, error);
        if (!error && std::filesystem::is_regular_file(local, error))
            fullPath = local.lexically_normal().string();
    }
    if (fullPath.empty()) {
        engine::log("host", "cannot preview %s: no such file in the assets or here", file.c_str());
        return nullptr;
    }
    return maker->second(fullPath, animation, skin);
}

}  // namespace host
