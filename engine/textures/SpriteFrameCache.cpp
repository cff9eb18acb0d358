// SpriteFrameCache.cpp — reading sprite-sheet property lists (formats 0 to 3), checking each frame
// against its texture, and the frame map with its aliases and sheet bookkeeping.
#include "engine/textures/SpriteFrameCache.h"

#include "engine/base/CharsConv.h"
#include "engine/base/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PropertyList.h"
#include "engine/io/RelativePath.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/platform/Log.h"
#include "engine/textures/TextureCache.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

namespace engine {
namespace {

// Turns a property list into named frames of one texture. A load resolves the list's path, parses
// it, gets the texture, then reads each entry into a geometry, checks it against the texture's
// pixel size and stores a frame with the sheet path it came from. Lookups try frame names first,
// then aliases. The set of loaded sheets makes repeated loads return at once, so code that drops
// frames of a sheet must also unmark it, or they could not be loaded again.
constexpr const char* kTag = "SpriteFrameCache";

// Filled by readFrame, which replaces an original size with a zero side by the rect's own size
// before returning it.
struct FrameGeometry {
    Rect rect;  // upright size; stored rotated it covers height × width of the texture
    bool rotated = false;
    Vec2 offset;
    Size originalSize;
};

// The numbers of a "{x,y}" or "{{x,y},{w,h}}" string, exactly `count` of them, all finite.
std::optional<std::vector<float>> numbersIn(std::string_view text, std::size_t count) {
    std::vector<float> numbers;
    const char* at = text.data();
    const char* end = text.data() + text.size();
    // Braces, commas and blanks are all skipped alike, so only the numbers and their order matter:
    // "{{2,4},{30,50}}" gives 2, 4, 30, 50.
    while (at < end) {
        char c = *at;
        if (c == '{' || c == '}' || c == ',' || c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            ++at;
            continue;
        }
        float value = 0;
        auto [next, error] = engine::fromChars(at, end, value);
        // The size test stops at the first number too many; the check after the loop catches too
        // few, including none at all.
        if (error != std::errc() || !std::isfinite(value) || numbers.size() == count) return std::nullopt;
        numbers.push_back(value);
        at = next;
    }
    if (numbers.size() != count) return std::nullopt;
    return numbers;
}

std::optional<Rect> rectIn(const PlistValue& value) {
    auto n = numbersIn(value.asString(), 4);
    if (!n) return std::nullopt;
    return Rect{(*n)[0], (*n)[1], (*n)[2], (*n)[3]};
}

std::optional<Vec2> pointIn(const PlistValue& value) {
    auto n = numbersIn(value.asString(), 2);
    if (!n) return std::nullopt;
    return Vec2{(*n)[0], (*n)[1]};
}

// Format 0 writes plain numbers; 1 and 2 strings (2 adds the quarter turn); 3 other key names.
std::optional<FrameGeometry> readFrame(const PlistValue& entry, int format) {
    FrameGeometry g;
    if (format == 0) {
        // Only the position and size are mandatory in format 0; offset and original size are
        // checked for finiteness further down with the other formats.
        for (const char* key : {"x", "y", "width", "height"})
            if (!entry[key].isNumber() || !std::isfinite(entry[key].asReal())) return std::nullopt;
        g.rect = {entry["x"].asFloat(), entry["y"].asFloat(), entry["width"].asFloat(),
                  entry["height"].asFloat()};
        g.offset = {entry["offsetX"].asFloat(), entry["offsetY"].asFloat()};
        // Format 0 accepts a negative original size by dropping its sign, while the string formats
        // refuse one in the check below.
        g.originalSize = {std::fabs(entry["originalWidth"].asFloat()),
                          std::fabs(entry["originalHeight"].asFloat())};
    } else {
        bool three = format == 3;
        std::optional<Rect> rect = rectIn(entry[three ? "textureRect" : "frame"]);
        if (!rect) return std::nullopt;
        g.rect = *rect;
        const PlistValue& offset = entry[three ? "spriteOffset" : "offset"];
        // An absent offset keeps the default, but one that is present and unreadable rejects the
        // whole frame. The source size below follows the same rule.
        if (!offset.isNull()) {
            std::optional<Vec2> point = pointIn(offset);
            if (!point) return std::nullopt;
            g.offset = *point;
        }
        const PlistValue& size = entry[three ? "spriteSourceSize" : "sourceSize"];
        if (!size.isNull()) {
            std::optional<Vec2> point = pointIn(size);
            if (!point) return std::nullopt;
            g.originalSize = {point->x, point->y};
        }
        // Format 1 has no rotation, so a "rotated" key in such a sheet is ignored.
        if (format >= 2) g.rotated = entry[three ? "textureRotated" : "rotated"].asBool(false);
    }
    if (!std::isfinite(g.offset.x) || !std::isfinite(g.offset.y) || !std::isfinite(g.originalSize.width) ||
        !std::isfinite(g.originalSize.height) || g.originalSize.width < 0 || g.originalSize.height < 0)
        return std::nullopt;
    // One zero side is enough to replace both: an original size of 0 × 40 with a 30 × 50 rect
    // becomes 30 × 50.
    if (g.originalSize.width == 0 || g.originalSize.height == 0) g.originalSize = g.rect.size;
    return g;
}

// Swaps the sides of a rotated frame before comparing. A 30 × 50 rect at (10, 20) in a 64 × 64
// texture fits when rotated (10 + 50 = 60, 20 + 30 = 50) but not upright (20 + 50 = 70). Empty
// rects and negative origins fail too.
bool liesInside(const FrameGeometry& g, const Texture2D& texture) {
    float wide = g.rotated ? g.rect.size.height : g.rect.size.width;
    float high = g.rotated ? g.rect.size.width : g.rect.size.height;
    return g.rect.size.width > 0 && g.rect.size.height > 0 && g.rect.origin.x >= 0 && g.rect.origin.y >= 0 &&
           g.rect.origin.x + wide <= static_cast<float>(texture.getPixelsWide()) &&
           g.rect.origin.y + high <= static_cast<float>(texture.getPixelsHigh());
}

// A sheet is a dictionary with a "frames" dictionary; null (logged) otherwise.
std::optional<PlistValue> readSheet(const std::string& fullPath) {
    PlistValue root = loadPropertyListFile(fullPath);
    if (!root["frames"].isDict()) {
        if (!root.isNull()) log(kTag, "%s: not a sprite sheet (no frames)", fullPath.c_str());
        return std::nullopt;
    }
    return root;
}

std::string withPngExtension(const std::string& path) {
    std::size_t dot = path.find_last_of('.'), slash = path.find_last_of('/');
    // A dot counts only after the last slash: "ui/menu.plist" becomes "ui/menu.png", while
    // "v1.2/menu" has no extension and becomes "v1.2/menu.png".
    bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? path.substr(0, dot) : path) + ".png";
}

// The texture a sheet names, beside it; else the sheet's own name with ".png".
std::string sheetTexturePath(const std::string& sheetPath, const PlistValue& root) {
    std::string named = root["metadata"]["textureFileName"].asString("");
    if (!named.empty()) {
        std::string path = resolveBesideFile(sheetPath, named);
        if (path.empty())
            log(kTag, "%s: texture name %s leaves the folder; ignored", sheetPath.c_str(), named.c_str());
        else if (FileUtils::getInstance()->isFileExist(path))
            return path;
    }
    // Reached when no texture is named, or the named one leaves the folder or does not exist. This
    // path is not checked here; the caller finds out when the texture fails to load.
    return withPngExtension(sheetPath);
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    // Lives for the process like the director whose purge reaches it; never destroyed, so no
    // texture is freed after GL is gone.
    static SpriteFrameCache* cache = [] {
        auto* instance = new SpriteFrameCache();
        // Registered once, with the instance's creation. The hook captures the pointer, which
        // stays valid because the instance is never deleted.
        Director::getInstance()->addPurgeHook([instance] {
            // The director frees unused textures before its hooks run: the sheet textures that
            // only the dropped frames held are freed now.
            std::size_t before = instance->getSpriteFrameCount();
            instance->removeUnusedSpriteFrames();
            if (instance->getSpriteFrameCount() < before)
                Director::getInstance()->getTextureCache()->removeUnusedTextures();
        });
        return instance;
    }();
    return cache;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    std::string fullPath = FileUtils::getInstance()->fullPathForFilename(plist);
    if (fullPath.empty()) return false;  // logged by the lookup
    // Sheets are keyed by resolved path, so two spellings that resolve alike load once.
    if (_loadedSheets.count(fullPath)) return true;
    std::optional<PlistValue> root = readSheet(fullPath);
    if (!root) return false;
    // The texture comes before any frame because addSheet checks frames against its size; a
    // failure here leaves the cache as it was.
    Texture2D* texture =
        Director::getInstance()->getTextureCache()->addImage(sheetTexturePath(fullPath, *root));
    if (!texture) {
        log(kTag, "%s: its texture cannot be loaded", fullPath.c_str());
        return false;
    }
    return addSheet(fullPath, *root, texture);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    std::string fullPath = FileUtils::getInstance()->fullPathForFilename(plist);
    if (fullPath.empty()) return false;
    // A sheet that is already loaded keeps its first texture; `textureFile` is then not even
    // looked at.
    if (_loadedSheets.count(fullPath)) return true;
    std::optional<PlistValue> root = readSheet(fullPath);
    if (!root) return false;
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(textureFile);
    if (!texture) {
        log(kTag, "%s: the texture %s cannot be loaded", fullPath.c_str(), textureFile.c_str());
        return false;
    }
    return addSheet(fullPath, *root, texture);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
    // Tested before the loaded check, so a null texture gives false even for a sheet already in
    // the cache.
    if (!texture) {
        log(kTag, "%s: no texture given", plist.c_str());
        return false;
    }
    std::string fullPath = FileUtils::getInstance()->fullPathForFilename(plist);
    if (fullPath.empty()) return false;
    if (_loadedSheets.count(fullPath)) return true;
    std::optional<PlistValue> root = readSheet(fullPath);
    return root && addSheet(fullPath, *root, texture);
}

bool SpriteFrameCache::addSheet(const std::string& sheetPath, const PlistValue& root, Texture2D* texture) {
    int format = root["metadata"]["format"].asInt(0);
    if (format < 0 || format > 3) {
        log(kTag, "%s: sheet format %d is not supported", sheetPath.c_str(), format);
        return false;
    }
    // A bad entry costs only itself. The sheet still counts as loaded, so adding it again does not
    // retry the skipped frames.
    for (const auto& [name, entry] : root["frames"].asDict()) {
        std::optional<FrameGeometry> g = entry.isDict() ? readFrame(entry, format) : std::nullopt;
        if (!g || !liesInside(*g, *texture)) {
            log(kTag, "%s: frame %s is malformed or outside its texture; skipped", sheetPath.c_str(),
                name.c_str());
            continue;
        }
        // Not autoreleased: a purge later in this frame must see the cache as its only holder.
        RefPtr<SpriteFrame> frame(new SpriteFrame());
        // Gives up the reference that came with `new`, leaving the RefPtr's. Once this local is
        // gone the map's copy is the only one, which is what removeUnusedSpriteFrames tests for.
        frame->release();
        frame->init(texture, g->rect, g->rotated, g->offset, g->originalSize);
        // Must precede the alias loop: it clears the aliases of an earlier frame of this name, and
        // run later it would delete the new ones.
        dropAliasesOf(name);
        _frames[name] = {frame, sheetPath};
        for (const PlistValue& alias : entry["aliases"].asArray())
            if (alias.isString() && !alias.asString().empty()) _aliases[alias.asString()] = name;
    }
    _loadedSheets.insert(sheetPath);
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) {
        log(kTag, "addSpriteFrame %s: null frame ignored", name.c_str());
        return;
    }
    dropAliasesOf(name);
    // The sheet path stays empty, so removing this frame later unmarks no sheet.
    _frames[name] = {frame, {}};
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    FileUtils* files = FileUtils::getInstance();
    // The existence test comes first because the path lookup logs a missing file, and a mere query
    // should stay quiet.
    return files->isFileExist(plist) && _loadedSheets.count(files->fullPathForFilename(plist));
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto found = _frames.find(name);
    if (found == _frames.end()) {
        auto alias = _aliases.find(name);
        // Follows one step only: an alias must point at a frame name, not at another alias.
        if (alias != _aliases.end()) found = _frames.find(alias->second);
    }
    if (found == _frames.end()) {
        log(kTag, "no sprite frame named %s", name.c_str());
        return nullptr;
    }
    // The caller gets no reference of its own and must retain the frame to keep it past a purge.
    return found->second.frame.get();
}

