// Render.cpp — `assetgen --render SKELETON.json ANIMATION TIME OUT.png`: draws a skeleton's
// region attachments in the pose of one animation at one time (bone keys interpolated linearly),
// so a pack's skeletons can be looked at without the game.
#include "tools/assetgen/Generators.h"

#include "tools/assetgen/Canvas.h"

#include <rapidjson/document.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

namespace assetgen {

namespace {

constexpr double kDeg = 3.14159265358979323846 / 180;

struct Affine {
    double a = 1, b = 0, c = 0, d = 1, x = 0, y = 0;  // world = [a b; c d] * local + (x, y)
    Affine then(const Affine& local) const {
        return {a * local.a + b * local.c, a * local.b + b * local.d, c * local.a + d * local.c, c * local.b + d * local.d,
                a * local.x + b * local.y + x, c * local.x + d * local.y + y};
    }
};

Affine local(double x, double y, double rotation, double sx, double sy) {
    double cs = std::cos(rotation * kDeg), sn = std::sin(rotation * kDeg);
    return {cs * sx, -sn * sy, sn * sx, cs * sy, x, y};
}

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
        if (i + 1 == list.Size() || t < t0) { a = a0, b = b0; return; }
        double t1 = num(list[i + 1], "time", 0);
        if (t <= t1) {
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

}  // namespace

bool renderSkeleton(const std::filesystem::path& json, const std::string& animation, double time,
                    const std::filesystem::path& out) {
    std::ifstream in(json);
    std::stringstream text;
    text << in.rdbuf();
    rapidjson::Document doc;
    doc.Parse(text.str().c_str());
    if (doc.HasParseError() || !doc.IsObject()) return false;
    std::filesystem::path atlasFile = json;
    atlasFile.replace_extension(".atlas");
    std::ifstream atlasIn(atlasFile);
    std::map<std::string, Region> regions;
    std::string line, name, page;
    while (std::getline(atlasIn, line)) {
        if (line.empty()) continue;
        if (line.find(".png") != std::string::npos && page.empty()) { page = line; continue; }
        if (line[0] != ' ' && line.find(':') == std::string::npos) { name = line; continue; }
        Region& r = regions[name];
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
            if (t.HasMember("rotate")) { sample(t["rotate"], time, "angle", nullptr, 0, a, b); rot += a; }
            if (t.HasMember("translate")) { sample(t["translate"], time, "x", "y", 0, a, b); x += a, y += b; }
            if (t.HasMember("scale")) { sample(t["scale"], time, "x", "y", 1, a, b); sx *= a, sy *= b; }
        }
        Affine parent = bone.HasMember("parent") ? world[bone["parent"].GetString()] : Affine{};
        world[bn] = parent.then(local(x, y, rot, sx, sy));
    }
    double width = num(doc["skeleton"], "width", 800), height = num(doc["skeleton"], "height", 1200);
    Canvas canvas(int(width * 1.4) + 40, int(height * 1.3) + 40);
    cairo_t* cr = canvas.cr();
    cairo_set_source_rgb(cr, 0.93, 0.95, 1.0);
    cairo_paint(cr);
    // Skeleton space (y up) to the picture: origin at the bottom centre.
    cairo_translate(cr, canvas.width() / 2.0, canvas.height() - 20 - height * 0.1);
    cairo_scale(cr, 1, -1);
    const auto& skins = doc["skins"];
    const rapidjson::Value* skin = skins.IsObject() && skins.HasMember("default") ? &skins["default"] : nullptr;
    for (const auto& slot : doc["slots"].GetArray()) {
        if (!slot.HasMember("attachment") || !skin) continue;
        std::string sn = slot["name"].GetString(), an = slot["attachment"].GetString();
        const rapidjson::Value* att = nullptr;
        for (auto it = skins.MemberBegin(); it != skins.MemberEnd() && !att; ++it)
            if (it->value.HasMember(sn.c_str()) && it->value[sn.c_str()].HasMember(an.c_str())) att = &it->value[sn.c_str()][an.c_str()];
        if (!att) continue;
        std::string path = att->HasMember("path") ? (*att)["path"].GetString() : an;
        if (!regions.count(path)) continue;
        const Region& r = regions[path];
        Affine m = world[slot["bone"].GetString()].then(local(num(*att, "x", 0), num(*att, "y", 0), num(*att, "rotation", 0),
                                                             num(*att, "scaleX", 1), num(*att, "scaleY", 1)));
        double w = num(*att, "width", r.w), h = num(*att, "height", r.h);
        cairo_save(cr);
        cairo_matrix_t matrix{m.a, m.c, m.b, m.d, m.x, m.y};
        cairo_transform(cr, &matrix);
        cairo_scale(cr, w / r.w, -h / r.h);  // picture rows run downwards
        cairo_translate(cr, -r.w / 2.0 - r.x, -r.h / 2.0 - r.y);
        cairo_rectangle(cr, r.x, r.y, r.w, r.h);
        cairo_clip(cr);
        cairo_set_source_surface(cr, pageCanvas.surface(), 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    return canvas.savePng(out);
}

}  // namespace assetgen
