// AccessoryArt.cpp — tiaras, flowers, earrings, necklaces, masks, wings and shoes.
#include "tools/assetgen/Figure.h"
#include "tools/assetgen/ItemArt.h"
#include "tools/assetgen/Paint.h"

#include <cmath>

namespace assetgen {

using namespace figure;

namespace {
// Draws one accessory per call: a function makes a new Canvas, paints back to front in fixed
// figure coordinates and returns it by value. The item number is the sole source of variety; its
// remainders pick shapes, sizes and trims, and itemColor or hsv turns it into colours, so the same
// number gives the same parameters again. Pieces worn on the figure start from figureCanvas, while
// the flower and the wing use canvases of their own size. Outlines are handed to paintShape and
// strokeLine as callbacks that capture locals by reference, so they have to run before the drawing
// function returns.
constexpr double kPi = 3.14159265358979323846;
// Filled at start-up by calls into Canvas.cpp. rgb reads no global state, so the initialisation
// order of the source files does not matter.
const Color kGold = rgb(0xffcf3f), kSilver = rgb(0xdfe6f5);
}

Canvas drawTiara(int item) {
    Canvas canvas = figureCanvas(kTiara);
    cairo_t* cr = canvas.cr();
    // Metal and number of points both come from item % 3, so a silver tiara always has peaks = 7;
    // gold ones have 3 or 5.
    Color metal = item % 3 == 2 ? kSilver : kGold;
    Color gem = itemColor(item, 1);
    int peaks = 3 + (item % 3) * 2;
    double x0 = 226, x1 = 374, base = 118, top = 44 + (item % 2) * 10;
    paintShape(cr, [&](cairo_t* g) {
        cairo_move_to(g, x0, base);
        // Walks 2 * peaks + 1 evenly spaced points: even i is a tip, odd i a valley at y = 94.
        // peaks is odd, so the middle point i == peaks is a valley at x = 300, behind the
        // ornament.
        for (int i = 0; i <= peaks * 2; ++i) {
            double x = x0 + (x1 - x0) * i / (peaks * 2.0);
            // centre runs from 0 at both ends to 1 in the middle, and lowers the outer tips by up
            // to 34. With top = 44 and peaks = 3, the tip at i = 0 is at y = 78 and the one at i =
            // 2 at about 55.3.
            double centre = 1 - std::fabs(i - peaks) / double(peaks);
            double y = i % 2 ? base - 24 : top + (1 - centre) * 34;
            if (i % 2 == 0) cairo_line_to(g, x, y); else cairo_line_to(g, x, y);
        }
        cairo_line_to(g, x1, base);
        // Both control points lie 12 above the base line, so the lower edge bows upwards, to y =
        // 109 at x = 300.
        cairo_curve_to(g, 330, base - 12, 270, base - 12, x0, base);
        cairo_close_path(g);
    }, {metal, darker(metal, 0.3), 2.5, true, true});
    switch (item % 4) {
        case 0: drawGem(cr, 300, base - 30, 15, gem); break;
        case 1: paintShape(cr, [&](cairo_t* g) { heartPath(g, 300, base - 28, 26); }, {gem, {-1, 0, 0, 0}, 2, false, true, true}); break;
        case 2: drawFlower(cr, 300, base - 30, 17, 5, gem, rgb(0xffffff)); break;
        default: paintShape(cr, [&](cairo_t* g) { starPath(g, 300, base - 30, 18, 8, 5); }, {gem, {-1, 0, 0, 0}, 2, false, true, true}); break;
    }
    for (double x : {255.0, 345.0}) drawGem(cr, x, base - 14, 6, lighter(gem, 0.3));
    return canvas;
}

Canvas drawFlowerPiece(int item) {
    Canvas canvas(kFlowerSize, kFlowerSize);
    cairo_t* cr = canvas.cr();
    // The canvas is square, so cx serves as both the x and the y of the centre.
    double s = kFlowerSize, cx = s / 2;
    Color petal = itemColor(item, 2);
    // Leaves behind the blossom.
    for (double a : {0.6, 2.5}) {
        // A leaf runs from the centre to a tip 30 away, with one side point on either side of the
        // midpoint. y grows downwards, so both angles, given in radians, point below the centre,
        // one right and one left.
        paintShape(cr, [&](cairo_t* g) {
            double x = cx + 30 * std::cos(a), y = cx + 30 * std::sin(a);
            smoothClosed(g, {{cx, cx}, {(cx + x) / 2 + 8, (cx + y) / 2 - 8}, {x, y}, {(cx + x) / 2 - 8, (cx + y) / 2 + 8}});
        }, {rgb(0x5fd37a), {-1, 0, 0, 0}, 2, false, true});
    }
    int petals = 5 + item % 4;
    drawFlower(cr, cx, cx, 36 - (item % 3) * 2, petals, petal, item % 2 ? rgb(0xffe066) : rgb(0xfff4fb));
    // These items have the full outer size of 36, so the second blossom is exactly half as large.
    // It repeats the petal count and must come after the big one to stay visible.
    if (item % 3 == 0) drawFlower(cr, cx, cx, 18, petals, lighter(petal, 0.35), rgb(0xffe066));
    return canvas;
}

Canvas drawEaring(int item, bool right) {
    Canvas canvas = figureCanvas(right ? kEaringR : kEaringL);
    cairo_t* cr = canvas.cr();
    // Has to precede all drawing, because a Cairo transform affects later paths and not earlier
    // ones. Mirrored about x = 300, the left ear's x = 192 becomes 408.
    if (right) mirrorX(cr, 300);
    Color c = itemColor(item, 3);
    double cx = 192, top = 252;
    drawGem(cr, cx, top, 6, lighter(c, 0.3));
    strokeLine(cr, [&](cairo_t* g) { cairo_move_to(g, cx, top + 5); cairo_line_to(g, cx, top + 26); }, kGold, 2.5);
    double y = top + 44;
    switch (item % 5) {
        // The pearl has fixed pale colours; on these items the item colour shows in the stud
        // alone.
        case 0: paintShape(cr, [&](cairo_t* g) { ellipsePath(g, cx, y, 12, 15); }, {rgb(0xfff8fb), rgb(0xe8d8f0), 1.5, false, true, true}); break;
        case 1: paintShape(cr, [&](cairo_t* g) { heartPath(g, cx, y, 22); }, {c, {-1, 0, 0, 0}, 2, false, true, true}); break;
        case 2: paintShape(cr, [&](cairo_t* g) { starPath(g, cx, y, 16, 7, 5); }, {c, {-1, 0, 0, 0}, 2, false, true, true}); break;
        case 3: drawFlower(cr, cx, y, 15, 5, c, rgb(0xffe066)); break;
        default: drawGem(cr, cx, y, 14, c); break;
    }
    return canvas;
}

Canvas drawNecklace(int item) {
    Canvas canvas = figureCanvas(kNecklace);
    cairo_t* cr = canvas.cr();
    Color c = itemColor(item, 4);
    Color chain = item % 2 ? kGold : kSilver;
    // The same control points are written out again in the pearl branch, so a change to the
    // chain's curve has to be made in both places.
    auto curve = [](cairo_t* g) { cairo_move_to(g, 252, 352); cairo_curve_to(g, 262, 400, 338, 400, 348, 352); };
    if (item % 3 == 1) {  // pearls
        for (int i = 0; i <= 10; ++i) {
            // Evaluates the cubic Bezier of the chain by hand at eleven values of t, ends
            // included. At t = 0.5 this gives (300, 388), the lowest point of the necklace.
            double t = i / 10.0, u = 1 - t;
            double x = u * u * u * 252 + 3 * u * u * t * 262 + 3 * u * t * t * 338 + t * t * t * 348;
            double y = u * u * u * 352 + 3 * u * u * t * 400 + 3 * u * t * t * 400 + t * t * t * 352;
            paintShape(cr, [&](cairo_t* g) { ellipsePath(g, x, y, 5, 5); }, {rgb(0xfffafc), rgb(0xe7d7ef), 1, false, true, true});
        }
    } else {
        // The wide dark stroke goes first; the narrower one on top leaves a rim of 1 on each side.
        strokeLine(cr, curve, darker(chain, 0.3), 5);
        strokeLine(cr, curve, chain, 3);
    }
    // 14 below the lowest point of the curve, so the pendant hangs from the chain or pearls.
    double y = 402;
    switch (item % 4) {
        case 0: drawGem(cr, 300, y, 14, c); break;
        case 1: paintShape(cr, [&](cairo_t* g) { heartPath(g, 300, y, 26); }, {c, {-1, 0, 0, 0}, 2, false, true, true}); break;
        case 2: drawFlower(cr, 300, y, 16, 5, c, rgb(0xffe066)); break;
        default: paintShape(cr, [&](cairo_t* g) { starPath(g, 300, y, 17, 7, 5); }, {kGold, {-1, 0, 0, 0}, 2, false, true, true}); break;
    }
    return canvas;
}

Canvas drawMask(int item) {
    Canvas canvas = figureCanvas(kMask);
    cairo_t* cr = canvas.cr();
    Color c = itemColor(item, 5);
    // Raises the outer corners by 8, 18 or 28. The corner gems use the same value to stay with
    // them.
    double wing = 8 + (item % 3) * 10;
    auto path = [&](cairo_t* g) {
        // With the even-odd rule the two eye ellipses become holes whatever direction they are
        // drawn in. The rule is set inside the path callback so that painting and clipping both
        // get it.
        cairo_set_fill_rule(g, CAIRO_FILL_RULE_EVEN_ODD);
        smoothClosed(g, {{300, 214}, {270, 198}, {236, 200 - wing}, {206, 206 - wing}, {212, 238}, {232, 262}, {268, 262},
                         {300, 244}, {332, 262}, {368, 262}, {388, 238}, {394, 206 - wing}, {364, 200 - wing}, {330, 198}});
        ellipsePath(g, 258, 232, 27, 16);
        ellipsePath(g, 342, 232, 27, 16);
    };
    paintShape(cr, path, {c, {-1, 0, 0, 0}, 2.5, true, true});
    // The clip keeps the pattern inside the mask and out of the eye holes. Save and restore are
    // needed because a Cairo clip can otherwise only shrink.
    cairo_save(cr);
    path(cr);
    cairo_clip(cr);
    overlayPattern(cr, 1 + item % 5, withAlpha(lighter(c, 0.6), 0.6), 196, 180, 404, 276, 0.6);
    cairo_restore(cr);
    // The path callback also ran before cairo_save, so the restore may bring back even-odd.
    // Setting the rule here gives the gems the winding rule.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    for (double x : {214.0, 386.0}) drawGem(cr, x, 206 - wing, 6, lighter(c, 0.4));
    return canvas;
}

Canvas drawWing(int item) {
    Canvas canvas(kWingW, kWingH);
    cairo_t* cr = canvas.cr();
    // Each item moves the hue on by 37 degrees and hsv wraps it: item 10 gives 650, which becomes
    // 290. The second colour lies 50 degrees further on.
    Color c = hsv(item * 37 + 280, 0.45, 1.0), c2 = hsv(item * 37 + 330, 0.6, 0.95);
    double w = kWingW, h = kWingH;
    // A left wing: its root is at the right edge, middle height, where it meets her back.
    auto upper = [&](cairo_t* g) {
        if (item % 3 == 0) smoothClosed(g, {{w - 6, h * 0.5}, {w * 0.55, h * 0.08}, {w * 0.12, h * 0.04}, {w * 0.05, h * 0.25}, {w * 0.3, h * 0.46}});
        else smoothClosed(g, {{w - 6, h * 0.5}, {w * 0.6, h * 0.15}, {w * 0.2, h * 0.02}, {w * 0.08, h * 0.2}, {w * 0.22, h * 0.45}});
    };
    auto lower = [&](cairo_t* g) {
        smoothClosed(g, {{w - 6, h * 0.52}, {w * 0.35, h * 0.55}, {w * 0.18, h * 0.82}, {w * 0.42, h * 0.96}, {w * 0.7, h * 0.8}});
    };
    Style style{withAlpha(c, 0.82), withAlpha(c2, 0.82), 3, true, true, true};
    // The lower part goes first so that the upper one overlaps it at the root; both colours are
    // translucent, so the overlap shows through.
    paintShape(cr, lower, style);
    paintShape(cr, upper, style);
    // The two lambdas have different types, so both are wrapped in PathFn to share one list. Each
    // pass restores the clip, or the second part would be cut to its overlap with the first.
    for (auto& part : {PathFn(upper), PathFn(lower)}) {
        cairo_save(cr);
        part(cr);
        cairo_clip(cr);
        for (int i = 0; i < 4; ++i) {
            // The angles are 171, 199.8, 228.6 and 257.4 degrees, all heading left from the root.
            // After the sign flip and halving, the ends lie about 25 and 54 below the root, 120
            // above and 156 below it; the clip trims what leaves the wing.
            double a = kPi * (0.95 + i * 0.16);
            strokeLine(cr, [&](cairo_t* g) { cairo_move_to(g, w - 6, h * 0.5); cairo_line_to(g, w - 6 + 320 * std::cos(a), h * 0.5 - 320 * std::sin(a) * (i % 2 ? 1 : -1) * 0.5); },
                       withAlpha(rgb(0xffffff), 0.45), 3);
        }
        overlayPattern(cr, item % 2 ? 5 : 1, withAlpha(rgb(0xffffff), 0.55), 0, 0, w, h, 1.2);
        cairo_restore(cr);
    }
    return canvas;
}

Canvas drawShoe(int item, bool right) {
    Canvas canvas = figureCanvas(right ? kShoeR : kShoeL);
    cairo_t* cr = canvas.cr();
    if (right) mirrorX(cr, 300);
    Color c = itemColor(item, 6);
    paintShape(cr, [](cairo_t* g) {
        smoothClosed(g, {{256, 1080}, {284, 1084}, {294, 1102}, {292, 1120}, {260, 1124}, {236, 1120}, {238, 1104}});
    }, {c, {-1, 0, 0, 0}, 2.5, true, true});
    // Drawn before the trim, which sits at about the same place and covers its middle. Strap and
    // trim together repeat every six items.
    if (item % 2) strokeLine(cr, [](cairo_t* g) { cairo_move_to(g, 254, 1090); cairo_line_to(g, 286, 1094); }, darker(c, 0.3), 3);
    switch (item % 3) {
        case 0: drawGem(cr, 266, 1096, 6, lighter(c, 0.4)); break;
        case 1: drawFlower(cr, 266, 1096, 9, 5, lighter(c, 0.45), rgb(0xffe066)); break;
        default: paintShape(cr, [](cairo_t* g) { heartPath(g, 266, 1098, 12); }, {rgb(0xffffff), {-1, 0, 0, 0}, 1, false, false}); break;
    }
    return canvas;
}

}  // namespace assetgen
