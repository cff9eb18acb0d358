// TMXTiledMapReader.cpp — the <map>, <tileset> and <layer> elements and the layer data encodings.
// Sizes are bounded so that a small file cannot ask for unbounded memory.
#include "engine/nodes/TMXTiledMapReader.h"

#include "engine/base/CharsConv.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Inflate.h"
#include "engine/io/PropertyList.h"
#include "engine/io/RelativePath.h"
#include "engine/platform/Log.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

// Turns the XML text of a map into a TMXMapInfo, or into nothing as soon as one part is refused.
// Loading a file looks up its full path, reads the text and hands both to the parser, which runs a
// short-lived Reader over them. The reader takes the map's sizes first, then the tile sets, then
// the layers, because a layer without a size of its own falls back to the map's. Sizes are checked
// before the cell storage they govern is filled. A failure is logged where it is found and travels
// up as an empty optional, so a caller never receives half a map.
constexpr const char* kTag = "TMXTiledMap";
constexpr int kMaxSide = 4096;                  // tiles along one side of a map or layer
// 4194304 cells, less than the 16777216 of a 4096 × 4096 square: two sides can each be in range
// and their product still be refused. 4096 × 1024 fits exactly.
constexpr std::size_t kMaxCells = 1u << 22;     // tiles in one layer
// Room for four layers of the largest size allowed.
constexpr std::size_t kMaxAllCells = 1u << 24;  // tiles in all layers together
constexpr int kMaxTilePixels = 4096;

class Reader {
public:
    // Keeps a reference to the path, not a copy, so the string must outlive the reader.
    explicit Reader(const std::string& mapPath) : _mapPath(mapPath) {}

    std::optional<TMXMapInfo> read(std::string_view xml) {
        pugi::xml_document document;
        if (!document.load_buffer(xml.data(), xml.size())) return fail("not XML");
        pugi::xml_node map = document.child("map");
        if (!map) return fail("no <map> element");
        // A missing attribute counts as orthogonal; one that is present must match exactly.
        if (std::strcmp(map.attribute("orientation").as_string("orthogonal"), "orthogonal") != 0)
            return fail("only orthogonal maps are supported");
        if (map.attribute("infinite").as_int(0) != 0) return fail("infinite maps are not supported");

        TMXMapInfo info;
        // A missing width or height reads as 0, which sideOk refuses.
        info.width = map.attribute("width").as_int(0);
        info.height = map.attribute("height").as_int(0);
        // The sides are tested first, so the casts to size_t see positive numbers and the product
        // cannot wrap.
        if (!sideOk(info.width) || !sideOk(info.height) ||
            std::size_t(info.width) * std::size_t(info.height) > kMaxCells)
            return fail("map size out of range");
        int tileWidth = map.attribute("tilewidth").as_int(0),
            tileHeight = map.attribute("tileheight").as_int(0);
        if (!tilePixelsOk(tileWidth) || !tilePixelsOk(tileHeight)) return fail("tile size out of range");
        info.tileSize = {float(tileWidth), float(tileHeight)};

        for (pugi::xml_node tileset : map.children("tileset")) {
            std::optional<TMXTilesetInfo> parsed = readTilesetReference(tileset);
            // One bad tile set refuses the whole map; the reason was logged where it was found.
            if (!parsed) return std::nullopt;
            info.tilesets.push_back(std::move(*parsed));
        }
        // Puts the tile sets in the ascending order that TMXMapInfo promises, whatever order the
        // file has. Being stable, the sort leaves sets with equal first ids in file order.
        std::stable_sort(info.tilesets.begin(), info.tilesets.end(),
                         [](const auto& a, const auto& b) { return a.firstGid < b.firstGid; });

        std::size_t allCells = 0;
        for (pugi::xml_node layer : map.children("layer")) {
            std::optional<TMXLayerInfo> parsed = readLayer(layer, info);
            if (!parsed) return std::nullopt;
            // Counted after decoding, so memory can briefly hold one layer beyond the total,
            // itself bounded by kMaxCells.
            allCells += parsed->gids.size();
            if (allCells > kMaxAllCells) return fail("too many tiles in all layers");
            info.layers.push_back(std::move(*parsed));
        }
        return info;
    }

private:
    static bool sideOk(int tiles) { return tiles > 0 && tiles <= kMaxSide; }
    static bool tilePixelsOk(int pixels) { return pixels > 0 && pixels <= kMaxTilePixels; }

    // Returning nullopt_t lets a function with any optional result log and leave in one statement.
    std::nullopt_t fail(const char* why) const {
        log(kTag, "%s: %s; map refused", _mapPath.c_str(), why);
        return std::nullopt;
    }
    std::nullopt_t failLayer(const char* name, const char* why) const {
        log(kTag, "%s: layer '%s': %s; map refused", _mapPath.c_str(), name, why);
        return std::nullopt;
    }

