// DressArt.cpp — gowns (coat), sleeves, skirt pieces, belts, decorations, lights and the
// all-in-one dresses. Variation comes from the item number: colour, hem, neckline, pattern.
#include "tools/assetgen/Figure.h"
#include "tools/assetgen/ItemArt.h"
#include "tools/assetgen/Paint.h"

#include <cmath>

namespace assetgen {

using namespace figure;

namespace {

// Angles below are in radians; since y runs down, they turn clockwise on screen.
constexpr double kPi = 3.14159265358979323846;

// A hem from (x1, y) to (x0, y), right to left, in one of four styles.
void hemPath(cairo_t* cr, double x1, double x0, double y, int style) {
    // The current point must already be at (x1, y). Each wave goes left from a to b and ends 0.3
    // of its sag below y, where the next one starts. The sag follows half a sine, so with 7 waves
    // it peaks at 6 for the middle one (i = 3) and is about 1.3 at the ends, bowing the whole hem.
    int waves = 7;
    double step = (x1 - x0) / waves;
    for (int i = 0; i < waves; ++i) {
        double a = x1 - i * step, b = a - step, m = (a + b) / 2;
        double sag = 6 * std::sin((i + 0.5) / waves * kPi);
        switch (style) {
            case 1: cairo_curve_to(cr, a - step * 0.1, y + 26 + sag, b + step * 0.1, y + 26 + sag, b, y + sag * 0.3); break;
            case 2: cairo_line_to(cr, m, y + 26 + sag); cairo_line_to(cr, b, y + sag * 0.3); break;
            // Style 3 makes two lobes per wave that meet in a notch at the midpoint m.
            case 3: cairo_curve_to(cr, a, y + 40 + sag, m, y + 44 + sag, m, y + 12 + sag);
                    cairo_curve_to(cr, m, y + 44 + sag, b, y + 40 + sag, b, y + sag * 0.3); break;
            default: cairo_curve_to(cr, a - step / 3, y + 8 + sag, b + step / 3, y + 8 + sag, b, y + sag * 0.3); break;
        }
    }
}

// The gown: bodice with a neckline and a skirt flaring from the waist.
void gownPath(cairo_t* cr, int neckline, int hemStyle, double hemY, double flare) {
    // For necklines 0 and 1 the curve's lowest point is 399 + 0.75 * neckDip, so 18 gives 412.5
    // and 40 gives 429. Neckline 2 puts its centre point at 396 + 26 = 422.
    double neckDip = neckline == 0 ? 18 : neckline == 1 ? 40 : 26;
    cairo_move_to(cr, 232, 396);
    if (neckline == 2)  // sweetheart
        cairo_curve_to(cr, 250, 380, 292, 392, 300, 396 + neckDip), cairo_curve_to(cr, 308, 392, 350, 380, 368, 396);
    else
        cairo_curve_to(cr, 260, 400 + neckDip, 340, 400 + neckDip, 368, 396);
    // The outline goes down the right side, along the hem and up the left side, which mirrors the
    // right about x = 300. A changed x here needs its partner changed too: 352 pairs with 248, 380
    // with 220.
    cairo_curve_to(cr, 372, 460, 360, 540, 352, 598);
    cairo_curve_to(cr, 380, 700, 300 + flare, hemY - 120, 300 + flare + 12, hemY);
    hemPath(cr, 300 + flare + 12, 300 - flare - 12, hemY, hemStyle);
    cairo_curve_to(cr, 300 - flare, hemY - 120, 220, 700, 248, 598);
    cairo_curve_to(cr, 240, 540, 228, 460, 232, 396);
    cairo_close_path(cr);
}

void skirtFolds(cairo_t* cr, double hemY, double flare, Color c) {
    // Seven folds fan out from the waist. Flare 130 puts the outer two at about x 192 and 408 near
    // the hem, well inside its ends at 158 and 442.
    for (int i = -3; i <= 3; ++i) {
        double x = 300 + i * flare / 3.6;
        strokeLine(cr, [&](cairo_t* g) { smoothOpen(g, {{300 + i * 12.0, 620}, {300 + i * flare / 6.5, 760}, {x, hemY - 10}}); },
                   withAlpha(darker(c, 0.3), 0.35), 4);
    }
}

void drawGown(cairo_t* cr, int item, double hemY, double flare, bool ornate) {
    Color c = itemColor(item), c2 = itemColor(item, 3);
    // Integer divisions make the three choices step at different rates: item 4 gets neckline 1,
    // hem 1 and pattern 28 / 5 = 5, while item 5 gets neckline 2, hem 1 and pattern 7 % 6 = 1.
    int neckline = item % 3, hem = (item / 3) % 4, pattern = (item * 7 / 5) % 6;
    auto path = [&](cairo_t* g) { gownPath(g, neckline, hem, hemY, flare); };
    paintShape(cr, path, {c, darker(c, 0.25), 3.5, true, true});
    // The outline is run a second time as a clip, so the pattern, folds and second tier may reach
    // past it and still end at the gown's edge.
    cairo_save(cr);
    path(cr);
    cairo_clip(cr);
    overlayPattern(cr, pattern, withAlpha(lighter(c, 0.65), 0.55), 130, 600, 470, hemY + 40);
    skirtFolds(cr, hemY, flare, c);
    if (ornate) {  // a second, shorter tier
        paintShape(cr, [&](cairo_t* g) {
            cairo_move_to(g, 250, 600);
            cairo_line_to(g, 350, 600);
            cairo_curve_to(g, 380, 680, 300 + flare * 0.8, hemY - 240, 300 + flare * 0.8, hemY - 200);
            // The tier takes the next hem style, with 3 wrapping to 0, so it never matches the hem
            // below it.
            hemPath(g, 300 + flare * 0.8, 300 - flare * 0.8, hemY - 200, (hem + 1) % 4);
            cairo_curve_to(g, 300 - flare * 0.8, hemY - 240, 220, 680, 250, 600);
            cairo_close_path(g);
        }, {withAlpha(lighter(c2, 0.25), 0.85), withAlpha(c2, 0.85), 2.5, false, true});
    }
    // The clip has to end here: the waistband spans x 246 to 354, slightly more than the waist at
    // 248 to 352, and would lose its ends.
    cairo_restore(cr);
    // Waistband and a gem at the neckline.
    paintShape(cr, [](cairo_t* g) { roundRectPath(g, 246, 586, 108, 18, 9); }, {c2, {-1, 0, 0, 0}, 2, false, true});
    if (item % 2 == 0) drawGem(cr, 300, 430, 11, lighter(c2, 0.2));
    else drawFlower(cr, 300, 428, 13, 5, lighter(c2, 0.3), rgb(0xffe066));
}

void puffPath(cairo_t* cr) {
    // Left shoulder only; callers get the right one by mirroring about x = 300.
    smoothClosed(cr, {{236, 378}, {214, 368}, {190, 378}, {178, 404}, {184, 432}, {204, 444}, {226, 436}, {240, 412}});
}

void longSleevePath(cairo_t* cr, double endY, double bell) {
    // Left arm only, like the puff. bell moves the outer cuff corner out by its full value and the
    // inner one by 0.4 of it, so the cuff widens mostly away from the body.
    smoothClosed(cr, {{204, 420}, {180, 470}, {166, 560}, {160, 640}, {158 - bell, endY}, {192 + bell * 0.4, endY + 6},
                      {190, 640}, {194, 556}, {208, 470}, {228, 430}});
}

}  // namespace

Canvas drawCoat(int item) {
    Canvas canvas = figureCanvas(kCoat);
    // The hem length changes every two items: 1 is long (1040), 2 and 3 are short (950), 4 and 5
    // long again.
    double hemY = (item / 2) % 2 ? 950 : 1040;
    drawGown(canvas.cr(), item, hemY, 130 + (item % 4) * 8, false);
    return canvas;
}

Canvas drawDress(int item) {
    Canvas canvas = figureCanvas(kDress);
    cairo_t* cr = canvas.cr();
    // Dress 1 takes the colours and cut of gown number 21. c2 repeats the second colour drawGown
    // works out for that number, so the puffs match the waistband; keep both offsets equal.
    Color c2 = itemColor(item + 20, 3);
    drawGown(cr, item + 20, 1045, 168, true);
    for (int side = 0; side < 2; ++side) {
        // Without this save and restore the mirroring would stay on and flip the ornaments drawn
        // below.
        cairo_save(cr);
        if (side) mirrorX(cr, 300);
        paintShape(cr, puffPath, {lighter(c2, 0.15), {-1, 0, 0, 0}, 3, true, true});
        cairo_restore(cr);
    }
    for (int i = 0; i < 5; ++i) {
        // Five ornaments zigzag across the skirt, from x 220 to 380, with y 900 and 950 in turn.
        double x = 220 + i * 40, y = 900 + (i % 2) * 50;
        if (item % 3 == 0) drawSparkle(cr, x, y, 12, rgb(0xffffff, 0.9));
        else if (item % 3 == 1) drawFlower(cr, x, y, 14, 5, lighter(c2, 0.4), rgb(0xffe066));
        else drawGem(cr, x, y, 9, c2);
    }
    return canvas;
}

Canvas drawSleeve(int item) {
    Canvas canvas = figureCanvas(kSleeve);
    cairo_t* cr = canvas.cr();
    Color c = itemColor(item, 1);
    // Kind 0 is a puff alone, 1 and 2 a puff with a longer sleeve, 3 the ruffle alone. The pattern
    // moves on after a full round of kinds: item 5 has kind 1 and pattern 1.
    int kind = item % 4, pattern = (item / 4) % 6;
    for (int side = 0; side < 2; ++side) {
        cairo_save(cr);
        if (side) mirrorX(cr, 300);
        // The long part comes before the puff, which then covers its top end.
        if (kind == 1 || kind == 2) {
            double endY = kind == 1 ? 720 : 600, bell = kind == 2 ? 22 : 0;
            auto sleeve = [&](cairo_t* g) { longSleevePath(g, endY, bell); };
            paintShape(cr, sleeve, {withAlpha(lighter(c, 0.35), 0.8), withAlpha(c, 0.85), 2.5, false, true});
            // This inner save holds the clip, the outer one the mirroring. The clip is dropped
            // before the cuff, which for kind 1 spans x 152 to 196 and so overhangs the sleeve end
            // at 158 to 192.
            cairo_save(cr);
            sleeve(cr);
            cairo_clip(cr);
            overlayPattern(cr, pattern, withAlpha(lighter(c, 0.7), 0.6), 140, 400, 240, 760, 0.7);
            cairo_restore(cr);
            paintShape(cr, [&](cairo_t* g) { roundRectPath(g, 152 - bell, endY - 8, 44 + bell * 1.4, 16, 8); },
                       {darker(c, 0.1), {-1, 0, 0, 0}, 2, false, true});
        }
        if (kind == 3) {  // off-shoulder ruffle
            paintShape(cr, [](cairo_t* g) {
                smoothClosed(g, {{248, 392}, {214, 380}, {180, 396}, {170, 430}, {196, 444}, {222, 432}, {250, 420}});
            }, {c, {-1, 0, 0, 0}, 3, true, true});
        } else {
            paintShape(cr, puffPath, {c, {-1, 0, 0, 0}, 3, true, true});
            cairo_save(cr);
            puffPath(cr);
            cairo_clip(cr);
            overlayPattern(cr, pattern, withAlpha(lighter(c, 0.7), 0.6), 170, 360, 250, 450, 0.7);
            cairo_restore(cr);
            strokeLine(cr, [](cairo_t* g) { smoothOpen(g, {{198, 384}, {208, 410}, {204, 436}}); },
                       withAlpha(darker(c, 0.35), 0.5), 3);
        }
        cairo_restore(cr);
    }
    return canvas;
}

Canvas drawSkirtPiece(int item) {
    Canvas canvas(kSkirtPieceW, kSkirtPieceH);
    cairo_t* cr = canvas.cr();
    Color c = itemColor(item, 2);
    int kind = item % 5, pattern = (item / 5) % 6;
    // This picture has its own space from (0, 0), not figure coordinates. The outlines below hold
    // w and h by reference, so they must not outlive this call.
    double w = kSkirtPieceW, h = kSkirtPieceH;
    PathFn path;
    switch (kind) {
        case 0: path = [&](cairo_t* g) { smoothClosed(g, {{w / 2, 10}, {w * 0.78, h * 0.35}, {w * 0.86, h * 0.8}, {w / 2, h - 10}, {w * 0.14, h * 0.8}, {w * 0.22, h * 0.35}}); }; break;
        case 1: path = [&](cairo_t* g) { cairo_move_to(g, w * 0.3, 12); cairo_line_to(g, w * 0.7, 12);
                                         cairo_curve_to(g, w * 0.8, h * 0.4, w * 0.95, h * 0.7, w - 8, h - 40);
                                         hemPath(g, w - 8, 8, h - 40, 1);
                                         cairo_curve_to(g, w * 0.05, h * 0.7, w * 0.2, h * 0.4, w * 0.3, 12); cairo_close_path(g); }; break;
        // Setting the hem 40 above the bottom leaves room for its points: the middle one reaches
        // 200 + 26 + 6 = 232 of the 240 height.
        case 2: path = [&](cairo_t* g) { cairo_move_to(g, w * 0.25, 12); cairo_line_to(g, w * 0.75, 12);
                                         cairo_line_to(g, w - 6, h - 40); hemPath(g, w - 6, 6, h - 40, 2);
                                         cairo_close_path(g); }; break;
        case 3: path = [&](cairo_t* g) { smoothClosed(g, {{w / 2, 8}, {w * 0.9, h * 0.45}, {w * 0.62, h * 0.8}, {w / 2, h - 6}, {w * 0.38, h * 0.8}, {w * 0.1, h * 0.45}}); }; break;
        default: path = [&](cairo_t* g) { smoothClosed(g, {{w / 2, 30}, {w * 0.95, 12}, {w * 0.85, h * 0.55}, {w * 0.6, h - 10}, {w / 2, h * 0.7}, {w * 0.4, h - 10}, {w * 0.15, h * 0.55}, {w * 0.05, 12}}); }; break;
    }
    // Kind 2 is see-through and takes pattern 5 whatever its number gives: item 7 would otherwise
    // have pattern 1.
    double alpha = kind == 2 ? 0.75 : 1.0;
    paintShape(cr, path, {withAlpha(c, alpha), withAlpha(darker(c, 0.3), alpha), 3, true, true});
    cairo_save(cr);
    path(cr);
    cairo_clip(cr);
    overlayPattern(cr, kind == 2 ? 5 : pattern, withAlpha(lighter(c, 0.7), 0.65), 0, 0, w, h, 0.9);
    if (kind == 3 || kind == 0)
        strokeLine(cr, [&](cairo_t* g) { cairo_move_to(g, w / 2, 20); cairo_line_to(g, w / 2, h - 20); },
                   withAlpha(darker(c, 0.3), 0.6), 3);
    cairo_restore(cr);
    return canvas;
}

Canvas drawBelt(int item) {
    Canvas canvas(kBeltW, kBeltH);
    cairo_t* cr = canvas.cr();
    // Salts 4 and 9 land 11 places apart on the 12-colour wheel, so band and trimmings never share
    // a base colour.
    Color c = itemColor(item, 4), c2 = itemColor(item, 9);
    double w = kBeltW, h = kBeltH;
    // Both edges dip by the same 0.105 * h, about 8, in the middle, so the band stays about 21
    // high from end to end.
    paintShape(cr, [&](cairo_t* g) {
        cairo_move_to(g, 14, h * 0.36);
        cairo_curve_to(g, w * 0.35, h * 0.5, w * 0.65, h * 0.5, w - 14, h * 0.36);
        cairo_line_to(g, w - 14, h * 0.62);
        cairo_curve_to(g, w * 0.65, h * 0.76, w * 0.35, h * 0.76, 14, h * 0.62);
        cairo_close_path(g);
    }, {c, {-1, 0, 0, 0}, 2.5, true, true});
    double cx = w / 2, cy = h * 0.55;
    switch (item % 5) {
        case 0:
            // Both loops meet at (cx, cy); the gem is painted last to cover the join.
            for (int side = 0; side < 2; ++side) {
                cairo_save(cr);
                if (side) mirrorX(cr, cx);
                paintShape(cr, [&](cairo_t* g) { smoothClosed(g, {{cx, cy}, {cx - 34, cy - 24}, {cx - 40, cy + 4}, {cx - 30, cy + 22}}); },
                           {c2, {-1, 0, 0, 0}, 2.5, true, true});
                cairo_restore(cr);
            }
            drawGem(cr, cx, cy, 10, lighter(c2, 0.3));
            break;
        case 1: drawGem(cr, cx, cy, 20, c2); break;
        case 2: drawFlower(cr, cx, cy, 26, 6, c2, rgb(0xfff07a)); break;
        case 3: paintShape(cr, [&](cairo_t* g) { heartPath(g, cx, cy + 4, 30); }, {c2, {-1, 0, 0, 0}, 2.5, true, true, true}); break;
        default: paintShape(cr, [&](cairo_t* g) { starPath(g, cx, cy, 28, 12, 5); }, {rgb(0xffd34d), {-1, 0, 0, 0}, 2.5, true, true, true}); break;
    }
    // 36.0 has to be a double: a plain 36 would mix types in the braced list and not compile.
    for (double x : {36.0, w - 36})
        drawGem(cr, x, h * 0.55, 5, lighter(c2, 0.4));
    return canvas;
}

Canvas drawDecoration(int item) {
    Canvas canvas(kDecorationSize, kDecorationSize);
    cairo_t* cr = canvas.cr();
    Color c = itemColor(item, 5);
    double s = kDecorationSize, cx = s / 2, cy = s / 2;
    // Motifs repeat every 8 items and colours every 12, so the same pair returns after 24.
    switch (item % 8) {
        case 0:
            for (int side = 0; side < 2; ++side) {
                cairo_save(cr);
                if (side) mirrorX(cr, cx);
                paintShape(cr, [&](cairo_t* g) { smoothClosed(g, {{cx, cy}, {cx - 36, cy - 26}, {cx - 42, cy + 6}, {cx - 30, cy + 24}}); },
                           {c, {-1, 0, 0, 0}, 3, true, true});
                cairo_restore(cr);
            }
            paintShape(cr, [&](cairo_t* g) { ellipsePath(g, cx, cy, 11, 11); }, {darker(c, 0.1), {-1, 0, 0, 0}, 2.5, false, true, true});
            break;
        case 1: paintShape(cr, [&](cairo_t* g) { heartPath(g, cx, cy + 6, 44); }, {c, {-1, 0, 0, 0}, 3, true, true, true}); break;
        case 2: paintShape(cr, [&](cairo_t* g) { starPath(g, cx, cy + 2, 42, 18, 5); }, {c, {-1, 0, 0, 0}, 3, true, true, true}); break;
        case 3: drawGem(cr, cx, cy, 36, c); break;
        case 4: drawFlower(cr, cx, cy, 42, 5, c, rgb(0xffe066)); break;
        case 5:
            for (int side = 0; side < 2; ++side) {
                cairo_save(cr);
                if (side) mirrorX(cr, cx);
                // The wing stops 3 short of the centre, and its mirror image does too; the body is
                // painted last, over that gap.
                paintShape(cr, [&](cairo_t* g) { smoothClosed(g, {{cx - 3, cy - 4}, {cx - 30, cy - 36}, {cx - 44, cy - 14}, {cx - 30, cy + 4}, {cx - 38, cy + 28}, {cx - 16, cy + 34}, {cx - 3, cy + 10}}); },
                           {c, {-1, 0, 0, 0}, 3, true, true, true});
                cairo_restore(cr);
            }
            paintShape(cr, [&](cairo_t* g) { ellipsePath(g, cx, cy + 2, 5, 24); }, {darker(c, 0.5), {-1, 0, 0, 0}, 0, false, false});
            break;
        case 6:
            for (int i = 0; i < 3; ++i) {
                // Angles of -90, 30 and 150 degrees put one ball on top and two below.
                double a = i * 2 * kPi / 3 - kPi / 2;
                paintShape(cr, [&](cairo_t* g) { ellipsePath(g, cx + 20 * std::cos(a), cy + 20 * std::sin(a), 17, 17); },
                           {lighter(c, 0.6), lighter(c, 0.2), 2, true, true, true});
            }
            break;
        default:
            paintShape(cr, [&](cairo_t* g) {
                // The outer arc passes through the left side to a tip near (66, 12), where the
                // inner arc starts back. Their leftmost points are x 8 and 36, leaving a crescent
                // about 28 wide.
                cairo_arc(g, cx, cy, 40, 0.35 * kPi, 1.65 * kPi);
                cairo_arc_negative(g, cx + 18, cy - 6, 30, 1.5 * kPi, 0.4 * kPi);
                cairo_close_path(g);
            }, {rgb(0xffd84d), {-1, 0, 0, 0}, 3, true, true, true});
            drawSparkle(cr, cx + 24, cy + 18, 10, c);
            break;
    }
    return canvas;
}

Canvas drawLight(int item) {
    Canvas canvas(kLightSize, kLightSize);
    cairo_t* cr = canvas.cr();
    // Ten hues, 36 degrees apart, before they repeat. Item 2 already passes 372, so hsv must
    // accept angles past 360.
    Color c = hsv(item * 36 + 300, 0.55, 1.0);
    double s = kLightSize, cx = s / 2;
    // The glow fades to alpha 0 at half the picture's width, so no square edge shows.
    cairo_pattern_t* glow = cairo_pattern_create_radial(cx, cx, 0, cx, cx, s / 2);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 1, 0.95);
    cairo_pattern_add_color_stop_rgba(glow, 0.25, c.r, c.g, c.b, 0.75);
    cairo_pattern_add_color_stop_rgba(glow, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    cairo_pattern_destroy(glow);
    drawSparkle(cr, cx, cx, s * 0.36, rgb(0xffffff, 0.9));
    // Four to seven small sparkles on a ring of radius 51; adding item turns the ring differently
    // for each light.
    for (int i = 0; i < 4 + item % 4; ++i) {
        double a = i * 2.1 + item;
        drawSparkle(cr, cx + s * 0.3 * std::cos(a), cx + s * 0.3 * std::sin(a), 8 + (i % 3) * 3, rgb(0xffffff, 0.85));
    }
    return canvas;
}

}  // namespace assetgen
