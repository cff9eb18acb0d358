// TMXTiledMapLayer.cpp — tile quads from global ids (tile set lookup, source rectangles with margin
// and spacing, bottom-left anchoring) and their batched drawing.
#include "engine/nodes/TMXTiledMapLayer.h"

#include "engine/base/Director.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/nodes/TMXTiledMapReader.h"
#include "engine/platform/Log.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/Renderer.h"
#include "engine/textures/Texture2D.h"

#include <algorithm>

namespace engine {
namespace {

// 16-bit indices: at most this many quads go into one command.
constexpr std::size_t kQuadsPerCommand = 16383;

// Tile counts of one tile set's picture. The default 0 by 0 marks a tile set that can supply no
// tiles, either for want of a texture or because no tile fits.
struct TileGrid {
    int columns = 0, rows = 0;
};

// How many tiles the picture holds across and down; zero when none fits.
TileGrid gridOf(const TMXTilesetInfo& tileset, const Texture2D& texture) {
    int tileWidth = static_cast<int>(tileset.tileSize.width),
        tileHeight = static_cast<int>(tileset.tileSize.height);
    // N tiles have only N - 1 gaps between them, so one extra spacing is added before dividing by
    // tile plus gap. A picture 69 pixels wide with margin 1, spacing 1 and 16-pixel tiles gives
    // (69 - 2 + 1) / 17 = 4.
    int across =
        (texture.getPixelsWide() - 2 * tileset.margin + tileset.spacing) / (tileWidth + tileset.spacing);
    int down =
        (texture.getPixelsHigh() - 2 * tileset.margin + tileset.spacing) / (tileHeight + tileset.spacing);
    // A column count from the file may narrow the grid but not widen it past the picture. It also
    // decides where ids wrap to the next row: with 3 declared and 4 fitting, local id 3 starts the
    // second row.
    TileGrid grid{tileset.columns > 0 ? std::min(tileset.columns, across) : across, down};
    // If either count is unusable both become zero, so init() can test the columns alone before
    // dividing by them.
    if (grid.columns <= 0 || grid.rows <= 0) return {};
    return grid;
}

}  // namespace

// The tiles of one tile set, which share a texture and blend function. The quads stay in node
// space as the source; world holds their transformed, coloured copies, and the commands point into
// it.
struct TMXLayer::Batch {
    RefPtr<Texture2D> texture;
    BlendFunc blend;
    std::vector<V2F_C4B_T2F_Quad> quads;  // node space
    std::vector<V2F_C4B_T2F_Quad> world;
    std::vector<std::unique_ptr<QuadCommand>> commands;
};

TMXLayer* TMXLayer::create(const TMXMapInfo& map, const TMXLayerInfo& layer,
                           const std::vector<Texture2D*>& tilesetTextures) {
    return createAutoreleased<TMXLayer>(map, layer, tilesetTextures);
}

// Defined here because destroying the owned batches needs the complete Batch type.
TMXLayer::~TMXLayer() = default;

// Makes one batch per tile set, turns each non-empty cell into a quad in its owner's batch, then
// sizes the world copies and commands to match.
bool TMXLayer::init(const TMXMapInfo& map, const TMXLayerInfo& layer,
                    const std::vector<Texture2D*>& tilesetTextures) {
    _layerName = layer.name;
    _width = layer.width;
    _height = layer.height;
    _gids = layer.gids;
    setContentSize({map.tileSize.width * float(_width), map.tileSize.height * float(_height)});
    // The layer offset is negated in y because the file measures downwards and nodes upwards.
    setPosition(layer.offset.x, -layer.offset.y);
    // Adding 0.5 rounds to nearest instead of truncating: opacity 0.5 gives 127.5 + 0.5 = 128.
    setOpacity(static_cast<uint8_t>(layer.opacity * 255 + 0.5f));
    setVisible(layer.visible);

    std::vector<TileGrid> grids;
    for (std::size_t t = 0; t < map.tilesets.size(); ++t) {
        Texture2D* texture = t < tilesetTextures.size() ? tilesetTextures[t] : nullptr;
        grids.push_back(texture ? gridOf(map.tilesets[t], *texture) : TileGrid{});
        auto batch = std::make_unique<Batch>();
        batch->texture = texture;
        batch->blend = texture && texture->hasPremultipliedAlpha() ? BlendFunc::ALPHA_PREMULTIPLIED
                                                                   : BlendFunc::ALPHA_NON_PREMULTIPLIED;
        // Pushed even without a texture, so that a tile set's index also finds its grid and batch.
        _batches.push_back(std::move(batch));
    }

    std::size_t refused = 0;
    for (int row = 0; row < _height; ++row) {
        for (int column = 0; column < _width; ++column) {
            // The flag bits are removed first, since they would inflate the id and spoil the tile
            // set search.
            uint32_t gid =
                _gids[std::size_t(row) * std::size_t(_width) + std::size_t(column)] & ~kTMXTileFlagsMask;
            // Id 0 is an empty cell and is not counted as refused.
            if (gid == 0) continue;
            // The tile set with the largest first id not above the gid.
            auto owner = std::find_if(map.tilesets.rbegin(), map.tilesets.rend(),
                                      [gid](const TMXTilesetInfo& t) { return t.firstGid <= gid; });
            if (owner == map.tilesets.rend()) {
                ++refused;
                continue;
            }
            // Turns the reverse iterator into a forward index: with three tile sets and the last
            // one owning the id, 3 - 0 - 1 = 2. The search relies on tile sets being ordered by
            // rising first id.
            auto index = static_cast<std::size_t>(map.tilesets.rend() - owner - 1);
            const TMXTilesetInfo& tileset = *owner;
            const TileGrid& grid = grids[index];
            uint32_t local = gid - tileset.firstGid;
            // This also rejects tile sets without a texture, whose grid is empty, which is what
            // makes the dereference below valid.
            if (grid.columns == 0 || local >= uint32_t(grid.columns) * uint32_t(grid.rows)) {
                ++refused;
                continue;
            }
            const Texture2D& texture = *_batches[index]->texture;
            float w = tileset.tileSize.width, h = tileset.tileSize.height;
            // With first id 17, gid 23 is local id 6. In a grid of 4 columns that is column 2, row
            // 1, so 16-pixel tiles with margin 1 and spacing 1 start at x = 1 + 2 * 17 = 35, y = 1
            // + 17 = 18.
            Rect source{
                float(tileset.margin) + float(local % uint32_t(grid.columns)) * (w + float(tileset.spacing)),
                float(tileset.margin) + float(local / uint32_t(grid.columns)) * (h + float(tileset.spacing)),
                w, h};
            // Anchored at the cell's bottom left; larger tiles reach up and right.
            float x = float(column) * map.tileSize.width + tileset.tileOffset.x;
            // Row 0 is the top row, while y grows upwards: in a 10-row map with 32-point cells it
            // lands at y = 288.
            float y = float(_height - 1 - row) * map.tileSize.height - tileset.tileOffset.y;
            V2F_C4B_T2F_Quad quad;
            // Colours stay empty here; draw() writes them into the world copy.
            quad.bl = {{x, y}, {}, textureCoordinateInFrame(texture, source, false, 0, h)};
            quad.br = {{x + w, y}, {}, textureCoordinateInFrame(texture, source, false, w, h)};
            quad.tl = {{x, y + h}, {}, textureCoordinateInFrame(texture, source, false, 0, 0)};
            quad.tr = {{x + w, y + h}, {}, textureCoordinateInFrame(texture, source, false, w, 0)};
            _batches[index]->quads.push_back(quad);
        }
    }
    // One message with the total for the layer, rather than one per tile.
    if (refused > 0)
        log("TMXTiledMap", "layer '%s': %zu tiles name ids no tile set picture holds; not drawn",
            _layerName.c_str(), refused);
    // Commands are allotted by rounding up: 20000 quads need two, and an empty batch gets none.
    for (auto& batch : _batches) {
        batch->world = batch->quads;
        for (std::size_t first = 0; first < batch->quads.size(); first += kQuadsPerCommand)
            batch->commands.push_back(std::make_unique<QuadCommand>());
    }
    return true;
}

// Cells outside the layer return 0, the same as an empty cell.
uint32_t TMXLayer::getTileGIDAt(int column, int row) const {
    if (column < 0 || row < 0 || column >= _width || row >= _height) return 0;
    return _gids[std::size_t(row) * std::size_t(_width) + std::size_t(column)] & ~kTMXTileFlagsMask;
}

std::size_t TMXLayer::getDrawnTileCount() const {
    std::size_t count = 0;
    for (const auto& batch : _batches) count += batch->quads.size();
    return count;
}

void TMXLayer::draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) {
    if (!_program)
        _program =
            Director::getInstance()->getGLProgramCache()->getProgram(GLProgramCache::kPositionTextureColor);
    // Position and colour are refreshed together, because copying the source quad overwrites both.
    bool refresh = (flags & kTransformDirty) || _colorDirty;
    for (auto& batch : _batches) {
        if (batch->quads.empty()) continue;
        if (refresh) {
            // Worked out per batch, as one tile set's texture may be premultiplied and another's
            // not.
            Color4B colour = displayedVertexColor(batch->texture->hasPremultipliedAlpha());
            for (std::size_t i = 0; i < batch->quads.size(); ++i) {
                V2F_C4B_T2F_Quad& out = batch->world[i];
                out = batch->quads[i];
                for (V2F_C4B_T2F* corner : {&out.bl, &out.br, &out.tl, &out.tr}) {
                    corner->vertices = transform.apply(corner->vertices);
                    corner->colors = colour;
                }
            }
        }
        for (std::size_t c = 0; c < batch->commands.size(); ++c) {
            std::size_t first = c * kQuadsPerCommand;
            // The last command takes what is left: of 20000 quads the first draws 16383 and the
            // second 3617.
            auto count = static_cast<unsigned>(std::min(kQuadsPerCommand, batch->quads.size() - first));
            batch->commands[c]->init(_globalZOrder, batch->texture->getName(), _program.get(), batch->blend,
                                     batch->world.data() + first, count);
            renderer->addCommand(batch->commands[c].get());
        }
    }
    // Cleared after the loop, once every batch with quads has taken the new colour.
    _colorDirty = false;
}

}  // namespace engine
