// UiArt.cpp — the interface pictures: glossy round buttons with white glyphs, dialog panels,
// the picture frames, category icons and the scenery backgrounds.
#include "tools/assetgen/UiArt.h"

#include "tools/assetgen/Catalog.h"
#include "tools/assetgen/Figure.h"
#include "tools/assetgen/HairArt.h"
#include "tools/assetgen/ItemArt.h"
#include "tools/assetgen/Paint.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace assetgen {

namespace {

// Draws the interface pictures and scenery, with each public function returning a finished canvas.
// glyphPath supplies the symbol outlines that drawButton and drawAppIcon paint, and the Paint
// helpers do most of the filling, outlining and lettering. Speech bubbles share their placement
// maths with the two talkBubble functions, which keep a bubble on screen while its tail still
// points at the princess. drawBackground picks a scene from the theme's name and builds it from
// back to front out of sky, cloud, hill and scatter, whose seeded sequence gives the same picture
// on each run.
constexpr double kPi = 3.14159265358979323846;
const Color kWhite = rgb(0xffffff);

// Adds outlines to the current path and paints nothing; colour and line style are up to the
// caller. Coordinates are in tenths of s, and the shapes stay within about 4 units of the centre.
// A 100 pixel button passes s = 80, so u is 8 and the home roof reaches 30.4 pixels to either
// side.
void glyphPath(cairo_t* cr, Glyph g, double c, double s) {
    // Paths on a square of side s centred on (c, c); filled white, outlined dark.
    double u = s / 10;
    switch (g) {
        // Bars 1.4 units high are placed 2.2 apart, which leaves gaps of 0.8.
        case Glyph::Menu: for (int i = -1; i <= 1; ++i) roundRectPath(cr, c - 3 * u, c + i * 2.2 * u - 0.7 * u, 6 * u, 1.4 * u, 0.7 * u); break;
        case Glyph::MenuOpen: starPath(cr, c, c, 3.6 * u, 1.6 * u, 5); break;
        case Glyph::Home:
            cairo_move_to(cr, c, c - 3.6 * u); cairo_line_to(cr, c + 3.8 * u, c - 0.2 * u); cairo_line_to(cr, c + 2.6 * u, c - 0.2 * u);
            cairo_line_to(cr, c + 2.6 * u, c + 3.2 * u); cairo_line_to(cr, c - 2.6 * u, c + 3.2 * u); cairo_line_to(cr, c - 2.6 * u, c - 0.2 * u);
            cairo_line_to(cr, c - 3.8 * u, c - 0.2 * u); cairo_close_path(cr); break;
        // Both cases share the left arrow; Next below is its mirror image.
        case Glyph::Back: case Glyph::Last:
            cairo_move_to(cr, c - 3.5 * u, c); cairo_line_to(cr, c + 0.5 * u, c - 3.5 * u); cairo_line_to(cr, c + 0.5 * u, c - 1.4 * u);
            cairo_line_to(cr, c + 3.5 * u, c - 1.4 * u); cairo_line_to(cr, c + 3.5 * u, c + 1.4 * u); cairo_line_to(cr, c + 0.5 * u, c + 1.4 * u);
            cairo_line_to(cr, c + 0.5 * u, c + 3.5 * u); cairo_close_path(cr); break;
        case Glyph::Next:
            cairo_move_to(cr, c + 3.5 * u, c); cairo_line_to(cr, c - 0.5 * u, c - 3.5 * u); cairo_line_to(cr, c - 0.5 * u, c - 1.4 * u);
            cairo_line_to(cr, c - 3.5 * u, c - 1.4 * u); cairo_line_to(cr, c - 3.5 * u, c + 1.4 * u); cairo_line_to(cr, c - 0.5 * u, c + 1.4 * u);
            cairo_line_to(cr, c - 0.5 * u, c + 3.5 * u); cairo_close_path(cr); break;
        case Glyph::Play: cairo_move_to(cr, c - 2.2 * u, c - 3.4 * u); cairo_line_to(cr, c + 3.4 * u, c); cairo_line_to(cr, c - 2.2 * u, c + 3.4 * u); cairo_close_path(cr); break;
        // The on and off variants have the same outline here. drawButton adds the stroke across
        // the muted ones afterwards.
        case Glyph::MusicOn: case Glyph::MusicOff:
            ellipsePath(cr, c - 1.8 * u, c + 2.2 * u, 1.5 * u, 1.2 * u); roundRectPath(cr, c - 0.6 * u, c - 3.4 * u, 0.9 * u, 5.6 * u, 0.4 * u);
            cairo_move_to(cr, c - 0.3 * u, c - 3.4 * u); cairo_line_to(cr, c + 2.8 * u, c - 2.4 * u); cairo_line_to(cr, c + 2.8 * u, c - 1.0 * u); cairo_line_to(cr, c - 0.3 * u, c - 2.0 * u); cairo_close_path(cr); break;
        case Glyph::SoundOn: case Glyph::SoundOff:
            cairo_move_to(cr, c - 3.4 * u, c - 1.2 * u); cairo_line_to(cr, c - 1.6 * u, c - 1.2 * u); cairo_line_to(cr, c + 0.6 * u, c - 3.2 * u);
            cairo_line_to(cr, c + 0.6 * u, c + 3.2 * u); cairo_line_to(cr, c - 1.6 * u, c + 1.2 * u); cairo_line_to(cr, c - 3.4 * u, c + 1.2 * u); cairo_close_path(cr); break;
        case Glyph::Star: starPath(cr, c, c + 0.3 * u, 3.8 * u, 1.7 * u, 5); break;
        case Glyph::Trophy:
            cairo_move_to(cr, c - 3 * u, c - 3 * u); cairo_line_to(cr, c + 3 * u, c - 3 * u); cairo_curve_to(cr, c + 3 * u, c + 0.8 * u, c + 1 * u, c + 1.2 * u, c + 0.6 * u, c + 1.6 * u);
            cairo_line_to(cr, c + 0.6 * u, c + 2.4 * u); cairo_line_to(cr, c + 2 * u, c + 3.4 * u); cairo_line_to(cr, c - 2 * u, c + 3.4 * u); cairo_line_to(cr, c - 0.6 * u, c + 2.4 * u);
            cairo_line_to(cr, c - 0.6 * u, c + 1.6 * u); cairo_curve_to(cr, c - 1 * u, c + 1.2 * u, c - 3 * u, c + 0.8 * u, c - 3 * u, c - 3 * u); cairo_close_path(cr); break;
        // The remainder picks the column and the quotient the row. Cells of 3 units at steps of
        // 3.4 span 6.4 units, so starting at -3.2 centres the block.
        case Glyph::Grid: for (int i = 0; i < 4; ++i) roundRectPath(cr, c - 3.2 * u + (i % 2) * 3.4 * u, c - 3.2 * u + (i / 2) * 3.4 * u, 3 * u, 3 * u, 0.8 * u); break;
        case Glyph::Reset:
            // The outer arc runs clockwise from -36 to 261 degrees and the inner one runs back, so
            // the two join into an open ring. The arrowhead is a separate piece placed near the
            // gap.
            cairo_arc(cr, c, c, 3 * u, -0.2 * kPi, 1.45 * kPi); cairo_arc_negative(cr, c, c, 1.6 * u, 1.45 * kPi, -0.2 * kPi); cairo_close_path(cr);
            cairo_move_to(cr, c + 1.2 * u, c - 3.9 * u); cairo_line_to(cr, c + 3.9 * u, c - 3.2 * u); cairo_line_to(cr, c + 2.6 * u, c - 0.6 * u); cairo_close_path(cr); break;
        case Glyph::Camera:
            roundRectPath(cr, c - 3.8 * u, c - 2.2 * u, 7.6 * u, 5.4 * u, 1.2 * u); roundRectPath(cr, c - 1.6 * u, c - 3.4 * u, 3.2 * u, 1.6 * u, 0.6 * u); break;
        case Glyph::Close:
            // A plus sign turned by 45 degrees. Points are transformed as they are added and the
            // path is not part of the saved state, so the restore undoes the rotation but keeps
            // the cross. The two bars overlap in the middle, which relies on the winding fill rule
            // used by drawButton.
            cairo_save(cr); cairo_translate(cr, c, c); cairo_rotate(cr, kPi / 4);
            roundRectPath(cr, -3.6 * u, -0.9 * u, 7.2 * u, 1.8 * u, 0.9 * u); roundRectPath(cr, -0.9 * u, -3.6 * u, 1.8 * u, 7.2 * u, 0.9 * u);
            cairo_restore(cr); break;
        case Glyph::Mail:
            roundRectPath(cr, c - 3.6 * u, c - 2.4 * u, 7.2 * u, 4.8 * u, 0.8 * u); break;
        // The first pair is spelled out because the bare braces after it take their type from it.
        // The line through the dots is left open, so this glyph has to be stroked rather than
        // filled.
        case Glyph::Share: for (auto [x, y] : {std::pair{2.2, -2.4}, {-2.4, 0.0}, {2.2, 2.4}}) ellipsePath(cr, c + x * u, c + y * u, 1.3 * u, 1.3 * u);
            cairo_move_to(cr, c + 2.2 * u, c - 2.4 * u); cairo_line_to(cr, c - 2.4 * u, c); cairo_line_to(cr, c + 2.2 * u, c + 2.4 * u); break;
        case Glyph::Lock:
            roundRectPath(cr, c - 2.8 * u, c - 0.6 * u, 5.6 * u, 4.2 * u, 0.8 * u);
            // The arcs trace the upper half of a ring, the outer one forwards and the inner one
            // backwards, to form the shackle.
            cairo_arc(cr, c, c - 0.6 * u, 2 * u, kPi, 2 * kPi); cairo_arc_negative(cr, c, c - 0.6 * u, 1 * u, 2 * kPi, kPi); cairo_close_path(cr); break;
        case Glyph::Crown:
            cairo_move_to(cr, c - 3.6 * u, c + 2.6 * u); cairo_line_to(cr, c - 3.6 * u, c - 2 * u); cairo_line_to(cr, c - 1.6 * u, c); cairo_line_to(cr, c, c - 3.2 * u);
            cairo_line_to(cr, c + 1.6 * u, c); cairo_line_to(cr, c + 3.6 * u, c - 2 * u); cairo_line_to(cr, c + 3.6 * u, c + 2.6 * u); cairo_close_path(cr); break;
        case Glyph::Info: ellipsePath(cr, c, c - 2.6 * u, 1 * u, 1 * u); roundRectPath(cr, c - 0.9 * u, c - 0.8 * u, 1.8 * u, 4.4 * u, 0.8 * u); break;
        case Glyph::Book:
            cairo_move_to(cr, c, c - 2 * u); cairo_curve_to(cr, c - 1.5 * u, c - 3 * u, c - 3 * u, c - 3 * u, c - 3.8 * u, c - 2.4 * u); cairo_line_to(cr, c - 3.8 * u, c + 2.8 * u);
            cairo_curve_to(cr, c - 3 * u, c + 2.2 * u, c - 1.5 * u, c + 2.2 * u, c, c + 3.2 * u); cairo_curve_to(cr, c + 1.5 * u, c + 2.2 * u, c + 3 * u, c + 2.2 * u, c + 3.8 * u, c + 2.8 * u);
            cairo_line_to(cr, c + 3.8 * u, c - 2.4 * u); cairo_curve_to(cr, c + 3 * u, c - 3 * u, c + 1.5 * u, c - 3 * u, c, c - 2 * u); cairo_close_path(cr); break;
        case Glyph::Trash:
            roundRectPath(cr, c - 2.6 * u, c - 1.6 * u, 5.2 * u, 5 * u, 0.8 * u); roundRectPath(cr, c - 3.4 * u, c - 3 * u, 6.8 * u, 1.2 * u, 0.5 * u);
            roundRectPath(cr, c - 0.9 * u, c - 3.8 * u, 1.8 * u, 1 * u, 0.4 * u); break;
        case Glyph::Phone: roundRectPath(cr, c - 2.2 * u, c - 3.8 * u, 4.4 * u, 7.6 * u, 1 * u); break;
    }
}

}  // namespace

