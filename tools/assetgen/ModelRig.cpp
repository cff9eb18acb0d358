// ModelRig.cpp — bones and animations of the princess. She breathes and blinks while idle;
// the happy animations bounce, sway and talk; surprise lifts her with an open mouth. Eye and lip
// events carry the frame number that the make-up pictures follow.
#include "tools/assetgen/ModelRig.h"

#include <cstring>

namespace assetgen {

using namespace figure;

// Positions are absolute, not relative to the parent. Parents stand before their children, an
// order addModelBones passes on to the skeleton, and root must stay first because modelBone falls
// back to it.
const std::vector<BonePos>& modelBones() {
    static const std::vector<BonePos> bones = {
        {"root", "", 0, 0},
        {"hip", "root", 0, skelY(kHipY)},
        {"belt", "hip", 0, skelY(kBeltY)},
        {"skirt", "hip", 0, skelY(kSkirtY)},
        {"wings", "hip", 0, skelY(kWingsY)},
        {"neck", "hip", 0, skelY(kNeckY)},
        {"head", "neck", 0, skelY(kHeadY)},
        {"flower", "head", 0, skelY(kFlowerY)},
    };
    return bones;
}

// An unknown name yields the root at (0, 0) rather than an error, so anything attached to it is
// placed relative to the origin.
BonePos modelBone(const char* name) {
    for (const BonePos& b : modelBones())
        if (std::strcmp(b.name, name) == 0) return b;
    return modelBones().front();
}

// Without all, only root, hip, neck and head are added. Each of these has its parent among the
// four, so leaving out the side bones breaks no link.
void addModelBones(SpineSkeleton& s, bool all) {
    for (const BonePos& b : modelBones()) {
        bool chain = !std::strcmp(b.name, "root") || !std::strcmp(b.name, "hip") || !std::strcmp(b.name, "neck") ||
                     !std::strcmp(b.name, "head");
        if (!chain && !all) continue;
        BonePos parent = b.parent[0] ? modelBone(b.parent) : BonePos{"", "", 0, 0};
        // Stored offsets are relative to the parent, so the head gets skelY(kHeadY) -
        // skelY(kNeckY).
        s.bones.push_back({b.name, b.parent, b.worldX - parent.worldX, b.worldY - parent.worldY, 0, 0});
    }
}

// Places the region's centre at the box centre, converted to skeleton space and then made relative
// to the bone. Body and hair both go through here, so boxes given in the same figure coordinates
// line up across skeletons.
SpineRegion figureRegion(const std::string& slot, const std::string& key, const Box& box, const char* bone,
                         const std::string& path) {
    BonePos b = modelBone(bone);
    SpineRegion r;
    r.slot = slot;
    r.key = key;
    r.path = path;
    r.x = skelX(box.cx()) - b.worldX;
    r.y = skelY(box.cy()) - b.worldY;
    r.width = box.w;
    r.height = box.h;
    return r;
}

namespace {

// Half shut, shut, half shut, open, in 0.18 seconds and at the same times for both eyes. A blink
// at 1.2 is over at 1.38.
void blink(SpineAnimation& a, double t) {
    for (const char* eye : {"eyeL", "eyeR"}) {
        a.events.push_back({t, eye, "2"});
        a.events.push_back({t + 0.05, eye, "3"});
        a.events.push_back({t + 0.13, eye, "2"});
        a.events.push_back({t + 0.18, eye, "1"});
    }
}

// Changes the lip frame every 0.12 seconds, then closes the mouth at the first step not before the
// end time. From 0.2 to 1.2 the last cycle frame falls at 1.16 and the closing one at 1.28;
// without it the mouth would stay open.
void talk(SpineAnimation& a, double from, double to) {
    static const char* frames[] = {"2", "3", "2", "1"};
    int i = 0;
    double t = from;
    for (; t < to; t += 0.12, ++i) a.events.push_back({t, "lip", frames[i % 4]});
    a.events.push_back({t, "lip", "1"});
}

// Keeps the eyes shut from 0.06 seconds after the start until the end time, so the span must be
// longer than 0.06. For 0.4 to 1.3 they are open again at 1.36.
void happyEyes(SpineAnimation& a, double from, double to) {
    for (const char* eye : {"eyeL", "eyeR"}) {
        a.events.push_back({from, eye, "2"});
        a.events.push_back({from + 0.06, eye, "3"});
        a.events.push_back({to, eye, "2"});
        a.events.push_back({to + 0.06, eye, "1"});
    }
}

}  // namespace

// The bone keys don't depend on the flag, which is what keeps hair and body in step. Every track
// ends at the values it began with, so an animation can repeat without a jump.
void addModelAnimations(SpineSkeleton& s, bool withFaceEvents) {
    SpineAnimation idle;
    idle.bones["hip"].translate = {{0, 0, 0}, {1.0, 0, 5}, {2.0, 0, 0}};
    idle.bones["head"].rotate = {{0, 0}, {0.5, 2}, {1.5, -2}, {2.0, 0}};
    if (withFaceEvents) {
        blink(idle, 1.2);
        idle.events.push_back({0, "lip", "1"});
    }

    SpineAnimation happy1;  // two hops
    happy1.bones["hip"].translate = {{0, 0, 0}, {0.25, 0, 42}, {0.5, 0, 0}, {0.75, 0, 26}, {1.0, 0, 0}, {2.0, 0, 0}};
    // The squash peaks at 0.48 and 0.98, just before the hops land at 0.5 and 1.0, and has gone
    // 0.07 seconds later.
    happy1.bones["hip"].scale = {{0, 1, 1}, {0.48, 1.04, 0.96}, {0.55, 1, 1}, {0.98, 1.03, 0.97}, {1.05, 1, 1}, {2.0, 1, 1}};
    happy1.bones["head"].rotate = {{0, 0}, {0.5, 6}, {1.0, -6}, {1.5, 3}, {2.0, 0}};
    if (withFaceEvents) { talk(happy1, 0.2, 1.2); blink(happy1, 1.5); }

    SpineAnimation happy2;  // sway with smiling eyes
    happy2.bones["hip"].rotate = {{0, 0}, {0.55, 4}, {1.1, -4}, {1.65, 3}, {2.2, 0}};
    happy2.bones["head"].rotate = {{0, 0}, {0.55, -5}, {1.1, 6}, {1.65, -3}, {2.2, 0}};
    if (withFaceEvents) { happyEyes(happy2, 0.4, 1.3); talk(happy2, 1.4, 2.0); }

    SpineAnimation happy3;  // bouncy squash and a little spin of the head
    happy3.bones["hip"].scale = {{0, 1, 1}, {0.2, 1.05, 0.94}, {0.45, 0.97, 1.04}, {0.7, 1.04, 0.95}, {0.95, 1, 1}, {2.0, 1, 1}};
    happy3.bones["hip"].translate = {{0, 0, 0}, {0.45, 0, 18}, {0.7, 0, 0}, {2.0, 0, 0}};
    happy3.bones["head"].rotate = {{0, 0}, {0.6, 8}, {1.2, 8}, {1.6, 0}, {2.0, 0}};
    // The first blink ends at 1.63 and the second at 1.93, so they don't overlap and the eyes are
    // open before the animation ends at 2.0.
    if (withFaceEvents) { talk(happy3, 0.3, 1.3); blink(happy3, 1.45); blink(happy3, 1.75); }

    SpineAnimation surprised;
    surprised.bones["hip"].translate = {{0, 0, 0}, {0.15, 0, 24}, {0.6, 0, 16}, {1.2, 0, 0}, {1.5, 0, 0}};
    surprised.bones["head"].rotate = {{0, 0}, {0.15, -4}, {1.0, -3}, {1.5, 0}};
    if (withFaceEvents) {
        surprised.events.push_back({0.1, "lip", "3"});
        surprised.events.push_back({1.2, "lip", "1"});
        blink(surprised, 1.25);
    }

    s.animations["aniIdle"] = idle;
    s.animations["aniHappy01"] = happy1;
    s.animations["aniHappy02"] = happy2;
    s.animations["aniHappy03"] = happy3;
    s.animations["aniSurprised"] = surprised;
    // Declares the events fired above, each with the rest frame, open eyes or closed lips, as its
    // default.
    if (withFaceEvents) s.events = {{"eyeL", "1"}, {"eyeR", "1"}, {"lip", "1"}};
}

}  // namespace assetgen
