// Spine.cpp — writes a SpineSkeleton as Spine 3.7 JSON with RapidJSON (object skins, curve
// arrays), numbers rounded to hundredths so files stay stable and small.
#include "tools/assetgen/Spine.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

using Writer = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

void number(Writer& w, double v) {
    double r = std::round(v * 100) / 100;
    if (r == std::floor(r) && std::fabs(r) < 1e9) w.Int64(static_cast<int64_t>(r));
    else w.Double(r);
}

void member(Writer& w, const char* key, double v) { w.Key(key); number(w, v); }
void member(Writer& w, const char* key, const std::string& v) { w.Key(key); w.String(v.c_str()); }

// The four values are the control points (0.25, 0) and (0.75, 1) of a Bezier curve that is level
// at both ends, so a movement starts and stops gently.
void smoothCurve(Writer& w) {
    w.Key("curve");
    w.StartArray();
    for (double v : {0.25, 0.0, 0.75, 1.0}) number(w, v);
    w.EndArray();
}

// Writes nothing for an empty list, so callers need no check. Keys go out in list order, unsorted,
// so the lists must already run by time.
void keys(Writer& w, const char* name, const std::vector<SpineKey>& list, bool angle) {
    if (list.empty()) return;
    w.Key(name);
    w.StartArray();
    for (const SpineKey& k : list) {
        w.StartObject();
        member(w, "time", k.time);
        if (angle) member(w, "angle", k.a);
        else { member(w, "x", k.a); member(w, "y", k.b); }
        smoothCurve(w);
        w.EndObject();
    }
    w.EndArray();
}

}  // namespace

// The reference points into the skins vector, so it holds only until another skin is added, which
// may move the elements.
SpineSkin& SpineSkeleton::skin(const std::string& skinName) {
    for (SpineSkin& s : skins)
        if (s.name == skinName) return s;
    skins.push_back({skinName, {}});
    return skins.back();
}

std::string SpineSkeleton::toJson() const {
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    w.SetIndent(' ', 1);
    w.StartObject();
    w.Key("skeleton");
    w.StartObject();
    // Built from the name alone, so it stays the same when the content changes.
    member(w, "hash", "velorine-" + name);
    member(w, "spine", std::string("3.7.94"));
    member(w, "width", width);
    member(w, "height", height);
    w.EndObject();

    w.Key("bones");
    w.StartArray();
    // Bones keep their vector order. A Spine reader looks a parent up among the bones already
    // read, so parents must come before their children.
    for (const SpineBone& b : bones) {
        w.StartObject();
        member(w, "name", b.name);
        if (!b.parent.empty()) member(w, "parent", b.parent);
        // Zero fields are left out because readers take zero as the default. The test sees the
        // unrounded value, so 0.001 is still written, as 0.
        if (b.length) member(w, "length", b.length);
        if (b.x) member(w, "x", b.x);
        if (b.y) member(w, "y", b.y);
        if (b.rotation) member(w, "rotation", b.rotation);
        w.EndObject();
    }
    w.EndArray();

    w.Key("slots");
    w.StartArray();
    // Slot order is also the draw order in Spine, with the first slot at the back.
    for (const SpineSlot& s : slots) {
        w.StartObject();
        member(w, "name", s.name);
        member(w, "bone", s.bone);
        if (!s.attachment.empty()) member(w, "attachment", s.attachment);
        w.EndObject();
    }
    w.EndArray();

    w.Key("skins");
    w.StartObject();
    for (const SpineSkin& skin : skins) {
        w.Key(skin.name.c_str());
        w.StartObject();
        // Regions are grouped by slot, as the format nests them. The object opens at the slot's
        // first region, so unused slots leave no empty object; a region whose slot is not in slots
        // is not written.
        for (const SpineSlot& slot : slots) {
            bool opened = false;
            for (const SpineRegion& r : skin.regions) {
                if (r.slot != slot.name) continue;
                if (!opened) { w.Key(slot.name.c_str()); w.StartObject(); opened = true; }
                w.Key(r.key.c_str());
                w.StartObject();
                if (!r.path.empty() && r.path != r.key) member(w, "path", r.path);
                member(w, "x", r.x);
                member(w, "y", r.y);
                if (r.rotation) member(w, "rotation", r.rotation);
                if (r.scaleX != 1) member(w, "scaleX", r.scaleX);
                if (r.scaleY != 1) member(w, "scaleY", r.scaleY);
                member(w, "width", r.width);
                member(w, "height", r.height);
                w.EndObject();
            }
            if (opened) w.EndObject();
        }
        w.EndObject();
    }
    w.EndObject();

    if (!events.empty()) {
        w.Key("events");
        w.StartObject();
        for (const auto& [eventName, value] : events) {
            w.Key(eventName.c_str());
            w.StartObject();
            member(w, "string", value);
            w.EndObject();
        }
        w.EndObject();
    }

    w.Key("animations");
    w.StartObject();
    // The map runs by name, so the order in which animations were added does not affect the text.
    for (const auto& [animName, anim] : animations) {
        w.Key(animName.c_str());
        w.StartObject();
        if (!anim.bones.empty()) {
            w.Key("bones");
            w.StartObject();
            for (const auto& [bone, t] : anim.bones) {
                w.Key(bone.c_str());
                w.StartObject();
                keys(w, "rotate", t.rotate, true);
                keys(w, "translate", t.translate, false);
                keys(w, "scale", t.scale, false);
                w.EndObject();
            }
            w.EndObject();
        }
        if (!anim.events.empty()) {
            // Sorts a copy because this method is const; the sort is stable, so events at the same
            // time keep the order they were added in.
            std::vector<SpineEventKey> sorted = anim.events;
            std::stable_sort(sorted.begin(), sorted.end(),
                             [](const SpineEventKey& a, const SpineEventKey& b) { return a.time < b.time; });
            w.Key("events");
            w.StartArray();
            for (const SpineEventKey& e : sorted) {
                w.StartObject();
                member(w, "time", e.time);
                member(w, "name", e.name);
                member(w, "string", e.value);
                w.EndObject();
            }
            w.EndArray();
        }
        w.EndObject();
    }
    w.EndObject();
    w.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

}  // namespace assetgen
