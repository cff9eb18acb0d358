// SkeletonJsonAnimation.cpp — the animations of a skeleton file: bone, slot, constraint, deform,
// draw-order and event timelines with linear, stepped and bezier curves in both 3.x notations.
#include "skeletal/Animation.h"
#include "skeletal/SkeletonJsonReader.h"

#include "engine/platform/Log.h"

#include <algorithm>

namespace skeletal {

using json::Value;

// Turns the animations section of a skeleton's JSON into Animation objects held by _data. Control
// runs from the list of animations to one animation, then to a reader for each kind of timeline,
// which appends what it builds to a vector that becomes the Animation. Keys follow one pattern:
// readTime checks a key against the times stored so far, the timeline stores it, and readCurve,
// where curves apply, works on the key just stored. Names are resolved against _data, so bones,
// slots, skins, constraints and events must be loaded and in their final order first. The first
// failure ends the whole read.
bool SkeletonJsonReader::readAnimations(const Value& root) {
    const Value* animations = object(root, "animations");
    // Null means either that the section is absent, which is allowed, or that it has the wrong
    // type, which has left an error text; the text tells the two apart.
    if (!animations) return error().empty();
    for (auto it = animations->MemberBegin(); it != animations->MemberEnd(); ++it) {
        std::string name = it->name.GetString();
        auto animation = readAnimation(name, it->value);
        // Animations read before the failing one stay in _data, so a failed read leaves the data
        // incomplete.
        if (!animation) return context("animation '" + name + "'");
        _data->animations.push_back(std::move(animation));
    }
    return true;
}

// Looks up the groups first and then runs their readers in a fixed order, so the timelines come
// out as bones, slots, IK, transform, path, deform, draw order and events, whatever the order in
// the file. On failure the result is null and the timelines gathered so far are freed with the
// local vector. An empty object is valid and gives an animation without timelines.
std::unique_ptr<Animation> SkeletonJsonReader::readAnimation(const std::string& name, const Value& map) {
    if (!map.IsObject()) {
        fail("not an object");
        return nullptr;
    }
    std::vector<std::unique_ptr<Timeline>> timelines;
    // Both spellings are accepted. The value is fetched without a type check, as deform is below,
    // because the readers of these two groups test the type themselves.
    const Value* drawOrder = Reader::find(map, "drawOrder");
    if (!drawOrder) drawOrder = Reader::find(map, "draworder");
    const Value* deform = Reader::find(map, "deform");
    if (!deform) deform = Reader::find(map, "ffd");
    const Value* bones = object(map, "bones");
    const Value* slots = object(map, "slots");
    const Value* iks = object(map, "ik");
    const Value* transforms = object(map, "transform");
    // 3.7 exports write "paths"; the format's own description says "path".
    const Value* paths = Reader::find(map, "paths") ? object(map, "paths") : object(map, "path");
    const Value* events = array(map, "events");
    // The typed lookups give null for a missing group and for one of the wrong type, so errors
    // must be checked before null is taken as nothing to read. Otherwise an animation whose bones
    // entry is a list would load without bone motion and without a message.
    if (!error().empty()) return nullptr;
    // The chain stops at the first reader that returns false. The deform and draw order readers
    // depend on starting without an error, since they test error() after array() and would take an
    // older error for their own.
    if ((bones && !readBoneTimelines(*bones, timelines)) ||
        (slots && !readSlotTimelines(*slots, timelines)) || (iks && !readIkTimelines(*iks, timelines)) ||
        (transforms && !readTransformTimelines(*transforms, timelines)) ||
        (paths && !readPathTimelines(*paths, timelines)) ||
        (deform && !readDeformTimelines(*deform, timelines)) ||
        (drawOrder && !readDrawOrderTimeline(*drawOrder, timelines)) ||
        (events && !readEventTimeline(*events, timelines)))
        return nullptr;
    return std::make_unique<Animation>(name, std::move(timelines));
}

// times holds the keys already stored in the same timeline, so this must run before the new key is
// added. A missing time counts as 0. Equal times pass: 0, 0.5, 0.5 is accepted, and 0.4 after that
// fails.
bool SkeletonJsonReader::readTime(const Value& key, const std::vector<float>& times, float& time) {
    if (!key.IsObject()) return fail("a key is not an object");
    if (!number(key, "time", 0, time)) return false;
    if (!times.empty() && time < times.back()) return fail("keys are not in time order");
    return true;
}

// Applies a key's curve to the entry at frame, which must already exist; callers add the key and
// then pass times.size() - 1. A key without a curve, or with the word linear, leaves the timeline
// untouched, so linear has to be the state in which a new key starts.
bool SkeletonJsonReader::readCurve(const Value& key, CurveTimeline& timeline, std::size_t frame) {
    const Value* curve = Reader::find(key, "curve");
    if (!curve) return true;
    if (curve->IsString()) {
        // The text is wrapped in a std::string because == on two char pointers would compare
        // addresses, not characters.
        if (std::string(curve->GetString()) == "stepped")
            timeline.setStepped(frame);
        else if (std::string(curve->GetString()) != "linear")
            return fail("unknown curve");
        return true;
    }
    // The four numbers are gathered before the timeline is touched, so a bad one fails without
    // leaving a half-set curve.
    float c[4];
    if (curve->IsArray()) {  // 3.5 - 3.7: [cx1, cy1, cx2, cy2]
        if (curve->Size() != 4) return fail("a curve array needs four numbers");
        for (rapidjson::SizeType i = 0; i < 4; ++i)
            if (!toFloat((*curve)[i], "curve", c[i])) return false;
    } else if (curve->IsNumber()) {  // 3.8: cx1 here, the rest beside it
        // Only the first number is required in this form; the others default to 0, 1 and 1. A
        // curve of 0.25 with c3 at 0.75 gives 0.25, 0, 0.75, 1, the same as the array with those
        // four numbers.
        if (!toFloat(*curve, "curve", c[0]) || !number(key, "c2", 0, c[1]) || !number(key, "c3", 1, c[2]) ||
            !number(key, "c4", 1, c[3]))
            return false;
    } else {
        return fail("a curve must be \"stepped\", four numbers or a number");
    }
    timeline.setBezier(frame, c[0], c[1], c[2], c[3]);
    return true;
}

// Builds one ValueTimeline for each bone and type. The four types share a single key loop and
// differ only in kind, key names, fallback and scale. An unknown bone or type fails the read and
// is not skipped. A list without keys still yields a timeline, which then has no keys.
bool SkeletonJsonReader::readBoneTimelines(const Value& bones, std::vector<std::unique_ptr<Timeline>>& out) {
    for (auto boneIt = bones.MemberBegin(); boneIt != bones.MemberEnd(); ++boneIt) {
        std::string boneName = boneIt->name.GetString();
        int boneIndex = _data->findBoneIndex(boneName);
        if (boneIndex < 0) return fail("bone '" + boneName + "' not found");
        if (!boneIt->value.IsObject()) return fail("bone '" + boneName + "' timelines are not an object");
        for (auto it = boneIt->value.MemberBegin(); it != boneIt->value.MemberEnd(); ++it) {
            std::string type = it->name.GetString();
            if (!it->value.IsArray())
                return fail("bone '" + boneName + "' " + type + " is not a list of keys");
            PropertyKind kind;
            const char *xKey = "x", *yKey = "y";
            // These defaults suit rotate and shear, where a missing value is 0 and _scale does not
            // apply. Translate is a length, so an x of 10 at a _scale of 0.5 is stored as 5. Scale
            // is a factor, so a missing x or y there counts as 1.
            float fallback = 0, scale = 1;
            if (type == "rotate")
                kind = PropertyKind::Rotate;
            else if (type == "translate") {
                kind = PropertyKind::Translate;
                scale = _scale;
            } else if (type == "scale") {
                kind = PropertyKind::Scale;
                fallback = 1;
            } else if (type == "shear")
                kind = PropertyKind::Shear;
            else
                return fail("bone '" + boneName + "': unknown timeline '" + type + "'");
            // The channel count must match what the key loop fills: one angle for rotate, x and y
            // for the others.
            int channels = kind == PropertyKind::Rotate ? 1 : 2;
            auto timeline = std::make_unique<ValueTimeline>(kind, boneIndex, channels);
            for (const Value& key : it->value.GetArray()) {
                float time, v[2];
                if (!readTime(key, timeline->times, time)) return false;
                if (kind == PropertyKind::Rotate) {
                    // 3.x writes "angle"; later exports "value".
                    const char* angleKey = Reader::find(key, "angle") ? "angle" : "value";
                    // When a key has neither name, the lookup falls to "value" and yields an angle
                    // of 0.
                    if (!number(key, angleKey, 0, v[0])) return false;
                } else if (!number(key, xKey, fallback, v[0]) || !number(key, yKey, fallback, v[1])) {
                    return false;
                }
                v[0] *= scale;
                v[1] *= scale;
                timeline->addKey(time, v);
                if (!readCurve(key, *timeline, timeline->times.size() - 1)) return false;
            }
            out.push_back(std::move(timeline));
        }
    }
    return true;
}

// Attachment keys carry a name and take no curve, while color and twoColor share one path and
// differ in key names and channel count. Attachment names are stored as text without a lookup, so
// a name that matches no attachment is not reported here.
bool SkeletonJsonReader::readSlotTimelines(const Value& slots, std::vector<std::unique_ptr<Timeline>>& out) {
    for (auto slotIt = slots.MemberBegin(); slotIt != slots.MemberEnd(); ++slotIt) {
        std::string slotName = slotIt->name.GetString();
        int slotIndex = _data->findSlotIndex(slotName);
        if (slotIndex < 0) return fail("slot '" + slotName + "' not found");
        if (!slotIt->value.IsObject()) return fail("slot '" + slotName + "' timelines are not an object");
        for (auto it = slotIt->value.MemberBegin(); it != slotIt->value.MemberEnd(); ++it) {
            std::string type = it->name.GetString();
            if (!it->value.IsArray())
                return fail("slot '" + slotName + "' " + type + " is not a list of keys");
            if (type == "attachment") {
                auto timeline = std::make_unique<AttachmentTimeline>(slotIndex);
                for (const Value& key : it->value.GetArray()) {
                    float time;
                    std::string name;
                    if (!readTime(key, timeline->times, time) || !string(key, "name", "", name)) return false;
                    timeline->addKey(time, std::move(name));
                }
                out.push_back(std::move(timeline));
            } else if (type == "color" || type == "twoColor") {
                bool two = type == "twoColor";
                auto timeline = std::make_unique<ValueTimeline>(
                    two ? PropertyKind::TwoColor : PropertyKind::Color, slotIndex, two ? 7 : 4);
                for (const Value& key : it->value.GetArray()) {
                    float time;
                    engine::Color4F light, dark;
                    if (!readTime(key, timeline->times, time)) return false;
                    // A missing light or single color counts as opaque white, a missing dark color
                    // as opaque black. The dark color is read only for twoColor.
                    if (!color(key, two ? "light" : "color", {1, 1, 1, 1}, light) ||
                        (two && !color(key, "dark", {0, 0, 0, 1}, dark)))
                        return false;
                    // The order fixes the channel numbers: 0 to 3 are the light color with its
                    // alpha, 4 to 6 the dark color, whose alpha is dropped. A color timeline is
                    // created with four channels, so the dark entries are not part of its keys.
                    const float v[7] = {light.r, light.g, light.b, light.a, dark.r, dark.g, dark.b};
                    timeline->addKey(time, v);
                    if (!readCurve(key, *timeline, timeline->times.size() - 1)) return false;
                }
                out.push_back(std::move(timeline));
            } else {
                return fail("slot '" + slotName + "': unknown timeline '" + type + "'");
            }
        }
    }
    return true;
}

// An IK constraint has a single list of keys with no level of types in between, so one key carries
// all values together. A value left out of a key takes the fixed default below, not the value of
// the previous key or of the constraint's setup.
bool SkeletonJsonReader::readIkTimelines(const Value& iks, std::vector<std::unique_ptr<Timeline>>& out) {
    for (auto it = iks.MemberBegin(); it != iks.MemberEnd(); ++it) {
        std::string name = it->name.GetString();
        const IkConstraintData* data = _data->findIkConstraint(name);
        if (!data) return fail("IK constraint '" + name + "' not found");
        if (!it->value.IsArray()) return fail("IK '" + name + "' is not a list of keys");
        // The timeline refers to its constraint by position in the list, so the pointer found by
        // name is turned into an index by comparing addresses. Sorting or inserting into the list
        // afterwards would leave the index on a different constraint.
        int index = int(std::find_if(_data->ikConstraints.begin(), _data->ikConstraints.end(),
                                     [&](const auto& ik) { return ik.get() == data; }) -
                        _data->ikConstraints.begin());
        auto timeline = std::make_unique<IkConstraintTimeline>(index);
        for (const Value& key : it->value.GetArray()) {
            float time, mix, softness;
            bool bendPositive, compress, stretch;
            if (!readTime(key, timeline->times, time) || !number(key, "mix", 1, mix) ||
                !number(key, "softness", 0, softness) || !boolean(key, "bendPositive", false, bendPositive) ||
                !boolean(key, "compress", false, compress) || !boolean(key, "stretch", false, stretch))
                return false;
            // Softness is a length and takes _scale, as readIk does for the setup value. The bend
            // flag becomes 1 or -1, the same form as bendDirection in the setup data.
            timeline->addKey(time, mix, softness * _scale, bendPositive ? 1 : -1, compress, stretch);
            if (!readCurve(key, *timeline, timeline->times.size() - 1)) return false;
        }
        out.push_back(std::move(timeline));
    }
    return true;
}

// Stores the four mixes of a transform constraint as channels of a ValueTimeline, in the fixed
// order rotate, translate, scale, shear. Mixes are weights, not lengths, so _scale is not applied,
// and one left out of a key counts as 1.
bool SkeletonJsonReader::readTransformTimelines(const Value& constraints,
                                                std::vector<std::unique_ptr<Timeline>>& out) {
    for (auto it = constraints.MemberBegin(); it != constraints.MemberEnd(); ++it) {
        std::string name = it->name.GetString();
        const auto& list = _data->transformConstraints;
        // Taking the first match is enough, because readTransformConstraints rejects a name that
        // is defined twice.
        auto found = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c->name == name; });
        if (found == list.end()) return fail("transform constraint '" + name + "' not found");
        if (!it->value.IsArray()) return fail("transform constraint '" + name + "' is not a list of keys");
        auto timeline =
            std::make_unique<ValueTimeline>(PropertyKind::TransformConstraint, int(found - list.begin()), 4);
        for (const Value& key : it->value.GetArray()) {
            float time, v[4];
            if (!readTime(key, timeline->times, time) || !number(key, "rotateMix", 1, v[0]) ||
                !number(key, "translateMix", 1, v[1]) || !number(key, "scaleMix", 1, v[2]) ||
                !number(key, "shearMix", 1, v[3]))
                return false;
            timeline->addKey(time, v);
            if (!readCurve(key, *timeline, timeline->times.size() - 1)) return false;
        }
        out.push_back(std::move(timeline));
    }
    return true;
}

