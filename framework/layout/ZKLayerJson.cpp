// ZKLayerJson.cpp — the index of named nodes and its typed look-ups, the base part of reading,
// and the layout files' static helpers.
#include "framework/layout/ZKLayerJson.h"

#include "engine/io/FileUtils.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/TMXTiledMap.h"
#include "framework/platform/ZKLog.h"
#include "framework/skeleton/ZKSkeletonAnimation.h"
#include "framework/touch/ZKButton.h"
#include "framework/touch/ZKScrollLayer.h"
#include "framework/touch/ZKSprite.h"
#include "framework/touch/ZKSpriteImageView.h"

#include <algorithm>

// Holds the layer's index as two parallel lists, names and nodes. initFromJson empties them,
// addSubNode and setSubNode fill them, and look-ups search them from the front and stop at the
// first match. The typed getters build on getSubNode, so both the name and the kind of node must
// fit. The lists only borrow their nodes, so an indexed node should leave the tree through
// removeSubNode or replaceSubNode, which keep both in step. The file helpers are static and use
// none of this state.
ZKLayerJson::~ZKLayerJson() = default;

// `tree` is not read here; the base only resets the layer. Children and index go together, because
// the entries point at nodes that the removal may destroy.
bool ZKLayerJson::initFromJson(const JsonValue& tree, const char* fileName) {
    _jsonFileName = fileName ? fileName : "";
    removeAllChildrenWithCleanup(true);
    _subKeys.clear();
    _subNodes.clear();
    return true;
}

// ----- Files -----

std::vector<std::uint8_t> ZKLayerJson::readJsonFileData(const char* file) {
    if (!file || !*file) return {};
    return engine::FileUtils::getInstance()->getDataFromFile(file);
}

std::unique_ptr<JsonDocument> ZKLayerJson::readJsonFromFile(const char* file) {
    std::vector<std::uint8_t> bytes = readJsonFileData(file);
    // A missing file, an empty file and a null name all end here, before the parser could log
    // anything.
    if (bytes.empty()) return nullptr;
    return Json_parse(bytes.data(), bytes.size(), file);
}

bool ZKLayerJson::isJson1x(const JsonValue& tree) { return Json_getItem(&tree, "widgetTree") != nullptr; }

// ----- The index -----

int ZKLayerJson::getSubNodeIndexByKey(const char* name) const {
    if (!name) return -1;
    auto found = std::find(_subKeys.begin(), _subKeys.end(), name);
    return found == _subKeys.end() ? -1 : static_cast<int>(found - _subKeys.begin());
}

// The pointer belongs to the stored string and may dangle once entries are added or removed, so
// copy the name to keep it.
const char* ZKLayerJson::getSubKeyByNode(const engine::Node* node) const {
    auto found = std::find(_subNodes.begin(), _subNodes.end(), node);
    return found == _subNodes.end() ? nullptr : _subKeys[static_cast<std::size_t>(found - _subNodes.begin())].c_str();
}

const char* ZKLayerJson::getSubKeyByIndex(int index) const {
    if (index < 0 || index >= getSubNodeCount()) return nullptr;
    return _subKeys[static_cast<std::size_t>(index)].c_str();
}

engine::Node* ZKLayerJson::getSubNodeByIndex(int index) const {
    if (index < 0 || index >= getSubNodeCount()) return nullptr;
    return _subNodes[static_cast<std::size_t>(index)];
}

// Both lists must grow together, as an index found in one is used in the other without a further
// check.
void ZKLayerJson::addSubNode(const char* name, engine::Node* node) {
    _subKeys.emplace_back(name ? name : "");
    _subNodes.push_back(node);
}

// A null name is never found, so it appends a new entry on each call.
void ZKLayerJson::setSubNode(const char* name, engine::Node* node) {
    int index = getSubNodeIndexByKey(name);
    if (index < 0)
        addSubNode(name, node);
    else
        _subNodes[static_cast<std::size_t>(index)] = node;
}

