// tiled_map.cpp — fuzzes the TMX reader with arbitrary bytes: malformed or absurd maps must be
// logged and refused, never crash, hang or claim unbounded memory; an accepted map must hold
// exactly width × height ids in every layer. Tile-set files it names are looked up beside a
// folder that does not exist.
#include "engine/nodes/TMXTiledMapReader.h"
#include "engine/platform/Log.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::setLogToStderr(false), true);
    (void)quiet;
    std::optional<engine::TMXMapInfo> map = engine::parseTMXMap(
        std::string_view(reinterpret_cast<const char*>(data), size), "/nonexistent-fuzz/map.tmx");
    if (!map) return 0;
    if (map->width <= 0 || map->height <= 0 || map->tileSize.width <= 0 || map->tileSize.height <= 0)
        std::abort();
    for (const engine::TMXLayerInfo& layer : map->layers)
        if (layer.gids.size() !=
            static_cast<std::size_t>(layer.width) * static_cast<std::size_t>(layer.height))
            std::abort();
    for (std::size_t i = 1; i < map->tilesets.size(); ++i)
        if (map->tilesets[i - 1].firstGid > map->tilesets[i].firstGid) std::abort();
    return 0;
}