// Path constraints have one level more than the other constraints: name, then type, then keys.
// Whether a value is scaled depends on the modes in the constraint's setup data, so that must be
// read first. The choice must agree with readPathConstraints, or animated and setup values would
// be in different units at any scale other than 1.
bool SkeletonJsonReader::readPathTimelines(const Value& constraints,
                                           std::vector<std::unique_ptr<Timeline>>& out) {
    for (auto it = constraints.MemberBegin(); it != constraints.MemberEnd(); ++it) {
        std::string name = it->name.GetString();
        const auto& list = _data->pathConstraints;
        auto found = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c->name == name; });
        if (found == list.end()) return fail("path constraint '" + name + "' not found");
        if (!it->value.IsObject()) return fail("path constraint '" + name + "' timelines are not an object");
        const PathConstraintData& data = **found;
        int index = int(found - list.begin());
        for (auto typeIt = it->value.MemberBegin(); typeIt != it->value.MemberEnd(); ++typeIt) {
            std::string type = typeIt->name.GetString();
            if (!typeIt->value.IsArray())
                return fail("path constraint '" + name + "' " + type + " is not a list of keys");
            PropertyKind kind;
            // Fixed positions and non-percent spacings are lengths and scale with the skeleton.
            float scale = 1;
            // With a _scale of 0.5, a position of 40 is stored as 20 in fixed mode, while a
            // position of 0.4 in percent mode stays 0.4.
            if (type == "position") {
                kind = PropertyKind::PathPosition;
                if (data.positionMode == PositionMode::Fixed) scale = _scale;
            } else if (type == "spacing") {
                kind = PropertyKind::PathSpacing;
                if (data.spacingMode != SpacingMode::Percent) scale = _scale;
            } else if (type == "mix") {
                kind = PropertyKind::PathMix;
            } else {
                return fail("path constraint '" + name + "': unknown timeline '" + type + "'");
            }
            auto timeline =
                std::make_unique<ValueTimeline>(kind, index, kind == PropertyKind::PathMix ? 2 : 1);
            for (const Value& key : typeIt->value.GetArray()) {
                float time, v[2];
                if (!readTime(key, timeline->times, time)) return false;
                // A position or spacing key names its value after the timeline's own type, so type
                // doubles as the lookup name in the other branch. Mix keys hold two values under
                // names of their own.
                if (kind == PropertyKind::PathMix) {
                    if (!number(key, "rotateMix", 1, v[0]) || !number(key, "translateMix", 1, v[1]))
                        return false;
                } else if (!number(key, type.c_str(), 0, v[0])) {
                    return false;
                }
                v[0] *= scale;
                timeline->addKey(time, v);
                if (!readCurve(key, *timeline, timeline->times.size() - 1)) return false;
            }
            out.push_back(std::move(timeline));
        }
    }
    return true;
}

