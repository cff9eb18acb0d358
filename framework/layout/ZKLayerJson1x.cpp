// ZKLayerJson1x.cpp — reading a version-1 layout: the root and its sprite sheets, the walk over
// widgets (kind, options, children placed from their parent's anchor point, list views aligned
// to their top) and the node factory with colour and opacity cascading on.
#include "framework/layout/ZKLayerJson1x.h"

#include "engine/textures/SpriteFrameCache.h"
#include "framework/platform/ZKLog.h"
#include "framework/platform/ZKUtils.h"
#include "framework/touch/ZKCreate.h"
#include "framework/touch/ZKScrollLayer.h"

#include <cstring>

namespace {

// Matched through kindNamed against a widget's "classname". "ImageView" gives JsonNodeSprite here,
// not JsonNodeImageView, and a class missing from this table makes createAndReadJsonNode drop the
// widget with its whole subtree.
constexpr JsonKindName kKinds[] = {
    {"Panel", JsonNodeLayer},           {"ImageView", JsonNodeSprite},
    {"Button", JsonNodeButton},         {"Label", JsonNodeLabel},
    {"QZSpineView", JsonNodeSkeleton},  {"LabelBMFont", JsonNodeBMFontLabel},
    {"ScrollView", JsonNodeScrollView}, {"ListView", JsonNodeListView},
    {"PageView", JsonNodePageView},
};

// These kinds need option values before their node can be made.
bool createdFromOptions(JsonNodeType kind) {
    return kind == JsonNodeSkeleton || kind == JsonNodeScrollView || kind == JsonNodeListView ||
           kind == JsonNodePageView;
}

// A list takes the children read into it as its items, or, when it is vertical, first has them moved
// down so that the first item touches its top edge.
void alignListViewItemsToTop(engine::Node* node) {
    auto* list = dynamic_cast<ZKScrollLayer*>(node);
    if (!list || list->isHScrollbox() || list->getChildren().empty()) return;
    engine::Node* first = list->getChildren().front();
    // Top edge of the first item in the list's coordinates. With y 380, height 100 and anchor y
    // 0.5 it is 430; in a list 400 high the excess is 30, so every child moves down by 30 and the
    // gaps between them stay the same.
    float top = first->getPositionY() + first->getContentSize().height * (1 - first->getAnchorPoint().y);
    float excess = top - list->getContentSize().height;
    // Only an overshoot is corrected: a first item that ends at or below the list's top stays
    // where the file put it.
    if (excess <= 0) return;
    for (engine::Node* child : list->getChildren()) {
        child->setPositionY(child->getPositionY() - excess);
        // readJsonNode saved the position before this shift, so it has to be saved again.
        if (ZKBase* base = ZKBase::convertToZKBase(child)) base->saveCurrentPosition();
    }
}

}  // namespace

ZKLayerJson1x* ZKLayerJson1x::create(const char* file) {
    return zkAutoreleasedOrNull(new ZKLayerJson1x(),
                                [file](ZKLayerJson1x* layer) { return layer->initFromJsonFile(file); });
}

ZKLayerJson1x::~ZKLayerJson1x() = default;

bool ZKLayerJson1x::initFromJsonFile(const char* file) {
    std::unique_ptr<JsonDocument> tree = readJsonFromFile(file);
    if (!tree) {
        ZKLog("initFromJsonFile", "cannot read layout %s", file ? file : "(null)");
        return false;
    }
    // The parsed tree is freed when this function returns, so the layer must not keep pointers
    // into it, such as strings from Json_getString.
    return initFromJson(*tree, file);
}

bool ZKLayerJson1x::initFromJson(const JsonValue& tree, const char* fileName) {
    if (!init()) return false;
    // Comes before the sheets and widgets: it stores the file name that the folder and the log
    // lines below use, and it clears old children and index entries, so a second call starts
    // afresh.
    ZKLayerJson::initFromJson(tree, fileName);
    _animations.clear();
    _useSpriteFrames = false;

    if (hasSpriteSheets(tree)) {
        _useSpriteFrames = true;
        const JsonValue* sheets = Json_getItem(&tree, "textures");
        const JsonValue* pictures = Json_getItem(&tree, "texturesPng");
        std::size_t count = Json_getSize(sheets);
        std::string folder = ZKUtils::getFilePath(_jsonFileName);
        for (std::size_t i = 0; i < count; ++i) {
            const JsonValue* sheet = Json_getItemAt(sheets, i);
            const JsonValue* picture = Json_getItemAt(pictures, i);
            // Both pointers are non-null here because hasSpriteSheets has already checked that the
            // two arrays have the same length.
            if (!sheet->IsString() || !picture->IsString()) {
                ZKLog("initFromJson", "%s: sprite sheet %zu is not a pair of file names, skipped",
                      _jsonFileName.c_str(), i);
                continue;
            }
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(folder + sheet->GetString(),
                                                                             folder + picture->GetString());
        }
    }

    const JsonValue* root = Json_getItem(&tree, "widgetTree");
    if (!root || !root->IsObject())
        ZKLog("initFromJson", "%s has no widget tree object, the layer stays empty", _jsonFileName.c_str());
    else
        readJsonNode(root, this);
    // Read after the widget walk, because the tracks belong to nodes which that walk creates. A
    // missing widget tree still ends in success, so the caller gets an empty layer rather than
    // null.
    readAllJsonAnimation(Json_getItem(&tree, "animation"));
    return true;
}