// Pressing darkens the face by 0.18 and moves both the disc and its glyph down by 2. The radius
// stops 6 short of the edge, which leaves room for that shift.
Canvas drawButton(Glyph glyph, Color color, int size, bool pressed) {
    Canvas canvas(size, size);
    cairo_t* cr = canvas.cr();
    double c = size / 2.0, r = size / 2.0 - 6;
    Color face = pressed ? darker(color, 0.18) : color;
    paintShape(cr, [&](cairo_t* g) { ellipsePath(g, c, c + (pressed ? 2 : 0), r, r); }, {face, darker(face, 0.3), 4, !pressed, true, true});
    cairo_save(cr);
    if (pressed) cairo_translate(cr, 0, 2);
    // Saving the context does not set the path aside, so any outline left over from the disc would
    // otherwise be painted as part of the glyph.
    cairo_new_path(cr);
    glyphPath(cr, glyph, c, size * 0.8);
    if (glyph == Glyph::Share) {  // dots joined by lines: stroked, not filled
        setColor(cr, kWhite);
        cairo_set_line_width(cr, size * 0.07);
        cairo_stroke(cr);
    } else {
        // Winding keeps overlapping pieces solid, such as the bars of the cross; an even-odd fill
        // would cut holes there. The stroke comes first so that the white fill hides its inner
        // half and the lines where pieces meet.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        setColor(cr, darker(face, 0.45));
        cairo_set_line_width(cr, 3);
        cairo_stroke_preserve(cr);
        setColor(cr, kWhite);
        cairo_fill(cr);
    }
    // The slash covers 0.55 of the radius each way: at size 100 it runs from 25.8 to 74.2 on both
    // axes. It and the other extras below are drawn before the restore, so they move with a
    // pressed glyph.
    if (glyph == Glyph::MusicOff || glyph == Glyph::SoundOff)
        strokeLine(cr, [&](cairo_t* g) { cairo_move_to(g, c - r * 0.55, c - r * 0.55); cairo_line_to(g, c + r * 0.55, c + r * 0.55); }, rgb(0xff3b5c), size * 0.08);
    if (glyph == Glyph::SoundOn)
        strokeLine(cr, [&](cairo_t* g) { cairo_arc(g, c + size * 0.06, c, size * 0.16, -0.9, 0.9); }, kWhite, size * 0.05);
    if (glyph == Glyph::Camera) { setColor(cr, darker(face, 0.2)); ellipsePath(cr, c, c + size * 0.02, size * 0.1, size * 0.1); cairo_fill(cr); }
    // This u equals the one in glyphPath, a tenth of size * 0.8, so the flap lines up with the
    // envelope's outline. Change the two together.
    if (glyph == Glyph::Mail) strokeLine(cr, [&](cairo_t* g) { double u = size * 0.08; cairo_move_to(g, c - 3.4 * u, c - 2 * u); cairo_line_to(g, c, c + 0.6 * u); cairo_line_to(g, c + 3.4 * u, c - 2 * u); }, darker(face, 0.3), size * 0.04);
    cairo_restore(cr);
    return canvas;
}

