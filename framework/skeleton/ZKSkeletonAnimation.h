// ZKSkeletonAnimation.h — the game's skeleton node (the princess, her hair and wings, the scene
// decorations): the runtime's animated skeleton node with the ZKBase touch model, plus slot
// pictures put in through one-region atlases built in memory, pixel overwrites of a slot's region
// in the shared atlas texture, nodes bound to bones or slot attachments, slot opacity fades,
// slot and bone positions, animation helpers and a hit test on the skeleton's bounds. Made by
// scenes, the model layer and the layout readers; skeleton data comes from ZKSkeletonDataCache.
#pragma once

#include "framework/skeleton/ZKSkeletonData.h"
#include "framework/skeleton/ZKSlotPicture.h"
#include "framework/touch/ZKBase.h"

#include "skeletal/SkeletonAnimation.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Image;
class Texture2D;
}  // namespace engine

class ZKSkeletonAnimation : public skeletal::SkeletonAnimation, public ZKBase {
public:
    // ----- Creation (autoreleased, null on failure) -----
    // Through the skeleton data cache; the scale is not used (cached data is read at scale 1).
    static ZKSkeletonAnimation* createWithFile(const char* json, const char* atlas, float scale);
    // name + ".json" and name + ".atlas".
    static ZKSkeletonAnimation* createWithFile(const char* name, float scale);
    // The JSON read for this node alone against an atlas the caller keeps alive.
    static ZKSkeletonAnimation* createWithFile(const char* json, const skeletal::Atlas* atlas, float scale);
    // On a cache record, which the node retains.
    static ZKSkeletonAnimation* createWithData(ZKSkeletonData* data);
    // On skeleton data the caller keeps alive.
    static ZKSkeletonAnimation* createWithData(const skeletal::SkeletonData* data);

    ~ZKSkeletonAnimation() override;

    // ----- Animation -----
    // Makes a negative time scale positive first.
    skeletal::TrackEntry* playAnimation(const char* name, bool loop, int track);
    skeletal::TrackEntry* addAnimation(const char* name, bool loop, int track, float delay);
    void stopAnimation(int track);
    void stopAllAnimation();
    // Stands the animation at its end on track 0 and runs it backwards (time scale -1).
    skeletal::TrackEntry* playAnimationReverse(const char* name, bool loop);
    const skeletal::Animation* getAnimation(const char* name) const;
    const skeletal::EventData* getEvent(const char* name) const;
    // Seconds of the first key of `event` (with string value `text` when not null) in the
    // animation's event timelines: the one at `timelineIndex` among its timelines, or all with -1.
    // -1 when nothing matches.
    float getAnimationEventTime(const char* animation, const char* event, const char* text,
                                int timelineIndex) const;
    // The animation current on the track; empty when none.
    std::string getPlayingAnimationName(int track) const;
    // The animation that last started on the track; empty when none.
    std::string getAnimationName(int track) const;
    void setAnimationMix(const char* from, const char* to, float duration, int unused);
    // Every ordered pair of different names.
    void setAnimationMix(const char* const* names, int count, float duration, int unused);
    bool isAnimationLoop(int track) const;
    bool isSkeletonAniCompleted(int track) const;
    void pauseAllAnimation();
    void resumeAllAnimation(float timeScale);
    void pauseAnimation(skeletal::TrackEntry* entry);
    void resumeAnimation(skeletal::TrackEntry* entry, float timeScale);
    void seekAnimation(skeletal::TrackEntry* entry, float time);

    // ----- Slot pictures -----
    // Shows the picture (or a slot-texture registry key) in the slot, stretched to the box of
    // the slot's setup attachment (else of its current one); `flip` mirrors it vertically.
    // Unknown slots, no box to fill or a picture that cannot be loaded leave the slot as it was.
    void setSlotTexture(const char* slot, const char* file, const char* format, bool flip);
    void setSlotTexture(const char* slot, engine::Texture2D* texture, bool flip);
    // Frees an earlier picture of the slot, then the slot shows nothing.
    void clearSlotTexture(const char* slot);
    // Takes out the slot's current attachment when an earlier setSlotTexture made it (the slot then
    // shows nothing, and nodes bound to it follow the slot's bone); others are left alone. The
    // picture is kept among a few spares for a later setSlotTexture of the same file and box.
    void disposeSlotAttachment(skeletal::Slot* slot);
    // Overwrites the pixels of the attachment's region in its atlas texture (seen by every
    // skeleton on that atlas) with the image, which must have the region's size; no image clears
    // them. The attachment: the named one (null: none), else the slot's current, else its setup one.
    bool setSlotAttachmentTexture(const char* slot, const char* attachment, engine::Image* image);
    bool setSlotAttachmentTexture(const char* slot, const char* attachment, const char* file);
    bool setSlotAttachmentTexture(const char* slot, const char* file);

    // ----- Bound nodes: each frame they take the bone's position, and optionally its rotation
    // and scale. The node is neither retained nor added; unbind it before it goes. -----
    bool bindNodeToBone(engine::Node* node, const char* bone, const engine::Vec2& offset, bool followRotation,
                        float rotationOffset, bool followScale, float scale);
    // Follows the slot's region attachment (named, else current, else setup) on the slot's bone.
    bool bindNodeToSlotAttachment(engine::Node* node, const char* slot, const char* attachment,
                                  bool followRotation, bool followScale, const engine::Vec2& offset,
                                  float rotationOffset, float scale);
    bool bindNodeToSlotAttachment(engine::Node* node, const char* slot, bool followRotation, bool followScale,
                                  const engine::Vec2& offset, float rotationOffset, float scale);
    // The first binding of that node.
    void removeBindNode(engine::Node* node);

