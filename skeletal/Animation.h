// Animation.h — an animation is a list of timelines, each keying one property of one bone,
// slot or constraint over time. Timelines are built by SkeletonJson and read-only afterwards.
#pragma once

#include "skeletal/SkeletonData.h"

#include <memory>
#include <string>
#include <vector>

namespace skeletal {

class Skeleton;

// One fired event key; owned by its animation and valid as long as the skeleton data.
struct Event {
    const EventData* data = nullptr;
    float time = 0;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
    float volume = 1, balance = 0;
};

// How a keyed value meets the pose already there. First and Add together give a weighted sum
// relative to the setup pose (one track mixing several entries); Lerp moves the current pose
// towards the key (higher tracks over lower ones).
enum class MixMode { First, Add, Lerp };

enum class PropertyKind {
    Rotate,
    Translate,
    Scale,
    Shear,
    Attachment,
    Color,
    TwoColor,
    Deform,
    DrawOrder,
    Ik,
    TransformConstraint,
    PathPosition,
    PathSpacing,
    PathMix,
    Event
};

struct Property {
    PropertyKind kind;
    int index;  // bone, slot or constraint index (within its kind); 0 for draw order and events
};

class Timeline {
public:
    virtual ~Timeline() = default;
    // Poses the skeleton at `time` (animation seconds) with `weight` in 0..1.
    virtual void apply(Skeleton& skeleton, float time, float weight, MixMode mode) const = 0;
    virtual Property getProperty() const = 0;
    // Attachments and draw order jump instead of blending.
    virtual bool isDiscrete() const { return false; }
    float getDuration() const { return times.empty() ? 0 : times.back(); }

    std::vector<float> times;  // ascending
};

// Timelines whose values blend between keys along a curve.
class CurveTimeline : public Timeline {
public:
    void setStepped(std::size_t frame);
    // Control points of the segment from `frame` to the next; end points are (0,0) and (1,1).
    void setBezier(std::size_t frame, float cx1, float cy1, float cx2, float cy2);
    // Appends a key; the curve to the next key is linear until set otherwise.
    void addFrame(float time);
    // The key at or before `time` and how far (0..1, curved) towards the next; false before the first key.
    bool locate(float time, std::size_t& frame, float& percent) const;

private:
    static constexpr int kSamples = 10;
    static constexpr int kStride = 1 + 2 * kSamples;  // kind, then sampled x and y
    std::vector<float> _curves;
};

// One to seven floats a key: bone angle or x/y, slot colours, transform constraint mixes
// (rotate, translate, scale, shear), path position, spacing or mixes (rotate, translate).
class ValueTimeline : public CurveTimeline {
public:
    ValueTimeline(PropertyKind kind, int index, int channels)
        : _kind(kind), _index(index), _channels(channels) {}

    void addKey(float time, const float* values);
    // The curved blend of the keys around `time` into out[channels]; false before the first key.
    bool sample(float time, float* out) const;
    void apply(Skeleton& skeleton, float time, float weight, MixMode mode) const override;
    Property getProperty() const override { return {_kind, _index}; }

private:
    void applyToSlot(Skeleton& skeleton, const float* v, bool keyed, float weight, MixMode mode) const;
    void applyToBone(Skeleton& skeleton, float* v, bool keyed, float weight, MixMode mode) const;
    void applyToConstraint(Skeleton& skeleton, const float* v, bool keyed, float weight, MixMode mode) const;

    PropertyKind _kind;
    int _index;
    int _channels;
    std::vector<float> _values;
};

class AttachmentTimeline : public Timeline {
public:
    explicit AttachmentTimeline(int slotIndex) : _slotIndex(slotIndex) {}
    void addKey(float time, std::string attachmentName);  // empty: nothing shown
    void apply(Skeleton& skeleton, float time, float weight, MixMode mode) const override;
    Property getProperty() const override { return {PropertyKind::Attachment, _slotIndex}; }
    bool isDiscrete() const override { return true; }

private:
    int _slotIndex;
    std::vector<std::string> _names;
};

// Vertex positions of one attachment; keys hold whole vertex arrays (setup plus the keyed offsets).
class DeformTimeline : public CurveTimeline {
public:
    // `target` numbers the keyed (slot, attachment) pairs of the data: timelines of one pair blend
    // together, those of another attachment on the same slot do not.
    DeformTimeline(int slotIndex, const VertexAttachment& attachment, int target)
        : _slotIndex(slotIndex), _target(target), _attachment(attachment) {}
    void addKey(float time, std::vector<float> vertices);
    void apply(Skeleton& skeleton, float time, float weight, MixMode mode) const override;
    Property getProperty() const override { return {PropertyKind::Deform, _target}; }
    const VertexAttachment& getAttachment() const { return _attachment; }

private:
    int _slotIndex, _target;
    const VertexAttachment& _attachment;  // owned by a skin of the same data
    std::vector<std::vector<float>> _vertices;
};

class DrawOrderTimeline : public Timeline {
public:
    // `order` lists slot indices bottom to top; empty restores the setup order.
    void addKey(float time, std::vector<int> order);
    void apply(Skeleton& skeleton, float time, float weight, MixMode mode) const override;
    Property getProperty() const override { return {PropertyKind::DrawOrder, 0}; }
    bool isDiscrete() const override { return true; }

private:
    std::vector<std::vector<int>> _orders;
};

class IkConstraintTimeline : public CurveTimeline {
public:
    explicit IkConstraintTimeline(int ikIndex) : _ikIndex(ikIndex) {}
    void addKey(float time, float mix, float softness, int bendDirection, bool compress, bool stretch);
    void apply(Skeleton& skeleton, float time, float weight, MixMode mode) const override;
    Property getProperty() const override { return {PropertyKind::Ik, _ikIndex}; }

private:
    struct Key {
        float mix, softness;
        int bendDirection;
        bool compress, stretch;
    };
    int _ikIndex;
    std::vector<Key> _keys;
};

class EventTimeline : public Timeline {
public:
    void addKey(Event event);
    void apply(Skeleton&, float, float, MixMode) const override {}
    Property getProperty() const override { return {PropertyKind::Event, 0}; }
    // Forward: keys with from < time <= to, in time order. Backward (to < from): keys with
    // to <= time < from, latest first.
    void collect(float from, float to, std::vector<const Event*>& out) const;
    const std::vector<Event>& getEvents() const { return _events; }

private:
    std::vector<Event> _events;
};

class Animation {
public:
    Animation(std::string name, std::vector<std::unique_ptr<Timeline>> timelines);

    const std::string& getName() const { return _name; }
    // The latest key of any timeline.
    float getDuration() const { return _duration; }
    const std::vector<std::unique_ptr<Timeline>>& getTimelines() const { return _timelines; }
    const std::vector<const EventTimeline*>& getEventTimelines() const { return _eventTimelines; }

    // Poses the skeleton at `time` with every timeline (looping wraps the time).
    void apply(Skeleton& skeleton, float time, bool loop, float weight, MixMode mode) const;

private:
    std::string _name;
    std::vector<std::unique_ptr<Timeline>> _timelines;
    std::vector<const EventTimeline*> _eventTimelines;  // among _timelines
    float _duration = 0;
};

}  // namespace skeletal