// Later entries move down by one, so indexes held by callers shift: after entry 2 is removed, the
// old entry 3 is found at 2. If the name was there twice, its second node now answers to it.
void ZKLayerJson::removeSubNode(const char* name, bool cleanup) {
    int index = getSubNodeIndexByKey(name);
    engine::Node* node = getSubNodeByIndex(index);
    if (!node) return;
    // The entry goes first, because leaving the parent may destroy the node.
    _subKeys.erase(_subKeys.begin() + index);
    _subNodes.erase(_subNodes.begin() + index);
    node->removeFromParentAndCleanup(cleanup);
}

int ZKLayerJson::replaceSubNode(const char* name, engine::Node* node, bool copyProperties) {
    int index = getSubNodeIndexByKey(name);
    if (index < 0) return -1;
    engine::Node* old = _subNodes[static_cast<std::size_t>(index)];
    // Replacing a node by itself must stop here; further down it would be taken out of its own
    // parent.
    if (old == node) return index;
    if (!node) {
        ZKLog("replaceSubNode", "no node given for \"%s\", the entry is kept", name);
        return -1;
    }
    node->setName(_subKeys[static_cast<std::size_t>(index)]);
    _subNodes[static_cast<std::size_t>(index)] = node;
    // An entry without a node has no place in the tree to pass on, so the new node is indexed but
    // gets no parent here.
    if (!old) return index;
    if (copyProperties) {
        node->setPosition(old->getPosition());
        node->setScale(old->getScale());
        node->setRotation(old->getRotation());
        node->setOpacity(old->getOpacity());
        node->setColor(old->getColor());
    }
    if (engine::Node* parent = old->getParent()) {
        // The new node is added while the old one still exists: its z-order and tag are read here,
        // and the removal that follows may destroy it.
        parent->addChild(node, old->getLocalZOrder(), old->getTag());
        old->removeFromParentAndCleanup(true);
    }
    return index;
}

// ----- Typed look-ups -----

namespace {

// Only the first entry of a name is tried. If a label and a sprite share a name and the label
// comes first, asking for the sprite gives null.
template <class Kind>
Kind* subNodeAs(const ZKLayerJson& layer, const char* name) {
    return dynamic_cast<Kind*>(layer.getSubNode(name));
}

}  // namespace

ZKBase* ZKLayerJson::getSubBase(const char* name) const { return convertToZKBase(getSubNode(name)); }
ZKSprite* ZKLayerJson::getSubSprite(const char* name) const { return subNodeAs<ZKSprite>(*this, name); }
ZKSpriteImageView* ZKLayerJson::getSubImageView(const char* name) const {
    return subNodeAs<ZKSpriteImageView>(*this, name);
}
ZKLayer* ZKLayerJson::getSubLayer(const char* name) const { return subNodeAs<ZKLayer>(*this, name); }
ZKButton* ZKLayerJson::getSubButton(const char* name) const { return subNodeAs<ZKButton>(*this, name); }
engine::Label* ZKLayerJson::getSubLabel(const char* name) const { return subNodeAs<engine::Label>(*this, name); }
ZKSkeletonAnimation* ZKLayerJson::getSubSkeleton(const char* name) const {
    return subNodeAs<ZKSkeletonAnimation>(*this, name);
}
engine::ParticleSystem* ZKLayerJson::getSubParticle(const char* name) const {
    return subNodeAs<engine::ParticleSystem>(*this, name);
}
ZKScrollLayer* ZKLayerJson::getSubScrollLayer(const char* name) const {
    return subNodeAs<ZKScrollLayer>(*this, name);
}
ZKLayerJson* ZKLayerJson::getSubLayerJson(const char* name) const { return subNodeAs<ZKLayerJson>(*this, name); }
engine::TMXTiledMap* ZKLayerJson::getSubTMXTiledMap(const char* name) const {
    return subNodeAs<engine::TMXTiledMap>(*this, name);
}

ZKBase* ZKLayerJson::setSubNodeOnClick(const char* name, TouchCallback callback, int clickEffect,
                                       int touchPriority, bool swallowTouches) {
    ZKBase* base = getSubBase(name);
    if (!base) return nullptr;
    base->setOnClick(std::move(callback));
    if (clickEffect == 0)
        base->noClickMoveEffect();
    else if (clickEffect == 1)
        base->defaultClickMoveEffect();
    base->setTouchSwallowsTouches(swallowTouches);
    base->setTouchPriority(touchPriority);
    return base;
}
