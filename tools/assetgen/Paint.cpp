// Paint.cpp — the shared cartoon look and the small path builders.
#include "tools/assetgen/Paint.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace assetgen {

namespace {
// Adds shapes to a Cairo context's current path and paints them in a common style. The path
// builders only append points; paintShape(), strokeLine() and the draw functions fill or stroke
// them, which empties the path again. Cairo's save and restore cover the transform, colour, clip
// and font but not the path, so a builder may transform inside a save and still leave its points
// behind. The label functions share one font choice, so measuring and drawing agree. Here y grows
// downwards, unlike in the layout files.
constexpr double kPi = 3.14159265358979323846;
}

void setColor(cairo_t* cr, Color c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

// Calls `path` up to five times: three for the shadow, once for the fill and once after the gloss.
// It must therefore add the same shape on each call and leave no lasting change in the context.
// The current path should be empty on entry, since nothing clears it before the first call.
void paintShape(cairo_t* cr, const PathFn& path, const Style& style) {
    cairo_save(cr);
    if (style.shadow) {
        // Three faint copies make a soft edge, the farthest first at (2.4, 4.8) and the nearest at
        // (0.8, 1.6). Where they overlap under an opaque fill, the darkness adds up to 1 - 0.93^3,
        // about 0.2.
        for (int i = 3; i >= 1; --i) {
            cairo_save(cr);
            // Must come before path(): Cairo transforms points as they are added, so a later
            // translate would not move them.
            cairo_translate(cr, i * 0.8, i * 1.6);
            path(cr);
            cairo_set_source_rgba(cr, 0.2, 0.05, 0.25, 0.07 * style.fill.a);
            cairo_fill(cr);
            cairo_restore(cr);
        }
    }
    path(cr);
    double x0, y0, x1, y1;
    cairo_fill_extents(cr, &x0, &y0, &x1, &y1);
    Color end = style.fill2.r < 0 ? darker(style.fill, 0.28) : style.fill2;
    // The radial form starts from a point 35 percent across and 30 percent down the shape's box. A
    // 100 x 50 box at the origin gives centre (35, 15) and radius 90.
    cairo_pattern_t* gradient =
        style.radial ? cairo_pattern_create_radial(x0 + (x1 - x0) * 0.35, y0 + (y1 - y0) * 0.3, 0,
                                                   x0 + (x1 - x0) * 0.35, y0 + (y1 - y0) * 0.3,
                                                   std::max(x1 - x0, y1 - y0) * 0.9)
                     : cairo_pattern_create_linear(0, y0, 0, y1);
    Color start = lighter(style.fill, 0.18);
    cairo_pattern_add_color_stop_rgba(gradient, 0, start.r, start.g, start.b, style.fill.a);
    cairo_pattern_add_color_stop_rgba(gradient, 0.55, style.fill.r, style.fill.g, style.fill.b,
                                      style.fill.a);
    // An end colour with alpha 0 takes the fill's alpha instead.
    cairo_pattern_add_color_stop_rgba(gradient, 1, end.r, end.g, end.b, end.a > 0 ? end.a : style.fill.a);
    cairo_set_source(cr, gradient);
    // Keeps the path, which the gloss clip or the outline still needs.
    cairo_fill_preserve(cr);
    // The context holds its own reference to the pattern, so ours can be dropped here.
    cairo_pattern_destroy(gradient);
    if (style.gloss) {
        cairo_save(cr);
        cairo_clip_preserve(cr);
        // The shape now lives on as the clip; without clearing the path, the fill below would
        // paint the whole shape white and not just the ellipse.
        cairo_new_path(cr);
        ellipsePath(cr, x0 + (x1 - x0) * 0.38, y0 + (y1 - y0) * 0.2, (x1 - x0) * 0.3, (y1 - y0) * 0.12);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.28 * style.fill.a);
        cairo_fill(cr);
        cairo_restore(cr);
        // Filling the ellipse used up the path, so the shape is built again for the outline.
        path(cr);
    }
    if (style.outline > 0) {
        Color line = style.line.r < 0 ? darker(style.fill, 0.55) : style.line;
        // The outline is more solid than a translucent fill: a fill alpha of 0.5 gives 0.8.
        cairo_set_source_rgba(cr, line.r, line.g, line.b, std::min(1.0, style.fill.a + 0.3));
        cairo_set_line_width(cr, style.outline);
        cairo_stroke(cr);
    }
    // With no outline the shape is still the current path and would join whatever the caller draws
    // next.
    cairo_new_path(cr);
    cairo_restore(cr);
}

