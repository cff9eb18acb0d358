// ZKLayerJson2xReaderNodes.cpp — the kind readers of version-2 layouts: layer backgrounds (colour,
// gradient, picture), sprites, image views, text and bitmap-font labels, skeletons, scroll
// layers, particle systems, tiled maps and nested layout files. Called by the node walk.
#include "framework/layout/ZKLayerJson2x.h"

#include "engine/nodes/Label.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/nodes/Sprite.h"
#include "framework/platform/ZKLog.h"
#include "framework/platform/ZKUtils.h"
#include "framework/skeleton/ZKSkeletonAnimation.h"
#include "framework/touch/ZKButton.h"
#include "framework/touch/ZKScrollLayer.h"
#include "framework/touch/ZKSpriteImageView.h"

#include <algorithm>
#include <string_view>

namespace {

// Layouts nested deeper than this are left empty: no real screen needs it, a cycle of files would.
constexpr std::size_t kMaxNestedLayouts = 16;

// The four numbers are an origin and a size, not margins from the four edges. Layer backgrounds
// and image views both take their slicing from here, so the two kinds share the same member names.
engine::Rect capInsetsOf(const JsonValue* object) {
    return {Json_getFloatRound2(object, "Scale9OriginX", 0),
            Json_getFloatRound2(object, "Scale9OriginY", 0),
            Json_getFloatRound2(object, "Scale9Width", 0),
            Json_getFloatRound2(object, "Scale9Height", 0)};
}

// The alpha comes from the caller because parseJsonColor reads just R, G and B; an alpha inside
// the colour object is not looked at.
engine::Color4B colorOf(const JsonValue* object, const char* key, uint8_t alpha) {
    return {ZKLayerJson2x::parseJsonColor(Json_getItem(object, key)), alpha};
}

// An empty result means that the layout names no file, and the readers below test for that before
// they load anything.
std::string filePathOf(const JsonValue* object, const char* key) {
    return ZKLayerJson2x::parseJsonFilePath(Json_getItem(object, key));
}

// The backgrounds sit in the middle of the layer, under its children.
void addBackground(ZKLayer* layer, engine::Node* background) {
    // The position is worked out once from the layer's present size, so the layer must have its
    // final size before this call. A layer of 640 by 960 puts the background at 320, 480, and the
    // background needs a centred anchor to cover it evenly. Colour and picture get the same tag,
    // so a search by tag does not tell them apart.
    engine::Size size = layer->getContentSize();
    background->setPosition(size.width / 2, size.height / 2);
    layer->getProtectedNode()->addChild(background, 0, ZKLayerJson2x::kBackgroundTag);
}

// The node is named only after its kind reader; logs take the name from the file.
const char* nameIn(const JsonValue* object) { return Json_getString(object, "Name", ""); }

}  // namespace

// The node comes in already created and goes back to the caller in any case: one of another type
// is logged and returned untouched rather than dropped.
engine::Node* ZKLayerJson2x::readJsonNodeOptionsLayer(const JsonValue* object, engine::Node* node) {
    auto* layer = dynamic_cast<ZKLayer*>(node);
    if (!layer) {
        ZKLog("readJsonNodeOptionsLayer", "node \"%s\" is not a layer, its layer members skipped", nameIn(object));
        return node;
    }
    readJsonLayerBackground(object, layer);
    return layer;
}

