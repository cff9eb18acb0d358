// TMXTiledMap.h — an orthogonal tiled map from a TMX file: one TMXLayer child per tile layer, in
// the file's order, over a content size of the map's cells. Layouts create these from their map
// nodes; callers find layers by name.
#pragma once

#include "engine/nodes/Node.h"

#include <string>

namespace engine {

class TMXLayer;

class TMXTiledMap : public Node {
public:
    // Null (logged) when the file is missing, malformed or not an orthogonal map. A tile set whose
    // picture cannot be loaded leaves its tiles undrawn (logged).
    static TMXTiledMap* create(const std::string& tmxFile);

    using Node::init;
    bool init(const std::string& tmxFile);

    // The first layer of that name, or null.
    TMXLayer* getLayer(const std::string& layerName) const;
    // In tiles, and the pixels of one grid cell.
    const Size& getMapSize() const { return _mapSize; }
    const Size& getTileSize() const { return _tileSize; }
    const std::string& getFileName() const { return _fileName; }

private:
    Size _mapSize, _tileSize;
    std::string _fileName;
};

}  // namespace engine
