// ZKLayerJson2xReader.cpp — reading a version-2 layout: the root, the walk over node objects (kind,
// kind reader, general members, index, children stacked by file order), the node factory of the
// kinds only this format has, and the file's timeline.
#include "framework/layout/ZKLayerJson2x.h"

#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/TMXTiledMap.h"
#include "framework/platform/ZKLog.h"
#include "framework/touch/ZKCreate.h"
#include "framework/touch/ZKScrollLayer.h"
#include "framework/touch/ZKSpriteImageView.h"

#include <cstdint>

namespace {

// Turns a parsed version-2 layout into a node tree under one layer. The root object is read into
// the layer itself; each child object gets its kind from this table, a node from the factory or
// from its kind's reader, then the general members, and then its own children by the same path. A
// child is complete, with all below it, before its parent adds it. Objects of unknown kind are
// dropped with their subtree, and the rest of the layout goes on. The timeline is made last, from
// the object that holds the root.
constexpr JsonKindName kKinds[] = {
    {"SpriteObjectData", JsonNodeSprite},       {"QZSpriteObjectData", JsonNodeSprite},
    {"ImageViewObjectData", JsonNodeImageView}, {"PanelObjectData", JsonNodeLayer},
    {"LayerObjectData", JsonNodeLayer},         {"SingleNodeObjectData", JsonNodeLayer},
    {"QZSpineObjectData", JsonNodeSkeleton},    {"ButtonObjectData", JsonNodeButton},
    {"TextObjectData", JsonNodeLabel},          {"TextBMFontObjectData", JsonNodeBMFontLabel},
    {"ListViewObjectData", JsonNodeListView},   {"ScrollViewObjectData", JsonNodeScrollView},
    {"PageViewObjectData", JsonNodePageView},   {"ParticleObjectData", JsonNodeParticle},
    {"ProjectNodeObjectData", JsonNodeLayerJson}, {"GameMapObjectData", JsonNodeTiledMap},
};

constexpr int kFirstChildZOrder = 10;
// Siblings get 10, 20, 30 and so on, which leaves room to put other nodes between two of them, for
// example at 15.
constexpr int kChildZOrderStep = 10;

// Nodes of these kinds are set up a second time after their children are in place, so a new
// scrolling kind has to be added here as well as in the table.
bool isScrollKind(JsonNodeType kind) {
    return kind == JsonNodeScrollView || kind == JsonNodeListView || kind == JsonNodePageView;
}

// Their readers make the node; the others are handed one.
bool createsOwnNode(JsonNodeType kind) {
    // The same test decides in two places: createAndReadJsonNode makes no node for these kinds,
    // and readJsonNodeOptions accepts a null node for them. A kind missing here would be handed a
    // factory node its reader does not take.
    return kind == JsonNodeSkeleton || isScrollKind(kind) || kind == JsonNodeParticle || kind == JsonNodeTiledMap;
}

}  // namespace

ZKLayerJson2x* ZKLayerJson2x::create(const char* file) {
    return zkAutoreleasedOrNull(new ZKLayerJson2x(), [file](ZKLayerJson2x* layer) {
        return layer->initFromJsonFile(file);
    });
}

// Returns false only when init() fails. An unreadable file goes through the same path as a
// readable one, with an empty object in place of the tree.
bool ZKLayerJson2x::initFromJsonFile(const char* file) {
    std::unique_ptr<JsonDocument> tree = readJsonFromFile(file);
    if (!tree) {
        // The layer still becomes a valid, empty one: callers go on with what they have.
        ZKLog("initFromJsonFile", "cannot read layout %s, the layer stays empty", file ? file : "(null)");
        return initFromJson(JsonValue(rapidjson::kObjectType), file);
    }
    return initFromJson(*tree, file);
}