// Walks from skin to slot to attachment to keys. Each key stores a complete vertex array, the
// setup vertices plus the key's differences, so a key without vertices holds exactly the setup
// shape. The attachment's address becomes part of a map key, so attachments must not be replaced
// while animations are being read.
bool SkeletonJsonReader::readDeformTimelines(const Value& deform,
                                             std::vector<std::unique_ptr<Timeline>>& out) {
    if (!deform.IsObject()) return fail("deform is not an object");
    for (auto skinIt = deform.MemberBegin(); skinIt != deform.MemberEnd(); ++skinIt) {
        std::string skinName = skinIt->name.GetString();
        const Skin* skin = _data->findSkin(skinName);
        if (!skin) return fail("deform skin '" + skinName + "' not found");
        if (!skinIt->value.IsObject()) return fail("deform skin '" + skinName + "' is not an object");
        for (auto slotIt = skinIt->value.MemberBegin(); slotIt != skinIt->value.MemberEnd(); ++slotIt) {
            std::string slotName = slotIt->name.GetString();
            int slotIndex = _data->findSlotIndex(slotName);
            if (slotIndex < 0) return fail("deform slot '" + slotName + "' not found");
            if (!slotIt->value.IsObject()) return fail("deform slot '" + slotName + "' is not an object");
            for (auto it = slotIt->value.MemberBegin(); it != slotIt->value.MemberEnd(); ++it) {
                std::string key = it->name.GetString();
                const VertexAttachment* attachment = asVertexAttachment(skin->getAttachment(slotIndex, key));
                if (!attachment)
                    return fail("deform attachment '" + key + "' in slot '" + slotName +
                                "' is not an attachment with vertices");
                if (!it->value.IsArray()) return fail("deform '" + key + "' is not a list of keys");
                const VertexAttachment& target = *attachment;
                // Gives each pair of slot and attachment one number, shared by all animations of
                // the file. try_emplace keeps an existing entry and otherwise stores the current
                // count, which then grows by one. With an empty map and a count of 0, slot 2 with
                // a mesh gets 0, slot 3 with the same mesh gets 1, and slot 2 in a later animation
                // finds 0 again.
                auto [known, added] =
                    _deformTargets.try_emplace({slotIndex, &target}, _data->deformTargetCount);
                if (added) ++_data->deformTargetCount;
                auto timeline = std::make_unique<DeformTimeline>(slotIndex, target, known->second);
                for (const Value& frame : it->value.GetArray()) {
                    float time;
                    int offset;
                    if (!readTime(frame, timeline->times, time) || !integer(frame, "offset", 0, offset))
                        return false;
                    // Each key holds a whole vertex array: a few bytes of keys must not claim gigabytes.
                    _deformValues += target.vertices.size();
                    // The total covers the whole file and is tested before the copy below is made.
                    // The limit is 16,777,216 values, so with a mesh of 1,000 values 16,777 keys
                    // pass and the next one fails.
                    if (_deformValues > kMaxDeformValues)
                        return fail("deform keys hold more vertex values than " +
                                    std::to_string(kMaxDeformValues));
                    // The copy is the base for the sums below; entries that the key does not list
                    // keep their setup values.
                    std::vector<float> vertices = target.vertices;
                    const Value* values = array(frame, "vertices");
                    if (!error().empty()) return false;
                    if (values) {
                        // The sign is tested first because a negative offset turns into a huge
                        // number when cast to size_t. For 8 vertex values, offset 2 with 4 values
                        // fits, since 2 + 4 is 6, and offset 6 with 4 values fails. Without a
                        // vertices list the offset is unused and not checked.
                        if (offset < 0 || std::size_t(offset) + values->Size() > vertices.size())
                            return fail("deform '" + key + "' has more values than the mesh");
                        for (rapidjson::SizeType i = 0; i < values->Size(); ++i) {
                            float value;
                            if (!toFloat((*values)[i], "deform vertices", value)) return false;
                            // The file gives unscaled differences, so they are scaled before being
                            // added, and the setup vertices must already be in scaled units. A
                            // setup value of 10 with a difference of 4 at a _scale of 0.5 becomes
                            // 12.
                            vertices[std::size_t(offset) + i] += value * _scale;
                        }
                    }
                    timeline->addKey(time, std::move(vertices));
                    if (!readCurve(frame, *timeline, timeline->times.size() - 1)) return false;
                }
                out.push_back(std::move(timeline));
            }
        }
    }
    return true;
}

