// ZKScrollItem.cpp — scroll list entries, alone or one per picture file.
#include "framework/touch/ZKScrollItem.h"

#include "framework/platform/ZKLog.h"
#include "framework/touch/ZKBase.h"
#include "framework/touch/ZKSprite.h"

// Pairs a touchable part with its extent, either for one given part or for a sprite made from each
// picture file. The item keeps a bare pointer to its content, so the node has to be held elsewhere
// for as long as the item is used.
ZKScrollItem* ZKScrollItem::create(ZKBase* content, float width, float height) {
    return engine::createAutoreleased<ZKScrollItem>(content, width, height);
}

bool ZKScrollItem::init(ZKBase* content, float width, float height) {
    if (!content) {
        ZKLog("ZKScrollItem::create", "no content node; no item made");
        return false;
    }
    _content = content;
    _width = width;
    _height = height;
    return true;
}

engine::RefVector<ZKScrollItem> ZKScrollItem::create(const std::vector<std::string>& files, float x, float y,
                                                     float scale) {
    engine::RefVector<ZKScrollItem> items;
    for (size_t i = 0; i < files.size(); ++i) {
        ZKSprite* sprite = ZKSprite::create(files[i].c_str(), true);
        if (!sprite) {
            ZKLog("ZKScrollItem::create", "cannot load %s; left out of the list", files[i].c_str());
            continue;
        }
        // The tag is the file's index, not the item's: if the second of three files fails, the two
        // items carry tags 0 and 2. ZKScrollLayer::initWithItems replaces it with the list index.
        sprite->setTag(int(i));
        sprite->setPosition(x, y);
        sprite->setScale(scale);
        engine::Size size = sprite->getContentScaleSize();
        items.pushBack(create(sprite, size.width, size.height));
    }
    return items;
}

engine::Node* ZKScrollItem::getContentNode() const { return _content->nodeInstance(); }
