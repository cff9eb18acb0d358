// ZKLayerJson2x.h — the layout layer of version-2 files ("Content"/"Content" with "ObjectData",
// "Animation" and "AnimationList"): builds the node tree into the layer kind by kind, indexes
// every named node, keeps the file's timeline and plays clones of it by name, trimmed to a range,
// or on one node relative to where it stands. Scenes, dialogs and the preview host create it
// through ZKLayerJson::create or directly.
#pragma once

#include "engine/base/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Geometry.h"
#include "engine/math/Vec2.h"
#include "engine/nodes/LabelLayout.h"
#include "engine/renderer/BlendFunc.h"
#include "framework/layout/ZKActionTimeline.h"
#include "framework/layout/ZKLayerJson.h"

#include <string>
#include <vector>

struct PreloadJsonResourceInfo;

class ZKLayerJson2x : public ZKLayerJson {
public:
    // The background pictures and colours a layer node gets from its file.
    static constexpr int kBackgroundTag = 32020;

    // Autoreleased, or null when the layer cannot be initialised. A missing or malformed file gives
    // an empty layer (logged), as a nested layout does.
    static ZKLayerJson2x* create(const char* file);

    // Not yet initialised: ZKLayerJson::create builds one, then calls initFromJson.
    ZKLayerJson2x() = default;
    ~ZKLayerJson2x() override;

    // ----- Animation: each runs a clone of the file's timeline (tag 32019) and returns it, or
    // null when the file has none. The callback gets the clone once it runs on its node, before
    // playback starts. A target makes every timeline drive that one node. -----
    // The whole timeline from frame 0.
    ZKActionTimeline* playAllAnimation(bool stopAll, bool loop, engine::Node* target,
                                       const AnimationCallback& callback) override;
    // The named range; a null or empty name plays everything.
    ZKActionTimeline* playAnimation(const char* name, bool stopAll, bool loop, engine::Node* target,
                                    const AnimationCallback& callback) override;
    // The named range; timelines wholly outside it leave their nodes alone.
    ZKActionTimeline* playAnimationOnly(const char* name, bool stopAll, bool loop, engine::Node* target,
                                        const AnimationCallback& callback) override;
    // As playAnimationOnly, and the frames outside the range are dropped too.
    ZKActionTimeline* playAnimationFramesOnly(const char* name, bool stopAll, bool loop, engine::Node* target,
                                              const AnimationCallback& callback) override;
    virtual ZKActionTimeline* playAnimationFramesOnly(const char* name, bool stopAll, bool loop,
                                                      engine::Node* target, const AnimationCallback& callback,
                                                      bool trimFrames);
    // The range (or everything) on `target` alone, its position keyframes taken from where it stands.
    ZKActionTimeline* playAnimationRelative(engine::Node* target, const char* name, bool stopAll, bool loop,
                                            const AnimationCallback& callback) override;
    // Stops the timeline actions the layer itself runs.
    void stopAllAnimation() override;
    float getAnimationDuration(const char* name) override;
    // The stored timeline (never run itself), or null.
    ZKActionTimeline* getActionTimeline() override { return _actionTimeline.get(); }

    // ----- Reading. Each kind reader returns the node to use (possibly another one), or null to
    // drop the node with its subtree. -----
    // Tag, anchor, position, scale, rotation, skews, colour, visibility, opacity, user string,
    // action tag and click target; after the kind reader.
    virtual void readJsonNodeOptionsGeneral(const JsonValue* object, engine::Node* node, JsonNodeType kind);
    // Size, clipping and the background colour and picture; `node` is a ZKLayer.
    virtual engine::Node* readJsonNodeOptionsLayer(const JsonValue* object, engine::Node* node);
    virtual engine::Node* readJsonNodeOptionsSprite(const JsonValue* object, engine::Node* node);
    virtual engine::Node* readJsonNodeOptionsImageView(const JsonValue* object, engine::Node* node);
    virtual engine::Node* readJsonNodeOptionsButton(const JsonValue* object, engine::Node* node);
    // The readers taking a name create their node themselves.
    virtual engine::Node* readJsonNodeOptionsParticle(const JsonValue* object, const char* name);
    virtual engine::Node* readJsonNodeOptionsSpine(const JsonValue* object, const char* name);
    virtual engine::Node* readJsonNodeOptionsLabel(const JsonValue* object, engine::Node* node);
    virtual engine::Node* readJsonNodeOptionsBMFont(const JsonValue* object, engine::Node* node);
    virtual engine::Node* readJsonNodeOptionsScrollLayer(const JsonValue* object, const char* name);
    virtual engine::Node* readJsonNodeOptionsTMXTiledMap(const JsonValue* object, const char* name);
    virtual engine::Node* readJsonNodeOptionsLayerJson(const JsonValue* object, engine::Node* node);
    // Reads, builds and disposes of the file. False only when the layer cannot be initialised.
    virtual bool initFromJsonFile(const char* file);