// Builds one timeline for the whole skeleton. A key's order holds, for each place, the index of
// the slot drawn there. A key without offsets stores an empty vector, while an empty offsets list
// stores the written-out order 0, 1, 2 and so on, so users of the timeline must accept both forms.
bool SkeletonJsonReader::readDrawOrderTimeline(const Value& keys,
                                               std::vector<std::unique_ptr<Timeline>>& out) {
    if (!keys.IsArray()) return fail("drawOrder is not a list of keys");
    auto timeline = std::make_unique<DrawOrderTimeline>();
    int slotCount = int(_data->slots.size());
    for (const Value& key : keys.GetArray()) {
        float time;
        if (!readTime(key, timeline->times, time)) return false;
        const Value* offsets = array(key, "offsets");
        if (!error().empty()) return false;
        std::vector<int> order;
        if (offsets) {
            // Listed slots move by their offset; the others fill the gaps in setup order.
            std::vector<std::pair<int, int>> moves;
            for (const Value& entry : offsets->GetArray()) {
                std::string slotName;
                int offset;
                if (!entry.IsObject()) return fail("a draw order offset is not an object");
                if (!string(entry, "slot", "", slotName) || !integer(entry, "offset", 0, offset))
                    return false;
                int slotIndex = _data->findSlotIndex(slotName);
                if (slotIndex < 0) return fail("draw order slot '" + slotName + "' not found");
                moves.emplace_back(slotIndex, offset);
            }
            // Sorting by slot index puts entries for the same slot side by side, so the loop below
            // finds a repeat by looking only at the previous entry.
            std::sort(moves.begin(), moves.end());
            // A place holding -1 is still free; slot indices start at 0, so the two cannot be
            // confused.
            order.assign(std::size_t(slotCount), -1);
            std::vector<char> moved(std::size_t(slotCount), 0);
            for (std::size_t i = 0; i < moves.size(); ++i) {
                auto [slotIndex, offset] = moves[i];
                long target = long(slotIndex) + offset;
                // The range tests must come before order is indexed with target. An entry fails
                // when its slot is listed twice, when it moves past either end, or when its place
                // is already taken.
                if ((i > 0 && moves[i - 1].first == slotIndex) || target < 0 || target >= slotCount ||
                    order[std::size_t(target)] != -1)
                    return fail("draw order offsets do not fit the slots");
                order[std::size_t(target)] = slotIndex;
                moved[std::size_t(slotIndex)] = 1;
            }
            int next = 0;
            // Each move took one place and marked one slot, so there are as many free places as
            // unmoved slots and next cannot run past the end. With four slots and slot 0 moved by
            // 2, order starts as -1, -1, 0, -1 and becomes 1, 2, 0, 3.
            for (int& place : order) {
                if (place != -1) continue;
                while (moved[std::size_t(next)]) ++next;
                place = next++;
            }
        }
        timeline->addKey(time, std::move(order));
    }
    out.push_back(std::move(timeline));
    return true;
}