// The corner radius is half the shape's height, which gives round ends: a height of 80 makes a
// shape 68 tall with a radius of 34. Lettering scales with the height but not with the width, so a
// long text needs a wider button.
Canvas drawTextButton(const char* text, Color color, int width, int height) {
    Canvas canvas(width, height);
    cairo_t* cr = canvas.cr();
    paintShape(cr, [&](cairo_t* g) { roundRectPath(g, 5, 5, width - 10, height - 12, (height - 12) / 2.0); }, {color, darker(color, 0.3), 4, true, true});
    drawLabel(cr, text, width / 2.0, height / 2.0 - 3, height * 0.42, kWhite, darker(color, 0.5), 5);
    return canvas;
}

Canvas drawPanel(int width, int height, Color color, const char* title) {
    Canvas canvas(width, height);
    cairo_t* cr = canvas.cr();
    paintShape(cr, [&](cairo_t* g) { roundRectPath(g, 8, 8, width - 16, height - 20, 40); },
               {lighter(color, 0.75), lighter(color, 0.5), 6, true, false, false, darker(color, 0.25)});
    cairo_save(cr);
    // The panel's own outline serves as the clip, so the pattern stops at the rounded corners. If
    // the geometry above changes, this line must follow.
    roundRectPath(cr, 8, 8, width - 16, height - 20, 40);
    cairo_clip(cr);
    overlayPattern(cr, 5, withAlpha(kWhite, 0.7), 0, 0, width, height, 1.4);
    cairo_restore(cr);
    paintShape(cr, [&](cairo_t* g) { roundRectPath(g, width * 0.15, 18, width * 0.7, 80, 40); }, {color, {-1, 0, 0, 0}, 4, true, true});
    // A null title leaves the ribbon blank.
    if (title) drawLabel(cr, title, width / 2.0, 56, 40, kWhite, darker(color, 0.5), 6);
    return canvas;
}

