// Layout.h — layout files: a node tree with timelines written in the layout editor's version-2
// JSON ("Content"/"ObjectData"/"Animation"), and the plain records of a version-1 file.
#pragma once

#include <string>
#include <vector>

namespace assetgen {

struct LayoutNode {
    std::string ctype, name;
    double x = 0, y = 0, anchorX = 0.5, anchorY = 0.5, scale = 1;
    double width = 0, height = 0;  // written as "Size" when width > 0
    int tag = -1, alpha = 255;
    bool visible = true;
    std::string file;                    // FileData / JsonFile path
    std::string animation;               // skeleton: animation played at load
    bool loop = true;
    std::string text;                    // text label
    int fontSize = 36;
    unsigned textColor = 0xffffff;
    int blendDestination = 1;            // particle: 1 adds its light, 771 paints it over what lies behind
    std::vector<LayoutNode> children;
    int actionTag = 0;                   // assigned when written
};

LayoutNode sprite(const std::string& name, const std::string& file, double x, double y);
LayoutNode layer(const std::string& name, double x, double y, double w, double h);  // lower-left corner
LayoutNode skeleton(const std::string& name, const std::string& json, double x, double y, double scale,
                    const std::string& animation);
LayoutNode particle(const std::string& name, const std::string& plist, double x, double y);
LayoutNode label(const std::string& name, const std::string& text, double x, double y, int size, unsigned color);

struct LayoutFrame {
    int index;
    double x = 0, y = 0;  // Position / Scale
    int value = 0;        // Alpha
};

struct LayoutTimeline {
    std::string node;      // the node it drives, by name
    std::string property;  // "Position", "Scale", "Alpha"
    std::vector<LayoutFrame> frames;
};

struct LayoutRange {
    std::string name;
    int start, end;
};

struct Layout {
    LayoutNode root;
    int duration = 0;
    double speed = 1;
    std::vector<LayoutTimeline> timelines;
    std::vector<LayoutRange> ranges;

    std::string toJson();  // numbers action tags, then writes version 2
};

// A full-screen root layer of the design size.
Layout screenLayout(const std::string& name);

}  // namespace assetgen