bool ZKLayerJson2x::initFromJson(const JsonValue& tree, const char* fileName) {
    if (!init()) return false;
    ZKLayerJson::initFromJson(tree, fileName);
    // Drops any timeline from an earlier read, so the early return below does not leave an old one
    // running on an empty layer.
    setActionTimeline(nullptr);

    // The root lies at Content, then Content, then ObjectData. The middle object is kept because
    // the timeline is read from it too.
    const JsonValue* content = Json_getItem(Json_getItem(&tree, "Content"), "Content");
    const JsonValue* root = Json_getItem(content, "ObjectData");
    if (!root || !root->IsObject()) {
        ZKLog("initFromJson", "%s has no Content/Content/ObjectData object, the layer stays empty",
              fileName ? fileName : "(null)");
        return true;
    }
    readJsonNode(root, this);

    setActionTimeline(ZKActionTimeline::createActionTimeline(content));
    return true;
}

// Handles the kinds that differ in this format and leaves the rest to the base class. Particles
// and tiled maps need a file name: with a null or empty file1 the result is null.
engine::Node* ZKLayerJson2x::createJsonNodeByType(const char* name, JsonNodeType type, const char* file1,
                                                  const char* file2, bool flag) {
    engine::Node* node = nullptr;
    switch (type) {
    case JsonNodeImageView: node = ZKSpriteImageView::create(); break;
    case JsonNodeParticle:
        if (file1 && *file1) node = engine::ParticleSystem::create(file1);
        break;
    case JsonNodeLayerJson: {
        auto* nested = new ZKLayerJson2x();
        node = zkAutoreleasedOrNull(nested, [](ZKLayerJson2x* layer) { return layer->init(); });
        if (node) {
            // The nested layer gets the chain of layouts around it before anything is read into
            // it. If this layer has the chain {A} and reads B, the nested one gets {A, B}.
            nested->_outerFiles = _outerFiles;
            nested->_outerFiles.push_back(_jsonFileName);
        }
        break;
    }
    case JsonNodeTiledMap:
        if (file1 && *file1) node = engine::TMXTiledMap::create(file1);
        break;
    default: node = ZKLayerJson::createJsonNodeByType(name, type, file1, file2, flag); break;
    }
    return withCascadingLook(node);
}

JsonNodeType ZKLayerJson2x::getJsonNodeType(const JsonValue* object) {
    // An object without "ctype" and one with a name not in the table both end as JsonNodeNone.
    return kindNamed(Json_getString(object, "ctype", nullptr), kKinds);
}

engine::Node* ZKLayerJson2x::createAndReadJsonNode(const JsonValue* object, JsonNodeType* kind) {
    JsonNodeType type = getJsonNodeType(object);
    // Set before anything can fail, so the caller learns the kind even when no node comes back.
    if (kind) *kind = type;
    const char* name = Json_getString(object, "Name", "");
    if (type == JsonNodeNone) {
        ZKLog("createAndReadJsonNode", "node \"%s\" of unknown kind \"%s\" skipped with its children", name,
              Json_getString(object, "ctype", "(none)"));
        return nullptr;
    }
    engine::Node* node = nullptr;
    if (!createsOwnNode(type)) {
        node = createJsonNodeByType(name, type, nullptr, nullptr, false);
        if (!node) {
            ZKLog("createAndReadJsonNode", "cannot create node \"%s\" of kind %d, skipped", name, type);
            return nullptr;
        }
    }
    // For kinds that create their own node, null goes in here and the reader's node comes out, so
    // only the result may be used from here on. Its children are already attached when
    // readJsonNodeCompleted is called, but it has no parent from this walk yet.
    engine::Node* result = readJsonNode(object, node);
    if (result) readJsonNodeCompleted(name, result);
    return result;
}

