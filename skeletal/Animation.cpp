// Animation.cpp — key lookup, curves, and how each kind of timeline poses the skeleton.
#include "skeletal/Animation.h"

#include "skeletal/MathUtil.h"
#include "skeletal/Skeleton.h"

#include <algorithm>
#include <cmath>

namespace skeletal {
namespace {

// Poses a skeleton for a moment in an animation. Animation::apply wraps the time for a loop and
// hands it to the timelines in their stored order. A timeline finds the key at or before that
// time, mixes it with the next key along the frame's curve where its values can be mixed, and
// blends the result into the skeleton by weight and mode. Before the first key, MixMode::First
// puts back the setup pose and the other modes change nothing. Events are gathered separately, by
// collect(). The lookup is a binary search, so keys must be added in ascending time.
enum CurveKind { kLinear = 0, kStepped = 1, kBezier = 2 };

// The key at or before `time`, or -1 before the first.
long keyAt(const std::vector<float>& times, float time) {
    // upper_bound finds the first key later than `time`, and the one before it is wanted. With
    // keys at 0, 1 and 2, time 1 gives index 2 - 1 = 1 and time -0.5 gives -1. Of several keys at
    // the same time the last one counts.
    return long(std::upper_bound(times.begin(), times.end(), time) - times.begin()) - 1;
}

void blend(float& current, float setup, float key, float weight, MixMode mode) {
    switch (mode) {
        case MixMode::First:
            current = setup + (key - setup) * weight;
            break;
        case MixMode::Add:
            current += (key - setup) * weight;
            break;
        case MixMode::Lerp:
            current += (key - current) * weight;
            break;
    }
}

// Lerp's difference can cross the half turn: from 170 to -170 it is -340, which wraps to 20, so
// half weight gives 180. First and Add use the offset from setup unwrapped, so a key of 270
// degrees is not turned into -90.
void blendAngle(float& current, float setup, float key, float weight, MixMode mode) {
    if (mode == MixMode::Lerp)
        current += wrapDegrees(key - current) * weight;
    else
        blend(current, setup, key, weight, mode);
}

}  // namespace

// --- Curves ---

void CurveTimeline::addFrame(float time) {
    // Each frame owns kStride floats in _curves, the first being its CurveKind. The zero fill
    // makes a new frame linear, so a curve is set only after its frame is added.
    times.push_back(time);
    _curves.resize(times.size() * kStride, 0.f);
}

void CurveTimeline::setStepped(std::size_t frame) { _curves[frame * kStride] = kStepped; }

void CurveTimeline::setBezier(std::size_t frame, float cx1, float cy1, float cx2, float cy2) {
    // x must grow with the curve parameter for the curve to be a function of time.
    cx1 = std::clamp(cx1, 0.f, 1.f);
    cx2 = std::clamp(cx2, 0.f, 1.f);
    // The curve runs from (0, 0) to (1, 1). After the kind come kSamples x values, then as many y
    // values. The start point is not stored, since locate() begins from it, and the last sample is
    // the end point. The y control values are not clamped, so a curve may overshoot and give a
    // percent below 0 or above 1.
    float* curve = &_curves[frame * kStride];
    curve[0] = kBezier;
    for (int k = 1; k <= kSamples; ++k) {
        float s = float(k) / kSamples, r = 1 - s;
        curve[k] = 3 * r * r * s * cx1 + 3 * r * s * s * cx2 + s * s * s;
        curve[kSamples + k] = 3 * r * r * s * cy1 + 3 * r * s * s * cy2 + s * s * s;
    }
}

// Gives the key's index and the eased share of the way to the next key. It returns false before
// the first key, leaving both outputs unset.
bool CurveTimeline::locate(float time, std::size_t& frame, float& percent) const {
    long key = keyAt(times, time);
    if (key < 0) return false;
    frame = std::size_t(key);
    percent = 0;
    // The last key holds its value for any later time.
    if (frame + 1 >= times.size()) return true;
    float span = times[frame + 1] - times[frame];
    float linear = span > 0 ? std::clamp((time - times[frame]) / span, 0.f, 1.f) : 1.f;
    const float* curve = &_curves[frame * kStride];
    switch (int(curve[0])) {
        case kStepped:
            percent = 0;
            break;
        case kBezier: {
            float previousX = 0, previousY = 0;
            // Stays 1 should no sample reach `linear`.
            percent = 1;
            for (int k = 1; k <= kSamples; ++k) {
                float x = curve[k], y = curve[kSamples + k];
                if (x >= linear) {
                    // Draws a straight line between the two samples around `linear`: between (0.2,
                    // 0.1) and (0.4, 0.5), 0.3 gives 0.1 + 0.4 * 0.1 / 0.2 = 0.3.
                    percent = x > previousX
                                  ? previousY + (y - previousY) * (linear - previousX) / (x - previousX)
                                  : y;
                    break;
                }
                previousX = x;
                previousY = y;
            }
            break;
        }
        default:
            percent = linear;
            break;
    }
    return true;
}

// --- Values ---

void ValueTimeline::addKey(float time, const float* values) {
    // `values` must hold _channels floats. They are stored flat, so a frame's values begin at
    // frame * _channels.
    addFrame(time);
    _values.insert(_values.end(), values, values + _channels);
}

bool ValueTimeline::sample(float time, float* out) const {
    std::size_t frame;
    float percent;
    if (!locate(time, frame, percent)) return false;
    const float* previous = &_values[frame * std::size_t(_channels)];
    // Leaving here on the last key keeps `next` from pointing past the stored values.
    if (frame + 1 >= times.size() || percent == 0) {
        std::copy(previous, previous + _channels, out);
        return true;
    }
    const float* next = previous + _channels;
    for (int i = 0; i < _channels; ++i) {
        float delta = next[i] - previous[i];
        if (_kind == PropertyKind::Rotate) delta = wrapDegrees(delta);  // the short way round
        out[i] = previous[i] + delta * percent;
    }
    return true;
}

void ValueTimeline::apply(Skeleton& skeleton, float time, float weight, MixMode mode) const {
    // Room for the widest kind: four floats of color and three of dark color. It stays unset when
    // there is no key, so the helpers must look at `keyed` before reading it.
    float v[7];
    bool keyed = sample(time, v);
    if (!keyed && mode != MixMode::First) return;
    switch (_kind) {
        case PropertyKind::Color:
        case PropertyKind::TwoColor:
            applyToSlot(skeleton, v, keyed, weight, mode);
            break;
        case PropertyKind::Rotate:
        case PropertyKind::Translate:
        case PropertyKind::Scale:
        case PropertyKind::Shear:
            applyToBone(skeleton, v, keyed, weight, mode);
            break;
        default:
            applyToConstraint(skeleton, v, keyed, weight, mode);
            break;
    }
}

void ValueTimeline::applyToSlot(Skeleton& skeleton, const float* v, bool keyed, float weight,
                                MixMode mode) const {
    Slot& slot = *skeleton.getSlots()[std::size_t(_index)];
    if (!slot.getBone().active) return;
    const SlotData& data = slot.getData();
    // Only First gets here without a key; the reset is complete whatever the weight.
    if (!keyed) {
        slot.color = data.color;
        if (_kind == PropertyKind::TwoColor) slot.darkColor = data.darkColor;
        return;
    }
    // Color keys are absolute values, unlike bone keys, which are relative to the setup pose.
    blend(slot.color.r, data.color.r, v[0], weight, mode);
    blend(slot.color.g, data.color.g, v[1], weight, mode);
    blend(slot.color.b, data.color.b, v[2], weight, mode);
    blend(slot.color.a, data.color.a, v[3], weight, mode);
    if (_kind == PropertyKind::TwoColor) {
        blend(slot.darkColor.r, data.darkColor.r, v[4], weight, mode);
        blend(slot.darkColor.g, data.darkColor.g, v[5], weight, mode);
        blend(slot.darkColor.b, data.darkColor.b, v[6], weight, mode);
    }
}

// Keys are offsets from the setup pose, except scale, which is a factor: setup 2 with key 1.5 aims
// at 3, and First at half weight gives 2.5. Without a key the neutral value (0, or 1 for scale)
// makes the target the setup value, so blend() restores it at any weight.
void ValueTimeline::applyToBone(Skeleton& skeleton, float* v, bool keyed, float weight, MixMode mode) const {
    Bone& bone = *skeleton.getBones()[std::size_t(_index)];
    if (!bone.active) return;
    const BoneData& data = bone.getData();
    switch (_kind) {
        case PropertyKind::Rotate:
            if (!keyed) v[0] = 0;
            blendAngle(bone.rotation, data.rotation, data.rotation + v[0], weight, mode);
            break;
        case PropertyKind::Translate:
            if (!keyed) v[0] = v[1] = 0;
            blend(bone.x, data.x, data.x + v[0], weight, mode);
            blend(bone.y, data.y, data.y + v[1], weight, mode);
            break;
        case PropertyKind::Scale:
            if (!keyed) v[0] = v[1] = 1;
            blend(bone.scaleX, data.scaleX, data.scaleX * v[0], weight, mode);
            blend(bone.scaleY, data.scaleY, data.scaleY * v[1], weight, mode);
            break;
        case PropertyKind::Shear:
            if (!keyed) v[0] = v[1] = 0;
            blend(bone.shearX, data.shearX, data.shearX + v[0], weight, mode);
            blend(bone.shearY, data.shearY, data.shearY + v[1], weight, mode);
            break;
        default:
            break;
    }
}

void ValueTimeline::applyToConstraint(Skeleton& skeleton, const float* v, bool keyed, float weight,
                                      MixMode mode) const {
    // The kind decides which of the skeleton's lists _index points into.
    if (_kind == PropertyKind::TransformConstraint) {
        TransformConstraint& c = *skeleton.getTransformConstraints()[std::size_t(_index)];
        if (!c.active) return;
        const TransformConstraintData& data = c.getData();
        if (!keyed) {
            c.setToSetupPose();
            return;
        }
        blend(c.rotateMix, data.rotateMix, v[0], weight, mode);
        blend(c.translateMix, data.translateMix, v[1], weight, mode);
        blend(c.scaleMix, data.scaleMix, v[2], weight, mode);
        blend(c.shearMix, data.shearMix, v[3], weight, mode);
        return;
    }
    PathConstraint& c = *skeleton.getPathConstraints()[std::size_t(_index)];
    if (!c.active) return;
    const PathConstraintData& data = c.getData();
    switch (_kind) {
        case PropertyKind::PathPosition:
            // Without a key the target is the setup value itself, so First lands on it at any
            // weight.
            blend(c.position, data.position, keyed ? v[0] : data.position, weight, mode);
            break;
        case PropertyKind::PathSpacing:
            blend(c.spacing, data.spacing, keyed ? v[0] : data.spacing, weight, mode);
            break;
        case PropertyKind::PathMix:
            blend(c.rotateMix, data.rotateMix, keyed ? v[0] : data.rotateMix, weight, mode);
            blend(c.translateMix, data.translateMix, keyed ? v[1] : data.translateMix, weight, mode);
            break;
        default:
            break;
    }
}

// --- Attachments ---

void AttachmentTimeline::addKey(float time, std::string attachmentName) {
    times.push_back(time);
    _names.push_back(std::move(attachmentName));
}

// A name cannot be mixed, so the weight is ignored and the switch is complete even at a small
// weight.
void AttachmentTimeline::apply(Skeleton& skeleton, float time, float, MixMode mode) const {
    Slot& slot = *skeleton.getSlots()[std::size_t(_slotIndex)];
    if (!slot.getBone().active) return;
    long key = keyAt(times, time);
    const std::string& name = key < 0 ? slot.getData().attachmentName : _names[std::size_t(key)];
    if (key < 0 && mode != MixMode::First) return;
    slot.setAttachment(skeleton.getAttachment(_slotIndex, name));
}

// --- Deform ---

void DeformTimeline::addKey(float time, std::vector<float> vertices) {
    addFrame(time);
    _vertices.push_back(std::move(vertices));
}

void DeformTimeline::apply(Skeleton& skeleton, float time, float weight, MixMode mode) const {
    Slot& slot = *skeleton.getSlots()[std::size_t(_slotIndex)];
    if (!slot.getBone().active) return;
    const VertexAttachment* shown = asVertexAttachment(slot.getAttachment());
    // Key vertices fit only the attachment they were made for, or one that names it as its deform
    // source. The check looks at what the slot shows now, so an attachment timeline earlier in the
    // list already counts.
    if (!shown || shown->getDeformSource() != &_attachment) return;

    std::size_t frame;
    float percent;
    if (!locate(time, frame, percent)) {
        // With no key yet, the slot's own vertices are dropped.
        if (mode == MixMode::First) slot.deform.clear();
        return;
    }
    const std::vector<float>& setup = _attachment.vertices;
    const std::vector<float>& previous = _vertices[frame];
    const std::vector<float>& next = frame + 1 < _vertices.size() ? _vertices[frame + 1] : previous;
    std::vector<float>& deform = slot.deform;
    // Add and Lerp build on what is already there, so a missing or differently sized deform starts
    // from the setup vertices.
    if (deform.size() != setup.size()) deform = setup;
    for (std::size_t i = 0; i < setup.size(); ++i) {
        // Keys hold whole positions, not offsets, and need as many floats as the setup. With setup
        // 10, keys 12 and 16 and percent 0.5, the key is 14, and First at half weight gives 12.
        float key = previous[i] + (next[i] - previous[i]) * percent;
        blend(deform[i], setup[i], key, weight, mode);
    }
}

// --- Draw order ---

void DrawOrderTimeline::addKey(float time, std::vector<int> order) {
    times.push_back(time);
    _orders.push_back(std::move(order));
}

// Position i takes the slot whose index the order lists there: {2, 0, 1} puts slot 2 first. An
// empty order, or no key yet under First, gives the slots' own order. Any other order needs an
// entry for each position. The weight plays no part.
void DrawOrderTimeline::apply(Skeleton& skeleton, float time, float, MixMode mode) const {
    long key = keyAt(times, time);
    if (key < 0 && mode != MixMode::First) return;
    std::vector<Slot*>& drawOrder = skeleton.getDrawOrder();
    const auto& slots = skeleton.getSlots();
    const std::vector<int>* order = key < 0 ? nullptr : &_orders[std::size_t(key)];
    for (std::size_t i = 0; i < drawOrder.size(); ++i)
        drawOrder[i] = slots[std::size_t(order && !order->empty() ? (*order)[i] : int(i))].get();
}

// --- IK ---

void IkConstraintTimeline::addKey(float time, float mix, float softness, int bendDirection, bool compress,
                                  bool stretch) {
    addFrame(time);
    _keys.push_back({mix, softness, bendDirection, compress, stretch});
}

void IkConstraintTimeline::apply(Skeleton& skeleton, float time, float weight, MixMode mode) const {
    IkConstraint& ik = *skeleton.getIkConstraints()[std::size_t(_ikIndex)];
    if (!ik.active) return;
    const IkConstraintData& data = ik.getData();
    std::size_t frame;
    float percent;
    if (!locate(time, frame, percent)) {
        // Restores the bend direction and both flags too, whatever the weight.
        if (mode == MixMode::First) ik.setToSetupPose();
        return;
    }
    const Key& previous = _keys[frame];
    const Key& next = frame + 1 < _keys.size() ? _keys[frame + 1] : previous;
    blend(ik.mix, data.mix, previous.mix + (next.mix - previous.mix) * percent, weight, mode);
    blend(ik.softness, data.softness, previous.softness + (next.softness - previous.softness) * percent,
          weight, mode);
    // The direction and the flags cannot be mixed: from half weight on they come from the earlier
    // key, below it they keep their present values.
    if (weight >= 0.5f) {
        ik.bendDirection = previous.bendDirection;
        ik.compress = previous.compress;
        ik.stretch = previous.stretch;
    }
}

// --- Events ---

void EventTimeline::addKey(Event event) {
    times.push_back(event.time);
    _events.push_back(std::move(event));
}

// Leaves out a key exactly at `from` and takes one at `to`, so calls that follow on from each
// other report no key twice. With keys at 0, 1 and 2, going from 0 to 2 gives 1 and 2; going from
// 2 to 0 gives 1, then 0. Equal times give nothing. It appends to `out` and does not wrap around a
// loop. The pointers lead into _events, so adding a key can invalidate them.
void EventTimeline::collect(float from, float to, std::vector<const Event*>& out) const {
    if (to > from) {
        for (auto i = std::size_t(keyAt(times, from) + 1); i < times.size() && times[i] <= to; ++i)
            out.push_back(&_events[i]);
    } else if (to < from) {
        // Finds the first key at or after `from`; the walk back starts just before it.
        auto first = std::lower_bound(times.begin(), times.end(), from) - times.begin();
        for (long i = long(first) - 1; i >= 0 && times[std::size_t(i)] >= to; --i)
            out.push_back(&_events[std::size_t(i)]);
    }
}

// --- Animation ---

Animation::Animation(std::string name, std::vector<std::unique_ptr<Timeline>> timelines)
    : _name(std::move(name)), _timelines(std::move(timelines)) {
    // The longest timeline sets the duration. _eventTimelines only borrows from _timelines, and
    // its cast relies on the Event kind belonging to EventTimeline alone.
    for (const auto& timeline : _timelines) {
        _duration = std::max(_duration, timeline->getDuration());
        if (timeline->getProperty().kind == PropertyKind::Event)
            _eventTimelines.push_back(static_cast<const EventTimeline*>(timeline.get()));
    }
}

void Animation::apply(Skeleton& skeleton, float time, bool loop, float weight, MixMode mode) const {
    // With a duration of 2, time 2.5 becomes 0.5 and exactly 2 becomes 0, so a loop's end shows
    // its start. A zero duration is left out because fmod would give NaN.
    if (loop && _duration > 0) time = std::fmod(time, _duration);
    for (const auto& timeline : _timelines) timeline->apply(skeleton, time, weight, mode);
}

}  // namespace skeletal
