// MakeupArt.cpp — eyebrows, eyes, eye shadow and mascara (three lid frames per princess, so she
// can blink with her make-up on), lips (three talking frames) and face paint.
#include "tools/assetgen/ItemArt.h"
#include "tools/assetgen/Paint.h"
#include "tools/assetgen/Princess.h"

#include <cmath>

namespace assetgen {

using namespace figure;

namespace {

// Item numbers start at 1, and the palette repeats after eight entries: item 9 gives (9 - 1) % 8 =
// 0, the same colour as item 1. An item of 0 would index before the table.
Color browColor(int item) {
    static const uint32_t colors[] = {0x6b3b22, 0x3a2418, 0xb0793f, 0x222222, 0xd86a9a, 0x8a5a3c, 0x9b6bd6, 0x5a3a8a};
    return rgb(colors[(item - 1) % 8]);
}

// The same 1-based wrap as browColor, over six entries, so item 7 shares its colour with item 1.
Color mascaraColor(int item) {
    static const uint32_t colors[] = {0x1e1020, 0x3a1f14, 0x2a2f8f, 0x6a2a8a, 0xc2407a, 0x1f6b4a};
    return rgb(colors[(item - 1) % 6]);
}

// Turns a lid frame into the share by which the lid is shut: 1 is open, 2 is half shut, and any
// other number counts as fully shut. Eye shadow and mascara both use it, which keeps lid and lash
// line together in a blink.
double lidClosedness(int frame) { return frame == 1 ? 0.0 : frame == 2 ? 0.5 : 1.0; }

// Brow and eye art is written once, in left-side coordinates. For the right side the canvas covers
// the right box and drawing is mirrored about x = 300, so a point at 222 lands at 378. The mirror
// has to be set before any path is built, because cairo applies a transform only to what is drawn
// after it.
Canvas sideCanvas(const Box& left, const Box& right, bool isRight) {
    Canvas canvas = figureCanvas(isRight ? right : left);
    if (isRight) mirrorX(canvas.cr(), 300);
    return canvas;
}

}  // namespace

Canvas drawEyeBrow(int item, bool right) {
    Canvas canvas = sideCanvas(kBrowL, kBrowR, right);
    cairo_t* cr = canvas.cr();
    // The two remainders vary independently: item 7 gives thick = 5 + 3 * 1.6 = 9.8 and arch = 10
    // + 1 * 4 = 14.
    double thick = 5 + (item % 4) * 1.6, arch = 10 + (item % 3) * 4;
    double tilt = (item % 5 == 0) ? 6 : 0;  // a raised, cheeky brow now and then
    paintShape(cr, [&](cairo_t* g) {
        // The tilt is subtracted only from points towards this outer end, so the inner end near x
        // = 294 stays put. The last curve must return to the same 190 - tilt for the outline to
        // meet.
        cairo_move_to(g, 222, 190 - tilt);
        cairo_curve_to(g, 238, 178 - arch - tilt, 268, 170 - arch, 294, 186);
        cairo_curve_to(g, 296, 186 + thick * 0.7, 292, 188 + thick * 0.6, 288, 189 + thick * 0.4);
        cairo_curve_to(g, 266, 178 - arch + thick * 1.6, 240, 182 - arch + thick * 1.4 - tilt, 222, 190 - tilt);
        cairo_close_path(g);
    }, {browColor(item), {-1, 0, 0, 0}, 1.2, false, false});
    return canvas;
}

Canvas drawEye(int item, bool right) {
    Canvas canvas = sideCanvas(kEyeL, kEyeR, right);
    cairo_t* cr = canvas.cr();
    // Hues step by 47 degrees per item and pass a full turn from item 4 on (4 * 47 + 190 = 378),
    // so hsv has to accept values above 360.
    Color c = hsv(item * 47 + 190, 0.7, 0.85);
    double cx = kEyeLX + 1, cy = kEyeY - 1, r = 18;
    cairo_pattern_t* iris = cairo_pattern_create_radial(cx, cy + 4, 2, cx, cy, r);
    Color inner = lighter(c, 0.45), outer = darker(c, 0.35);
    cairo_pattern_add_color_stop_rgb(iris, 0, inner.r, inner.g, inner.b);
    cairo_pattern_add_color_stop_rgb(iris, 1, outer.r, outer.g, outer.b);
    ellipsePath(cr, cx, cy, r, r * 1.05);
    cairo_set_source(cr, iris);
    // The fill keeps the path, so the stroke below outlines the same ellipse without building it
    // again.
    cairo_fill_preserve(cr);
    // The context holds its own reference to the pattern while it is the source, so this gives up
    // only the reference from its creation.
    cairo_pattern_destroy(iris);
    setColor(cr, darker(c, 0.6));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    Color pupil = darker(c, 0.75);
    // The pupil shape follows the remainder: items 1, 5, 9 get a star, items 2, 6, 10 a heart, and
    // the others, multiples of 4 included, a plain ellipse.
    switch (item % 4) {
        case 1: setColor(cr, pupil); starPath(cr, cx, cy, 9, 4, 5); cairo_fill(cr); break;
        case 2: setColor(cr, pupil); heartPath(cr, cx, cy + 1, 11); cairo_fill(cr); break;
        default: setColor(cr, pupil); ellipsePath(cr, cx, cy, 8, 9); cairo_fill(cr); break;
    }
    // The two highlights come last so that they lie over both iris and pupil.
    cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
    ellipsePath(cr, cx - 7, cy - 8, 6, 5);
    cairo_fill(cr);
    ellipsePath(cr, cx + 7, cy + 7, 3, 3);
    cairo_fill(cr);
    return canvas;
}

// Frame 1 tints only the area above the open eye and returns early; the other frames paint a lid
// over the eye. All frames use the same box, so one can replace another without moving.
Canvas drawEyeShadow(int item, bool right, int frame, int princess) {
    Canvas canvas = sideCanvas(kEyeL, kEyeR, right);
    cairo_t* cr = canvas.cr();
    EyeShape e = eyeShape(princess);
    const PrincessLook& look = princessLook(princess);
    // Item 1 takes its colour from the princess's own blush and skin, so it differs between
    // princesses; the other items depend on the item number alone, such as item 2 with hue 2 * 33
    // + 270 = 336.
    Color c = item == 1 ? mix(look.blush, look.skin, 0.4) : hsv(item * 33 + 270, 0.55, 0.95);
    double closed = lidClosedness(frame);
    if (frame == 1) {
        // The gradient runs upwards, since y grows downwards: strongest just below the lid edge
        // and gone 16 units higher.
        cairo_pattern_t* shade = cairo_pattern_create_linear(0, e.cy - e.top + 2, 0, e.cy - e.top - 14);
        cairo_pattern_add_color_stop_rgba(shade, 0, c.r, c.g, c.b, 0.75);
        cairo_pattern_add_color_stop_rgba(shade, 1, c.r, c.g, c.b, 0);
        lidAreaPath(cr, e, 0, 12);
        cairo_set_source(cr, shade);
        cairo_fill(cr);
        cairo_pattern_destroy(shade);
        if (item % 3 == 0) drawSparkle(cr, e.cx + 8, e.cy - e.top - 4, 5, rgb(0xffffff, 0.9));
        return canvas;
    }
    // The lid coming down: skin with the shadow colour on it, opaque so it hides the eye.
    Color lid = mix(look.skin, c, item == 1 ? 0.1 : 0.28);
    paintShape(cr, [&](cairo_t* g) { lidAreaPath(g, e, closed, 12); }, {lid, mix(lid, c, 0.5), 0, false, false});
    return canvas;
}

Canvas drawMascara(int item, bool right, int frame, int princess) {
    Canvas canvas = sideCanvas(kEyeL, kEyeR, right);
    cairo_t* cr = canvas.cr();
    EyeShape e = eyeShape(princess);
    Color c = mascaraColor(item);
    double closed = lidClosedness(frame);
    // The line follows the upper lid at this frame's closedness, so it moves down with the lid;
    // its width is 3.5, 4.5 or 5.5.
    strokeLine(cr, [&](cairo_t* g) { upperLidPath(g, e, closed); }, c, 3.5 + (item % 3));
    int lashes = 3 + item % 3;
    double length = 8 + (item % 4) * 2;
    for (int i = 0; i < lashes; ++i) {
        // Lashes sit on the outer half of the lid line (the outer corner is at cx - rx).
        double t = 0.08 + 0.4 * i / std::max(1, lashes - 1);
        // With t running from 0.08 to 0.48, x goes from cx - 0.84 * rx, near the outer corner, to
        // cx - 0.04 * rx, just short of the middle.
        double x = e.cx - e.rx * (1 - 2 * t);
        // Positive lifts the lid line above the corners, negative drops it below them: 1.3 * top
        // when open, -1.45 * bottom when shut.
        double lidLift = e.top * 1.3 * (1 - closed) - e.bottom * 1.45 * closed;
        // This is the height of a cubic curve whose two handles both sit lidLift above its ends:
        // zero at the corners and 0.75 * lidLift in the middle. It puts the lash roots on such a
        // curve without measuring the path; a change to the lid's shape needs the same change
        // here.
        double y = e.cy + 2 - 0.75 * lidLift * (1 - std::pow(1 - 2 * t, 2)) * 1.0;
        // Lashes point up while the eye is open or half shut, and down only in frame 3.
        double dir = frame == 3 ? 1 : -1;
        strokeLine(cr, [&](cairo_t* g) {
            cairo_move_to(g, x, y);
            cairo_curve_to(g, x - 3, y + dir * length * 0.5, x - length * 0.5, y + dir * length, x - length * 0.8, y + dir * length * 0.9);
        }, c, 2.4);
    }
    return canvas;
}

Canvas drawLip(int item, int frame) {
    Canvas canvas = figureCanvas(kLip);
    cairo_t* cr = canvas.cr();
    // Pinks, reds, corals and berries only.
    Color c = hsv(std::fmod(318 + item * 23, 75) + (item % 2 ? 300 : 330), 0.55 + (item % 3) * 0.12, 0.95 - (item % 4) * 0.05);
    // w is half the mouth's width: 22, 24 or 26 units by item.
    double cx = 300, cy = 296, w = 22 + (item % 3) * 2;
    if (frame == 1) {
        paintShape(cr, [&](cairo_t* g) {
            cairo_move_to(g, cx - w, cy - 2);
            cairo_curve_to(g, cx - w * 0.5, cy - 9, cx - 4, cy - 10, cx, cy - 6);
            cairo_curve_to(g, cx + 4, cy - 10, cx + w * 0.5, cy - 9, cx + w, cy - 2);
            cairo_curve_to(g, cx + w * 0.5, cy + 12, cx - w * 0.5, cy + 12, cx - w, cy - 2);
            cairo_close_path(g);
        }, {c, {-1, 0, 0, 0}, 1.5, false, true});
        // The seam between the closed lips, in a darker shade, stops 2 units short of each corner.
        strokeLine(cr, [&](cairo_t* g) { cairo_move_to(g, cx - w + 2, cy - 1); cairo_curve_to(g, cx - 6, cy + 4, cx + 6, cy + 4, cx + w - 2, cy - 1); },
                   darker(c, 0.45), 2);
        return canvas;
    }
    // Frame 2 is wide and low, frame 3 tall and narrow: with w = 24 the half-width drops to 24 *
    // 0.65 = 15.6 while the half-height grows from 9 to 15.
    double open = frame == 2 ? 9 : 15, narrow = frame == 3 ? 0.65 : 1.0;
    auto mouth = [&](cairo_t* g) { ellipsePath(g, cx, cy + 2, w * narrow, open); };
    paintShape(cr, mouth, {c, {-1, 0, 0, 0}, 1.5, false, true});
    // Painted over the lip-coloured ellipse and smaller on all sides, so a ring of lip remains.
    // Even the smallest case stays positive: 22 * 0.65 - 5 = 9.3.
    paintShape(cr, [&](cairo_t* g) { ellipsePath(g, cx, cy + 2, w * narrow - 5, open - 4.5); },
               {rgb(0x7a1f3a), rgb(0x4a0f22), 0, false, false});
    if (frame == 2) {
        cairo_set_source_rgb(cr, 1, 1, 1);
        roundRectPath(cr, cx - 10, cy - 3, 20, 4.5, 2);
        cairo_fill(cr);
    } else {
        paintShape(cr, [&](cairo_t* g) { ellipsePath(g, cx, cy + 8, 8, 4); }, {rgb(0xff8fa8), {-1, 0, 0, 0}, 0, false, false});
    }
    return canvas;
}

// The item's remainder by 5 picks the motif and itemColor the colours, so items 1 and 6 are both
// stars.
Canvas drawFacepaint(int item) {
    Canvas canvas = figureCanvas(kFace);
    cairo_t* cr = canvas.cr();
    Color c = itemColor(item, 6), c2 = itemColor(item, 8);
    switch (item % 5) {
        case 0:
            for (double x : {236.0, 364.0})
                paintShape(cr, [x](cairo_t* g) { heartPath(g, x, 284, 18); }, {withAlpha(c, 0.9), {-1, 0, 0, 0}, 1.5, false, true});
            break;
        case 1:
            paintShape(cr, [](cairo_t* g) { starPath(g, 372, 262, 18, 8, 5); }, {withAlpha(c, 0.9), {-1, 0, 0, 0}, 1.5, false, true});
            paintShape(cr, [](cairo_t* g) { starPath(g, 388, 236, 9, 4, 5); }, {withAlpha(c2, 0.9), {-1, 0, 0, 0}, 1, false, true});
            break;
        case 2:
            drawFlower(cr, 238, 282, 16, 5, withAlpha(c, 0.95), rgb(0xffe066));
            drawFlower(cr, 218, 258, 8, 5, withAlpha(c2, 0.95), rgb(0xffffff));
            break;
        case 3:
            // One half is drawn twice, the second time mirrored about x = 366. The save and
            // restore keep that mirror from affecting later drawing.
            for (int side = 0; side < 2; ++side) {
                cairo_save(cr);
                if (side) mirrorX(cr, 366);
                paintShape(cr, [](cairo_t* g) { smoothClosed(g, {{365, 278}, {346, 258}, {338, 272}, {350, 282}, {344, 296}, {360, 294}}); },
                           {withAlpha(c, 0.9), {-1, 0, 0, 0}, 1.2, false, true});
                cairo_restore(cr);
            }
            break;
        default:  // glitter from the outer corner of her left eye down over the cheek
            // The sparkles follow an ellipse around (300, 250), from about (221, 256) to (274,
            // 288), with sizes alternating between 7 and 11.
            for (int i = 0; i < 5; ++i) {
                double a = 3.3 + i * 0.27;
                drawSparkle(cr, 300 + 80 * std::cos(a), 250 - 40 * std::sin(a), 7 + (i % 2) * 4, withAlpha(c, 0.95));
            }
            break;
    }
    return canvas;
}

}  // namespace assetgen