    // An inline tile set, or one in a .tsx file beside the map; the first global id is the map's.
    std::optional<TMXTilesetInfo> readTilesetReference(pugi::xml_node element) {
        // Read as 64 bits so that the range test comes before the narrowing: cast directly,
        // 4294967297 would become 1. The upper bound keeps first ids below the four flag bits of
        // kTMXTileFlagsMask, so the largest one accepted is 0x0FFFFFFF.
        long long firstGid = element.attribute("firstgid").as_llong(0);
        if (firstGid < 1 || firstGid >= (1ll << 28)) return fail("tile set without a valid firstgid");
        const char* source = element.attribute("source").as_string();
        // An inline tile set lives in the map file, so its picture is looked for beside the map.
        if (!*source) return readTileset(element, _mapPath, static_cast<uint32_t>(firstGid));

        std::string path = resolveBesideFile(_mapPath, source);
        if (path.empty()) return fail("a tile set file name leaves the map's folder");
        std::string text;
        if (!FileUtils::getInstance()->readFile(path, text)) return fail("a tile set file cannot be read");
        // Local to this call: readTileset copies the strings it keeps, so nothing in the result
        // points into this document.
        pugi::xml_document document;
        if (!document.load_buffer(text.data(), text.size()) || !document.child("tileset"))
            return fail("a tile set file is not a <tileset>");
        // The .tsx file's own full path becomes the owner, so a picture it names is found beside
        // the .tsx and not beside the map. The first id comes from the map because the same .tsx
        // can start at a different id in another map.
        return readTileset(document.child("tileset"), FileUtils::getInstance()->fullPathForFilename(path),
                           static_cast<uint32_t>(firstGid));
    }

    // `ownerPath`: the file holding the element, which its picture is found beside.
    std::optional<TMXTilesetInfo> readTileset(pugi::xml_node element, const std::string& ownerPath,
                                              uint32_t firstGid) {
        TMXTilesetInfo tileset;
        tileset.firstGid = firstGid;
        tileset.name = element.attribute("name").as_string();
        int tileWidth = element.attribute("tilewidth").as_int(0),
            tileHeight = element.attribute("tileheight").as_int(0);
        if (!tilePixelsOk(tileWidth) || !tilePixelsOk(tileHeight))
            return fail("a tile set's tile size is out of range");
        tileset.tileSize = {float(tileWidth), float(tileHeight)};
        tileset.spacing = element.attribute("spacing").as_int(0);
        tileset.margin = element.attribute("margin").as_int(0);
        tileset.columns = element.attribute("columns").as_int(0);
        // A columns value of 0 passes, since it stands for a count the file does not give.
        if (tileset.spacing < 0 || tileset.spacing > kMaxTilePixels || tileset.margin < 0 ||
            tileset.margin > kMaxTilePixels || tileset.columns < 0 || tileset.columns > kMaxTilePixels)
            return fail("a tile set's spacing, margin or columns are out of range");
        if (pugi::xml_node offset = element.child("tileoffset"))
            tileset.tileOffset = {finite(offset.attribute("x").as_float(0)),
                                  finite(offset.attribute("y").as_float(0))};
        // A set without a picture is kept with an empty imagePath rather than refused, so its
        // first id still takes its place in the sorted list.
        if (pugi::xml_node image = element.child("image")) {
            const char* source = image.attribute("source").as_string();
            tileset.imagePath = resolveBesideFile(ownerPath, source);
            if (tileset.imagePath.empty())
                return fail("a tile set picture name is missing or leaves the folder");
        } else {
            log(kTag, "%s: tile set '%s' has no single picture; its tiles are not drawn", _mapPath.c_str(),
                tileset.name.c_str());
        }
        return tileset;
    }

    // Replaces NaN and infinities by 0, so a strange offset in the file cannot spread into later
    // position arithmetic.
    static float finite(float value) { return std::isfinite(value) ? value : 0; }