// Numbers 1 to 3 have their own motif and other values get a star. The radius of 0.42 of the size
// leaves a margin for outlines and for the leaf's vein, which reaches 1.05 radii below the centre.
Canvas drawEmblem(int princess, int size) {
    Canvas canvas(size, size);
    cairo_t* cr = canvas.cr();
    double c = size / 2.0, r = size * 0.42;
    switch (princess) {
        case 1: drawFlower(cr, c, c, r, 5, rgb(0xff7eb9), rgb(0xffe066)); break;
        case 2:
            paintShape(cr, [&](cairo_t* g) { smoothClosed(g, {{c, c - r}, {c + r * 0.7, c - r * 0.1}, {c, c + r}, {c - r * 0.7, c - r * 0.1}}); }, {rgb(0x5fd37a), {-1, 0, 0, 0}, 3, true, true, true});
            strokeLine(cr, [&](cairo_t* g) { cairo_move_to(g, c, c - r * 0.8); cairo_line_to(g, c, c + r * 1.05); }, rgb(0x2f8a4a), 3);
            break;
        case 3:
            for (int side = 0; side < 2; ++side) {
                cairo_save(cr);
                // One pair of wings is described and reflected about the centre line; the body is
                // painted last to cover the seam.
                if (side) mirrorX(cr, c);
                paintShape(cr, [&](cairo_t* g) { smoothClosed(g, {{c - 2, c - 4}, {c - r * 0.7, c - r}, {c - r, c - r * 0.3}, {c - r * 0.6, c + 2}, {c - r * 0.8, c + r * 0.7}, {c - r * 0.3, c + r * 0.8}, {c - 2, c + 6}}); },
                           {rgb(0x9b7bff), {-1, 0, 0, 0}, 3, true, true, true});
                cairo_restore(cr);
            }
            paintShape(cr, [&](cairo_t* g) { ellipsePath(g, c, c, r * 0.1, r * 0.6); }, {rgb(0x4a3a8a), {-1, 0, 0, 0}, 0, false, false});
            break;
        default: paintShape(cr, [&](cairo_t* g) { starPath(g, c, c + r * 0.08, r, r * 0.45, 5); }, {rgb(0xffcf3f), {-1, 0, 0, 0}, 3, true, true, true}); break;
    }
    return canvas;
}

