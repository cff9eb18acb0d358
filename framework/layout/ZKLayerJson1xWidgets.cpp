// ZKLayerJson1xWidgets.cpp — the "options" of one version-1 widget: its kind's own members
// (pictures of images and buttons, label text and font, bitmap fonts, skeletons, lists), then the
// members every kind has, the saved properties and the index entry. Called by the widget walk.
#include "framework/layout/ZKLayerJson1x.h"

#include "engine/io/FileUtils.h"
#include "engine/nodes/Label.h"
#include "framework/platform/ZKLog.h"
#include "framework/skeleton/ZKSkeletonAnimation.h"
#include "framework/touch/ZKButton.h"
#include "framework/touch/ZKScrollLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// A missing channel counts as 255, so a widget without colour members is white, that is, untinted.
// The cast keeps the low eight bits: 256 becomes 0.
engine::Color3B colorOf(const JsonValue* options, const char* r, const char* g, const char* b) {
    return {static_cast<uint8_t>(Json_getInt(options, r, 255)),
            static_cast<uint8_t>(Json_getInt(options, g, 255)),
            static_cast<uint8_t>(Json_getInt(options, b, 255))};
}

uint8_t opacityOf(const JsonValue* options) {
    // Fully opaque when the member is missing.
    return static_cast<uint8_t>(Json_getInt(options, "opacity", 255));
}

// Label areas are whole points; a negative one counts as none.
float areaOf(const JsonValue* options, const char* key) {
    // 120.7 becomes 120; -5 and 0.4 both become 0, which readLabelOptions treats as no area.
    return std::trunc(std::max(0.f, Json_getFloat(options, key, 0)));
}

// 0, 1, 2 as the engine numbers them; anything else is centred.
template <class Alignment>
Alignment alignmentOf(const JsonValue* options, const char* key, const char* name) {
    // The check below keeps the final cast within the three values the alignment types are used
    // with here.
    int value = Json_getInt(options, key, 1);
    if (value < 0 || value > 2) {
        ZKLog("readJsonNodeOptions", "label \"%s\": %s %d is not 0, 1 or 2, centred", name, key, value);
        value = 1;
    }
    return static_cast<Alignment>(value);
}

// The layout editor names system fonts ("Arial") where it could name a font file.
bool isFontFile(const char* font) { return engine::FileUtils::getInstance()->isFileExist(font); }

}  // namespace

