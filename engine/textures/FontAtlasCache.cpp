// FontAtlasCache.cpp — atlases by key, font files resolved once per request, bitmap-font pages
// loaded beside their .fnt file, and the purge hook.
#include "engine/textures/FontAtlasCache.h"

#include "engine/base/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/platform/Log.h"
#include "engine/textures/BitmapFontFile.h"
#include "engine/textures/FontAtlas.h"
#include "engine/textures/FontFreeType.h"
#include "engine/textures/FontFreeTypeSystem.h"
#include "engine/textures/TextureCache.h"

#include <algorithm>
#include <unordered_map>

namespace engine {
namespace {

// Builds font atlases on request and keeps them in one map under a text key made from the kind of
// font, its name and its settings. Each getter returns the stored atlas when the key is known;
// otherwise it loads the font, builds the atlas and stores it. Failures are not stored, so the
// same request is tried afresh next time. The map holds one reference to each atlas, and
// removeUnusedAtlases drops those that nobody else holds, so a caller must retain an atlas it
// wants to keep.
constexpr const char* kTag = "FontAtlasCache";
constexpr int kMaxOutline = 64;

using AtlasMap = std::unordered_map<std::string, RefPtr<FontAtlas>>;

// Lives for the process, like the director whose purge reaches it; never destroyed, so no
// texture is freed after GL is gone.
AtlasMap& atlases() {
    // The initialiser runs once, on the first use of the map, so the purge hook is registered a
    // single time.
    static AtlasMap* map = [] {
        Director::getInstance()->addPurgeHook(&FontAtlasCache::removeUnusedAtlases);
        return new AtlasMap();
    }();
    return *map;
}

// Size 24 with outline 2 gives "|24.000000|2". Sizes that agree to six decimals share an atlas.
std::string sizeKey(float size, int outlineSize) {
    return "|" + std::to_string(size) + "|" + std::to_string(outlineSize);
}

FontAtlas* cached(const std::string& key) {
    auto found = atlases().find(key);
    return found == atlases().end() ? nullptr : found->second.get();
}

// Passes null through without storing it, so a failed build leaves no entry behind.
FontAtlas* store(const std::string& key, FontAtlas* atlas) {
    if (atlas) atlases()[key] = atlas;
    return atlas;
}

// An outline below 0 is treated as none and one above kMaxOutline is cut to it before the face is
// opened.
FontAtlas* freeTypeAtlas(const std::string& key, const FontLocation& font, float size, int outlineSize,
                         const std::string& fallbackFamily) {
    FontFreeType* face =
        FontFreeType::create(font.path, font.faceIndex, size, std::clamp(outlineSize, 0, kMaxOutline));
    return face ? store(key, FontAtlas::createWithFreeType(face, fallbackFamily)) : nullptr;
}

// A page picture named in a .fnt file must stay beside it: no absolute path, no "..".
bool isSafePageName(const std::string& name) {
    if (name.empty() || name[0] == '/') return false;
    size_t start = 0;
    // After a trailing slash `start` equals the length; compare accepts that position and sees an
    // empty part.
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        // Compares whole path parts, split at both kinds of slash: "../a.png" is refused, while
        // "a..b.png" passes.
        if (name.compare(start, end == std::string::npos ? std::string::npos : end - start, "..") == 0)
            return false;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return true;
}

}  // namespace

FontAtlas* FontAtlasCache::getFontAtlasTTF(const std::string& fontFile, float size, int outlineSize) {
    if (fontFile.empty()) {
        log(kTag, "no font file given");
        return nullptr;
    }
    std::string fullPath = FileUtils::getInstance()->fullPathForFilename(fontFile);
    if (fullPath.empty()) return nullptr;  // logged by the lookup
    // Keyed by the resolved path, so different names that lead to the same file share one atlas.
    std::string key = "ttf|" + fullPath + sizeKey(size, outlineSize);
    if (FontAtlas* atlas = cached(key)) return atlas;
    return freeTypeAtlas(key, {fullPath, 0}, size, outlineSize, "");
}

FontAtlas* FontAtlasCache::getFontAtlasSystem(const std::string& family, float size, int outlineSize) {
    // Keyed by the family as asked for, so the search for an installed font runs only when the key
    // is new.
    std::string key = "system|" + family + sizeKey(size, outlineSize);
    if (FontAtlas* atlas = cached(key)) return atlas;
    FontLocation font = findSystemFont(family);
    return font.empty() ? nullptr : freeTypeAtlas(key, font, size, outlineSize, family);
}

FontAtlas* FontAtlasCache::getFontAtlasBMFont(const std::string& fntFile, const Vec2& imageOffset) {
    FileUtils* files = FileUtils::getInstance();
    std::string fullPath = fntFile.empty() ? std::string() : files->fullPathForFilename(fntFile);
    if (fullPath.empty()) {
        log(kTag, "bitmap font '%s' not found", fntFile.c_str());
        return nullptr;
    }
    // The image offset belongs in the key because it is built into every letter's rectangle.
    std::string key =
        "fnt|" + fullPath + "|" + std::to_string(imageOffset.x) + "," + std::to_string(imageOffset.y);
    if (FontAtlas* atlas = cached(key)) return atlas;

    std::string text, error;
    BitmapFontData font;
    if (!files->readFile(fullPath, text)) return nullptr;  // logged by the read
    if (!parseBitmapFont(text, font, error)) {
        log(kTag, "%s is not a usable bitmap font: %s", fullPath.c_str(), error.c_str());
        return nullptr;
    }
    // After a successful parse a non-empty error lists what was dropped; the font is still used.
    if (!error.empty()) log(kTag, "%s: %s", fullPath.c_str(), error.c_str());

    // Keeps the slash: "fonts/a.fnt" gives "fonts/". Without a slash, npos + 1 wraps to 0 and the
    // folder is empty.
    std::string folder = fullPath.substr(0, fullPath.find_last_of('/') + 1);
    std::vector<RefPtr<Texture2D>> pages;
    for (const std::string& page : font.pages) {
        if (page.empty()) {
            // A null entry holds the place of an unused id, since letters find their page by
            // index.
            pages.emplace_back();
            continue;
        }
        if (!isSafePageName(page)) {
            log(kTag, "%s: page picture '%s' is outside the font's folder; the font is refused",
                fullPath.c_str(), page.c_str());
            return nullptr;
        }
        Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(folder + page);
        if (!texture) {
            log(kTag, "%s: page picture '%s' cannot be loaded; the font is refused", fullPath.c_str(),
                page.c_str());
            return nullptr;
        }
        // Holds a reference to each picture while the rest load, until the atlas has its own.
        pages.emplace_back(texture);
    }
    return store(key, FontAtlas::createWithBitmapFont(font, pages, imageOffset));
}

void FontAtlasCache::removeUnusedAtlases() {
    bool droppedPictures = false;
    for (auto entry = atlases().begin(); entry != atlases().end();) {
        // A count of 1 means that only this map still holds the atlas.
        if (entry->second->getReferenceCount() == 1) {
            // Read before the erase, which destroys the key. Only bitmap fonts take pictures from
            // the texture cache; FreeType atlases make their own textures, so dropping them needs
            // no second pass there.
            droppedPictures = droppedPictures || entry->first.starts_with("fnt|");
            entry = atlases().erase(entry);
        } else {
            ++entry;
        }
    }
    // The director freed unused textures before calling us; the pages we just let go are unused now.
    if (droppedPictures) Director::getInstance()->getTextureCache()->removeUnusedTextures();
}

std::size_t FontAtlasCache::getAtlasCount() { return atlases().size(); }

}  // namespace engine