// Shared by plain layers and the scroll lists. The size is settled first because the clip area,
// the colour and a sliced picture are all measured by it. Colour and picture are independent: a
// layout can have either, both or none, and the colour is added first.
void ZKLayerJson2x::readJsonLayerBackground(const JsonValue* object, ZKLayer* layer) {
    bool sizeGiven = false;
    engine::Size size = parseJsonSize(Json_getItem(object, "Size"), &sizeGiven);
    // Without a Size member the layer keeps the size it was created with. The next line reads the
    // size back, so the rest of the method works with the layer's real size in both cases.
    if (sizeGiven) layer->setContentSize(size);
    size = layer->getContentSize();
    // The clip rectangle is a copy of the size at this moment, which is why it has to come after
    // setContentSize.
    if (Json_getBool(object, "ClipAble", false)) layer->setClipArea({0, 0, size.width, size.height}, false);

    // The mask keeps the low eight bits and does not clamp: 256 becomes 0 and 300 becomes 44. The
    // one alpha serves the single colour and both ends of the gradient.
    auto alpha = static_cast<uint8_t>(Json_getInt(object, "BackColorAlpha", 255) & 0xff);
    engine::LayerColor* colour = nullptr;
    // 1 is a single colour and 2 a gradient; 0, a missing member or another number leaves the
    // layer without a colour.
    switch (Json_getInt(object, "ComboBoxIndex", 0)) {
    case 1: colour = engine::LayerColor::create(colorOf(object, "SingleColor", alpha), size.width, size.height); break;
    case 2:
        // The gradient's direction is stored with the member names of a scale, so parseJsonScale
        // reads it and a missing component counts as 1. This create takes no size, hence the
        // setContentSize after it.
        colour = engine::LayerGradient::create(colorOf(object, "FirstColor", alpha), colorOf(object, "EndColor", alpha),
                                               parseJsonScale(Json_getItem(object, "ColorVector")));
        if (colour) colour->setContentSize(size);
        break;
    default: break;
    }
    if (colour) {
        // addBackground places the node by the middle of the layer, so the colour layer must
        // honour its anchor and have it centred; otherwise its corner would land in the middle.
        colour->setIgnoreAnchorPointForPosition(false);
        colour->setAnchorPoint({0.5f, 0.5f});
        addBackground(layer, colour);
    }

    std::string picture = filePathOf(object, "FileData");
    if (picture.empty()) return;
    engine::Node* background = nullptr;
    // A sliced picture is stretched to the layer's size, while a plain sprite keeps the size of
    // its picture and is just centred.
    if (Json_getBool(object, "Scale9Enable", false)) {
        if (auto* sliced = engine::Scale9Sprite::create(picture, capInsetsOf(object))) {
            sliced->setContentSize(size);
            background = sliced;
        }
    } else {
        background = engine::Sprite::create(picture);
    }
    // Both create calls end here when they give null. A colour background added above stays.
    if (!background) {
        ZKLog("readJsonNodeOptionsLayer", "layer \"%s\": cannot load background %s, none shown", nameIn(object),
              picture.c_str());
        return;
    }
    addBackground(layer, background);
}

// The result may differ from the node passed in, so callers must go on with the returned one: null
// for an editor-only node, a new plain node for a layout-only one, otherwise the given node.
// EditorOnly is tested first and wins when both are set.
engine::Node* ZKLayerJson2x::readJsonNodeOptionsSprite(const JsonValue* object, engine::Node* node) {
    if (Json_getBool(object, "EditorOnly", false)) return nullptr;
    if (Json_getBool(object, "LayoutOnly", false)) return engine::Node::create();
    auto* sprite = dynamic_cast<ZKSprite*>(node);
    if (!sprite) {
        ZKLog("readJsonNodeOptionsSprite", "node \"%s\" is not a sprite, its sprite members skipped", nameIn(object));
        return node;
    }
    std::string picture = filePathOf(object, "FileData");
    // A picture that is missing leaves the sprite's placeholder (logged by the sprite).
    if (!picture.empty()) sprite->initWithFile(picture.c_str(), true);
    sprite->setFlippedX(Json_getBool(object, "FlipX", false));
    sprite->setFlippedY(Json_getBool(object, "FlipY", false));
    engine::BlendFunc blend = parseJsonBlendFunc(Json_getItem(object, "BlendFunc"));
    // The call goes through the image view's own type, so that a setBlendFunc declared there is
    // the one chosen.
    if (auto* imageView = dynamic_cast<ZKSpriteImageView*>(sprite))
        imageView->setBlendFunc(blend);
    else
        sprite->setBlendFunc(blend);
    return sprite;
}