// Kinds with a ready node have it filled in; skeletons and lists are made here from their options.
// The members common to all kinds follow for whatever node results, the root layer included.
// Children are not touched: readJsonNode reads them afterwards and relies on the size and anchor
// set here.
engine::Node* ZKLayerJson1x::readJsonNodeOptions(const JsonValue* widget, engine::Node* node,
                                                 JsonNodeType* kind) {
    *kind = getJsonNodeType(widget);
    const JsonValue* options = Json_getItem(widget, "options");
    const char* name = Json_getString(options, "name", "");

    switch (*kind) {
        case JsonNodeSkeleton:
        case JsonNodeScrollView:
        case JsonNodeListView:
        case JsonNodePageView:
            // The layer already exists and cannot be swapped for another node, so a root of these
            // kinds gets only the common members. Its size is not read in this case.
            if (node == this) {
                ZKLog("readJsonNodeOptions",
                      "%s: the root widget cannot be a skeleton or a list, read as a panel",
                      _jsonFileName.c_str());
                break;
            }
            node = *kind == JsonNodeSkeleton ? createSkeleton(options, name)
                                             : createScrollLayer(options, name, *kind);
            break;
        case JsonNodeLayer:
            if (auto* layer = dynamic_cast<ZKLayer*>(node)) {
                float width = Json_getFloat(options, "width", 0),
                      height = Json_getFloat(options, "height", 0);
                // Children are placed from this size, so it has to be set before the walk reaches
                // them. Without "width" and "height" the panel is 0 by 0 and its children are
                // placed from its origin.
                layer->setContentSize({width, height});
                if (Json_getBool(options, "clipAble", false))
                    layer->setClipArea({0, 0, width, height}, false);
            }
            break;
        case JsonNodeSprite:
        case JsonNodeButton:
            readSpriteOptions(options, node, *kind);
            break;
        case JsonNodeLabel:
            readLabelOptions(options, node);
            break;
        case JsonNodeBMFontLabel:
            readBMFontOptions(options, node);
            break;
        // Reached by a root of unknown class; other widgets of unknown class were dropped before
        // they got here.
        default:
            break;
    }
    // Creation failed and has been logged; returning null makes the walk drop the children too.
    if (!node) return nullptr;

    node->setLocalZOrder(Json_getInt(options, "ZOrder", 0));
    // This is the position as written in the file. readJsonNode adds the offset of the parent's
    // anchor point once the child has been added; the root keeps this one.
    node->setPosition(Json_getFloat(options, "x", 0), Json_getFloat(options, "y", 0));
    node->setScaleX(Json_getFloat(options, "scaleX", 1));
    node->setScaleY(Json_getFloat(options, "scaleY", 1));
    node->setAnchorPoint(
        {Json_getFloat(options, "anchorPointX", 0.5f), Json_getFloat(options, "anchorPointY", 0.5f)});
    node->setRotation(Json_getFloat(options, "rotation", 0));
    node->setTag(Json_getInt(options, "tag", 0));
    node->setVisible(Json_getBool(options, "visible", true));
    // For a skeleton the file's size sets the area that takes touches, not the content size, and
    // only when "ignoreSize" is explicitly false.
    if (*kind == JsonNodeSkeleton && !Json_getBool(options, "ignoreSize", true))
        if (auto* skeleton = dynamic_cast<ZKSkeletonAnimation*>(node))
            skeleton->setTouchAbleSize(
                {Json_getFloat(options, "width", 0), Json_getFloat(options, "height", 0)});
    // Saved after all the setters above, so that the saved state is the one the file describes.
    // Nodes that are not a ZKBase have nothing to save.
    if (ZKBase* base = ZKBase::convertToZKBase(node)) base->saveCurrentProperties();
    // The layer does not enter itself in its own index and keeps its own name. Other nodes are
    // indexed here, before their parent has them, which is how animation tracks find them later.
    if (node != this) {
        addSubNode(name, node);
        node->setName(name);
    }
    return node;
}

void ZKLayerJson1x::readSpriteOptions(const JsonValue* options, engine::Node* node, JsonNodeType kind) {
    auto* sprite = dynamic_cast<ZKSprite*>(node);
    // Also the way out for a root widget of class ImageView or Button, since the layer is not a
    // sprite; the common members are still applied to it.
    if (!sprite) {
        ZKLog("readJsonNodeOptions", "%s: node \"%s\" is not a sprite, its picture members skipped",
              _jsonFileName.c_str(), node ? node->getName().c_str() : "");
        return;
    }
    // The same path is read in two ways: as a frame name when the layout has sheets, otherwise as
    // a file. A failure is only logged, so the widget keeps its place in the tree and its
    // children.
    auto loadPicture = [&](const char* path) {
        bool loaded =
            _useSpriteFrames ? sprite->initWithSpriteFrameName(path) : sprite->initWithFile(path, true);
        if (!loaded)
            ZKLog("readJsonNodeOptions",
                  "%s: picture %s of \"%s\" cannot be loaded, the node stays without it",
                  _jsonFileName.c_str(), path, Json_getString(options, "name", ""));
    };
    if (kind == JsonNodeSprite) {
        if (const char* path = getJsonOptionsPath(options, "fileNameData")) loadPicture(path);
    } else if (auto* button = dynamic_cast<ZKButton*>(sprite)) {
        if (const char* path = getJsonOptionsPath(options, "normalData")) {
            // The button is told the name and the picture is loaded at once, as this is the state
            // it starts in. For the pressed and disabled states only the names are passed on here.
            button->setNormalFileName(path);
            loadPicture(path);
        }
        if (const char* path = getJsonOptionsPath(options, "pressedData")) {
            button->setSelectedFileName(path);
            // Called only when the file gives a pressed picture; a button without one keeps its
            // click movement.
            button->noClickMoveEffect();
        }
        if (const char* path = getJsonOptionsPath(options, "disabledData")) button->setDisabledFileName(path);
        const char* text = Json_getString(options, "text", nullptr);
        const char* font = Json_getString(options, "fontName", nullptr);
        // A title needs both members; text without a font name leaves the button untitled.
        if (text && font) {
            float size = Json_getFloat(options, "fontSize", 20);
            engine::Color3B color = colorOf(options, "textColorR", "textColorG", "textColorB");
            if (isFontFile(font))
                button->setTitle(text, font, size, color);
            else
                button->setTitleSystemFont(text, font, size, color);
        }
    }
    // Tint, opacity and flips follow the picture, so they apply to the sprite as it was finally
    // initialised.
    sprite->setColor(colorOf(options, "colorR", "colorG", "colorB"));
    sprite->setOpacity(opacityOf(options));
    sprite->setFlippedX(Json_getBool(options, "flipX", false));
    sprite->setFlippedY(Json_getBool(options, "flipY", false));
    // Comes after loading so that the file's size has the last word. By default "ignoreSize" is
    // true and the sprite keeps the size it has by then.
    if (!Json_getBool(options, "ignoreSize", true))
        sprite->setContentSize({Json_getFloat(options, "width", 0), Json_getFloat(options, "height", 0)});
}