engine::Node* ZKLayerJson2x::readJsonNodeOptions(const JsonValue* object, engine::Node* node, JsonNodeType* kind) {
    JsonNodeType type = getJsonNodeType(object);
    if (kind) *kind = type;
    // An unknown kind gives the node back untouched. For the root this means that its own members
    // are ignored while its children are still read.
    if (type == JsonNodeNone) return node;
    if (!node && !createsOwnNode(type)) return nullptr;
    const char* name = Json_getString(object, "Name", "");

    if (node == this) {
        // The root describes this layer: whatever its kind, it is read as a layer.
        readJsonNodeOptionsLayer(object, this);
    } else {
        switch (type) {
        case JsonNodeLayer: node = readJsonNodeOptionsLayer(object, node); break;
        case JsonNodeSprite: node = readJsonNodeOptionsSprite(object, node); break;
        case JsonNodeImageView: node = readJsonNodeOptionsImageView(object, node); break;
        case JsonNodeButton: node = readJsonNodeOptionsButton(object, node); break;
        case JsonNodeLabel: node = readJsonNodeOptionsLabel(object, node); break;
        case JsonNodeBMFontLabel: node = readJsonNodeOptionsBMFont(object, node); break;
        case JsonNodeSkeleton: node = readJsonNodeOptionsSpine(object, name); break;
        case JsonNodeScrollView:
        case JsonNodeListView:
        case JsonNodePageView: node = readJsonNodeOptionsScrollLayer(object, name); break;
        case JsonNodeParticle: node = readJsonNodeOptionsParticle(object, name); break;
        case JsonNodeLayerJson: node = readJsonNodeOptionsLayerJson(object, node); break;
        case JsonNodeTiledMap: node = readJsonNodeOptionsTMXTiledMap(object, name); break;
        case JsonNodeNone: break;
        }
        // A reader that could not make its node ends the object here, before its children are
        // looked at.
        if (!node) return nullptr;
    }
    node->setName(name);
    // Runs after the kind's reader because the touch rectangle set in there is taken from the
    // node's content size.
    readJsonNodeOptionsGeneral(object, node, type);
    // The root is this layer itself and is not registered as its own sub node.
    if (node != this) addSubNode(name, node);
    return node;
}

engine::Node* ZKLayerJson2x::readJsonNode(const JsonValue* object, engine::Node* node) {
    node = readJsonNodeOptions(object, node, nullptr);
    if (!node) return nullptr;
    readJsonNodeChildren(object, node);
    // Has to follow the children, since it measures and moves them. The scroll layer's own
    // initWithSubNodes comes later, from the parent's loop, and so sees the moved items.
    if (getJsonNodeType(object) == JsonNodeListView) alignListViewItemsToTop(node);
    return node;
}

void ZKLayerJson2x::readJsonNodeChildren(const JsonValue* object, engine::Node* node) {
    const JsonValue* children = Json_getItem(object, "Children");
    if (!children) return;
    if (!children->IsArray()) {
        ZKLog("readJsonNode", "\"Children\" of \"%s\" is not an array, its children skipped", node->getName().c_str());
        return;
    }
    int z = kFirstChildZOrder;
    for (std::size_t i = 0; i < Json_getSize(children); ++i) {
        JsonNodeType kind = JsonNodeNone;
        engine::Node* child = createAndReadJsonNode(Json_getItemAt(children, i), &kind);
        // A skipped child uses up no z-order: of three children with an unknown second one, the
        // others get 10 and 20.
        if (!child) continue;
        node->addChild(child, z);
        z += kChildZOrderStep;
        // Saved once the general members are read and the child is added, so the stored values are
        // those of the layout.
        if (ZKBase* base = ZKBase::convertToZKBase(child)) base->saveCurrentProperties();
        // The child's own items were attached while it was read, so the scroll layer can now take
        // them all in. Its current clipping choice is passed back in to stay as it is.
        if (isScrollKind(kind))
            if (auto* list = dynamic_cast<ZKScrollLayer*>(child)) list->initWithSubNodes(list->isClipAreaEnabled());
    }
}

