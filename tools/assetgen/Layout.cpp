// Layout.cpp — writes version-2 layout files with RapidJSON: node objects with their general
// members, FileData objects, sizes, timelines bound by action tag, and the named ranges.
#include "tools/assetgen/Layout.h"

#include "tools/assetgen/Generators.h"
#include "tools/assetgen/UiArt.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <cmath>
#include <map>

namespace assetgen {

namespace {

using Writer = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

// Builds layout trees and turns them into JSON text. The small builder functions fill a LayoutNode
// for one node type and leave the other members at their defaults. Layout::toJson then numbers the
// nodes with assignTags, writes the timelines and ranges, and lets writeNode write the tree
// recursively. Numbering has to come first, because the timelines name their node by its action
// tag and are written before the tree. The helpers share one streaming writer, so a key must be
// followed by its value and an opened object must be closed.
void number(Writer& w, double v) {
    double r = std::round(v * 100) / 100;
    // After rounding to two decimals, whole values are written as integers: 384.0 becomes 384,
    // 681.5 stays 681.5 and 1.004 becomes 1.
    if (r == std::floor(r)) w.Int64(static_cast<int64_t>(r)); else w.Double(r);
}

void pair(Writer& w, const char* key, const char* a, double va, const char* b, double vb) {
    w.Key(key);
    w.StartObject();
    w.Key(a); number(w, va);
    w.Key(b); number(w, vb);
    w.EndObject();
}

void color(Writer& w, const char* key, unsigned rgb) {
    w.Key(key);
    w.StartObject();
    // Splits a 0xRRGGBB value into its channels: 0xff5fa2 gives R 255, G 95, B 162.
    w.Key("R"); w.Int((rgb >> 16) & 0xff);
    w.Key("G"); w.Int((rgb >> 8) & 0xff);
    w.Key("B"); w.Int(rgb & 0xff);
    w.EndObject();
}

void fileData(Writer& w, const char* key, const std::string& path) {
    w.Key(key);
    w.StartObject();
    w.Key("Type"); w.String("Normal");
    w.Key("Path"); w.String(path.c_str());
    w.EndObject();
}

void assignTags(LayoutNode& n, int& next, std::map<std::string, int>& byName) {
    n.actionTag = next++;
    // Tags run parent first, then children in order. When a name occurs twice, the first node met
    // keeps it, so a timeline for that name drives the earlier node.
    if (!byName.count(n.name)) byName[n.name] = n.actionTag;
    for (LayoutNode& c : n.children) assignTags(c, next, byName);
}

// Writes a node and, through itself, its children. Tags must have been assigned before, or the
// nodes carry the default 0. Several members are left out while they hold their default, so a
// reader has to assume the same values.
void writeNode(Writer& w, const LayoutNode& n) {
    w.StartObject();
    w.Key("ctype"); w.String(n.ctype.c_str());
    w.Key("Name"); w.String(n.name.c_str());
    w.Key("ActionTag"); w.Int(n.actionTag);
    if (n.tag != -1) { w.Key("Tag"); w.Int(n.tag); }
    pair(w, "AnchorPoint", "ScaleX", n.anchorX, "ScaleY", n.anchorY);
    pair(w, "Position", "X", n.x, "Y", n.y);
    pair(w, "Scale", "ScaleX", n.scale, "ScaleY", n.scale);
    // Width alone decides whether the size is written; a node with a height but no width gets
    // none.
    if (n.width > 0) pair(w, "Size", "X", n.width, "Y", n.height);
    if (!n.visible) { w.Key("VisibleForFrame"); w.Bool(false); }
    if (n.alpha != 255) { w.Key("Alpha"); w.Int(n.alpha); }
    if (n.ctype == "SpriteObjectData" || n.ctype == "ParticleObjectData") {
        fileData(w, "FileData", n.file);
        if (n.ctype == "ParticleObjectData") {
            w.Key("BlendFunc"); w.StartObject(); w.Key("Src"); w.Int(770); w.Key("Dst"); w.Int(n.blendDestination); w.EndObject();
        }
    } else if (n.ctype == "QZSpineObjectData") {
        fileData(w, "JsonFile", n.file);
        // An empty animation name turns autoplay off, which is how a skeleton is placed without
        // starting it.
        w.Key("AutoPlay"); w.Bool(!n.animation.empty());
        w.Key("Animation"); w.String(n.animation.c_str());
        w.Key("Loop"); w.Bool(n.loop);
    } else if (n.ctype == "TextObjectData") {
        w.Key("LabelText"); w.String(n.text.c_str());
        w.Key("FontSize"); w.Int(n.fontSize);
        w.Key("HorizontalAlignmentType"); w.String("HT_Center");
        w.Key("VerticalAlignmentType"); w.String("VT_Center");
        color(w, "CColor", n.textColor);
        w.Key("ShadowEnabled"); w.Bool(true);
        color(w, "ShadowColor", 0x8a2a7a);
    }
    if (!n.children.empty()) {
        w.Key("Children");
        w.StartArray();
        for (const LayoutNode& c : n.children) writeNode(w, c);
        w.EndArray();
    }
    w.EndObject();
}

}  // namespace

LayoutNode sprite(const std::string& name, const std::string& file, double x, double y) {
    LayoutNode n;
    n.ctype = "SpriteObjectData";
    n.name = name;
    n.file = file;
    n.x = x;
    n.y = y;
    return n;
}

LayoutNode layer(const std::string& name, double x, double y, double w, double h) {
    LayoutNode n;
    n.ctype = "PanelObjectData";
    n.name = name;
    n.x = x;
    n.y = y;
    // With the anchor at 0, x and y are the lower-left corner, unlike the other builders, whose
    // nodes keep the centred default anchor.
    n.anchorX = n.anchorY = 0;
    n.width = w;
    n.height = h;
    return n;
}

LayoutNode skeleton(const std::string& name, const std::string& json, double x, double y, double scale,
                    const std::string& animation) {
    LayoutNode n;
    n.ctype = "QZSpineObjectData";
    n.name = name;
    n.file = json;
    n.x = x;
    n.y = y;
    n.scale = scale;
    n.animation = animation;
    return n;
}

LayoutNode particle(const std::string& name, const std::string& plist, double x, double y) {
    LayoutNode n;
    n.ctype = "ParticleObjectData";
    n.name = name;
    n.file = plist;
    // The blend mode is looked up from the effect's file, so callers can't give one effect
    // different blending in different layouts.
    n.blendDestination = particleBlendDestination(plist);
    n.x = x;
    n.y = y;
    return n;
}

LayoutNode label(const std::string& name, const std::string& text, double x, double y, int size, unsigned color) {
    LayoutNode n;
    n.ctype = "TextObjectData";
    n.name = name;
    n.text = text;
    n.x = x;
    n.y = y;
    n.fontSize = size;
    n.textColor = color;
    return n;
}

Layout screenLayout(const std::string& name) {
    Layout l;
    l.root.ctype = "LayerObjectData";
    l.root.name = name;
    l.root.anchorX = l.root.anchorY = 0;
    l.root.width = kDesignW;
    l.root.height = kDesignH;
    return l;
}

// Writes the tags into the tree, which is why the method isn't const. Numbering restarts at 1 on
// each call, so an unchanged layout gives the same text again.
std::string Layout::toJson() {
    int next = 1;
    std::map<std::string, int> byName;
    assignTags(root, next, byName);
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    w.SetIndent(' ', 1);
    w.StartObject();
    w.Key("ID"); w.String(root.name.c_str());
    w.Key("Type"); w.String("Layer");
    w.Key("Content");
    w.StartObject();
    w.Key("Content");
    w.StartObject();
    w.Key("Animation");
    w.StartObject();
    w.Key("Duration"); w.Int(duration);
    w.Key("Speed"); number(w, speed);
    w.Key("Timelines");
    w.StartArray();
    for (const LayoutTimeline& t : timelines) {
        w.StartObject();
        // Tag 0 marks a timeline whose node name isn't in the tree; no node has it, since
        // numbering starts at 1. The count test also keeps the lookup from adding the missing name
        // to the map.
        w.Key("ActionTag"); w.Int(byName.count(t.node) ? byName[t.node] : 0);
        w.Key("Property"); w.String(t.property.c_str());
        w.Key("Frames");
        w.StartArray();
        for (const LayoutFrame& f : t.frames) {
            w.StartObject();
            w.Key("FrameIndex"); w.Int(f.index);
            w.Key("Tween"); w.Bool(true);
            // Alpha frames carry one whole number, while the other properties carry the x and y
            // pair. A misspelt "Alpha" would therefore write x and y and drop the value.
            if (t.property == "Alpha") { w.Key("Value"); w.Int(f.value); }
            else { w.Key("X"); number(w, f.x); w.Key("Y"); number(w, f.y); }
            w.Key("EasingData"); w.StartObject(); w.Key("Type"); w.Int(0); w.EndObject();
            w.EndObject();
        }
        w.EndArray();
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
    w.Key("AnimationList");
    w.StartArray();
    for (const LayoutRange& r : ranges) {
        w.StartObject();
        w.Key("Name"); w.String(r.name.c_str());
        w.Key("StartIndex"); w.Int(r.start);
        w.Key("EndIndex"); w.Int(r.end);
        w.EndObject();
    }
    w.EndArray();
    w.Key("ObjectData");
    writeNode(w, root);
    w.EndObject();
    w.EndObject();
    w.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

}  // namespace assetgen