void ZKLayerJson1x::readLabelOptions(const JsonValue* options, engine::Node* node) {
    auto* label = dynamic_cast<engine::Label*>(node);
    const char* name = Json_getString(options, "name", "");
    if (!label) {
        ZKLog("readJsonNodeOptions", "%s: node \"%s\" is not a label, its text members skipped",
              _jsonFileName.c_str(), name);
        return;
    }
    float areaWidth = areaOf(options, "areaWidth"), areaHeight = areaOf(options, "areaHeight");
    // Both sides are needed: an area of 200 by 0 is ignored and the label is not confined to a
    // width.
    if (areaWidth != 0 && areaHeight != 0) label->setDimensions(areaWidth, areaHeight);
    engine::Color3B color = colorOf(options, "colorR", "colorG", "colorB");
    // The text colour is always opaque; transparency comes from setOpacity alone, so it is not
    // applied twice.
    label->setTextColor({color.r, color.g, color.b, 255});
    label->setOpacity(opacityOf(options));

    // A copy of the label's present settings: members not changed below carry over, and nothing
    // takes effect until setTTFConfig at the end.
    engine::TTFConfig config = label->getTTFConfig();
    config.fontSize = static_cast<float>(Json_getInt(options, "fontSize", 20));
    if (const char* font = Json_getString(options, "fontName", nullptr)) {
        // Not a file: the system font of that name, still at the layout's size.
        if (isFontFile(font))
            config.fontFilePath = font;
        else
            label->setSystemFontName(font);
    }
    label->setHorizontalAlignment(alignmentOf<engine::TextHAlignment>(options, "hAlignment", name));
    label->setVerticalAlignment(alignmentOf<engine::TextVAlignment>(options, "vAlignment", name));
    // A missing text leaves the label's string alone, whereas readBMFontOptions sets an empty one.
    if (const char* text = Json_getString(options, "text", nullptr)) label->setString(text);
    if (!label->setTTFConfig(config))
        ZKLog("readJsonNodeOptions", "%s: label \"%s\" cannot use font %s, it keeps the system font",
              _jsonFileName.c_str(), name, config.fontFilePath.c_str());
}