Canvas drawAppIcon(int size) {
    Canvas canvas(size, size);
    cairo_t* cr = canvas.cr();
    paintShape(cr, [&](cairo_t* g) { roundRectPath(g, 4, 4, size - 8, size - 8, size * 0.22); }, {rgb(0xff8cc6), rgb(0xa57bff), 3, true, true});
    // The crown gets its own canvas and is laid over the tile. It uses the same 0.8 proportion as
    // the buttons.
    Canvas crown(size, size);
    paintShape(crown.cr(), [&](cairo_t* g) { glyphPath(g, Glyph::Crown, size / 2.0, size * 0.8); }, {rgb(0xffd54a), {-1, 0, 0, 0}, 3, true, true});
    cairo_set_source_surface(cr, crown.surface(), 0, 0);
    cairo_paint(cr);
    drawSparkle(cr, size * 0.78, size * 0.24, size * 0.1, kWhite);
    return canvas;
}

Canvas drawFrame(int group) {
    // The panel rests an open category's icon with its top at 650 and starts the thumbnails 200
    // below the top: at this height the icon sits just above them.
    const int w = 280, h = 720;
    Canvas canvas(w, h);
    cairo_t* cr = canvas.cr();
    // Groups 1 and 2 have their own colours and other values take the blue. drawCategoryIcon
    // repeats this choice, so edit both to keep icons matched to their frames.
    Color c = group == 1 ? rgb(0xff7eb9) : group == 2 ? rgb(0xb48bff) : rgb(0x58c8f0);
    paintShape(cr, [&](cairo_t* g) { roundRectPath(g, 8, 8, w - 16, h - 16, 44); },
               {withAlpha(lighter(c, 0.82), 0.96), withAlpha(lighter(c, 0.6), 0.96), 8, true, false, false, darker(c, 0.25)});
    strokeLine(cr, [&](cairo_t* g) { roundRectPath(g, 22, 22, w - 44, h - 44, 34); }, withAlpha(c, 0.8), 4);
    // The gems sit 30 in from both edges at each corner, over the inner line drawn just before.
    for (auto [x, y] : {std::pair{30.0, 30.0}, {w - 30.0, 30.0}, {30.0, h - 30.0}, {w - 30.0, h - 30.0}})
        drawGem(cr, x, y, 14, c);
    drawFlower(cr, w / 2.0, 20, 24, 6, c, rgb(0xffe066));
    return canvas;
}

