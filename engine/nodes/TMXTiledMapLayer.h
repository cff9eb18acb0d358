// TMXTiledMapLayer.h — one tile layer of a tiled map: its tiles as quads, one batch per tile set,
// built once from the map's data and redrawn each frame. TMXTiledMap makes one per layer of the
// file; callers find them by name and read tiles by cell.
#pragma once

#include "engine/nodes/Node.h"
#include "engine/renderer/TrianglesCommand.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GLProgram;
class Texture2D;
struct TMXLayerInfo;
struct TMXMapInfo;

class TMXLayer : public Node {
public:
    // `tilesetTextures` holds one texture (or null, when its picture is missing) per tile set of
    // `map`, in the same order. Content size: the layer's cells at the map's grid size.
    static TMXLayer* create(const TMXMapInfo& map, const TMXLayerInfo& layer,
                            const std::vector<Texture2D*>& tilesetTextures);

    using Node::init;
    bool init(const TMXMapInfo& map, const TMXLayerInfo& layer,
              const std::vector<Texture2D*>& tilesetTextures);
    ~TMXLayer() override;

    const std::string& getLayerName() const { return _layerName; }
    // The global id at (column, row), rows from the top as in the file, flip flags removed; 0 for
    // an empty cell or one outside the layer.
    uint32_t getTileGIDAt(int column, int row) const;
    // Tiles that are drawn (empty cells and ids no tile set holds are not).
    std::size_t getDrawnTileCount() const;

    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

protected:
    void updateColor() override { _colorDirty = true; }

private:
    struct Batch;

    std::string _layerName;
    int _width = 0, _height = 0;
    std::vector<uint32_t> _gids;
    std::vector<std::unique_ptr<Batch>> _batches;
    RefPtr<GLProgram> _program;
    bool _colorDirty = true;
};

}  // namespace engine