// Starts with the sprite reader and goes on with what that returns. Its null for editor-only nodes
// and its plain node for layout-only ones both fail the cast and are passed on unchanged.
engine::Node* ZKLayerJson2x::readJsonNodeOptionsImageView(const JsonValue* object, engine::Node* node) {
    node = readJsonNodeOptionsSprite(object, node);
    auto* imageView = dynamic_cast<ZKSpriteImageView*>(node);
    if (!imageView) return node;
    bool sizeGiven = false;
    engine::Size size = parseJsonSize(Json_getItem(object, "Size"), &sizeGiven);
    // Applied after the sprite reader has loaded the picture, so the layout's Size has the last
    // word.
    if (sizeGiven) imageView->setContentSize(size);
    if (Json_getBool(object, "Scale9Enable", false)) {
        imageView->setCapInsets(capInsetsOf(object));
        imageView->setScale9Enabled(true);
    }
    return imageView;
}

// The font decides which other members count: an outline is read just for labels with a font file,
// while shadow, colour and text apply to both sorts.
engine::Node* ZKLayerJson2x::readJsonNodeOptionsLabel(const JsonValue* object, engine::Node* node) {
    auto* label = dynamic_cast<engine::Label*>(node);
    if (!label) {
        ZKLog("readJsonNodeOptionsLabel", "node \"%s\" is not a label, its text members skipped", nameIn(object));
        return node;
    }
    bool sizeGiven = false;
    engine::Size size = parseJsonSize(Json_getItem(object, "Size"), &sizeGiven);
    // A Size alone does not fix the text box; IsCustomSize must be set as well. Otherwise the
    // label's dimensions are left as they are.
    if (Json_getBool(object, "IsCustomSize", false) && sizeGiven) label->setDimensions(size.width, size.height);
    // The default must be null and not an empty string: the parsers take null as left and top, but
    // a string they do not know as right and bottom.
    label->setHorizontalAlignment(parseJsonTextHAlignment(Json_getString(object, "HorizontalAlignmentType", nullptr)));
    label->setVerticalAlignment(parseJsonTextVAlignment(Json_getString(object, "VerticalAlignmentType", nullptr)));

    int fontSize = Json_getInt(object, "FontSize", 14);
    std::string font = filePathOf(object, "FontResource");
    if (!font.empty()) {
        // Starting from the label's present configuration keeps its other settings; just path and
        // size are replaced.
        engine::TTFConfig config = label->getTTFConfig();
        config.fontFilePath = font;
        config.fontSize = static_cast<float>(fontSize);
        // A font that cannot be loaded is logged by the label, which keeps its system font.
        label->setTTFConfig(config);
        if (Json_getBool(object, "OutlineEnabled", false))
            label->enableOutline(colorOf(object, "OutlineColor", 255), Json_getInt(object, "OutlineSize", 1));
    } else {
        label->setSystemFontSize(static_cast<float>(fontSize));
    }
    if (Json_getBool(object, "ShadowEnabled", false)) {
        engine::Size offset(static_cast<float>(Json_getInt(object, "ShadowOffsetX", 2)),
                            static_cast<float>(Json_getInt(object, "ShadowOffsetY", -2)));
        label->enableShadow(colorOf(object, "ShadowColor", 255), offset, 0);
    }
    // The text's alpha is fixed at 255 here, whatever the colour object holds.
    label->setTextColor(colorOf(object, "CColor", 255));
    // The test is for the member's presence: an empty LabelText clears the label, a missing one
    // leaves its string alone.
    if (Json_getItem(object, "LabelText")) label->setString(Json_getString(object, "LabelText", ""));
    return label;
}

// Takes just the font file and the text from the layout; size, alignment and colour members are
// not read for this kind.
engine::Node* ZKLayerJson2x::readJsonNodeOptionsBMFont(const JsonValue* object, engine::Node* node) {
    auto* label = dynamic_cast<engine::Label*>(node);
    if (!label) {
        ZKLog("readJsonNodeOptionsBMFont", "node \"%s\" is not a label, its font members skipped", nameIn(object));
        return node;
    }
    std::string font = filePathOf(object, "LabelBMFontFile_CNB");
    // A font file that is missing or malformed is logged by the label, which stays as it was.
    if (!font.empty()) label->setBMFontFilePath(font, engine::Vec2{0, 0});
    if (Json_getItem(object, "LabelText")) label->setString(Json_getString(object, "LabelText", ""));
    return label;
}