    bool initFromJson(const JsonValue& tree, const char* fileName) override;
    // Kinds 10 to 13 here (11 and 13 from file1), the rest by the base; every node made cascades
    // its colour and opacity to its children.
    engine::Node* createJsonNodeByType(const char* name, JsonNodeType type, const char* file1, const char* file2,
                                       bool flag) override;

    // Applies `object`'s members to `node`, then creates and adds its children.
    engine::Node* readJsonNode(const JsonValue* object, engine::Node* node);
    // Null for unknown kinds and nodes the readers drop.
    engine::Node* createAndReadJsonNode(const JsonValue* object, JsonNodeType* kind);
    engine::Node* readJsonNodeOptions(const JsonValue* object, engine::Node* node, JsonNodeType* kind);
    static JsonNodeType getJsonNodeType(const JsonValue* object);

    // ----- Value objects (numbers to two decimals); a missing object gives the value in brackets -----
    static engine::Color3B parseJsonColor(const JsonValue* object);           // white
    static std::string parseJsonFilePath(const JsonValue* object);           // "Path"; empty
    static engine::BlendFunc parseJsonBlendFunc(const JsonValue* object);    // 1, 771
    static engine::Vec2 parseJsonPosition(const JsonValue* object);           // (0, 0)
    static engine::Size parseJsonSize(const JsonValue* object, bool* given);  // zero; `given` may be null
    static engine::Vec2 parseJsonScale(const JsonValue* object);              // (1, 1)
    static engine::Vec2 parseJsonAnchorPoint(const JsonValue* object);        // (0, 0)
    // Null: left / top; "HT_Center" / "VT_Center": centre; anything else right / bottom.
    static engine::TextHAlignment parseJsonTextHAlignment(const char* value);
    static engine::TextVAlignment parseJsonTextVAlignment(const char* value);

    // ----- Preloading (worker threads; defined with the preloader): what a file needs -----
    static void parseJsonPreloadRoot(const JsonValue& tree, PreloadJsonResourceInfo& result);
    static void parseJsonPreloadNode(const JsonValue* node, PreloadJsonResourceInfo& result);
    static std::string parseJsonPreloadNodeFilePath(const JsonValue* file);
    static void parseJsonPreloadNodeAnimations(const JsonValue* content, PreloadJsonResourceInfo& result);

protected:
    // Keeps `timeline` as the file's (null: none), tags it, binds it and shows frame 0, paused,
    // so every animated node starts in its frame-0 state. It is never run itself.
    void setActionTimeline(ZKActionTimeline* timeline);

    engine::RefPtr<ZKActionTimeline> _actionTimeline;

private:
    // The children of `node` in file order, stacked 10, 20, 30, ….
    void readJsonNodeChildren(const JsonValue* object, engine::Node* node);
    void readJsonLayerBackground(const JsonValue* object, ZKLayer* layer);
    // A vertical list view whose first item reaches above its top moves every item down.
    static void alignListViewItemsToTop(engine::Node* node);
    // Steps every play shares: stop others when asked, clone, trim, run on the layer or target,
    // call back. Null without a timeline.
    ZKActionTimeline* runClone(const char* trimTo, bool trimFrames, bool stopAll, engine::Node* target,
                               const AnimationCallback& callback);

    // The layout files this one is nested in, outermost first: a file nested in itself stops there.
    std::vector<std::string> _outerFiles;
};
