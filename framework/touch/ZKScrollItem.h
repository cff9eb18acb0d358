// ZKScrollItem.h — one entry of a scroll list: the item's touchable part and its extent along
// each axis. Built by scenes, the item panel and the layout readers, held by ZKScrollLayer.
#pragma once

#include "engine/base/Ref.h"
#include "engine/base/RefVector.h"

#include <string>
#include <vector>

namespace engine {
class Node;
}

class ZKBase;

class ZKScrollItem : public engine::Ref {
public:
    // An autoreleased item; null for a null content.
    static ZKScrollItem* create(ZKBase* content, float width, float height);
    // One touchable sprite per file (tag = index, at (x, y), scaled), each an item as large as
    // its scaled picture. A file that cannot be loaded is logged and left out.
    static engine::RefVector<ZKScrollItem> create(const std::vector<std::string>& files, float x, float y,
                                                  float scale);

    ZKBase* getContentBase() const { return _content; }
    engine::Node* getContentNode() const;
    float getWidth() const { return _width; }
    float getHeight() const { return _height; }

    bool init(ZKBase* content, float width, float height);

private:
    // Not retained: the node lives as a child of the list.
    ZKBase* _content = nullptr;
    float _width = 0;   // step of a horizontal list
    float _height = 0;  // step of a vertical list
};
