// TMXTiledMap.cpp — reads the file, loads each tile set's picture once and builds the layers.
#include "engine/nodes/TMXTiledMap.h"

#include "engine/base/Director.h"
#include "engine/nodes/TMXTiledMapLayer.h"
#include "engine/nodes/TMXTiledMapReader.h"
#include "engine/platform/Log.h"
#include "engine/textures/Texture2D.h"
#include "engine/textures/TextureCache.h"

#include <vector>

namespace engine {

TMXTiledMap* TMXTiledMap::create(const std::string& tmxFile) {
    return createAutoreleased<TMXTiledMap>(tmxFile);
}

bool TMXTiledMap::init(const std::string& tmxFile) {
    std::optional<TMXMapInfo> map = loadTMXMapFile(tmxFile);
    if (!map) return false;
    _fileName = tmxFile;
    _mapSize = {float(map->width), float(map->height)};
    _tileSize = map->tileSize;
    setContentSize({_mapSize.width * _tileSize.width, _mapSize.height * _tileSize.height});
    // The opacity and colour a layout gives the map reach the layers that draw it.
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);

    std::vector<Texture2D*> textures;
    TextureCache* cache = Director::getInstance()->getTextureCache();
    for (const TMXTilesetInfo& tileset : map->tilesets) {
        Texture2D* texture = tileset.imagePath.empty() ? nullptr : cache->addImage(tileset.imagePath);
        if (!texture && !tileset.imagePath.empty())
            log("TMXTiledMap", "%s: tile set '%s' picture %s cannot be loaded; its tiles are not drawn",
                tmxFile.c_str(), tileset.name.c_str(), tileset.imagePath.c_str());
        // Tiles are drawn pixel for pixel: linear filtering would blend the neighbouring tile (or
        // the spacing) into every edge of a scaled map.
        if (texture) texture->setAliasTexParameters();
        textures.push_back(texture);
    }
    int z = 0;
    for (const TMXLayerInfo& info : map->layers) {
        TMXLayer* layer = TMXLayer::create(*map, info, textures);
        if (layer) addChild(layer, z++, info.name);
    }
    return true;
}

TMXLayer* TMXTiledMap::getLayer(const std::string& layerName) const {
    for (Node* child : getChildren()) {
        auto* layer = dynamic_cast<TMXLayer*>(child);
        if (layer && layer->getLayerName() == layerName) return layer;
    }
    return nullptr;
}

}  // namespace engine