Canvas drawCategoryIcon(const char* key, int group) {
    Canvas canvas(150, 124);
    cairo_t* cr = canvas.cr();
    Color c = group == 1 ? rgb(0xff7eb9) : group == 2 ? rgb(0xb48bff) : rgb(0x58c8f0);
    paintShape(cr, [](cairo_t* g) { roundRectPath(g, 6, 6, 138, 112, 30); }, {lighter(c, 0.55), c, 4, true, true, false, darker(c, 0.3)});
    // The group number counts from 1 here, while the enum value passed on is one lower.
    const Category& cat = category(Group(group - 1), key);
    Canvas thumb = drawThumbnail(cat, cat.key == std::string("hair") ? 1 : 2, 1);
    cairo_save(cr);
    // Moving before scaling keeps the offset in icon pixels. The thumbnail becomes 92 square
    // around (75, 62), covering 16 to 108 vertically, inside the plate's 6 to 118.
    cairo_translate(cr, 75 - 46, 62 - 46);
    cairo_scale(cr, 92.0 / kThumbSize, 92.0 / kThumbSize);
    cairo_set_source_surface(cr, thumb.surface(), 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    return canvas;
}

Canvas drawHighlight(int kind) {
    Canvas canvas(150, 150);
    cairo_t* cr = canvas.cr();
    Color c = kind == 1 ? rgb(0xc28bff) : kind == 2 ? rgb(0xffd54a) : rgb(0xff8cc6);
    // The glow is strongest within radius 30 and fades to nothing at 75, passing 0.475 at radius
    // 52.5. Since 75 is also half the picture's width, the light is gone where it meets the edges
    // and no hard border shows.
    cairo_pattern_t* glow = cairo_pattern_create_radial(75, 75, 30, 75, 75, 75);
    cairo_pattern_add_color_stop_rgba(glow, 0, c.r, c.g, c.b, 0.95);
    cairo_pattern_add_color_stop_rgba(glow, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, glow);
    roundRectPath(cr, 0, 0, 150, 150, 40);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    for (auto [x, y] : {std::pair{16.0, 18.0}, {134.0, 22.0}, {128.0, 132.0}, {20.0, 128.0}}) drawSparkle(cr, x, y, 12, kWhite);
    return canvas;
}

// Centres the bubble over the princess unless that would push it past the margin. With a half
// width of 180 including the margin, a princess at 120 gets a bubble centred on 180. Princess
// numbers start at 1, and the design must be at least twice half wide, because clamp needs its
// bounds in order.
double talkBubbleCentreX(int princess) {
    const double half = kTalkBubbleW / 2.0 + kTalkMargin;
    return std::clamp(kSelectionPrincessX[princess - 1], half, kDesignW - half);
}

// Returns the tip as a fraction of the bubble's width. It is 0.5 until clamping moves the bubble;
// one 300 wide, centred on 180 for a princess at 120, gives 0.3.
double talkBubbleTailTip(int princess) {
    return 0.5 + (kSelectionPrincessX[princess - 1] - talkBubbleCentreX(princess)) / kTalkBubbleW;
}

Canvas drawSpeechBubble(const char* text, Color color, int width, int height, double tailTip) {
    Canvas canvas(width, height);
    cairo_t* cr = canvas.cr();
    // The tail's base sits halfway between the middle and its point, so it leans towards the point.
    const double base = 0.5 + (tailTip - 0.5) / 2;
    // The tail starts 4 above the body's lower edge, so the two pieces overlap without a gap. A
    // tip at 0.3 puts the base at 0.4, with its corners at 0.325 and 0.475 of the width.
    paintShape(cr, [&](cairo_t* g) {
        roundRectPath(g, 6, 6, width - 12, height - 46, 36);
        cairo_move_to(g, width * (base - 0.075), height - 44);
        cairo_line_to(g, width * tailTip, height - 8);
        cairo_line_to(g, width * (base + 0.075), height - 44);
        cairo_close_path(g);
    }, {rgb(0xffffff), lighter(color, 0.8), 5, true, false});
    // The text stays clear of the outline and the hearts in the top corners.
    const double size = fitLabelSize(cr, text, std::min(44.0, height * 0.28), width - 112);
    // Subtracting 40 leaves the tail out of the centring: at height 180 the text sits at 70, close
    // to the middle of a body that spans 6 to 140.
    drawLabel(cr, text, width / 2.0, (height - 40) / 2.0, size, color, rgb(0xffffff), 5);
    for (auto x : {28.0, width - 28.0}) paintShape(cr, [&](cairo_t* g) { heartPath(g, x, 34, 22); }, {color, {-1, 0, 0, 0}, 2, false, true});
    return canvas;
}

Canvas drawNumber(int n) {
    Canvas canvas(96, 96);
    cairo_t* cr = canvas.cr();
    paintShape(cr, [](cairo_t* g) { starPath(g, 48, 50, 46, 30, 8, -90); }, {rgb(0xffd54a), rgb(0xffa62b), 4, true, true});
    // The formatted string is a temporary that lives until the end of this statement, long enough
    // for the label call.
    drawLabel(cr, format("%d", n).c_str(), 48, 50, 46, rgb(0xffffff), rgb(0xd0641a), 6);
    return canvas;
}

namespace {

void sky(cairo_t* cr, Color top, Color bottom) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, kDesignH);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
}

// The outline starts below the picture and overshoots the sides by 10, so its ends stay out of
// view. Here y is the middle of the wave: 980 with an amplitude of 30 keeps the ridge between 950
// and 1010. Dividing x by 160 makes the wave repeat about every 1005 units, and phase slides it
// sideways.
void hill(cairo_t* cr, double y, double amp, Color c, double phase) {
    paintShape(cr, [&](cairo_t* g) {
        cairo_move_to(g, -10, kDesignH + 10);
        for (int x = -10; x <= kDesignW + 10; x += 8) cairo_line_to(g, x, y + amp * std::sin(x / 160.0 + phase));
        cairo_line_to(g, kDesignW + 10, kDesignH + 10);
        cairo_close_path(g);
    }, {c, darker(c, 0.15), 0, false, false});
}

void cloud(cairo_t* cr, double x, double y, double s) {
    // The three ellipses form one path, so their overlaps are not blended twice and the
    // translucent cloud stays even.
    paintShape(cr, [&](cairo_t* g) {
        ellipsePath(g, x, y, 60 * s, 34 * s);
        ellipsePath(g, x - 50 * s, y + 10 * s, 40 * s, 26 * s);
        ellipsePath(g, x + 52 * s, y + 8 * s, 44 * s, 28 * s);
    }, {withAlpha(kWhite, 0.9), withAlpha(rgb(0xeef0ff), 0.9), 0, false, false});
}

