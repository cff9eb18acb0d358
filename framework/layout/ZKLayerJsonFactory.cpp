// ZKLayerJsonFactory.cpp — the framework nodes both layout readers put into the tree, by kind, and
// what both do to find a kind by its name and to every node they make.
#include "framework/layout/ZKLayerJson.h"

#include "engine/nodes/Label.h"
#include "framework/skeleton/ZKSkeletonAnimation.h"
#include "framework/skeleton/ZKSkeletonDataCache.h"
#include "framework/touch/ZKButton.h"
#include "framework/touch/ZKScrollLayer.h"
#include "framework/touch/ZKSprite.h"

#include <cstring>

namespace {

// Creates the plain framework nodes by kind and gives the layout readers their shared helpers.
// Skeletons are built from cached data when the cache has their json file and from the files
// otherwise; either way both file names are required. The kind lookup and the cascading setting
// accept null, so callers can chain them without checks.
engine::Node* createSkeleton(const char* json, const char* atlas) {
    if (!json || !atlas) return nullptr;
    if (ZKSkeletonData* data = ZKSkeletonDataCache::getInstance()->getSkeletonData(json)) {
        ZKSkeletonAnimation* node = ZKSkeletonAnimation::createWithData(data);
        if (node) {
            // A node made from cached data is not given the file names by its create call, so they
            // are set here.
            node->setSkeletonDataFile(json);
            node->setAtlasFile(atlas);
        }
        return node;
    }
    return ZKSkeletonAnimation::createWithFile(json, atlas, 1.0f);
}

}  // namespace

engine::Node* ZKLayerJson::createJsonNodeByType(const char* name, JsonNodeType type, const char* file1,
                                                const char* file2, bool flag) {
    switch (type) {
    case JsonNodeLayer: return ZKLayer::create();
    case JsonNodeSprite: return ZKSprite::create();
    case JsonNodeButton: return ZKButton::create();
    case JsonNodeLabel:
    case JsonNodeBMFontLabel: return engine::Label::create();
    case JsonNodeSkeleton: return createSkeleton(file1, file2);
    case JsonNodeScrollView:
    case JsonNodeListView:
    case JsonNodePageView:
        // The flag matters to scrolling kinds only: true gives a horizontal layer, false a
        // vertical one.
        if (flag) return ZKHScrollLayer::create();
        return ZKVScrollLayer::create();
    default: return nullptr;
    }
}

JsonNodeType ZKLayerJson::kindNamed(const char* name, std::span<const JsonKindName> kinds) {
    if (!name) return JsonNodeNone;
    // Names must match exactly, case included, and the first matching entry wins.
    for (const JsonKindName& entry : kinds)
        if (std::strcmp(entry.name, name) == 0) return entry.kind;
    return JsonNodeNone;
}

engine::Node* ZKLayerJson::withCascadingLook(engine::Node* node) {
    if (node) {
        // With both set, a parent's colour and opacity also reach its children, so fading a layer
        // fades what is in it.
        node->setCascadeColorEnabled(true);
        node->setCascadeOpacityEnabled(true);
    }
    return node;
}
