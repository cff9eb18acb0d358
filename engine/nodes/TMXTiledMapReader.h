// TMXTiledMapReader.h — reads orthogonal TMX maps (and the .tsx tile sets they name) into plain
// data: map and tile sizes, tile sets with their pictures, and each tile layer's global ids
// decoded from CSV, base64 (raw, zlib or gzip) or <tile> elements. TMXTiledMap builds its nodes
// from the result. Malformed or absurd files are refused with one log line.
#pragma once

#include "engine/math/Geometry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The top bits of a global id: horizontal, vertical, anti-diagonal flips and the hexagonal turn.
constexpr uint32_t kTMXTileFlagsMask = 0xF0000000u;

struct TMXTilesetInfo {
    std::string name;
    uint32_t firstGid = 1;
    Size tileSize;          // pixels
    int spacing = 0;        // pixels between tiles in the picture
    int margin = 0;         // pixels around them at the picture's border
    int columns = 0;        // 0 when the file does not say: the picture's width decides
    Vec2 tileOffset;        // pixels, y down as in the file
    std::string imagePath;  // full path; empty for a tile set of separate pictures (not drawn)
};

struct TMXLayerInfo {
    std::string name;
    int width = 0, height = 0;  // tiles
    float opacity = 1;
    bool visible = true;
    Vec2 offset;                 // pixels, y down as in the file
    std::vector<uint32_t> gids;  // width × height, rows from the top, flags still set
};

struct TMXMapInfo {
    int width = 0, height = 0;             // tiles
    Size tileSize;                         // pixels of one grid cell
    std::vector<TMXTilesetInfo> tilesets;  // ascending first global id
    std::vector<TMXLayerInfo> layers;      // drawing order, bottom first
};

// `mapPath` is the map's full path: the pictures and tile-set files it names are found beside it.
std::optional<TMXMapInfo> parseTMXMap(std::string_view xml, const std::string& mapPath);
// Reads the file through the file utilities. Null (logged) when it is missing or refused.
std::optional<TMXMapInfo> loadTMXMapFile(const std::string& file);

}  // namespace engine
