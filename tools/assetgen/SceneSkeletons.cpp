// SceneSkeletons.cpp — the fairy, the show decorations (flower, leaves, butterfly), the logo,
// the three princesses of the selection scene and the dressing scene's scenery.
#include "tools/assetgen/Catalog.h"
#include "tools/assetgen/Dressed.h"
#include "tools/assetgen/Figure.h"
#include "tools/assetgen/Generators.h"
#include "tools/assetgen/Paint.h"
#include "tools/assetgen/SkeletonKit.h"
#include "tools/assetgen/UiArt.h"

#include <cmath>

namespace assetgen {

namespace {

// Draws the pictures for a set of small skeletons in code, rigs them with bones and keyframes, and
// writes each to the pack. The writers follow one pattern: fill a Kit with bones and parts, add
// animations to its skeleton, then call write, which has to come last because it moves the
// pictures out and serialises what is there. Parts are drawn in the order they are pushed, and
// animation keys are offsets from the setup pose. addSceneSkeletonJobs wraps the writers into jobs
// that have only the pack in common.
constexpr double kPi = 3.14159265358979323846;

// Draws a left wing whose root is at the right edge, around (86, 50). Placed with its centre 40
// left of the bone, that root lands at -40 + (86 - 45) = 1, practically on the joint, so the wing
// flaps around it.
Canvas smallWing(Color c) {
    Canvas w(90, 100);
    paintShape(w.cr(), [](cairo_t* g) { smoothClosed(g, {{86, 50}, {50, 8}, {10, 10}, {14, 44}, {40, 56}, {16, 80}, {40, 96}, {80, 60}}); },
               {withAlpha(c, 0.8), {-1, 0, 0, 0}, 2.5, true, true, true});
    return w;
}

void writeFairy(Pack& pack) {
    Kit kit;
    kit.skeleton.name = "fairy";
    kit.skeleton.width = 180;
    kit.skeleton.height = 180;
    // Positions are world coordinates even for child bones; Kit::write subtracts the parent's.
    // Parents are listed before children, which drawSkeleton in the preview also relies on.
    kit.bones = {{"root", ""}, {"body", "root", 0, 0}, {"head", "body", 0, 30}, {"wingL", "body", -6, 20},
                 {"wingR", "body", 6, 20}, {"wand", "body", 26, 4}};
    Color wing = rgb(0x9fe3ff);
    Canvas body(70, 80), head(76, 80), wand(30, 90);
    paintShape(body.cr(), [](cairo_t* g) { smoothClosed(g, {{35, 4}, {50, 20}, {66, 74}, {35, 78}, {4, 74}, {20, 20}}); },
               {rgb(0xff8cc6), rgb(0xe0559b), 3, true, true});
    paintShape(head.cr(), [](cairo_t* g) { ellipsePath(g, 38, 18, 24, 16); }, {rgb(0xffd35c), {-1, 0, 0, 0}, 3, false, false});
    paintShape(head.cr(), [](cairo_t* g) { ellipsePath(g, 38, 46, 26, 28); }, {rgb(0xffe3d6), {-1, 0, 0, 0}, 3, true, false, true});
    paintShape(head.cr(), [](cairo_t* g) { smoothClosed(g, {{38, 18}, {62, 28}, {66, 50}, {56, 34}, {38, 30}, {20, 34}, {10, 50}, {14, 28}}); },
               {rgb(0xffd35c), {-1, 0, 0, 0}, 2.5, false, false});
    for (double x : {29.0, 47.0}) {
        cairo_set_source_rgb(head.cr(), 0.2, 0.15, 0.35);
        ellipsePath(head.cr(), x, 48, 4, 5);
        cairo_fill(head.cr());
    }
    // Picture space runs y down, so the arc from 0.3 to pi - 0.3 is the lower part of the circle:
    // a smile.
    strokeLine(head.cr(), [](cairo_t* g) { cairo_arc(g, 38, 56, 7, 0.3, kPi - 0.3); }, rgb(0xd9486e), 2.5);
    strokeLine(wand.cr(), [](cairo_t* g) { cairo_move_to(g, 15, 88); cairo_line_to(g, 15, 28); }, rgb(0xb07b3a), 4);
    paintShape(wand.cr(), [](cairo_t* g) { starPath(g, 15, 18, 14, 6, 5); }, {rgb(0xffd54a), {-1, 0, 0, 0}, 2, false, true});
    // The push order is the draw order: wings behind the body, then the wand, and the head on top.
    kit.parts.push_back({"wingL", "wingL", smallWing(wing), -40, 10});
    // Mirrors the same picture with scaleX -1; the x offset changes sign too, so the root again
    // meets the joint.
    kit.parts.push_back({"wingR", "wingR", smallWing(wing), 40, 10, 1, -1});
    kit.parts.push_back({"body", "body", std::move(body), 0, -20});
    kit.parts.push_back({"wand", "wand", std::move(wand), 6, 10});
    kit.parts.push_back({"head", "head", std::move(head), 0, 30});
    SpineAnimation idle, action;
    idle.bones["body"].translate = {{0, 0, 0}, {0.6, 0, 8}, {1.2, 0, 0}};
    // Four flaps of 0.3 s each. The left wing turns clockwise (-18) and the right one
    // counter-clockwise (18), which lifts both tips. The loop stops short of 1.2, so the closing
    // keys are added after it and the cycle ends where it began.
    for (double t = 0; t < 1.2; t += 0.3) {
        idle.bones["wingL"].rotate.push_back({t, 0});
        idle.bones["wingL"].rotate.push_back({t + 0.15, -18});
        idle.bones["wingR"].rotate.push_back({t, 0});
        idle.bones["wingR"].rotate.push_back({t + 0.15, 18});
    }
    idle.bones["wingL"].rotate.push_back({1.2, 0});
    idle.bones["wingR"].rotate.push_back({1.2, 0});
    idle.bones["wand"].rotate = {{0, 0}, {0.6, 12}, {1.2, 0}};
    // The same four flaps in half the time and with a wider swing, again closed by separate keys
    // at 0.6.
    for (double t = 0; t < 0.6; t += 0.15) {
        action.bones["wingL"].rotate.push_back({t, 0});
        action.bones["wingL"].rotate.push_back({t + 0.075, -28});
        action.bones["wingR"].rotate.push_back({t, 0});
        action.bones["wingR"].rotate.push_back({t + 0.075, 28});
    }
    action.bones["wingL"].rotate.push_back({0.6, 0});
    action.bones["wingR"].rotate.push_back({0.6, 0});
    // The lean stays between 8 and 12 degrees throughout; first and last key agree, so a repeat
    // does not jump.
    action.bones["body"].rotate = {{0, 8}, {0.3, 12}, {0.6, 8}};
    action.bones["wand"].rotate = {{0, 0}, {0.3, -25}, {0.6, 0}};
    kit.skeleton.animations["aniIdle"] = idle;
    kit.skeleton.animations["aniaAtion"] = action;
    kit.write(pack, "game/skeleton/fairy/fairy");
}

// Big petals, leaves or wing lobes hinged at the bottom centre of the screen. Open (setup): they
// lie spread out low; "aniClose" raises them to meet over the princess, "aniOpen" lowers them.
void writeDecoration(Pack& pack, const char* name, int theme) {
    // The theme number selects petal count, hue range, outline and overlay. The bones all sit at
    // the root's origin and differ only in their setup angle, so the whole fan turns around one
    // point.
    Kit kit;
    kit.skeleton.name = name;
    kit.skeleton.width = kDesignW;
    kit.skeleton.height = kDesignH;
    kit.bones = {{"root", ""}};
    const int count = theme == 1 ? 5 : 4;
    const double w = 180, h = 620;  // drawn at half size, shown at scale 2
    for (int i = 0; i < count; ++i) {
        // Spreads the parts evenly: five give -0.5, -0.25, 0, 0.25, 0.5 and four give -0.5, -1/6,
        // 1/6, 0.5. count has to be at least 2, or this divides by zero.
        double t = double(i) / (count - 1) - 0.5;  // -0.5 .. 0.5
        // Positive angles turn counter-clockwise, so parts with negative t lie to the left, 10
        // degrees below the horizontal. The middle one of five has t = 0 and goes to the right.
        double open = t < 0 ? 100 : -100;
        // The animation loop further down builds the same names again to find these bones; change
        // both together.
        std::string bone = format("part%02i", i + 1);
        kit.bones.push_back({bone, "root", 0, 0, open});
        Canvas pic{int(w), int(h)};
        cairo_t* cr = pic.cr();
        // The hue moves on with i, so overlapping neighbours stay distinguishable.
        Color c = theme == 1 ? hsv(330 + i * 8, 0.45, 1.0) : theme == 2 ? hsv(110 + i * 12, 0.55, 0.85) : hsv(250 + i * 14, 0.45, 1.0);
        PathFn shape;
        if (theme == 2)
            shape = [&](cairo_t* g) { smoothClosed(g, {{w / 2, 4}, {w - 8, h * 0.4}, {w * 0.62, h - 30}, {w / 2, h - 4}, {w * 0.38, h - 30}, {8, h * 0.4}}); };
        else if (theme == 3)
            shape = [&](cairo_t* g) { smoothClosed(g, {{w / 2, h - 4}, {w - 6, h * 0.5}, {w * 0.85, 20}, {w * 0.35, 8}, {6, h * 0.35}, {w * 0.3, h * 0.75}}); };
        else
            shape = [&](cairo_t* g) { smoothClosed(g, {{w / 2, 6}, {w - 6, h * 0.25}, {w * 0.8, h * 0.75}, {w / 2, h - 4}, {w * 0.2, h * 0.75}, {6, h * 0.25}}); };
        paintShape(cr, shape, {c, darker(c, 0.25), 4, true, true});
        // The outline is laid down a second time as a clip, so the centre line and the pattern end
        // at the petal's edge.
        cairo_save(cr);
        shape(cr);
        cairo_clip(cr);
        strokeLine(cr, [&](cairo_t* g) { cairo_move_to(g, w / 2, h); cairo_line_to(g, w / 2, 20); }, withAlpha(darker(c, 0.3), 0.5), 4);
        overlayPattern(cr, theme == 3 ? 1 : 5, withAlpha(rgb(0xffffff), 0.5), 0, 0, w, h, 1.4);
        cairo_restore(cr);
        // The picture's bottom sits on the hinge; the region centre is half its shown height up.
        kit.parts.push_back({bone, bone, std::move(pic), 0, h, 2});
    }
    SpineAnimation close, open;
    for (int i = 0; i < count; ++i) {
        double t = double(i) / (count - 1) - 0.5;
        // The closed angle is -t * 64, a fan from 32 to -32 degrees. Keys add to the setup angle,
        // so the open angle is taken off: t = -0.5 gives 32 - 100 = -68, t = 0 gives 0 + 100 =
        // 100, and t = 0.5 gives -32 + 100 = 68.
        double delta = -t * 64 - (t < 0 ? 100 : -100);
        std::string bone = format("part%02i", i + 1);
        // Each animation starts in the pose the other ends in, so they can follow one another
        // without a jump.
        close.bones[bone].rotate = {{0, 0}, {1.0, delta}};
        open.bones[bone].rotate = {{0, delta}, {1.0, 0}};
    }
    kit.skeleton.animations["aniClose"] = close;
    kit.skeleton.animations["aniOpen"] = open;
    kit.write(pack, format("game/skeleton/%s/%s", name, name));
}

void writeLogo(Pack& pack) {
    Kit kit;
    kit.skeleton.name = "logo";
    kit.skeleton.width = 620;
    kit.skeleton.height = 300;
    // Crown and sparks hang on the banner bone, so its pulse in aniIdle carries them along.
    kit.bones = {{"root", ""}, {"banner", "root", 0, 0}, {"crown", "banner", 0, 110}, {"spark1", "banner", -250, 60},
                 {"spark2", "banner", 250, 70}, {"spark3", "banner", 180, -80}};
    Canvas banner(620, 200);
    paintShape(banner.cr(), [](cairo_t* g) { roundRectPath(g, 10, 30, 600, 150, 75); }, {rgb(0xff8cc6), rgb(0xb57bff), 6, true, true});
    drawLabel(banner.cr(), "Velorine", 310, 104, 96, rgb(0xffffff), rgb(0x8a2a7a), 10);
    Canvas crown(160, 110);
    paintShape(crown.cr(), [](cairo_t* g) {
        cairo_move_to(g, 10, 100); cairo_line_to(g, 14, 24); cairo_line_to(g, 50, 60); cairo_line_to(g, 80, 8);
        cairo_line_to(g, 110, 60); cairo_line_to(g, 146, 24); cairo_line_to(g, 150, 100); cairo_close_path(g);
    }, {rgb(0xffd54a), rgb(0xffa62b), 4, true, true});
    drawGem(crown.cr(), 80, 72, 14, rgb(0xff5fa2));
    kit.parts.push_back({"banner", "banner", std::move(banner), 0, 0});
    kit.parts.push_back({"crown", "crown", std::move(crown), 0, 0});
    for (int i = 1; i <= 3; ++i) {
        Canvas s(70, 70);
        drawSparkle(s.cr(), 35, 35, 32, rgb(0xffffff));
        drawSparkle(s.cr(), 35, 35, 18, rgb(0xfff3a0));
        kit.parts.push_back({format("spark%d", i), format("spark%d", i), std::move(s), 0, 0});
    }
    SpineAnimation begin, idle;
    // The scale overshoots to 1.15 and swings back to 0.95 before it settles at 1. It sits on the
    // root, so the whole logo pops in.
    begin.bones["root"].scale = {{0, 0.1, 0.1}, {0.5, 1.15, 1.15}, {0.7, 0.95, 0.95}, {0.85, 1, 1}};
    // Two equal keys hold the crown 300 above its place until 0.6 s, when the pop is mostly over.
    // It then drops, dips 10 below its seat and settles.
    begin.bones["crown"].translate = {{0, 0, 300}, {0.6, 0, 300}, {1.0, 0, -10}, {1.2, 0, 0}};
    idle.bones["banner"].scale = {{0, 1, 1}, {1.0, 1.04, 1.04}, {2.0, 1, 1}};
    idle.bones["crown"].rotate = {{0, 0}, {0.5, 5}, {1.5, -5}, {2.0, 0}};
    for (int i = 1; i <= 3; ++i) {
        std::string b = format("spark%d", i);
        // Staggers the sparks: they shrink at 0.4, 0.8 and 1.2 s and peak half a second later. The
        // last peak at 1.7 s is still before the closing key at 2.0; a fourth spark would peak at
        // 2.1 and break the ascending key order.
        double o = i * 0.4;
        idle.bones[b].scale = {{0, 1, 1}, {o, 0.3, 0.3}, {o + 0.5, 1.2, 1.2}, {2.0, 1, 1}};
        idle.bones[b].rotate = {{0, 0}, {2.0, -90}};
    }
    kit.skeleton.animations["aniBegin"] = begin;
    kit.skeleton.animations["aniIdle"] = idle;
    kit.write(pack, "game/skeleton/logo/logo");
}

// The selection scene's princess: the dressed figure in four layers at 0.6 scale.
void writeSelectionPrincess(Pack& pack, int p) {
    // The pictures are rendered at this scale already, so figure coordinates have to be multiplied
    // by s wherever they meet skeleton coordinates.
    constexpr double s = 0.6;
    Kit kit;
    kit.skeleton.name = format("princess%02i", p);
    kit.skeleton.width = 600 * s;
    kit.skeleton.height = 1150 * s;
    // Turns a figure height, which counts downwards, into skeleton height, which counts upwards
    // from kOriginY: a point 100 above the origin line gives 60.
    auto sy = [&](double fy) { return (figure::kOriginY - fy) * s; };
    kit.bones = {{"root", ""}, {"hip", "root", 0, sy(figure::kHipY)}, {"head", "hip", 0, sy(figure::kHeadY)},
                 {"wingL", "hip", 0, sy(figure::kWingsY)}, {"wingR", "hip", 0, sy(figure::kWingsY)}};
    // Renders one layer of the figure, crops it and adds it as a part that sits exactly where the
    // layer had it. boneY has to be the world height of the given bone. The bones used here all
    // have x = 0, so no bone x is subtracted; a bone moved sideways would need that.
    auto layerPart = [&](const char* slot, const char* bone, DressedLayer layer, double boneY, double scaleX) {
        int dx, dy;
        Canvas full = dressedPrincess(p, layer, s);
        Canvas pic = cropToPaint(full, dx, dy);
        // Centre of the crop relative to the figure's axis at x = 300 and to the origin line, with
        // y turned upwards. A crop starting at dx = 100 and 160 wide has its centre at 180 = 300 *
        // 0.6, so cx is 0.
        double cx = (dx + pic.width() / 2.0) - 300 * s, cy = figure::kOriginY * s - (dy + pic.height() / 2.0);
        // With scaleX -1 the offset is mirrored along with the picture, so one wing drawing serves
        // both sides: a centre at -90 goes to 90.
        kit.parts.push_back({slot, bone, std::move(pic), cx * scaleX, cy - boneY, 1, scaleX});
    };
    double wingY = sy(figure::kWingsY), hipY = sy(figure::kHipY), headY = sy(figure::kHeadY);
    // Back to front: wings, back hair, body, head. The back hair is a separate part so the body
    // can come between it and the head, yet both use the head bone and turn together.
    layerPart("wingL", "wingL", DressedLayer::Wing, wingY, 1);
    layerPart("wingR", "wingR", DressedLayer::Wing, wingY, -1);
    layerPart("hairBack", "head", DressedLayer::HairBack, headY, 1);
    layerPart("body", "hip", DressedLayer::Body, hipY, 1);
    layerPart("head", "head", DressedLayer::Head, headY, 1);
    SpineAnimation idle, action;
    // The other bones hang on the hip, so moving it lifts the whole figure. The wings beat twice
    // in each 2 s cycle.
    idle.bones["hip"].translate = {{0, 0, 0}, {1.0, 0, 4}, {2.0, 0, 0}};
    idle.bones["head"].rotate = {{0, 0}, {0.5, 2}, {1.5, -2}, {2.0, 0}};
    idle.bones["wingL"].rotate = {{0, 0}, {0.5, -7}, {1.0, 0}, {1.5, -7}, {2.0, 0}};
    idle.bones["wingR"].rotate = {{0, 0}, {0.5, 7}, {1.0, 0}, {1.5, 7}, {2.0, 0}};
    // Two hops, 60 and then 30 high, landing at 0.6 and 1.1 s. The repeated zero at 1.5 s holds
    // the figure still to the end.
    action.bones["hip"].translate = {{0, 0, 0}, {0.3, 0, 60}, {0.6, 0, 0}, {0.85, 0, 30}, {1.1, 0, 0}, {1.5, 0, 0}};
    action.bones["head"].rotate = {{0, 0}, {0.3, 8}, {0.8, -8}, {1.5, 0}};
    action.bones["wingL"].rotate = {{0, 0}, {0.15, -20}, {0.3, 0}, {0.45, -20}, {0.6, 0}, {0.75, -20}, {0.9, 0}, {1.5, 0}};
    action.bones["wingR"].rotate = {{0, 0}, {0.15, 20}, {0.3, 0}, {0.45, 20}, {0.6, 0}, {0.75, 20}, {0.9, 0}, {1.5, 0}};
    kit.skeleton.animations["aniIdle"] = idle;
    kit.skeleton.animations["aniAction"] = action;
    kit.write(pack, format("game/skeleton/princess%02i/princess%02i", p, p));
}

// Scenery of the dressing scene: swaying flowers, leaves or butterflies per princess.
void writeSceneryBackground(Pack& pack, int p) {
    Kit kit;
    kit.skeleton.name = format("scenery%02i", p);
    kit.skeleton.width = kDesignW;
    kit.skeleton.height = 500;
    kit.bones = {{"root", ""}};
    SpineAnimation idle;
    // One x for each pass of the loop below; the array and its limit of 6 belong together.
    const double xs[] = {-330, -250, 250, 330, -300, 300};
    for (int i = 0; i < 6; ++i) {
        std::string bone = format("deco%02i", i + 1);
        // The first four stand low at alternating heights 40, 100, 40, 100; the last two float at
        // 380.
        double y = i < 4 ? 40 + (i % 2) * 60 : 380;
        kit.bones.push_back({bone, "root", xs[i], y});
        Canvas pic = drawEmblem(p, i < 4 ? 150 : 110);
        // The picture's centre is 50 above the bone, so a rotation swings it from below like a
        // flower on a stem.
        kit.parts.push_back({bone, bone, std::move(pic), 0, 50});
        double phase = i * 0.35;
        // For princess 3 everything flies; for the others only the two upper pieces do, while the
        // lower four sway in place.
        if (p == 3 || i >= 4) {
            // The phase delays only the first inner key. At i = 5 it is 1.75, which puts that key
            // at 1.35 s, still before the one at 2.0.
            idle.bones[bone].translate = {{0, 0, 0}, {1.0 + phase * 0.2, 12, 24}, {2.0, 0, 0}, {3.0, -12, 18}, {4.0, 0, 0}};
            // Narrowing x to 0.7 and back within half a second reads as one wing beat per 4 s
            // cycle.
            idle.bones[bone].scale = {{0, 1, 1}, {0.25, 0.7, 1}, {0.5, 1, 1}, {4.0, 1, 1}};
        } else {
            idle.bones[bone].rotate = {{0, 0}, {1.0 + phase * 0.3, 8}, {3.0, -8}, {4.0, 0}};
        }
    }
    kit.skeleton.animations["aniIdle"] = idle;
    kit.write(pack, format("game/skeleton/scene/bg%02i", p));
}

void writeStage(Pack& pack) {
    Kit kit;
    kit.skeleton.name = "stage";
    kit.skeleton.width = 620;
    kit.skeleton.height = 200;
    // The glow has its own bone beside the floor's, so it can pulse while the floor stays still.
    kit.bones = {{"root", ""}, {"floor", "root", 0, 0}, {"glow", "root", 0, 10}};
    Canvas floor(620, 170);
    paintShape(floor.cr(), [](cairo_t* g) { ellipsePath(g, 310, 100, 300, 62); }, {rgb(0xffe0f0), rgb(0xe9a6d2), 6, true, true});
    paintShape(floor.cr(), [](cairo_t* g) { ellipsePath(g, 310, 80, 250, 44); }, {rgb(0xfff6fb), rgb(0xffd3ea), 4, false, true});
    Canvas glow(520, 120);
    cairo_pattern_t* g = cairo_pattern_create_radial(260, 60, 10, 260, 60, 250);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 0.85, 0.8);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 0.85, 0);
    cairo_set_source(glow.cr(), g);
    cairo_scale(glow.cr(), 1, 0.24);
    cairo_paint(glow.cr());
    // The context holds its own reference to the source pattern; this releases the one from
    // creation.
    cairo_pattern_destroy(g);
    kit.parts.push_back({"floor", "floor", std::move(floor), 0, 0});
    kit.parts.push_back({"glow", "glow", std::move(glow), 0, 0});
    SpineAnimation idle;
    idle.bones["glow"].scale = {{0, 1, 1}, {1.0, 1.12, 1.12}, {2.0, 1, 1}};
    kit.skeleton.animations["aniIdle"] = idle;
    kit.write(pack, "game/skeleton/scene/stage");
}