// Puts the events of an animation into one timeline, so their keys must be in time order together,
// whatever their names; several may share a time. There is no type test here because readAnimation
// fetched the list with array(). Event keys take no curve.
bool SkeletonJsonReader::readEventTimeline(const Value& keys, std::vector<std::unique_ptr<Timeline>>& out) {
    auto timeline = std::make_unique<EventTimeline>();
    for (const Value& key : keys.GetArray()) {
        Event event;
        std::string name;
        if (!readTime(key, timeline->times, event.time) || !string(key, "name", "", name)) return false;
        // The definition must be found before the fields are read, because it supplies their
        // fallbacks. If it has an int of 3, a key without int gets 3 and a key with int 5 gets 5.
        event.data = _data->findEvent(name);
        if (!event.data) return fail("event '" + name + "' not found");
        if (!integer(key, "int", event.data->intValue, event.intValue) ||
            !number(key, "float", event.data->floatValue, event.floatValue) ||
            !string(key, "string", event.data->stringValue, event.stringValue) ||
            !number(key, "volume", event.data->volume, event.volume) ||
            !number(key, "balance", event.data->balance, event.balance))
            return false;
        timeline->addKey(std::move(event));
    }
    out.push_back(std::move(timeline));
    return true;
}

}  // namespace skeletal
