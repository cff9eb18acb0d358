// Spine.h — an in-memory Spine 3.7 skeleton (bones, slots, region attachments in skins,
// events, animations with bone and event timelines) and its JSON text.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace assetgen {

struct SpineBone {
    std::string name, parent;
    double x = 0, y = 0, rotation = 0, length = 0;
};

struct SpineSlot {
    std::string name, bone, attachment;  // attachment: setup key, empty for none
};

struct SpineRegion {
    std::string slot, key, path;  // path: atlas region name when it differs from key
    double x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
};

struct SpineSkin {
    std::string name;
    std::vector<SpineRegion> regions;
};

// Every key eases in and out towards the next one.
struct SpineKey {
    double time = 0;
    double a = 0, b = 0;  // angle, or x and y
};

struct SpineBoneTimeline {
    std::vector<SpineKey> rotate, translate, scale;
};

struct SpineEventKey {
    double time;
    std::string name, value;  // value goes into the event's string
};

struct SpineAnimation {
    std::map<std::string, SpineBoneTimeline> bones;
    std::vector<SpineEventKey> events;
};

struct SpineSkeleton {
    std::string name;  // used for the hash
    double width = 0, height = 0;
    std::vector<SpineBone> bones;
    std::vector<SpineSlot> slots;
    std::vector<SpineSkin> skins;  // "default" first
    std::map<std::string, std::string> events;  // name -> setup string
    std::map<std::string, SpineAnimation> animations;

    SpineSkin& skin(const std::string& skinName);  // finds or appends
    std::string toJson() const;
};

}  // namespace assetgen