// Moves the items of a vertical list down when the first one sticks out above the list's content
// height. With a list 400 high and a first item 100 high, anchored at 0.5 and placed at y 450, the
// top is 500 and the excess 100, so that item goes to 350. Items that already fit are left alone.
void ZKLayerJson2x::alignListViewItemsToTop(engine::Node* node) {
    auto* list = dynamic_cast<ZKScrollLayer*>(node);
    if (!list || list->isHScrollbox() || list->getChildren().empty()) return;
    engine::Node* first = list->getChildren().at(0);
    float top = first->getPositionY() + first->getContentSize().height * (1 - first->getAnchorPoint().y);
    float excess = top - list->getContentSize().height;
    if (excess <= 0) return;
    // All items move by the same amount, which keeps their spacing. The saved position is renewed
    // because it was stored when the item was added, before this shift.
    for (engine::Node* child : list->getChildren()) {
        child->setPositionY(child->getPositionY() - excess);
        if (ZKBase* base = ZKBase::convertToZKBase(child)) base->saveCurrentPosition();
    }
}

void ZKLayerJson2x::readJsonNodeOptionsGeneral(const JsonValue* object, engine::Node* node, JsonNodeType kind) {
    node->setTag(Json_getInt(object, "Tag", -1));

    engine::Vec2 anchor = parseJsonAnchorPoint(Json_getItem(object, "AnchorPoint"));
    node->setAnchorPoint(anchor);
    // A layer with a non-zero anchor has to take its position at that anchor; with an anchor of
    // (0, 0) the flag is left as it was.
    if (kind == JsonNodeLayer && (anchor.x != 0 || anchor.y != 0)) node->setIgnoreAnchorPointForPosition(false);

    node->setPosition(parseJsonPosition(Json_getItem(object, "Position")));
    engine::Vec2 scale = parseJsonScale(Json_getItem(object, "Scale"));
    node->setScaleX(scale.x);
    node->setScaleY(scale.y);
    node->setRotation(Json_getFloatRound2(object, "Rotation", 0));
    // Files that give only "Rotation" keep it: the skews are set only when the file has them.
    if (Json_getItem(object, "RotationSkewX") || Json_getItem(object, "RotationSkewY")) {
        float skewX = Json_getFloatRound2(object, "RotationSkewX", 0);
        float skewY = Json_getFloatRound2(object, "RotationSkewY", 0);
        // The editor writes a hair of difference for plain rotations.
        if (skewX - skewY > -0.25f && skewX - skewY < 0.25f) skewY = skewX;
        // The skews come after setRotation, so they win when the file has both. Skews of 30.1 and
        // 30 both become 30.1, a plain rotation, while a difference of 0.25 or more is kept as a
        // real skew. A skew the file lacks counts as 0.
        node->setRotationSkewX(skewX);
        node->setRotationSkewY(skewY);
    }
    if (kind != JsonNodeLabel) node->setColor(parseJsonColor(Json_getItem(object, "CColor")));
    node->setVisible(Json_getBool(object, "VisibleForFrame", true));
    node->setOpacity(static_cast<uint8_t>(Json_getInt(object, "Alpha", 255) & 0xff));

    int actionTag = Json_getInt(object, "ActionTag", 0);
    ZKBase* base = ZKBase::convertToZKBase(node);
    if (!base) {
        // A node that is not a ZKBase has no member for the action tag, so the number itself is
        // stored in the user data pointer. It must be cast back to an integer and never
        // dereferenced.
        node->setUserData(reinterpret_cast<void*>(static_cast<std::intptr_t>(actionTag)));
        return;
    }
    base->setUserString(Json_getString(object, "UserData", ""));
    base->setAnimationActionTag(actionTag);
    // Only the presence of the member counts here; its value is not read. The touch area starts at
    // the node's origin and has the content size of this moment, so a later resize does not change
    // it.
    if (Json_getItem(object, "CallBackName")) {
        base->setTouchSwallowsTouches(true);
        base->setClickAble(true);
        base->noClickMoveEffect();
        base->setCustomizeTouchRect(engine::Rect{{}, node->getContentSize()}, true);
    }
}