    // Reads the layer's attributes, then picks one of three decoders by the data's encoding and
    // compression. Each decoder fills the still empty gids and succeeds only with exactly width ×
    // height entries.
    std::optional<TMXLayerInfo> readLayer(pugi::xml_node element, const TMXMapInfo& map) {
        TMXLayerInfo layer;
        layer.name = element.attribute("name").as_string();
        layer.width = element.attribute("width").as_int(map.width);
        layer.height = element.attribute("height").as_int(map.height);
        if (!sideOk(layer.width) || !sideOk(layer.height) ||
            std::size_t(layer.width) * std::size_t(layer.height) > kMaxCells)
            return failLayer(layer.name.c_str(), "size out of range");
        float opacity = element.attribute("opacity").as_float(1);
        // 1.5 becomes 1 and -0.2 becomes 0. A non-finite value is replaced before the clamp,
        // because NaN would pass through it.
        layer.opacity = std::isfinite(opacity) ? std::clamp(opacity, 0.f, 1.f) : 1;
        layer.visible = element.attribute("visible").as_int(1) != 0;
        layer.offset = {finite(element.attribute("offsetx").as_float(0)),
                        finite(element.attribute("offsety").as_float(0))};

        pugi::xml_node data = element.child("data");
        if (!data) return failLayer(layer.name.c_str(), "no <data>");
        std::size_t cells = std::size_t(layer.width) * std::size_t(layer.height);
        std::string encoding = data.attribute("encoding").as_string();
        std::string compression = data.attribute("compression").as_string();
        bool decoded = false;
        // With neither attribute present the cells are <tile> elements. Compression goes with
        // base64 alone; naming it for CSV or for elements ends in the unsupported branch.
        if (encoding.empty() && compression.empty())
            decoded = readTileElements(data, cells, layer.gids);
        else if (encoding == "csv" && compression.empty())
            decoded = readCsv(data.child_value(), cells, layer.gids);
        else if (encoding == "base64")
            decoded = readBase64(data.child_value(), compression, cells, layer.gids);
        else
            return failLayer(layer.name.c_str(), "unsupported data encoding or compression");
        if (!decoded) return failLayer(layer.name.c_str(), "data malformed or not width × height tiles");
        return layer;
    }

    static bool readTileElements(pugi::xml_node data, std::size_t cells, std::vector<uint32_t>& gids) {
        for (pugi::xml_node tile : data.children("tile")) {
            // Tested before the push, so surplus elements end the read instead of growing the
            // vector past the checked size.
            if (gids.size() == cells) return false;
            // A tile without a gid becomes 0, an empty cell. The unsigned read keeps ids whose top
            // flag bit is set, which would not fit a signed 32-bit integer.
            gids.push_back(static_cast<uint32_t>(tile.attribute("gid").as_ullong(0)));
        }
        return gids.size() == cells;
    }

    // Walks the text once, with expectNumber telling whether a number or a comma may come next.
    // "1,,2" fails at the second comma and "1 2" at the second number, while white space is
    // skipped between them. A comma after the last number is accepted.
    static bool readCsv(std::string_view text, std::size_t cells, std::vector<uint32_t>& gids) {
        gids.reserve(cells);
        const char* at = text.data();
        const char* end = at + text.size();
        bool expectNumber = true;
        while (at < end) {
            char c = *at;
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
                ++at;
            } else if (c == ',') {
                if (expectNumber) return false;
                expectNumber = true;
                ++at;
            } else {
                uint32_t gid = 0;
                auto [next, error] = engine::fromChars(at, end, gid);
                // Besides text that is no number, this refuses a number with no comma before it
                // and one more number than the layer has cells.
                if (error != std::errc() || !expectNumber || gids.size() == cells) return false;
                gids.push_back(gid);
                expectNumber = false;
                at = next;
            }
        }
        return gids.size() == cells;
    }

    // Decodes the text to bytes, inflates them when a compression is named, and rebuilds one
    // 32-bit id from every four bytes.
    bool readBase64(std::string_view text, const std::string& compression, std::size_t cells,
                    std::vector<uint32_t>& gids) const {
        std::optional<std::vector<uint8_t>> bytes = decodeBase64(text);
        if (!bytes) return false;
        // Four bytes per cell, at most 16 MiB because cells is bounded by kMaxCells.
        std::size_t expected = cells * 4;
        if (compression == "zlib" || compression == "gzip") {
            if (bytes->empty()) return false;
            bytes = inflateBytes(bytes->data(), bytes->size(), expected, _mapPath.c_str());
            if (!bytes) return false;
        } else if (!compression.empty()) {
            return false;
        }
        // Applies to raw and inflated data alike; the loop below relies on it to stay inside the
        // buffer.
        if (bytes->size() != expected) return false;
        gids.resize(cells);
        for (std::size_t i = 0; i < cells; ++i) {
            const uint8_t* b = bytes->data() + i * 4;
            // Least significant byte first, independent of the machine's byte order: 01 00 00 80
            // gives 0x80000001, tile 1 with the top flag set. The casts come before the shifts so
            // that b[3] << 24 is done unsigned.
            gids[i] = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
        }
        return true;
    }

    const std::string& _mapPath;
};

}  // namespace

std::optional<TMXMapInfo> parseTMXMap(std::string_view xml, const std::string& mapPath) {
    return Reader(mapPath).read(xml);
}

std::optional<TMXMapInfo> loadTMXMapFile(const std::string& file) {
    FileUtils* files = FileUtils::getInstance();
    // The full path, not the name as given, goes on to the parser, because the files the map names
    // are resolved against it.
    std::string fullPath = files->fullPathForFilename(file);
    if (fullPath.empty()) return std::nullopt;  // logged by the lookup
    std::string text;
    if (!files->readFile(fullPath, text)) {
        log(kTag, "%s: cannot be read", fullPath.c_str());
        return std::nullopt;
    }
    return parseTMXMap(text, fullPath);
}

}  // namespace engine
