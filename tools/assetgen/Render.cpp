// Render.cpp — previews without the game: `--render SKELETON.json ANIMATION TIME OUT.png` draws a
// skeleton's region attachments in one animation's pose (bone keys interpolated linearly);
// `--render-layout DIR LAYOUT OUT.png [HIDDEN,NAMES]` draws a version-2 layout's sprites,
// skeletons, labels, areas and particle positions.
#include "tools/assetgen/Generators.h"

#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Paint.h"

#include <rapidjson/document.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace assetgen {

namespace {

// Poses skeletons and walks layout trees, painting both with cairo into a PNG. drawSkeleton reads
// the JSON and the atlas beside it, builds a world transform per bone, then paints the slots'
// regions in list order. renderSkeleton gives it a canvas sized from the skeleton, while
// drawLayoutNode calls it for skeleton nodes met during its recursion. Both entry points flip the
// y axis first, so the drawing code works with y up and turns pictures and text back upright
// itself.
constexpr double kDeg = 3.14159265358979323846 / 180;

struct Affine {
    double a = 1, b = 0, c = 0, d = 1, x = 0, y = 0;  // world = [a b; c d] * local + (x, y)
    // Applies local first and this transform second, so a parent calls it with its child's
    // transform. With a parent at (10, 0) turned by 90 degrees, a child at local (5, 0) lands on
    // (10, 5).
    Affine then(const Affine& local) const {
        return {a * local.a + b * local.c, a * local.b + b * local.d, c * local.a + d * local.c, c * local.b + d * local.d,
                a * local.x + b * local.y + x, c * local.x + d * local.y + y};
    }
};

// Scales first, then rotates, then moves; the angle is in degrees and turns counter-clockwise
// while y points up.
Affine local(double x, double y, double rotation, double sx, double sy) {
    double cs = std::cos(rotation * kDeg), sn = std::sin(rotation * kDeg);
    return {cs * sx, -sn * sy, sn * sx, cs * sy, x, y};
}

// A missing or non-numeric member yields the fallback, but v itself must be an object, as
// HasMember requires.
double num(const rapidjson::Value& v, const char* key, double fallback) {
    return v.HasMember(key) && v[key].IsNumber() ? v[key].GetDouble() : fallback;
}

// Value of a bone timeline at time t, keys interpolated linearly.
void sample(const rapidjson::Value& keys, double t, const char* ka, const char* kb, double def, double& a, double& b) {
    a = def, b = def;
    if (!keys.IsArray() || keys.Empty()) return;
    const auto& list = keys.GetArray();
    for (rapidjson::SizeType i = 0; i < list.Size(); ++i) {
        double t0 = num(list[i], "time", 0);
        double a0 = num(list[i], ka, def), b0 = kb ? num(list[i], kb, def) : 0;
        // Holds the end values: a time before the first key takes that key, and a time past the
        // last key takes the last. Keys must be sorted by time for this to work.
        if (i + 1 == list.Size() || t < t0) { a = a0, b = b0; return; }
        double t1 = num(list[i + 1], "time", 0);
        if (t <= t1) {
            // Keys of 0 at time 0 and 30 at time 0.5 give f = 0.4 and a value of 12 at time 0.2.
            // Two keys at the same time would divide by zero, hence the guard.
            double f = t1 > t0 ? (t - t0) / (t1 - t0) : 0;
            a = a0 + (num(list[i + 1], ka, def) - a0) * f;
            b = kb ? b0 + (num(list[i + 1], kb, def) - b0) * f : 0;
            return;
        }
    }
}

struct Region {
    int x, y, w, h;
};

// A file that cannot be opened leaves the text empty, which fails to parse and returns false. The
// values found later live inside doc, so it must outlive the pointers taken into it.
bool readSkeleton(const std::filesystem::path& json, rapidjson::Document& doc) {
    std::ifstream in(json);
    std::stringstream text;
    text << in.rdbuf();
    doc.Parse(text.str().c_str());
    return !doc.HasParseError() && doc.IsObject() && doc.HasMember("bones") && doc.HasMember("slots");
}

// Draws the skeleton in its own space (y up) under the current transform.
// Attachments come from the named skin, then from the default skin, as the runtime looks them up.
bool drawSkeleton(cairo_t* cr, const std::filesystem::path& json, const std::string& animation, double time,
                  const std::string& skinName) {
    rapidjson::Document doc;
    if (!readSkeleton(json, doc)) return false;
    std::filesystem::path atlasFile = json;
    atlasFile.replace_extension(".atlas");
    std::ifstream atlasIn(atlasFile);
    std::map<std::string, Region> regions;
    std::string line, name, page;
    while (std::getline(atlasIn, line)) {
        if (line.empty()) continue;
        // The first line naming a .png is the page; once it is set, later ones no longer match
        // here.
        if (line.find(".png") != std::string::npos && page.empty()) { page = line; continue; }
        if (line[0] != ' ' && line.find(':') == std::string::npos) { name = line; continue; }
        Region& r = regions[name];
        // Both patterns are tried on each property line, and one that does not match leaves the
        // region untouched: "  xy: 2, 130" sets x and y and fails the size pattern at its first
        // letter.
        std::sscanf(line.c_str(), "  xy: %d, %d", &r.x, &r.y);
        std::sscanf(line.c_str(), "  size: %d, %d", &r.w, &r.h);
    }
    Canvas pageCanvas = Canvas::load(json.parent_path() / page);
    const rapidjson::Value* anim = nullptr;
    if (doc.HasMember("animations") && doc["animations"].HasMember(animation.c_str())) anim = &doc["animations"][animation.c_str()];
    std::map<std::string, Affine> world;
    for (const auto& bone : doc["bones"].GetArray()) {
        std::string bn = bone["name"].GetString();
        double x = num(bone, "x", 0), y = num(bone, "y", 0), rot = num(bone, "rotation", 0), sx = num(bone, "scaleX", 1), sy = num(bone, "scaleY", 1);
        if (anim && anim->HasMember("bones") && (*anim)["bones"].HasMember(bn.c_str())) {
            const auto& t = (*anim)["bones"][bn.c_str()];
            double a, b;
            // Timelines are relative to the setup pose: rotation and translation are added, scale
            // is multiplied. A setup angle of 10 with a key of 15 gives 25.
            if (t.HasMember("rotate")) { sample(t["rotate"], time, "angle", nullptr, 0, a, b); rot += a; }
            if (t.HasMember("translate")) { sample(t["translate"], time, "x", "y", 0, a, b); x += a, y += b; }
            if (t.HasMember("scale")) { sample(t["scale"], time, "x", "y", 1, a, b); sx *= a, sy *= b; }
        }
        // Parents must come before their children in the list. A parent not yet computed would be
        // looked up as the identity and the child would be placed as if it were a root.
        Affine parent = bone.HasMember("parent") ? world[bone["parent"].GetString()] : Affine{};
        world[bn] = parent.then(local(x, y, rot, sx, sy));
    }
    const auto& skins = doc["skins"];
    for (const auto& slot : doc["slots"].GetArray()) {
        if (!slot.HasMember("attachment") || !skins.IsObject()) continue;
        std::string sn = slot["name"].GetString(), an = slot["attachment"].GetString();
        const rapidjson::Value* att = nullptr;
        // The first match wins, so the named skin overrides the default one; an empty name goes
        // straight to the default.
        for (const std::string& skinKey : {skinName, std::string("default")})
            if (!att && !skinKey.empty() && skins.HasMember(skinKey.c_str()) && skins[skinKey.c_str()].HasMember(sn.c_str()) &&
                skins[skinKey.c_str()][sn.c_str()].HasMember(an.c_str()))
                att = &skins[skinKey.c_str()][sn.c_str()][an.c_str()];
        if (!att) continue;
        std::string path = att->HasMember("path") ? (*att)["path"].GetString() : an;
        if (!regions.count(path)) continue;
        const Region& r = regions[path];
        Affine m = world[slot["bone"].GetString()].then(local(num(*att, "x", 0), num(*att, "y", 0), num(*att, "rotation", 0),
                                                             num(*att, "scaleX", 1), num(*att, "scaleY", 1)));
        double w = num(*att, "width", r.w), h = num(*att, "height", r.h);
        cairo_save(cr);
        // The cairo matrix lists its members by column, so c comes before b here.
        cairo_matrix_t matrix{m.a, m.c, m.b, m.d, m.x, m.y};
        cairo_transform(cr, &matrix);
        cairo_scale(cr, w / r.w, -h / r.h);  // picture rows run downwards
        // Brings the region's centre to the origin: with x = 40 and w = 100 the shift is -90, and
        // page column 90 lands on 0. The clip below then hides neighbouring pictures, because the
        // whole page is painted.
        cairo_translate(cr, -r.w / 2.0 - r.x, -r.h / 2.0 - r.y);
        cairo_rectangle(cr, r.x, r.y, r.w, r.h);
        cairo_clip(cr);
        cairo_set_source_surface(cr, pageCanvas.surface(), 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    return true;
}

}  // namespace

bool renderSkeleton(const std::filesystem::path& json, const std::string& animation, double time,
                    const std::filesystem::path& out) {
    rapidjson::Document doc;
    if (!readSkeleton(json, doc)) return false;
    double width = num(doc["skeleton"], "width", 800), height = num(doc["skeleton"], "height", 1200);
    // The margins leave room for poses that reach beyond the stated size; the fallback of 800 by
    // 1200 gives a picture of 1160 by 1600.
    Canvas canvas(int(width * 1.4) + 40, int(height * 1.3) + 40);
    cairo_t* cr = canvas.cr();
    cairo_set_source_rgb(cr, 0.93, 0.95, 1.0);
    cairo_paint(cr);
    // Skeleton space (y up) to the picture: origin at the bottom centre.
    cairo_translate(cr, canvas.width() / 2.0, canvas.height() - 20 - height * 0.1);
    cairo_scale(cr, 1, -1);
    return drawSkeleton(cr, json, animation, time, "") && canvas.savePng(out);
}

namespace {

double member2(const rapidjson::Value& node, const char* object, const char* key, double fallback) {
    return node.HasMember(object) && node[object].IsObject() ? num(node[object], key, fallback) : fallback;
}

std::string pathOf(const rapidjson::Value& node, const char* object) {
    if (!node.HasMember(object) || !node[object].IsObject() || !node[object].HasMember("Path")) return {};
    return node[object]["Path"].GetString();
}

// One node of a version-2 layout, in its parent's space (y up), then its children.
void drawLayoutNode(cairo_t* cr, const std::filesystem::path& root, const rapidjson::Value& node,
                    const std::set<std::string>& hide, bool isRoot) {
    std::string name = node.HasMember("Name") ? node["Name"].GetString() : "";
    std::string kind = node.HasMember("ctype") ? node["ctype"].GetString() : "";
    // Returning here skips the node's children too, and it happens before cairo_save, so the save
    // and restore calls stay paired.
    if (hide.count(name) || (node.HasMember("VisibleForFrame") && !node["VisibleForFrame"].GetBool())) return;
    cairo_save(cr);
    double w = member2(node, "Size", "X", 0), h = member2(node, "Size", "Y", 0);
    Canvas picture(1, 1);
    std::string file = pathOf(node, "FileData");
    if (kind == "SpriteObjectData" && !file.empty()) {
        // The picture's real size replaces the stated one, since the anchor offset below depends
        // on it.
        picture = Canvas::load(root / file);
        w = picture.width(), h = picture.height();
    }
    if (!isRoot) {
        cairo_translate(cr, member2(node, "Position", "X", 0), member2(node, "Position", "Y", 0));
        // With y up a positive cairo angle turns counter-clockwise, so the sign is flipped to make
        // positive Rotation values turn clockwise.
        cairo_rotate(cr, -num(node, "Rotation", 0) * kDeg);
        cairo_scale(cr, member2(node, "Scale", "ScaleX", 1), member2(node, "Scale", "ScaleY", 1));
        // An anchor of 0.5, 0.5 on a 200 by 100 node shifts by (-100, -50). The origin is then the
        // node's lower left corner, from which its children are also placed.
        cairo_translate(cr, -member2(node, "AnchorPoint", "ScaleX", 0) * w, -member2(node, "AnchorPoint", "ScaleY", 0) * h);
    }
    if (kind == "SpriteObjectData") {
        cairo_save(cr);
        cairo_translate(cr, 0, h);
        cairo_scale(cr, 1, -1);
        cairo_set_source_surface(cr, picture.surface(), 0, 0);
        cairo_paint_with_alpha(cr, num(node, "Alpha", 255) / 255.0);
        cairo_restore(cr);
    } else if (kind == "QZSpineObjectData") {
        drawSkeleton(cr, root / pathOf(node, "JsonFile"), node.HasMember("Animation") ? node["Animation"].GetString() : "", 0,
                     node.HasMember("Skin") ? node["Skin"].GetString() : "");
    } else if (kind == "ParticleObjectData") {
        cairo_set_source_rgba(cr, 1, 0.85, 0.3, 0.8);
        // An end angle of 7 is just over a full turn, which closes the circle.
        cairo_arc(cr, 0, 0, 10, 0, 7);
        cairo_fill(cr);
    } else if (kind == "TextObjectData") {
        cairo_save(cr);
        cairo_scale(cr, 1, -1);
        std::string text = node.HasMember("LabelText") ? node["LabelText"].GetString() : "";
        selectLabelFont(cr, text.c_str(), num(node, "FontSize", 20));
        cairo_text_extents_t ext;
        cairo_text_extents(cr, text.c_str(), &ext);
        // The bearings are subtracted to centre the ink itself: a width of 80 with a bearing of 2
        // starts at -42, so the ink spans -40 to 40.
        cairo_move_to(cr, -ext.width / 2 - ext.x_bearing, -ext.height / 2 - ext.y_bearing);
        cairo_set_source_rgb(cr, 0.5, 0.2, 0.45);
        cairo_show_text(cr, text.c_str());
        cairo_restore(cr);
    } else if (!isRoot && w > 0 && kind != "LayerObjectData") {
        cairo_rectangle(cr, 0, 0, w, h);  // touch and drop areas
        cairo_set_source_rgba(cr, 0.3, 0.5, 1, 0.6);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    // Children are drawn before the restore, so they inherit this node's transform and lie on top
    // of it.
    if (node.HasMember("Children") && node["Children"].IsArray())
        for (const auto& child : node["Children"].GetArray()) drawLayoutNode(cr, root, child, hide, false);
    cairo_restore(cr);
}

}  // namespace

bool renderLayout(const std::filesystem::path& packDir, const std::string& layout, const std::string& hidden,
                  const std::filesystem::path& out) {
    std::ifstream in(packDir / layout);
    std::stringstream text;
    text << in.rdbuf();
    rapidjson::Document doc;
    doc.Parse(text.str().c_str());
    if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember("Content")) return false;
    const rapidjson::Value& root = doc["Content"]["Content"]["ObjectData"];
    std::set<std::string> hide;
    std::stringstream names(hidden);
    // An empty string adds no names, because getline fails at once.
    for (std::string n; std::getline(names, n, ',');) hide.insert(n);
    Canvas canvas(int(member2(root, "Size", "X", 768)), int(member2(root, "Size", "Y", 1363)));
    cairo_t* cr = canvas.cr();
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.25);
    cairo_paint(cr);
    cairo_translate(cr, 0, canvas.height());
    cairo_scale(cr, 1, -1);
    drawLayoutNode(cr, packDir, root, hide, true);
    return canvas.savePng(out);
}

}  // namespace assetgen