// Builds a row of nine flags, each on its own bone so that it swings separately.
void writeUpper(Pack& pack) {
    Kit kit;
    kit.skeleton.name = "upper";
    kit.skeleton.width = kDesignW + 100;
    kit.skeleton.height = 200;
    kit.bones = {{"root", ""}};
    SpineAnimation idle;
    for (int i = 0; i < 9; ++i) {
        std::string bone = format("flag%02i", i + 1);
        // x runs from -400 to 400 in steps of 100. The cosine lets the row sag: 0 at both ends
        // gives y = -20, and 1 in the middle (i = 4) gives -60.
        double x = -400 + i * 100, y = -20 - 40 * std::cos((i - 4) / 4.0 * kPi / 2);
        kit.bones.push_back({bone, "root", x, y});
        Canvas flag(80, 100);
        Color c = itemColor(i + 1);
        paintShape(flag.cr(), [](cairo_t* g) { cairo_move_to(g, 6, 6); cairo_line_to(g, 74, 6); cairo_line_to(g, 40, 94); cairo_close_path(g); },
                   {c, {-1, 0, 0, 0}, 3, true, true});
        drawSparkle(flag.cr(), 40, 34, 12, rgb(0xffffff));
        // The flag is 100 high and its centre is 50 below the bone, so its top edge is the hinge.
        kit.parts.push_back({bone, bone, std::move(flag), 0, -50});
        // Each flag reaches its first swing 0.1 s after its neighbour, which sends a wave along
        // the row. The last one gets there at 1.6 s, before the shared key at 2.4.
        idle.bones[bone].rotate = {{0, 0}, {0.8 + i * 0.1, 6}, {2.4, -6}, {3.2, 0}};
    }
    kit.skeleton.animations["aniIdle"] = idle;
    kit.write(pack, "game/skeleton/scene/upper");
}

}  // namespace