void SpriteFrameCache::removeSpriteFrames() {
    // Frames retained elsewhere live on; the cache only drops its own references.
    _frames.clear();
    _aliases.clear();
    _loadedSheets.clear();
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    for (auto it = _frames.begin(); it != _frames.end();) {
        // A count of one means the map is the only holder.
        if (it->second.frame->getReferenceCount() == 1) {
            // Losing a single frame unmarks its sheet, so the next add reads the file again and
            // restores it. Frames still in use stay cached until then.
            _loadedSheets.erase(it->second.sheet);
            // Copied because the erase destroys the key, and the name is still needed for the
            // aliases.
            std::string name = it->first;
            it = _frames.erase(it);
            dropAliasesOf(name);
        } else {
            ++it;
        }
    }
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    // Looks at frame names only; passing an alias removes nothing.
    auto found = _frames.find(name);
    if (found == _frames.end()) return;
    // Read through the iterator, so this has to come before the erase.
    _loadedSheets.erase(found->second.sheet);
    _frames.erase(found);
    dropAliasesOf(name);
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    FileUtils* files = FileUtils::getInstance();
    if (!files->isFileExist(plist)) return;
    std::string fullPath = files->fullPathForFilename(plist);
    std::erase_if(_frames, [&](const auto& entry) {
        // Compares the recorded origin, so a frame of this sheet that was since replaced by
        // another sheet or by addSpriteFrame stays.
        if (entry.second.sheet != fullPath) return false;
        std::erase_if(_aliases, [&](const auto& alias) { return alias.second == entry.first; });
        return true;
    });
    _loadedSheets.erase(fullPath);
}

void SpriteFrameCache::dropAliasesOf(const std::string& name) {
    // The map is keyed by alias, so finding those that point at a frame takes a pass over all of
    // them.
    std::erase_if(_aliases, [&](const auto& alias) { return alias.second == name; });
}

}  // namespace engine
