// ZKLayerJson.h — the touchable layer a layout file turns into: picks the reader for the file's
// format version, keeps a flat index from node name to node over everything the reader built
// (typed look-ups for scene code), makes the framework nodes the readers put into the tree, and
// declares the animation interface each reader implements. Scenes, dialogs and panels build on
// it; the preloader uses only its static file functions (safe on worker threads).
#pragma once

#include "framework/layout/ZKJson.h"
#include "framework/touch/ZKLayer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {
class Label;
class Node;
class ParticleSystem;
class TMXTiledMap;
}  // namespace engine

class ZKActionTimeline;
class ZKButton;
class ZKScrollLayer;
class ZKSkeletonAnimation;
class ZKSprite;
class ZKSpriteImageView;

// Node kinds of both format versions; the numbers are shared by the readers and the preloader.
enum JsonNodeType : int {
    JsonNodeNone = 0,          // unknown kind: the entry is skipped
    JsonNodeLayer = 1,         // panel, layer or plain group
    JsonNodeSprite = 2,        // sprite (version 1 also "ImageView")
    JsonNodeButton = 3,
    JsonNodeLabel = 4,
    JsonNodeSkeleton = 5,
    JsonNodeBMFontLabel = 6,
    JsonNodeScrollView = 7,
    JsonNodeListView = 8,
    JsonNodePageView = 9,
    JsonNodeImageView = 10,    // version 2 only, as are the kinds below
    JsonNodeParticle = 11,
    JsonNodeLayerJson = 12,    // a nested layout file
    JsonNodeTiledMap = 13,
};

// What a format calls a node kind ("classname" in version 1, "ctype" in version 2).
struct JsonKindName {
    const char* name;
    JsonNodeType kind;
};

class ZKLayerJson : public ZKLayer {
public:
    // Called with the running timeline before playback starts, to attach its callbacks.
    using AnimationCallback = std::function<void(ZKActionTimeline*)>;

    // Reads `file`, builds it with the reader of its format version; autoreleased, or null when
    // the file cannot be read or the reader fails.
    static ZKLayerJson* create(const char* file);

    ~ZKLayerJson() override;

    // ----- Reading -----
    // A new framework node of `type` (autoreleased), or null for kinds the base does not make.
    // Skeletons: file1 the skeleton JSON, file2 its atlas. Scroll kinds: `flag` horizontal.
    virtual engine::Node* createJsonNodeByType(const char* name, JsonNodeType type, const char* file1,
                                               const char* file2, bool flag);
    // After a node and its children were read.
    virtual void readJsonNodeCompleted(const char* name, engine::Node* node) {}

    // ----- Animation: each returns the running timeline, or null -----
    virtual ZKActionTimeline* playAllAnimation(bool stopAll, bool loop, engine::Node* target,
                                               const AnimationCallback& callback) = 0;
    virtual ZKActionTimeline* playAnimation(const char* name, bool stopAll, bool loop, engine::Node* target,
                                            const AnimationCallback& callback) = 0;
    virtual ZKActionTimeline* playAnimationOnly(const char* name, bool stopAll, bool loop, engine::Node* target,
                                                const AnimationCallback& callback) {
        return nullptr;
    }
    virtual ZKActionTimeline* playAnimationFramesOnly(const char* name, bool stopAll, bool loop,
                                                      engine::Node* target, const AnimationCallback& callback) {
        return nullptr;
    }
    virtual ZKActionTimeline* playAnimationRelative(engine::Node* target, const char* name, bool stopAll,
                                                    bool loop, const AnimationCallback& callback) {
        return nullptr;
    }
    virtual void stopAllAnimation() = 0;
    // Seconds; null or empty name: the whole timeline.
    virtual float getAnimationDuration(const char* name) = 0;
    virtual ZKActionTimeline* getActionTimeline() { return nullptr; }

    // The base part: remembers `fileName`, removes every child (with clean-up) and empties the index.
    virtual bool initFromJson(const JsonValue& tree, const char* fileName);
    // As passed to initFromJson, not resolved.
    const std::string& getJsonFileName() const { return _jsonFileName; }

    // ----- Files: any thread; they touch only the engine's file utilities -----
    // The whole file found through the search paths; empty when it is missing.
    static std::vector<std::uint8_t> readJsonFileData(const char* file);
    // Null when the file is missing or is not JSON (the parse error is logged).
    static std::unique_ptr<JsonDocument> readJsonFromFile(const char* file);
    // Version 1 has a root member "widgetTree"; everything else is read as version 2.
    static bool isJson1x(const JsonValue& tree);

    // ----- The index: names compared exactly; the first entry of a name wins -----
    int getSubNodeCount() const { return static_cast<int>(_subKeys.size()); }
    int getSubNodeIndexByKey(const char* name) const;
    // Null when the node is not indexed.
    const char* getSubKeyByNode(const engine::Node* node) const;
    const char* getSubKeyByIndex(int index) const;
    engine::Node* getSubNodeByIndex(int index) const;
    engine::Node* getSubNode(const char* name) const { return getSubNodeByIndex(getSubNodeIndexByKey(name)); }
    // Appends; neither the scene graph nor existing names are looked at.
    void addSubNode(const char* name, engine::Node* node);
    // Points the first entry of `name` at `node`, or appends one.
    void setSubNode(const char* name, engine::Node* node);
    // Takes the node out of its parent and its entry out of the index; unknown names do nothing.
    void removeSubNode(const char* name, bool cleanup);
    // Puts `node` where the entry's node is (name, z-order, tag, parent; with `copyProperties` also
    // position, scale, rotation, opacity and colour); the old node leaves its parent. The entry's
    // index, or -1 for an unknown name.
    int replaceSubNode(const char* name, engine::Node* node, bool copyProperties);

    // ----- Typed look-ups: null for unknown names and nodes of another kind -----
    ZKBase* getSubBase(const char* name) const;
    ZKSprite* getSubSprite(const char* name) const;  // image views and buttons too
    ZKSpriteImageView* getSubImageView(const char* name) const;
    ZKLayer* getSubLayer(const char* name) const;  // scroll layers and nested layouts too
    ZKButton* getSubButton(const char* name) const;
    engine::Label* getSubLabel(const char* name) const;
    ZKSkeletonAnimation* getSubSkeleton(const char* name) const;
    ZKScrollLayer* getSubScrollLayer(const char* name) const;
    engine::ParticleSystem* getSubParticle(const char* name) const;
    ZKLayerJson* getSubLayerJson(const char* name) const;
    engine::TMXTiledMap* getSubTMXTiledMap(const char* name) const;

    // Makes the named node clickable: click effect 0 none, 1 the default move effect, other values
    // leave it. Null (nothing changed) when the name is unknown or its node has no ZKBase.
    ZKBase* setSubNodeOnClick(const char* name, TouchCallback callback, int clickEffect, int touchPriority,
                              bool swallowTouches);

protected:
    ZKLayerJson() = default;

    // The kind `name` stands for in `kinds`; none for a null or unknown name.
    static JsonNodeType kindNamed(const char* name, std::span<const JsonKindName> kinds);
    // Both readers' nodes pass their colour and opacity on to their children; null stays null.
    static engine::Node* withCascadingLook(engine::Node* node);

    std::string _jsonFileName;
    // Parallel lists: entry i of one belongs to entry i of the other, in reading order.
    std::vector<std::string> _subKeys;
    std::vector<engine::Node*> _subNodes;  // not retained: the scene graph owns them
};