// Only queues the work; nothing is drawn until a job is called. The lambdas hold pack by
// reference, so it has to outlive the jobs.
void addSceneSkeletonJobs(Pack& pack, std::vector<Job>& jobs) {
    jobs.push_back({"skeleton: fairy", [&pack] { writeFairy(pack); }});
    jobs.push_back({"skeleton: flower", [&pack] { writeDecoration(pack, "flower", 1); }});
    jobs.push_back({"skeleton: leaves", [&pack] { writeDecoration(pack, "leaves", 2); }});
    jobs.push_back({"skeleton: butterfly", [&pack] { writeDecoration(pack, "butterfly", 3); }});
    jobs.push_back({"skeleton: logo", [&pack] { writeLogo(pack); }});
    for (int p = 1; p <= kPrincesses; ++p) {
        // p is captured by value because the loop variable has changed or is gone by the time the
        // job runs.
        jobs.push_back({format("skeleton: princess %d", p), [&pack, p] { writeSelectionPrincess(pack, p); }});
        jobs.push_back({format("skeleton: scenery %d", p), [&pack, p] { writeSceneryBackground(pack, p); }});
    }
    jobs.push_back({"skeleton: stage", [&pack] { writeStage(pack); }});
    jobs.push_back({"skeleton: upper", [&pack] { writeUpper(pack); }});
}

}  // namespace assetgen