engine::Node* ZKLayerJson1x::createJsonNodeByType(const char* name, JsonNodeType type, const char* file1,
                                                  const char* file2, bool flag) {
    return withCascadingLook(ZKLayerJson::createJsonNodeByType(name, type, file1, file2, flag));
}

JsonNodeType ZKLayerJson1x::getJsonNodeType(const JsonValue* widget) {
    return kindNamed(Json_getString(widget, "classname", nullptr), kKinds);
}

bool ZKLayerJson1x::hasSpriteSheets(const JsonValue& tree) {
    const JsonValue* sheets = Json_getItem(&tree, "textures");
    const JsonValue* pictures = Json_getItem(&tree, "texturesPng");
    std::size_t count = Json_getSize(sheets);
    // A count above zero proves that sheets is not null. The array checks are still needed because
    // Json_getSize also counts the members of an object. Two sheets with one picture give false,
    // and then no sheet is loaded.
    return count > 0 && sheets->IsArray() && pictures && pictures->IsArray() &&
           Json_getSize(pictures) == count;
}

std::unique_ptr<JsonDocument> ZKLayerJson1x::readCustomProperty(const JsonValue* options) {
    const char* text = Json_getString(options, "customProperty", "");
    // Missing or empty text returns null without being parsed, so a widget without custom data
    // causes no parse error in the log.
    return *text ? Json_parse(text, std::strlen(text), "customProperty") : nullptr;
}

const char* ZKLayerJson1x::getJsonOptionsPath(const JsonValue* options, const char* key) {
    return Json_getString(Json_getItem(options, key), "path", nullptr);
}

// ----- The widget walk -----

engine::Node* ZKLayerJson1x::createAndReadJsonNode(const JsonValue* widget) {
    JsonNodeType kind = getJsonNodeType(widget);
    const JsonValue* options = Json_getItem(widget, "options");
    const char* name = Json_getString(options, "name", "");
    if (kind == JsonNodeNone) {
        ZKLog("createAndReadJsonNode", "%s: widget \"%s\" of unknown class \"%s\" skipped with its children",
              _jsonFileName.c_str(), name, Json_getString(widget, "classname", "(none)"));
        return nullptr;
    }
    // For kinds made from their options, null means "not made yet": readJsonNodeOptions creates
    // the node later. For the other kinds null is a failure, which is why the next check tests the
    // kind again.
    engine::Node* node =
        createdFromOptions(kind) ? nullptr : createJsonNodeByType(name, kind, nullptr, nullptr, false);
    if (!node && !createdFromOptions(kind)) {
        ZKLog("createAndReadJsonNode", "%s: cannot create widget \"%s\", skipped", _jsonFileName.c_str(),
              name);
        return nullptr;
    }
    node = readJsonNode(widget, node);
    // Runs once the subtree is complete but before the caller adds the node to its parent, so the
    // position is still the one relative to the parent's anchor point. The root does not pass
    // through here.
    if (node) readJsonNodeCompleted(name, node);
    return node;
}

engine::Node* ZKLayerJson1x::readJsonNode(const JsonValue* widget, engine::Node* node) {
    JsonNodeType kind = JsonNodeNone;
    // May return a different node from the one passed in, so only the result is used from here on.
    // Null drops the widget before its children are looked at.
    node = readJsonNodeOptions(widget, node, &kind);
    if (!node) return nullptr;

    const JsonValue* children = Json_getItem(widget, "children");
    for (std::size_t i = 0, count = Json_getSize(children); i < count; ++i) {
        const JsonValue* element = Json_getItemAt(children, i);
        if (!element->IsObject()) {
            ZKLog("readJsonNode", "%s: child %zu is not a widget object, skipped", _jsonFileName.c_str(), i);
            continue;
        }
        engine::Node* child = createAndReadJsonNode(element);
        if (!child) continue;
        node->addChild(child);
        // The file places a child relative to its parent's anchor point.
        const engine::Size& size = node->getContentSize();
        // The parent's size and anchor were set when its options were read above. In a 200 by 100
        // parent with anchor (0.5, 0.5), a child at (10, -20) ends up at (110, 30).
        const engine::Vec2& anchor = node->getAnchorPoint();
        child->setPosition(size.width * anchor.x + child->getPositionX(),
                           size.height * anchor.y + child->getPositionY());
        if (ZKBase* base = ZKBase::convertToZKBase(child)) base->saveCurrentPosition();
        // The recursive call has already placed and aligned this list's own children, so they are
        // handed over as items in their final positions. Passing the current clip setting back
        // keeps it unchanged.
        if (auto* list = dynamic_cast<ZKScrollLayer*>(child))
            list->initWithSubNodes(list->isClipAreaEnabled());
    }
    // Must follow the loop, since it measures the first child where it finally stands. Scroll and
    // page views keep their children as placed.
    if (kind == JsonNodeListView) alignListViewItemsToTop(node);
    return node;
}
