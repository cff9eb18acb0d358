// FontFreeTypeSystemWeb.cpp — a page has no installed fonts: every system-font label draws with the
// font the pack carries for it (the face fontconfig picks on the desktop for the game's Chinese,
// cut down to the characters of the game's texts), and there is nothing else to fall back to.
#include "engine/textures/FontFreeTypeSystem.h"

#include "engine/io/FileUtils.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

constexpr const char* kPackFont = "fonts/system.otf";

FontLocation packFont() {
    std::string path = FileUtils::getInstance()->fullPathForFilename(kPackFont);
    if (path.empty()) return {};
    return {path, 0};
}

}  // namespace

FontLocation findSystemFont(const std::string& family) {
    FontLocation location = packFont();
    if (location.empty()) log("FontFreeTypeSystem", "the pack has no %s for the family '%s'", kPackFont, family.c_str());
    return location;
}

FontLocation findFallbackFont(const std::string&, char32_t) { return packFont(); }

}  // namespace engine