void strokeLine(cairo_t* cr, const PathFn& path, Color c, double width) {
    cairo_save(cr);
    path(cr);
    setColor(cr, c);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void overlayPattern(cairo_t* cr, int kind, Color c, double x0, double y0, double x1, double y1,
                    double scale) {
    if (kind == 0) return;
    cairo_save(cr);
    setColor(cr, c);
    // `scale` must be above 0, or the loops below never advance.
    double step = 26 * scale;
    int row = 0;
    for (double y = y0; y < y1 + step; y += step, ++row) {
        // Odd rows start half a step in, 13 points at scale 1, which staggers the pattern. Both
        // loops run past the box, so the caller's clip has to trim the edges.
        for (double x = x0 + (row % 2) * step / 2; x < x1 + step; x += step) {
            switch (kind) {
                case 1: ellipsePath(cr, x, y, 4.5 * scale, 4.5 * scale); cairo_fill(cr); break;
                case 3: starPath(cr, x, y, 7 * scale, 3 * scale, 5); cairo_fill(cr); break;
                case 4: heartPath(cr, x, y, 9 * scale); cairo_fill(cr); break;
                case 5: drawSparkle(cr, x, y, 6 * scale, c); break;
                default: break;
            }
        }
    }
    if (kind == 2) {
        cairo_set_line_width(cr, 6 * scale);
        // Stripes rise to the right at 45 degrees, so they start one box height to the left to
        // reach the upper-left corner. In a 100 x 50 box at the origin the first runs from (-50,
        // 50) to (0, 0).
        for (double x = x0 - (y1 - y0); x < x1; x += step) {
            cairo_move_to(cr, x, y1);
            cairo_line_to(cr, x + (y1 - y0), y0);
        }
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

// Draws a Catmull-Rom curve as Bezier pieces: it passes through each point, heading parallel to
// the line between that point's neighbours. Fewer than three points add nothing.
void smoothClosed(cairo_t* cr, const std::vector<Pt>& p) {
    size_t n = p.size();
    if (n < 3) return;
    cairo_move_to(cr, p[0].x, p[0].y);
    for (size_t i = 0; i < n; ++i) {
        // Adding n before subtracting keeps the unsigned index from wrapping below zero; with four
        // points, i = 0 gives p[3].
        const Pt& a = p[(i + n - 1) % n];
        const Pt& b = p[i];
        const Pt& c = p[(i + 1) % n];
        const Pt& d = p[(i + 2) % n];
        cairo_curve_to(cr, b.x + (c.x - a.x) / 6, b.y + (c.y - a.y) / 6, c.x - (d.x - b.x) / 6,
                       c.y - (d.y - b.y) / 6, c.x, c.y);
    }
    cairo_close_path(cr);
}

void smoothOpen(cairo_t* cr, const std::vector<Pt>& p) {
    size_t n = p.size();
    if (n < 2) return;
    cairo_move_to(cr, p[0].x, p[0].y);
    for (size_t i = 0; i + 1 < n; ++i) {
        // The ends have no outer neighbour, so the end point stands in for it. Two points alone
        // thus give a straight line.
        const Pt& a = p[i == 0 ? 0 : i - 1];
        const Pt& b = p[i];
        const Pt& c = p[i + 1];
        const Pt& d = p[i + 2 < n ? i + 2 : n - 1];
        cairo_curve_to(cr, b.x + (c.x - a.x) / 6, b.y + (c.y - a.y) / 6, c.x - (d.x - b.x) / 6,
                       c.y - (d.y - b.y) / 6, c.x, c.y);
    }
}

void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
              double rotationDeg) {
    for (int i = 0; i < points * 2; ++i) {
        double r = i % 2 ? inner : outer;
        // Corners alternate between the two radii, 36 degrees apart for five points. The default
        // of -90 degrees puts the first tip at the top.
        double a = (rotationDeg + i * 180.0 / points) * kPi / 180;
        double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        if (i == 0) cairo_move_to(cr, x, y); else cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

void heartPath(cairo_t* cr, double cx, double cy, double s) {
    // Starts at the bottom tip, goes up the left side to the notch and comes down the right. For s
    // = 100 the tip is 45 below the centre and the notch 35 above.
    cairo_move_to(cr, cx, cy + s * 0.45);
    cairo_curve_to(cr, cx - s * 1.1, cy - s * 0.2, cx - s * 0.5, cy - s * 0.95, cx, cy - s * 0.35);
    cairo_curve_to(cr, cx + s * 0.5, cy - s * 0.95, cx + s * 1.1, cy - s * 0.2, cx, cy + s * 0.45);
    cairo_close_path(cr);
}

void flowerPath(cairo_t* cr, double cx, double cy, double radius, int petals, double depth,
                double rotationDeg) {
    int steps = petals * 24;
    for (int i = 0; i <= steps; ++i) {
        double a = i * 2 * kPi / steps + rotationDeg * kPi / 180;
        // The absolute cosine peaks `petals` times per turn, for odd counts too. With radius 100
        // and depth 0.55 the edge swings between 45 and 100; the power of 0.8 makes the petals
        // fuller.
        double r = radius * (1 - depth + depth * std::pow(std::fabs(std::cos(a * petals / 2)), 0.8));
        double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        if (i == 0) cairo_move_to(cr, x, y); else cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

void roundRectPath(cairo_t* cr, double x, double y, double w, double h, double r) {
    // A radius above half the shorter side would make the corners overlap. For 100 x 40, r = 30
    // becomes 20 and gives a pill.
    r = std::min(r, std::min(w, h) / 2);
    // Stops Cairo from drawing a line from an earlier point to the first corner.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 1.5 * kPi);
    cairo_close_path(cr);
}

void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    // Scaling by zero would put the whole context into an error state, and later drawing would be
    // lost.
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_close_path(cr);
    cairo_restore(cr);
}

// Maps x to 2 * axisX - x: around 100, 130 becomes 70. It stays in force until the caller restores
// the context.
void mirrorX(cairo_t* cr, double axisX) {
    cairo_translate(cr, axisX, 0);
    cairo_scale(cr, -1, 1);
    cairo_translate(cr, -axisX, 0);
}

void drawGem(cairo_t* cr, double cx, double cy, double r, Color c) {
    paintShape(cr, [&](cairo_t* g) { starPath(g, cx, cy, r, r * 0.92, 8, -90); },
               {c, lighter(c, 0.1), std::max(1.5, r * 0.12), true, true, true});
    cairo_save(cr);
    // Turned by 22.5 degrees from the rim, so its tips point at the rim's inner corners.
    starPath(cr, cx, cy, r * 0.55, r * 0.5, 8, -67.5);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_fill(cr);
    ellipsePath(cr, cx - r * 0.3, cy - r * 0.35, r * 0.22, r * 0.14);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
    cairo_fill(cr);
    cairo_restore(cr);
}

void drawFlower(cairo_t* cr, double cx, double cy, double r, int petals, Color petal, Color centre) {
    paintShape(cr, [&](cairo_t* g) { flowerPath(g, cx, cy, r, petals, 0.55); },
               {petal, darker(petal, 0.2), std::max(1.5, r * 0.07), true, true, true});
    paintShape(cr, [&](cairo_t* g) { ellipsePath(g, cx, cy, r * 0.3, r * 0.3); },
               {centre, {-1, 0, 0, 0}, std::max(1.0, r * 0.05), false, true, true});
}

void drawSparkle(cairo_t* cr, double cx, double cy, double r, Color c) {
    cairo_save(cr);
    cairo_move_to(cr, cx, cy - r);
    // Both control points sit at the same spot near the centre, which pulls the sides in and
    // leaves four thin tips.
    cairo_curve_to(cr, cx + r * 0.12, cy - r * 0.12, cx + r * 0.12, cy - r * 0.12, cx + r, cy);
    cairo_curve_to(cr, cx + r * 0.12, cy + r * 0.12, cx + r * 0.12, cy + r * 0.12, cx, cy + r);
    cairo_curve_to(cr, cx - r * 0.12, cy + r * 0.12, cx - r * 0.12, cy + r * 0.12, cx - r, cy);
    cairo_curve_to(cr, cx - r * 0.12, cy - r * 0.12, cx - r * 0.12, cy - r * 0.12, cx, cy - r);
    cairo_close_path(cr);
    setColor(cr, c);
    cairo_fill(cr);
    cairo_restore(cr);
}

void selectLabelFont(cairo_t* cr, const char* text, double size) {
    // One non-ASCII byte switches the whole text, so "5 天" takes its digit from the CJK font as
    // well. The cast is needed because char may be signed.
    bool ascii = std::all_of(text, text + std::strlen(text), [](char c) { return uint8_t(c) < 0x80; });
    cairo_select_font_face(cr, ascii ? "DejaVu Sans" : "Noto Sans CJK SC", CAIRO_FONT_SLANT_NORMAL,
                           CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
}

bool labelFontCovers(const char* text) {
    Canvas probe(1, 1);
    selectLabelFont(probe.cr(), text, 40);
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    // With a null start pointer Cairo allocates the glyph array, which is freed below. Glyph index
    // 0 stands for a missing character.
    cairo_status_t status = cairo_scaled_font_text_to_glyphs(cairo_get_scaled_font(probe.cr()), 0, 0, text, -1,
                                                             &glyphs, &count, nullptr, nullptr, nullptr);
    bool covered = status == CAIRO_STATUS_SUCCESS &&
                   std::none_of(glyphs, glyphs + count, [](const cairo_glyph_t& g) { return g.index == 0; });
    cairo_glyph_free(glyphs);
    return covered;
}

double fitLabelSize(cairo_t* cr, const char* text, double size, double maxWidth) {
    cairo_save(cr);
    selectLabelFont(cr, text, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text, &ext);
    cairo_restore(cr);
    // Takes width as proportional to size: text 600 wide at size 40 with a limit of 300 gets size
    // 20. The outline is not counted.
    return ext.width > maxWidth ? size * maxWidth / ext.width : size;
}

void drawLabel(cairo_t* cr, const char* text, double cx, double cy, double size, Color fill,
               Color outline, double outlineWidth) {
    cairo_save(cr);
    selectLabelFont(cr, text, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text, &ext);
    // The bearings lead from the text origin to the ink, so removing them centres the visible ink.
    // With width 100 and x bearing 4 around cx = 200, the origin is 146 and the ink spans 150 to
    // 250.
    cairo_move_to(cr, cx - ext.width / 2 - ext.x_bearing, cy - ext.height / 2 - ext.y_bearing);
    cairo_text_path(cr, text);
    if (outlineWidth > 0) {
        setColor(cr, outline);
        cairo_set_line_width(cr, outlineWidth);
        // Stroked before the fill, so an opaque fill covers the inner half of the outline and the
        // letters keep their full weight.
        cairo_stroke_preserve(cr);
    }
    setColor(cr, fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace assetgen