    // ----- Slot opacity (0-255) -----
    void setSlotOpacity(const char* slot, uint8_t opacity);
    // 255 for an unknown slot.
    uint8_t getSlotOpacity(const char* slot) const;
    // Seconds; nothing for a target equal to the current opacity or a duration <= 0.
    void slotFadeTo(const char* slot, float duration, uint8_t opacity);
    void slotFadeIn(const char* slot, float duration) { slotFadeTo(slot, duration, 255); }
    void slotFadeOut(const char* slot, float duration) { slotFadeTo(slot, duration, 0); }
    // The alpha stays where the fade left it.
    void stopSlotFadeTo(const char* slot);
    void stopSlotFadeTo(const skeletal::Slot* slot);
    void clearSlotFadeTo();

    // ----- Geometry (node space unless named world; unknown names give (0, 0)) -----
    // Where the slot bone's origin lies in the current region attachment's box, as an anchor point.
    engine::Vec2 getSlotAnchorPoint(const char* slot) const;
    engine::Vec2 getSlotAnchorPoint(const skeletal::Slot* slot) const;
    // False for an unknown slot or one without a region attachment.
    bool getSlotInfo(const char* slot, engine::Vec2& anchor, engine::Vec2& position, engine::Size& size,
                     float& rotation) const;
    engine::Vec2 getSlotPosition(const char* slot) const;
    engine::Vec2 getSlotWorldPosition(const char* slot) const;
    engine::Vec2 getBonePosition(const char* bone) const;
    engine::Vec2 getBonePosition(const skeletal::Bone* bone) const;
    engine::Vec2 getBoneWorldPosition(const char* bone) const;
    engine::Vec2 getBoneWorldPosition(const skeletal::Bone* bone) const;
    // The skeleton's bounds in node space.
    engine::Rect getSpContentRectInNode() const;
    // A hit rectangle of w x h around the anchor point, in node space.
    void setTouchAbleSize(const engine::Size& size);

    // ----- Files -----
    const std::string& getSkeletonDataFile() const { return _skeletonDataFile; }
    const std::string& getAtlasFile() const { return _atlasFile; }
    void setSkeletonDataFile(const std::string& file) { _skeletonDataFile = file; }
    void setAtlasFile(const std::string& file) { _atlasFile = file; }
    bool isOwnsSkeletonData() const { return ownsSkeletonData(); }

    // A node on this node's skeleton data with both file names; with `copyProperties` also the
    // ZKBase properties (touch ones with `copyTouch`), opacity and colour.
    virtual ZKSkeletonAnimation* cloneWithSkeletonData(bool copyProperties, bool copyTouch);

    // ----- ZKBase -----
    // Skeletons have no picture of their own to load or swap.
    void loadSpriteTexture(bool) override {}
    void unloadSpriteTexture() override {}
    void loadSpriteTextureAddSuffix(const char*, const char*, bool) override {}
    void loadSpriteTextureRemoveSuffix(const char*, bool) override {}
    engine::Size getContentScaleSize() override;
    engine::Rect getContentRectInWorld() override;
    engine::Rect getContentRectInNode() override { return getSpContentRectInNode(); }
    // Animations, slot pictures, bound nodes and fades are not carried over.
    ZKBase* clone(bool copyTouch, bool copyPlainChildren) override;

    // ----- Engine node -----
    void onEnter() override;
    void onExit() override;
    // The runtime's step, then bound nodes, then slot fades.
    void update(float delta) override;

protected:
    ZKSkeletonAnimation() = default;

    void onAnimationStateEvent(skeletal::TrackEntry* entry, skeletal::EventType type,
                               const skeletal::Event* event) override;

private:
    struct BindRecord {
        engine::Node* node;  // not retained: unbound by the game, or when it is destroyed
        const skeletal::Bone* root;
        const skeletal::Bone* bone;
        engine::Vec2 offset;
        bool followRotation;
        float rotationOffset;  // degrees
        bool followScale;
        float scale;
        const skeletal::RegionAttachment* attachment;  // null when bound to the bone itself
    };
    struct FadeRecord {
        skeletal::Slot* slot;
        float rate;    // alpha per second, alpha in 0-1
        float target;  // alpha
    };

    static ZKSkeletonAnimation* createWithDataOf(const ZKSkeletonAnimation& source);
    // The named attachment of the slot, else its current one, else its setup one.
    skeletal::Attachment* findSlotAttachment(const skeletal::Slot& slot, const char* name) const;
    skeletal::Attachment* setupAttachment(const skeletal::Slot& slot) const;
    void addBindRecord(const BindRecord& record);
    // A spare picture that shows the file in the box, taken out of the spares; null when none does.
    std::unique_ptr<ZKSlotPicture> takeSparePicture(const char* file, const char* format, bool flip,
                                                    const skeletal::RegionAttachment& box);
    // The oldest spare goes when there are enough.
    void keepSparePicture(std::unique_ptr<ZKSlotPicture> picture);
    void updateBindNodes();
    void updateSlotFades(float delta);

    std::string _skeletonDataFile;
    std::string _atlasFile;
    // The cache record this node was made from. Released before the runtime's skeleton goes,
    // which reads nothing of the data while it is freed.
    engine::RefPtr<ZKSkeletonData> _skeletonData;
    std::vector<std::unique_ptr<ZKSlotPicture>> _replacedAttachments;
    // Pictures lately taken out of their slots, the most recent last: the make-up follows the eye
    // and lip frames, and putting a frame's picture back must not build its atlas again.
    static constexpr std::size_t kSparePictures = 16;
    std::vector<std::unique_ptr<ZKSlotPicture>> _sparePictures;
    std::vector<BindRecord> _bindNodes;
    std::vector<FadeRecord> _slotFades;
    std::map<int, std::string> _trackAnimationNames;
};