void ZKLayerJson1x::readBMFontOptions(const JsonValue* options, engine::Node* node) {
    auto* label = dynamic_cast<engine::Label*>(node);
    if (!label) {
        ZKLog("readJsonNodeOptions", "%s: node \"%s\" is not a label, its font members skipped",
              _jsonFileName.c_str(), Json_getString(options, "name", ""));
        return;
    }
    // A bitmap font is coloured as a whole node with setColor, where readLabelOptions sets a text
    // colour.
    label->setColor(colorOf(options, "colorR", "colorG", "colorB"));
    label->setOpacity(opacityOf(options));
    // A missing or malformed font file is logged by the label, which keeps its font.
    if (const char* path = getJsonOptionsPath(options, "fileNameData"))
        label->setBMFontFilePath(path, {0, 0});
    // The text is set after the font, so it is laid out with the new glyphs.
    label->setString(Json_getString(options, "text", ""));
    // Must follow the font and the text, so that the file's size is the one that stays.
    if (!Json_getBool(options, "ignoreSize", true))
        label->setContentSize({Json_getFloat(options, "width", 0), Json_getFloat(options, "height", 0)});
}

engine::Node* ZKLayerJson1x::createSkeleton(const JsonValue* options, const char* name) {
    // Kept for the whole method, because the file, skin and animation names below all point into
    // it.
    std::unique_ptr<JsonDocument> property = readCustomProperty(options);
    const char* json = Json_getString(property.get(), "JsonFile", nullptr);
    const char* atlas = Json_getString(property.get(), "AtlasFile", nullptr);
    if (!json || !atlas) {
        ZKLog("readJsonNodeOptions",
              "%s: skeleton \"%s\" names no JsonFile and AtlasFile, skipped with its children",
              _jsonFileName.c_str(), name);
        return nullptr;
    }
    // Going through the virtual factory gives the skeleton its cascading and lets a subclass
    // supply its own. The cast turns down a node of another class.
    auto* skeleton =
        dynamic_cast<ZKSkeletonAnimation*>(createJsonNodeByType(name, JsonNodeSkeleton, json, atlas, false));
    if (!skeleton) {
        ZKLog("readJsonNodeOptions",
              "%s: cannot load skeleton \"%s\" from %s and %s, skipped with its children",
              _jsonFileName.c_str(), name, json, atlas);
        return nullptr;
    }
    // A skin that cannot be set is logged but does not cost the widget its node. An empty skin
    // name is tried as well, only without a log entry when it fails.
    if (const char* skin = Json_getString(property.get(), "Skin", nullptr))
        if (!skeleton->setSkin(skin) && *skin)
            ZKLog("readJsonNodeOptions", "%s: skeleton \"%s\" has no skin %s", _jsonFileName.c_str(), name,
                  skin);
    // Starts while the layout is still being read, and plays once unless "AniLoop" is true. An
    // unknown animation is logged and the skeleton is kept.
    if (const char* animation = Json_getString(property.get(), "Animation", nullptr))
        if (!skeleton->playAnimation(animation, Json_getBool(property.get(), "AniLoop", false), 0))
            ZKLog("readJsonNodeOptions", "%s: skeleton \"%s\" has no animation %s", _jsonFileName.c_str(),
                  name, animation);
    return skeleton;
}

engine::Node* ZKLayerJson1x::createScrollLayer(const JsonValue* options, const char* name,
                                               JsonNodeType kind) {
    // Only 1 means vertical; a missing direction counts as 2, so it gives a horizontal list, and
    // so does any other number.
    bool horizontal = Json_getInt(options, "direction", 2) != 1;
    auto* list = dynamic_cast<ZKScrollLayer*>(createJsonNodeByType(name, kind, nullptr, nullptr, horizontal));
    if (!list) {
        ZKLog("readJsonNodeOptions", "%s: cannot create list \"%s\", skipped with its children",
              _jsonFileName.c_str(), name);
        return nullptr;
    }
    // Set before the children are read, since they are placed from this size and
    // alignListViewItemsToTop measures the overhang against its height.
    list->setContentSize({Json_getFloat(options, "width", 0), Json_getFloat(options, "height", 0)});
    // Lists use "editorClipAble", where panels use "clipAble". readJsonNode later passes the
    // resulting state to initWithSubNodes, once the children are in.
    if (Json_getBool(options, "editorClipAble", false)) list->setClipArea({}, false);
    // Set here, before the parent's walk calls initWithSubNodes, so the list already knows its
    // mode when it takes over its items.
    list->_pageMode = kind == JsonNodePageView;
    return list;
}
