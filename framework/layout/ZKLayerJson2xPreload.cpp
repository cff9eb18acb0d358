// ZKLayerJson2xPreload.cpp — what a version-2 layout needs loaded, for the preloader's workers:
// node pictures, button states, bitmap-font pages, skeletons with their atlas pages, nested
// layouts, and the pictures of texture keyframes.
#include "framework/layout/ZKLayerJson2x.h"

#include "framework/layout/ZKLayerJsonPreload.h"
#include "framework/platform/ZKUtils.h"

#include <cstring>
#include <string_view>

// Walks a layout's JSON without creating nodes and gathers in one result the files the layout
// refers to. The root step finds the content object, recurses through the node objects, then scans
// the timelines for texture keyframes. Node kinds come from the same lookup the reader uses, so a
// new kind name affects both.
std::string ZKLayerJson2x::parseJsonPreloadNodeFilePath(const JsonValue* file) { return parseJsonFilePath(file); }

void ZKLayerJson2x::parseJsonPreloadRoot(const JsonValue& tree, PreloadJsonResourceInfo& result) {
    const JsonValue* content = Json_getItem(Json_getItem(&tree, "Content"), "Content");
    parseJsonPreloadNode(Json_getItem(content, "ObjectData"), result);
    parseJsonPreloadNodeAnimations(content, result);
}

void ZKLayerJson2x::parseJsonPreloadNode(const JsonValue* node, PreloadJsonResourceInfo& result) {
    if (!node) return;
    auto pathOf = [node](const char* key) { return parseJsonPreloadNodeFilePath(Json_getItem(node, key)); };
    switch (getJsonNodeType(node)) {
    case JsonNodeSprite:
    case JsonNodeSkeleton:
        // Returns rather than breaks, so the children of such a sprite or skeleton are skipped as
        // well.
        if (Json_getBool(node, "EditorOnly", false) || Json_getBool(node, "LayoutOnly", false)) return;
        if (getJsonNodeType(node) == JsonNodeSprite) {
            result.addImage(pathOf("FileData"));
        } else if (std::string json = pathOf("JsonFile"); !json.empty()) {
            // The atlas is expected beside the skeleton under the same name: "hero/walk.json"
            // gives "hero/walk.atlas".
            std::string atlas = ZKUtils::replace(std::string_view(json), ".json", ".atlas");
            ZKLayerJsonPreload::parseAtlasFile(atlas, result);
            result._skeletons.emplace(json, atlas);
        }
        break;
    case JsonNodeLayer:
    case JsonNodeImageView: result.addImage(pathOf("FileData")); break;
    case JsonNodeButton:
        for (const char* key : {"NormalFileData", "PressedFileData", "DisabledFileData"}) result.addImage(pathOf(key));
        break;
    case JsonNodeBMFontLabel:
        // The font's picture is derived from its name, so "fonts/num.fnt" asks for
        // "fonts/num.png".
        if (std::string font = pathOf("LabelBMFontFile_CNB"); !font.empty())
            result.addImage(ZKUtils::replace(std::string_view(font), ".fnt", ".png"));
        break;
    case JsonNodeLayerJson:
        // Only the nested layout's path is recorded; its content is not opened during this walk.
        if (std::string layout = pathOf("FileData"); !layout.empty()) result._subLayouts.insert(layout);
        break;
    // Other kinds, unknown ones included, add nothing themselves, but their children are still
    // walked.
    default: break;
    }
    const JsonValue* children = Json_getItem(node, "Children");
    for (std::size_t i = 0; i < Json_getSize(children); ++i) parseJsonPreloadNode(Json_getItemAt(children, i), result);
}

void ZKLayerJson2x::parseJsonPreloadNodeAnimations(const JsonValue* content, PreloadJsonResourceInfo& result) {
    const JsonValue* timelines = Json_getItem(Json_getItem(content, "Animation"), "Timelines");
    for (std::size_t i = 0; i < Json_getSize(timelines); ++i) {
        const JsonValue* timeline = Json_getItemAt(timelines, i);
        // Only timelines that swap pictures matter. A timeline without "Property" compares as an
        // empty string and is skipped.
        if (std::strcmp(Json_getString(timeline, "Property", ""), "FileData") != 0) continue;
        const JsonValue* frames = Json_getItem(timeline, "Frames");
        for (std::size_t f = 0; f < Json_getSize(frames); ++f)
            result.addImage(parseJsonPreloadNodeFilePath(Json_getItem(Json_getItemAt(frames, f), "TextureFile")));
    }
}
