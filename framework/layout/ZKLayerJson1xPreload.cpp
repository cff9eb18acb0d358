// ZKLayerJson1xPreload.cpp — what a version-1 layout needs loaded before it is built: its sheet
// pictures (or, without sheets, every widget picture) and its skeletons. Called by the preloader
// on its worker threads: touches nothing but the tree it is given.
#include "framework/layout/ZKLayerJson1x.h"

#include "framework/platform/ZKUtils.h"

// Reports the resources initFromJson will want, choosing between sheets and single pictures by the
// same test. Nothing is filtered: a picture used by two widgets is reported twice.
void ZKLayerJson1x::parseJsonPreloadRoot(const JsonValue& tree, const char* file,
                                         const ZKLayerJson1xResources& out) {
    bool useSheets = hasSpriteSheets(tree);
    if (useSheets) {
        const JsonValue* pictures = Json_getItem(&tree, "texturesPng");
        std::string folder = ZKUtils::getFilePath(file ? file : "");
        for (std::size_t i = 0, count = Json_getSize(pictures); i < count; ++i)
            if (const JsonValue* picture = Json_getItemAt(pictures, i); picture->IsString())
                out.addImage(folder + picture->GetString());
    }
    parseJsonPreloadNode(Json_getItem(&tree, "widgetTree"), useSheets, out);
}

void ZKLayerJson1x::parseJsonPreloadNode(const JsonValue* widget, bool skipPictures,
                                         const ZKLayerJson1xResources& out) {
    // Also covers a missing "widgetTree" and child entries that are not objects.
    if (!widget || !widget->IsObject()) return;
    const JsonValue* options = Json_getItem(widget, "options");
    auto picture = [&](const char* key) {
        // With sheets, a widget's path names a frame inside a sheet and not a file to load.
        if (const char* path = getJsonOptionsPath(options, key); path && !skipPictures) out.addImage(path);
    };
    switch (getJsonNodeType(widget)) {
        case JsonNodeSprite:
            picture("fileNameData");
            break;
        case JsonNodeButton:
            picture("normalData");
            picture("pressedData");
            picture("disabledData");
            break;
        case JsonNodeBMFontLabel:
            if (const char* path = getJsonOptionsPath(options, "fileNameData"); path && !skipPictures) {
                // The picture of a bitmap font is expected beside it under the same name:
                // "fonts/num.fnt" is reported as "fonts/num.png". A path without ".fnt" is
                // reported as it stands.
                std::string page = path;
                if (std::size_t at = page.find(".fnt"); at != std::string::npos) page.replace(at, 4, ".png");
                out.addImage(page);
            }
            break;
        case JsonNodeSkeleton: {
            // `json` and `atlas` point into this document, so it must stay alive until addSkeleton
            // has been called.
            std::unique_ptr<JsonDocument> property = readCustomProperty(options);
            const char* json = Json_getString(property.get(), "JsonFile", nullptr);
            const char* atlas = Json_getString(property.get(), "AtlasFile", nullptr);
            // createSkeleton needs both names as well; with one missing, no skeleton is built.
            if (json && atlas) out.addSkeleton(json, atlas);
            break;
        }
        // Other kinds and unknown classes report nothing themselves, but their children are still
        // visited.
        default:
            break;
    }
    const JsonValue* children = Json_getItem(widget, "children");
    for (std::size_t i = 0, count = Json_getSize(children); i < count; ++i)
        parseJsonPreloadNode(Json_getItemAt(children, i), skipPictures, out);
}