// Unlike the readers above, this one creates its node itself, since the skeleton's files must be
// known at creation. Null means that there is nothing to place, either because the node is
// editor-only or because loading failed.
engine::Node* ZKLayerJson2x::readJsonNodeOptionsSpine(const JsonValue* object, const char* name) {
    if (Json_getBool(object, "EditorOnly", false)) return nullptr;
    if (Json_getBool(object, "LayoutOnly", false)) return engine::Node::create();
    std::string json = filePathOf(object, "JsonFile");
    if (json.empty()) {
        ZKLog("readJsonNodeOptionsSpine", "skeleton \"%s\" has no JsonFile, skipped", name);
        return nullptr;
    }
    // The layout names just the JSON file, so the atlas must lie beside it under the same name:
    // "hero/hero.json" leads to "hero/hero.atlas".
    std::string atlas = ZKUtils::replace(std::string_view(json), ".json", ".atlas");
    engine::Node* node = createJsonNodeByType(name, JsonNodeSkeleton, json.c_str(), atlas.c_str(), false);
    auto* skeleton = dynamic_cast<ZKSkeletonAnimation*>(node);
    if (!skeleton) {
        ZKLog("readJsonNodeOptionsSpine", "cannot load skeleton \"%s\" from %s and %s, skipped", name, json.c_str(),
              atlas.c_str());
        return nullptr;
    }
    const char* skin = Json_getString(object, "Skin", "");
    // An unknown skin is logged and the skeleton is still used.
    if (*skin && !skeleton->setSkin(skin))
        ZKLog("readJsonNodeOptionsSpine", "skeleton \"%s\" has no skin %s", name, skin);
    const char* animation = Json_getString(object, "Animation", "");
    // AutoPlay and Loop both count as true when missing, so an animation name alone starts it
    // looping. Without a name nothing is played.
    if (Json_getBool(object, "AutoPlay", true) && *animation)
        skeleton->playAnimation(animation, Json_getBool(object, "Loop", true), 0);
    return skeleton;
}

// Serves scroll, list and page views. The direction has to be read before the node exists, because
// it decides which class is created.
engine::Node* ZKLayerJson2x::readJsonNodeOptionsScrollLayer(const JsonValue* object, const char* name) {
    JsonNodeType kind = getJsonNodeType(object);
    // Scroll views keep their direction under another member name than list and page views.
    const char* direction = Json_getString(object, kind == JsonNodeScrollView ? "ScrollDirectionType" : "DirectionType", "");
    // Everything but the exact word "Vertical" counts as horizontal, a missing member included.
    bool horizontal = std::string_view(direction) != "Vertical";
    engine::Node* node = createJsonNodeByType(name, kind, nullptr, nullptr, horizontal);
    auto* list = dynamic_cast<ZKScrollLayer*>(node);
    if (!list) {
        ZKLog("readJsonNodeOptionsScrollLayer", "cannot create list \"%s\", skipped", name);
        return nullptr;
    }
    // Runs before the lock below, which needs the backgrounds to be in place.
    readJsonLayerBackground(object, list);
    // The background stays in view while the content scrolls.
    if (list->hasProtectedNode()) list->lockLayerJsonBackground();
    list->_pageMode = kind == JsonNodePageView;
    return list;
}

engine::Node* ZKLayerJson2x::readJsonNodeOptionsParticle(const JsonValue* object, const char* name) {
    std::string file = filePathOf(object, "FileData");
    engine::Node* node = createJsonNodeByType(name, JsonNodeParticle, file.c_str(), nullptr, false);
    auto* particles = dynamic_cast<engine::ParticleSystem*>(node);
    if (!particles) {
        ZKLog("readJsonNodeOptionsParticle", "cannot create particle system \"%s\" from \"%s\", skipped", name,
              file.c_str());
        return nullptr;
    }
    particles->setBlendFunc(parseJsonBlendFunc(Json_getItem(object, "BlendFunc")));
    return particles;
}

