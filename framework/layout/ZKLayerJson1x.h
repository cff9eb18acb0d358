// ZKLayerJson1x.h — the layout layer of version-1 files ("widgetTree" with "classname", "options"
// and "children"; optional sprite sheets; named keyframe animations under "animation"): builds and
// indexes the widgets, turns each named animation into one action per animated node, plays and
// stops them by name, and lists what a file needs for the preloader. Version 1 has no timeline.
#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Ref.h"
#include "framework/layout/ZKLayerJson.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class ActionInterval;
}

// One named animation of a version-1 file: a plain record owned by its layer.
class ZKJsonAnimation {
public:
    // Each node stops its own track (or, with `stopAll`, every action) and runs it from the start.
    void playAnimation(bool stopAll);
    void stopAnimation();
    bool isAnimationPlaying() const;

    // Entry i of _actions is the track of entry i of _nodes. Nodes are retained so that a node
    // taken out of the tree by scene code can still be played and stopped safely.
    std::vector<engine::RefPtr<engine::Node>> _nodes;
    std::vector<engine::RefPtr<engine::Action>> _actions;
    float _duration = 0;  // seconds: the longest track
    bool _loop = false;
};

// What a version-1 file needs loaded, reported file by file (the preloader checks existence).
struct ZKLayerJson1xResources {
    std::function<void(const std::string& picture)> addImage;
    std::function<void(const std::string& json, const std::string& atlas)> addSkeleton;
};

class ZKLayerJson1x : public ZKLayerJson {
public:
    // Autoreleased, or null when the file cannot be read.
    static ZKLayerJson1x* create(const char* file);

    ~ZKLayerJson1x() override;

    // ----- Reading -----
    engine::Node* createJsonNodeByType(const char* name, JsonNodeType type, const char* file1,
                                       const char* file2, bool flag) override;
    bool initFromJson(const JsonValue& tree, const char* fileName) override;
    virtual bool initFromJsonFile(const char* file);

    // The widget's kind by its exact "classname"; JsonNodeNone for anything unknown.
    static JsonNodeType getJsonNodeType(const JsonValue* widget);
    // "textures" and "texturesPng" are arrays of the same non-zero length: pictures come from sheets.
    static bool hasSpriteSheets(const JsonValue& tree);
    // A skeleton widget's "customProperty" text parsed ("JsonFile", "AtlasFile", "Skin", "Animation",
    // "AniLoop"); null when it is missing or is not JSON (logged).
    static std::unique_ptr<JsonDocument> readCustomProperty(const JsonValue* options);
    // The "path" string of the object member `key` of `options`, or null.
    static const char* getJsonOptionsPath(const JsonValue* options, const char* key);

    // ----- Animation by name; `loop`, `target` and `callback` are not used (the file says whether
    // an animation loops) and the play operations return null -----
    ZKActionTimeline* playAnimation(const char* name, bool stopAll, bool loop, engine::Node* target,
                                    const AnimationCallback& callback) override;
    // Every animation, in ascending name order.
    ZKActionTimeline* playAllAnimation(bool stopAll, bool loop, engine::Node* target,
                                       const AnimationCallback& callback) override;
    void stopAllAnimation() override;
    // Seconds of the longest track; 0 for a null or unknown name.
    float getAnimationDuration(const char* name) override;
    virtual void stopAnimation(const char* name);
    virtual bool isAnimationLoop(const char* name);
    virtual bool isAnimationPlaying(const char* name);

    // ----- Preloading (any thread): the sheet pictures, or every widget picture when there are
    // no sheets; skeletons always. `file` is the layout's own path (sheets are beside it). -----
    static void parseJsonPreloadRoot(const JsonValue& tree, const char* file,
                                     const ZKLayerJson1xResources& out);
    static void parseJsonPreloadNode(const JsonValue* widget, bool skipPictures,
                                     const ZKLayerJson1xResources& out);

protected:
    ZKLayerJson1x() = default;

    // The tree: `node` is the widget's node (the layer itself for the root); null when it was dropped.
    engine::Node* readJsonNode(const JsonValue* widget, engine::Node* node);
    engine::Node* createAndReadJsonNode(const JsonValue* widget);
    // Applies the widget's "options" to `node` (or makes the node, for skeletons and lists) and
    // indexes it; `kind` gets the widget's kind. Null when the widget is dropped.
    engine::Node* readJsonNodeOptions(const JsonValue* widget, engine::Node* node, JsonNodeType* kind);

    // The animations.
    void readAllJsonAnimation(const JsonValue* section);
    void readJsonAnimation(const JsonValue* animation);
    // The track's action (tagged, repeated forever with `loop`), or null without keyframes;
    // raises `duration` to the track's length.
    engine::Action* readJsonNodeAnimation(engine::Node* node, const JsonValue* track, bool loop,
                                          float unitTime, float* duration);
    engine::ActionInterval* readJsonNodeAnimationFrame(engine::Node* node, const JsonValue* keyframe,
                                                       float step);

    bool _useSpriteFrames = false;
    std::map<std::string, std::unique_ptr<ZKJsonAnimation>> _animations;

private:
    // The parts of readJsonNodeOptions by kind; each logs and leaves the node as it is when the
    // node is not of the widget's class. The creating kinds return the new node or null.
    void readSpriteOptions(const JsonValue* options, engine::Node* node, JsonNodeType kind);
    void readLabelOptions(const JsonValue* options, engine::Node* node);
    void readBMFontOptions(const JsonValue* options, engine::Node* node);
    engine::Node* createSkeleton(const JsonValue* options, const char* name);
    engine::Node* createScrollLayer(const JsonValue* options, const char* name, JsonNodeType kind);
    ZKJsonAnimation* findAnimation(const char* name) const;
};
