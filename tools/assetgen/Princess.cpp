// Princess.cpp — body, face, eye whites and eye rims of the three princesses.
#include "tools/assetgen/Princess.h"

#include "tools/assetgen/Paint.h"

namespace assetgen {

using namespace figure;

// Paints the skin layers and eye parts of a princess in one shared figure space, mirrored about x
// = 300. eyeShape turns a look's eyeRound into lid heights above and below the eye centre: 0 gives
// 18 and 9, 1 gives 26 and 18. The path helpers build curves from that shape without painting
// them, and the draw functions then fill or stroke those curves. Limbs and eyes are described for
// the left and reflected for the right, so changing an outline alters both sides.
EyeShape eyeShape(int princess) {
    const PrincessLook& look = princessLook(princess);
    double top = 18 + 8 * look.eyeRound;
    return {kEyeLX, kEyeY, 31, top, 9 + 9 * look.eyeRound};
}

// The control points sit at 1.3 times the lid height because such a cubic reaches three quarters
// of the way to them: with top 26 the lid peaks about 25.5 above cy. The corners are uneven, cy +
// 2 on the left and cy - 3 on the right, and the two lid paths below repeat those numbers, so
// change them together.
void eyePath(cairo_t* cr, const EyeShape& e) {
    cairo_move_to(cr, e.cx - e.rx, e.cy + 2);
    cairo_curve_to(cr, e.cx - e.rx * 0.6, e.cy - e.top * 1.3, e.cx + e.rx * 0.6, e.cy - e.top * 1.3, e.cx + e.rx,
                   e.cy - 3);
    cairo_curve_to(cr, e.cx + e.rx * 0.6, e.cy + e.bottom * 1.3, e.cx - e.rx * 0.6, e.cy + e.bottom * 1.3,
                   e.cx - e.rx, e.cy + 2);
    cairo_close_path(cr);
}

// The lift slides linearly from eyePath's upper curve to one below the lower lid. With top 18 and
// bottom 9 it goes from 23.4 to -13.05, past the lower lid's own 11.7, so a shut lid leaves no
// strip of white.
void upperLidPath(cairo_t* cr, const EyeShape& e, double closed) {
    double lift = e.top * 1.3 * (1 - closed) - e.bottom * 1.45 * closed;
    cairo_move_to(cr, e.cx - e.rx, e.cy + 2);
    cairo_curve_to(cr, e.cx - e.rx * 0.6, e.cy - lift, e.cx + e.rx * 0.6, e.cy - lift, e.cx + e.rx, e.cy - 3);
}

// Continues from the right corner where upperLidPath stops, arches over the eye and returns to the
// left corner. This lift is the caller's distance above the open lid, unrelated to the one
// computed inside upperLidPath.
void lidAreaPath(cairo_t* cr, const EyeShape& e, double closed, double lift) {
    upperLidPath(cr, e, closed);
    cairo_curve_to(cr, e.cx + e.rx + 4, e.cy - e.top - lift * 0.6, e.cx + e.rx * 0.5, e.cy - e.top - lift,
                   e.cx, e.cy - e.top - lift);
    cairo_curve_to(cr, e.cx - e.rx * 0.5, e.cy - e.top - lift, e.cx - e.rx - 4, e.cy - e.top - lift * 0.6,
                   e.cx - e.rx, e.cy + 2);
    cairo_close_path(cr);
}

namespace {

void leftArm(cairo_t* cr) {
    smoothClosed(cr, {{206, 376}, {178, 440}, {163, 540}, {158, 640}, {160, 716}, {166, 752}, {184, 756},
                      {190, 716}, {188, 640}, {192, 548}, {206, 460}, {226, 404}});
}

void leftLeg(cairo_t* cr) {
    smoothClosed(cr, {{252, 820}, {256, 960}, {262, 1060}, {258, 1100}, {244, 1112}, {276, 1116}, {290, 1100},
                      {292, 1060}, {298, 960}, {300, 820}});
}

}  // namespace

Canvas drawBody(int princess) {
    const PrincessLook& look = princessLook(princess);
    Canvas canvas = figureCanvas(kBody);
    cairo_t* cr = canvas.cr();
    Style skin{look.skin, darker(look.skin, 0.12), 2.5, true, false};
    for (int side = 0; side < 2; ++side) {
        cairo_save(cr);
        // The second pass reflects the same limbs, so x = 158 lands on 442.
        if (side) mirrorX(cr, 300);
        paintShape(cr, leftLeg, skin);
        paintShape(cr, leftArm, skin);
        cairo_restore(cr);
    }
    paintShape(cr, [](cairo_t* g) { roundRectPath(g, 280, 318, 40, 70, 16); }, skin);
    paintShape(cr, [](cairo_t* g) {
        smoothClosed(g, {{212, 380}, {250, 366}, {300, 372}, {350, 366}, {388, 380}, {372, 440}, {356, 560},
                         {300, 600}, {244, 560}, {228, 440}});
    }, skin);
    // A simple slip dress so she is never bare: straps, a soft A-line to the knees. It stays inside
    // the slimmest coat and dress everywhere below their necklines, so none lets it show.
    auto slip = [](cairo_t* g) {
        smoothClosed(g, {{242, 424}, {300, 436}, {358, 424}, {355, 520}, {348, 600}, {374, 760}, {392, 856},
                         {300, 868}, {208, 856}, {226, 760}, {252, 600}, {245, 520}});
    };
    paintShape(cr, slip, {look.slip, look.slip2, 3, true, true});
    cairo_save(cr);
    // The outline is laid again as a clip to keep the pattern on the cloth. The clip must be gone
    // before the straps, which rise to 382, above the slip's top edge.
    slip(cr);
    cairo_clip(cr);
    overlayPattern(cr, 1, withAlpha(lighter(look.slip, 0.6), 0.6), 180, 420, 420, 880, 0.8);
    cairo_restore(cr);
    for (double x : {250.0, 350.0})
        strokeLine(cr, [x](cairo_t* g) { cairo_move_to(g, x, 428); cairo_line_to(g, x + (x < 300 ? -8 : 8), 382); },
                   darker(look.slip2, 0.1), 6);
    // A hem ribbon in the princess's own accent colour.
    strokeLine(cr, [](cairo_t* g) { smoothOpen(g, {{212, 848}, {300, 862}, {388, 848}}); }, look.accent, 7);
    return canvas;
}

Canvas drawFace(int princess) {
    const PrincessLook& look = princessLook(princess);
    Canvas canvas = figureCanvas(kFace);
    cairo_t* cr = canvas.cr();
    Style skin{look.skin, darker(look.skin, 0.1), 3, true, false, true};
    // Ears go first so the face covers their inner halves.
    for (double x : {196.0, 404.0})
        paintShape(cr, [x](cairo_t* g) { ellipsePath(g, x, 240, 16, 24); }, skin);
    paintShape(cr, [](cairo_t* g) {
        smoothClosed(g, {{300, 102}, {372, 122}, {398, 190}, {392, 262}, {356, 318}, {300, 340}, {244, 318},
                         {208, 262}, {202, 190}, {228, 122}});
    }, skin);
    for (double x : {238.0, 362.0}) {
        cairo_pattern_t* blush = cairo_pattern_create_radial(x, 276, 2, x, 276, 26);
        cairo_pattern_add_color_stop_rgba(blush, 0, look.blush.r, look.blush.g, look.blush.b, 0.7);
        cairo_pattern_add_color_stop_rgba(blush, 1, look.blush.r, look.blush.g, look.blush.b, 0);
        cairo_set_source(cr, blush);
        ellipsePath(cr, x, 276, 28, 20);
        cairo_fill(cr);
        cairo_pattern_destroy(blush);
    }
    strokeLine(cr, [](cairo_t* g) { smoothOpen(g, {{296, 258}, {300, 264}, {305, 259}}); },
               darker(look.skin, 0.35), 2.5);
    return canvas;
}

Canvas drawEyeWhite(int princess, bool left) {
    Canvas canvas = figureCanvas(left ? kEyeL : kEyeR);
    if (!left) mirrorX(canvas.cr(), 300);
    EyeShape e = eyeShape(princess);
    paintShape(canvas.cr(), [&](cairo_t* g) { eyePath(g, e); },
               {rgb(0xffffff), rgb(0xe6e9ff), 0, false, false});
    return canvas;
}

Canvas drawEyeRim(int princess, bool left) {
    const PrincessLook& look = princessLook(princess);
    Canvas canvas = figureCanvas(left ? kEyeL : kEyeR);
    cairo_t* cr = canvas.cr();
    if (!left) mirrorX(cr, 300);
    EyeShape e = eyeShape(princess);
    // A closed value of 0 repeats the upper edge of eyePath, so the line follows the white.
    strokeLine(cr, [&](cairo_t* g) { upperLidPath(g, e, 0); }, look.eyeRim, 5.5);
    strokeLine(cr, [&](cairo_t* g) {
        cairo_move_to(g, e.cx - e.rx * 0.7, e.cy + e.bottom * 0.95);
        cairo_curve_to(g, e.cx - e.rx * 0.2, e.cy + e.bottom * 1.35, e.cx + e.rx * 0.3, e.cy + e.bottom * 1.3,
                       e.cx + e.rx * 0.75, e.cy + e.bottom * 0.85);
    }, withAlpha(look.eyeRim, 0.55), 2);
    return canvas;
}

}  // namespace assetgen