// Calls draw count times with positions from a small generator seeded by the caller, so a given
// seed repeats its layout. Unsigned arithmetic wraps by definition, and keeping the upper 24 bits
// yields values from 0 up to but excluding 1. Each item takes its x first and then its y; swapping
// these or adding another draw would move the whole scene.
void scatter(cairo_t* cr, int count, int seed, double y0, double y1, const std::function<void(double, double, int)>& draw) {
    unsigned state = 2166136261u ^ unsigned(seed);
    auto next = [&] { state = state * 1664525u + 1013904223u; return (state >> 8) / double(1 << 24); };
    for (int i = 0; i < count; ++i) {
        double x = next() * kDesignW, y = y0 + next() * (y1 - y0);
        draw(x, y, i);
    }
}

}  // namespace

Canvas drawBackground(const std::string& theme) {
    Canvas canvas(kDesignW, kDesignH);
    cairo_t* cr = canvas.cr();
    // The last character is read as a digit, so "stage2" gives 2 and the theme must not be empty.
    // Names without a digit give numbers far from 1 to 3, such as 53 for "welcome", and take the
    // default colours further down.
    int princess = theme.back() - '0';
    if (theme.rfind("stage", 0) == 0) {
        Color base = princess == 1 ? rgb(0xff9ccc) : princess == 2 ? rgb(0x8fe0a0) : rgb(0xa99bff);
        sky(cr, darker(base, 0.3), lighter(base, 0.25));
        for (int i = 0; i < 5; ++i) {  // spotlights
            // The five beams start 40 apart at the top and land 260 apart. Each is filled
            // separately at 0.08, so they brighten where they cross: two layers reach about 0.15.
            cairo_move_to(cr, kDesignW / 2.0 + (i - 2) * 40, -10);
            cairo_line_to(cr, kDesignW / 2.0 + (i - 2) * 260 - 120, kDesignH * 0.8);
            cairo_line_to(cr, kDesignW / 2.0 + (i - 2) * 260 + 120, kDesignH * 0.8);
            cairo_close_path(cr);
            cairo_set_source_rgba(cr, 1, 1, 0.9, 0.08);
            cairo_fill(cr);
        }
        scatter(cr, 40, princess, 0, kDesignH * 0.7, [&](double x, double y, int i) {
            if (princess == 1) drawFlower(cr, x, y, 10 + i % 3 * 4, 5, withAlpha(lighter(base, 0.3), 0.7), rgb(0xffe066, 0.7));
            else if (princess == 2) drawSparkle(cr, x, y, 8 + i % 3 * 3, withAlpha(rgb(0xd8ffb0), 0.8));
            else drawSparkle(cr, x, y, 8 + i % 3 * 3, withAlpha(kWhite, 0.8));
        });
        paintShape(cr, [](cairo_t* g) { ellipsePath(g, kDesignW / 2.0, kDesignH * 0.86, 420, 120); }, {lighter(base, 0.3), darker(base, 0.2), 6, true, true});
        return canvas;
    }
    if (theme == "show") {
        // Theatre curtains framing a transparent stage.
        for (int side = 0; side < 2; ++side) {
            cairo_save(cr);
            if (side) mirrorX(cr, kDesignW / 2.0);
            // No sky is painted for this theme, which is what keeps the middle transparent. The
            // second pass mirrors the left curtain.
            paintShape(cr, [](cairo_t* g) { smoothClosed(g, {{-20, -20}, {200, -20}, {170, 300}, {90, 700}, {120, 1100}, {-20, 1380}}); },
                       {rgb(0xd6336c), rgb(0x8a1a48), 5, true, true});
            cairo_restore(cr);
        }
        paintShape(cr, [](cairo_t* g) {
            cairo_move_to(g, -10, -10); cairo_line_to(g, kDesignW + 10, -10); cairo_line_to(g, kDesignW + 10, 80);
            // Scallops run from right to left, each curve starting where the last one ended, 96
            // further right. Control points at 140 pull the hem from 80 down to 125 at its lowest.
            for (int i = 8; i >= 0; --i) cairo_curve_to(g, i * 96 + 80, 140, i * 96 + 16, 140, i * 96, 80);
            cairo_close_path(g);
        }, {rgb(0xe64980), rgb(0xa61e4d), 5, true, true});
        return canvas;
    }
    // Outdoor scenery: welcome, main, game01..03 and the loading screens.
    Color top = rgb(0x9fdcff), bottom = rgb(0xfff0fb);
    Color land = rgb(0x8fe08a);
    // The comma puts both assignments under the condition, so a theme without a matching digit
    // keeps the default sky and land.
    if (princess == 1) top = rgb(0xffc6e2), land = rgb(0xa6e89a);
    if (princess == 2) top = rgb(0xb8f0c8), land = rgb(0x6fcf7f);
    if (princess == 3) top = rgb(0xc9b8ff), land = rgb(0x9fd6ff);
    sky(cr, top, bottom);
    if (theme.rfind("loading", 0) == 0) {
        // Loading screens stop at the sky and sparkles. The added 10 gives them a different layout
        // from the stage with the same number.
        scatter(cr, 60, princess + 10, 0, kDesignH, [&](double x, double y, int i) { drawSparkle(cr, x, y, 6 + i % 4 * 3, withAlpha(kWhite, 0.8)); });
        return canvas;
    }
    paintShape(cr, [](cairo_t* g) { ellipsePath(g, 640, 170, 70, 70); }, {rgb(0xfff3a0), rgb(0xffd54a), 0, false, false});
    cloud(cr, 180, 180, 1.2);
    cloud(cr, 560, 320, 0.9);
    if (theme == "welcome") {  // a rainbow and a castle on the hill
        Color bands[] = {rgb(0xff6b6b), rgb(0xffa94d), rgb(0xffe066), rgb(0x69db7c), rgb(0x4dabf7), rgb(0x9775fa)};
        for (int i = 0; i < 6; ++i) {
            // Radii shrink by 22, the same as the line width, so the bands touch without
            // overlapping. Each stroke clears the path; otherwise the next arc would be joined to
            // the previous one by a line.
            cairo_arc(cr, kDesignW / 2.0, 900, 520 - i * 22, kPi, 2 * kPi);
            setColor(cr, withAlpha(bands[i], 0.55));
            cairo_set_line_width(cr, 22);
            cairo_stroke(cr);
        }
        for (int i = 0; i < 3; ++i) {
            double x = 260 + i * 124, h = i == 1 ? 300 : 220;
            // Towers stand at x = 260, 384 and 508, the middle one taller. Their walls start at
            // 860 - h and the roof's eaves reach 866 - h, so the roof covers the top edge.
            paintShape(cr, [&](cairo_t* g) { roundRectPath(g, x - 40, 860 - h, 80, h + 40, 10); }, {rgb(0xffe3f1), rgb(0xf3b5d6), 4, true, false});
            paintShape(cr, [&](cairo_t* g) { cairo_move_to(g, x - 56, 866 - h); cairo_line_to(g, x, 760 - h); cairo_line_to(g, x + 56, 866 - h); cairo_close_path(g); },
                       {rgb(0xa57bff), {-1, 0, 0, 0}, 4, true, true});
            // The rows depend on the tower's height: the middle one gets windows at 600, 690 and
            // 780, the side ones at 680 and 770.
            for (double wy = 900 - h; wy < 800; wy += 90)  // arched windows
                paintShape(cr, [&](cairo_t* g) { cairo_move_to(g, x - 14, wy + 40); cairo_line_to(g, x - 14, wy + 14); cairo_arc(g, x, wy + 14, 14, kPi, 2 * kPi); cairo_line_to(g, x + 14, wy + 40); cairo_close_path(g); },
                           {rgb(0x8fd3ff), {-1, 0, 0, 0}, 3, false, true});
            paintShape(cr, [&](cairo_t* g) { ellipsePath(g, x, 760 - h, 7, 7); }, {rgb(0xffd54a), {-1, 0, 0, 0}, 2, false, true});
        }
        paintShape(cr, [](cairo_t* g) { cairo_move_to(g, 354, 900); cairo_line_to(g, 354, 840); cairo_arc(g, 384, 840, 30, kPi, 2 * kPi); cairo_line_to(g, 414, 900); cairo_close_path(g); },
                   {rgb(0xd08a5a), {-1, 0, 0, 0}, 4, false, true});
    }
    // The paler hill is painted first so the nearer one overlaps it and the scene gains depth.
    // Plants are scattered afterwards to stand in front of both.
    hill(cr, 980, 30, lighter(land, 0.25), 0.5);
    hill(cr, 1090, 40, land, 2.0);
    scatter(cr, 26, princess + 3, 1040, 1340, [&](double x, double y, int i) {
        if (princess == 2) paintShape(cr, [&](cairo_t* g) { smoothClosed(g, {{x, y - 18}, {x + 10, y}, {x, y + 14}, {x - 10, y}}); }, {rgb(0x3fae5a), {-1, 0, 0, 0}, 2, false, true});
        else drawFlower(cr, x, y, 12 + i % 3 * 4, 5, itemColor(i + 1), rgb(0xffe066));
    });
    if (princess == 3)
        scatter(cr, 6, 99, 300, 900, [&](double x, double y, int) { Canvas e = drawEmblem(3, 60); cairo_set_source_surface(cr, e.surface(), x, y); cairo_paint(cr); });
    return canvas;
}

}  // namespace assetgen