engine::Node* ZKLayerJson2x::readJsonNodeOptionsTMXTiledMap(const JsonValue* object, const char* name) {
    std::string file = filePathOf(object, "FileData");
    engine::Node* node = createJsonNodeByType(name, JsonNodeTiledMap, file.c_str(), nullptr, false);
    if (!node) {
        ZKLog("readJsonNodeOptionsTMXTiledMap", "cannot create tiled map \"%s\" from \"%s\", skipped", name,
              file.c_str());
        return nullptr;
    }
    return node;
}

// Each early return still gives back the node, so a layout that cannot be filled remains in the
// tree as an empty layer.
engine::Node* ZKLayerJson2x::readJsonNodeOptionsLayerJson(const JsonValue* object, engine::Node* node) {
    auto* nested = dynamic_cast<ZKLayerJson2x*>(node);
    if (!nested) {
        ZKLog("readJsonNodeOptionsLayerJson", "node \"%s\" is not a layout layer, its file skipped", nameIn(object));
        return node;
    }
    std::string file = filePathOf(object, "FileData");
    if (file.empty()) {
        ZKLog("readJsonNodeOptionsLayerJson", "nested layout \"%s\" names no file, it stays empty", nameIn(object));
        return nested;
    }
    const std::vector<std::string>& outer = nested->_outerFiles;
    // For a file A that holds B, which holds A again, the inner A is found among the outer files
    // and left empty. Names are compared as written in the layouts. The depth test lets a layout
    // with 16 outer files load and stops one with 17.
    if (std::find(outer.begin(), outer.end(), file) != outer.end() || outer.size() > kMaxNestedLayouts) {
        ZKLog("readJsonNodeOptionsLayerJson", "%s is nested in itself or too deep, the inner copy stays empty",
              file.c_str());
        return nested;
    }
    nested->initFromJsonFile(file.c_str());
    return nested;
}

// Builds on the image view reader, and through it on the sprite reader, so the button's pictures
// and title are added to a node that already has its size and slicing. A null or plain node from
// there is passed on.
engine::Node* ZKLayerJson2x::readJsonNodeOptionsButton(const JsonValue* object, engine::Node* node) {
    node = readJsonNodeOptionsImageView(object, node);
    auto* button = dynamic_cast<ZKButton*>(node);
    if (!button) return node;
    std::string normal = filePathOf(object, "NormalFileData");
    std::string pressed = filePathOf(object, "PressedFileData");
    std::string disabled = filePathOf(object, "DisabledFileData");
    // Loads over the picture that the sprite reader may have taken from FileData.
    if (!normal.empty()) {
        button->initWithFile(normal.c_str(), true);
        button->setNormalFileName(normal);
    }
    if (!disabled.empty()) button->setDisabledFileName(disabled);
    // The move effect goes just when both pictures are named and differ; a pressed picture without
    // a normal one, or equal to it, keeps the effect.
    if (!pressed.empty()) {
        button->setSelectedFileName(pressed);
        // A pressed picture of its own replaces the move effect.
        if (!normal.empty() && normal != pressed) button->noClickMoveEffect();
    }
    // A missing ButtonText counts as empty, and the title is set either way.
    const char* text = Json_getString(object, "ButtonText", "");
    int fontSize = Json_getInt(object, "FontSize", 14);
    engine::Color3B color = parseJsonColor(Json_getItem(object, "TextColor"));
    std::string font = filePathOf(object, "FontResource");
    if (!font.empty()) {
        button->setTitle(text, font.c_str(), static_cast<float>(fontSize), color);
    } else {
        button->setTitle(text);
        button->setTitleFontSize(static_cast<float>(fontSize));
        button->setTitleColor(color);
    }
    // Comes last, so that the button already knows its disabled picture when it is switched off. A
    // missing DisplayState means enabled.
    button->setEnabled(Json_getBool(object, "DisplayState", true), true);
    return button;
}
