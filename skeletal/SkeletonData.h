// SkeletonData.h — the setup pose and everything a skeleton file defines, shared read-only by
// every skeleton made from it: bones, slots, skins, events, constraints and animations.
// Built by SkeletonJson (possibly on a worker thread); never changed afterwards.
#pragma once

#include "skeletal/Attachment.h"

#include "engine/math/Color.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace skeletal {

class Animation;
class Skeleton;

// Which parts of the parent's transform a bone takes on.
enum class TransformMode { Normal, OnlyTranslation, NoRotationOrReflection, NoScale, NoScaleOrReflection };
enum class BlendMode { Normal, Additive, Multiply, Screen };

struct BoneData {
    int index = 0;
    std::string name;
    const BoneData* parent = nullptr;
    float length = 0;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;  // degrees
    TransformMode transformMode = TransformMode::Normal;
    bool skinRequired = false;
};

struct SlotData {
    int index = 0;
    std::string name;
    const BoneData* boneData = nullptr;
    engine::Color4F color;
    bool hasDarkColor = false;
    engine::Color4F darkColor{0, 0, 0, 1};  // alpha unused
    std::string attachmentName;             // empty: nothing in the setup pose
    BlendMode blendMode = BlendMode::Normal;
};

struct EventData {
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
    std::string audioPath;
    float volume = 1, balance = 0;
};

struct IkConstraintData {
    std::string name;
    int order = 0;
    std::vector<const BoneData*> bones;  // one or two, parent first
    const BoneData* target = nullptr;
    float mix = 1, softness = 0;
    int bendDirection = 1;
    bool compress = false, stretch = false, uniform = false;
    bool skinRequired = false;
};

// Copies (parts of) a target bone's transform onto other bones.
struct TransformConstraintData {
    std::string name;
    int order = 0;
    std::vector<const BoneData*> bones;
    const BoneData* target = nullptr;
    // Added to what is copied; rotation and shear in degrees.
    float offsetRotation = 0, offsetX = 0, offsetY = 0, offsetScaleX = 0, offsetScaleY = 0, offsetShearY = 0;
    float rotateMix = 1, translateMix = 1, scaleMix = 1, shearMix = 1;
    bool local = false;     // drive the local pose instead of the world transform
    bool relative = false;  // add the target's values to the bone's own instead of replacing them
    bool skinRequired = false;
};

enum class PositionMode { Fixed, Percent };
enum class SpacingMode { Length, Fixed, Percent };
enum class RotateMode { Tangent, Chain, ChainScale };

// Places bones along the path attachment a slot shows.
struct PathConstraintData {
    std::string name;
    int order = 0;
    std::vector<const BoneData*> bones;  // placed in this order
    const SlotData* target = nullptr;
    PositionMode positionMode = PositionMode::Percent;
    SpacingMode spacingMode = SpacingMode::Length;
    RotateMode rotateMode = RotateMode::Tangent;
    float offsetRotation = 0;  // degrees
    float position = 0, spacing = 0;
    float rotateMix = 1, translateMix = 1;
    bool skinRequired = false;
};

// Attachments by (slot index, placeholder name). Owns them.
class Skin {
public:
    explicit Skin(std::string name) : _name(std::move(name)) {}

    const std::string& getName() const { return _name; }
    // Replaces an attachment under the same key.
    void setAttachment(int slotIndex, const std::string& name, std::unique_ptr<Attachment> attachment);
    Attachment* getAttachment(int slotIndex, const std::string& name) const;
    // Every key of one slot, in name order.
    std::vector<std::pair<std::string, Attachment*>> getAttachments(int slotIndex) const;
    // For each slot showing an attachment of `oldSkin`, shows this skin's attachment of the same key.
    void attachAll(Skeleton& skeleton, const Skin& oldSkin) const;

    // Bones and constraints that only this skin uses.
    std::vector<const BoneData*> bones;
    std::vector<const IkConstraintData*> ikConstraints;
    std::vector<const TransformConstraintData*> transformConstraints;
    std::vector<const PathConstraintData*> pathConstraints;

private:
    std::string _name;
    std::map<std::pair<int, std::string>, std::unique_ptr<Attachment>> _attachments;
};

class SkeletonData {
public:
    SkeletonData();
    ~SkeletonData();
    SkeletonData(const SkeletonData&) = delete;
    SkeletonData& operator=(const SkeletonData&) = delete;

    const BoneData* findBone(const std::string& name) const;
    int findBoneIndex(const std::string& name) const;
    const SlotData* findSlot(const std::string& name) const;
    int findSlotIndex(const std::string& name) const;
    const Skin* findSkin(const std::string& name) const;
    const EventData* findEvent(const std::string& name) const;
    const Animation* findAnimation(const std::string& name) const;
    const IkConstraintData* findIkConstraint(const std::string& name) const;
    const TransformConstraintData* findTransformConstraint(const std::string& name) const;
    const PathConstraintData* findPathConstraint(const std::string& name) const;

    std::string hash, version;
    float x = 0, y = 0, width = 0, height = 0, fps = 30;
    std::vector<std::unique_ptr<BoneData>> bones;  // parents before children
    std::vector<std::unique_ptr<SlotData>> slots;  // setup draw order
    std::vector<std::unique_ptr<Skin>> skins;
    const Skin* defaultSkin = nullptr;  // one of `skins`, or null
    std::vector<std::unique_ptr<EventData>> events;
    // Each kind in `order` order; the three share one sequence of `order` values.
    std::vector<std::unique_ptr<IkConstraintData>> ikConstraints;
    std::vector<std::unique_ptr<TransformConstraintData>> transformConstraints;
    std::vector<std::unique_ptr<PathConstraintData>> pathConstraints;
    std::vector<std::unique_ptr<Animation>> animations;
    int deformTargetCount = 0;  // distinct (slot, attachment) pairs that deform timelines key
};

}  // namespace skeletal
