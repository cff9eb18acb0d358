// SpriteFrameCache.h — the sprite frames of property-list sprite sheets, by frame name: a sheet
// file lists where each picture lies in its texture (rectangle, quarter turn, trim offset,
// untrimmed size). Layouts load sheets; sprites are made from frames by name. Frames nobody
// holds are dropped when the director purges its cached data. Process-wide; main thread only.
#pragma once

#include "engine/base/Ref.h"

#include <cstddef>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace engine {

class PlistValue;
class SpriteFrame;
class Texture2D;

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();

    // Reads a sheet (formats 0 to 3). The texture is the one its metadata names, beside the sheet,
    // else the sheet's own name with ".png". A sheet already loaded is not read again. False
    // (logged) when the sheet or its texture cannot be read; frames that lie outside the texture
    // are skipped (logged) and the rest are added.
    bool addSpriteFramesWithFile(const std::string& plist);
    // The same with the texture named by the caller (found through the search paths).
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    bool addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    // A frame made in code; it replaces one of the same name.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;

    // The frame of that name (or alias). Null (logged) when there is none.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    std::size_t getSpriteFrameCount() const { return _frames.size(); }

    void removeSpriteFrames();
    // Drops the frames only the cache holds; their sheets count as not loaded any more.
    void removeUnusedSpriteFrames();
    void removeSpriteFrameByName(const std::string& name);
    // Drops the frames that sheet added (not those a later sheet of the same names replaced).
    void removeSpriteFramesFromFile(const std::string& plist);

private:
    struct Entry {
        RefPtr<SpriteFrame> frame;
        std::string sheet;  // full path of the sheet that added it; empty when added in code
    };

    SpriteFrameCache() = default;
    bool addSheet(const std::string& sheetPath, const PlistValue& root, Texture2D* texture);
    void dropAliasesOf(const std::string& name);

    std::unordered_map<std::string, Entry> _frames;
    std::unordered_map<std::string, std::string> _aliases;  // alias -> frame name
    std::unordered_set<std::string> _loadedSheets;          // full paths
};

}  // namespace engine
