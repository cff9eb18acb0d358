// Paint.h — path builders and the cartoon look shared by every picture: gradient fill,
// dark outline, soft drop shadow and a gloss highlight. Callers build a path with a lambda.
#pragma once

#include "tools/assetgen/Canvas.h"

#include <functional>
#include <vector>

namespace assetgen {

struct Pt {
    double x = 0, y = 0;
};

using PathFn = std::function<void(cairo_t*)>;

struct Style {
    Color fill;
    Color fill2{-1, 0, 0, 0};  // gradient end; r < 0 means "fill darkened"
    double outline = 3;        // outline width, 0 for none
    bool shadow = true;
    bool gloss = true;
    bool radial = false;       // radial gradient from the upper left instead of top-to-bottom
    Color line{-1, 0, 0, 0};   // outline colour; r < 0 means "fill darkened"
};

void setColor(cairo_t* cr, Color c);
void paintShape(cairo_t* cr, const PathFn& path, const Style& style);
void strokeLine(cairo_t* cr, const PathFn& path, Color c, double width);

// Pattern over the current clip: 0 plain, 1 dots, 2 stripes, 3 stars, 4 hearts, 5 sparkles.
void overlayPattern(cairo_t* cr, int kind, Color c, double x0, double y0, double x1, double y1,
                    double scale = 1);

void smoothClosed(cairo_t* cr, const std::vector<Pt>& pts);
void smoothOpen(cairo_t* cr, const std::vector<Pt>& pts);
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
              double rotationDeg = -90);
void heartPath(cairo_t* cr, double cx, double cy, double size);
void flowerPath(cairo_t* cr, double cx, double cy, double radius, int petals, double petalDepth,
                double rotationDeg = 0);
void roundRectPath(cairo_t* cr, double x, double y, double w, double h, double r);
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);
void mirrorX(cairo_t* cr, double axisX);  // reflect the user space around x = axisX

// Draws a gem (faceted circle) and a flower with centre, both complete with style.
void drawGem(cairo_t* cr, double cx, double cy, double r, Color c);
void drawFlower(cairo_t* cr, double cx, double cy, double r, int petals, Color petal, Color centre);
void drawSparkle(cairo_t* cr, double cx, double cy, double r, Color c);

// Text with an outline, centred on (cx, cy), in the label font.
void drawLabel(cairo_t* cr, const char* text, double cx, double cy, double size, Color fill,
               Color outline, double outlineWidth = 4);
// The largest size up to `size` at which drawLabel's text is at most `maxWidth` wide.
double fitLabelSize(cairo_t* cr, const char* text, double size, double maxWidth);
// The label font for `text`, bold: DejaVu Sans for plain ASCII, Noto Sans CJK SC for anything
// else (Chinese); Cairo's toy text has no fallback, so one font must hold every character.
void selectLabelFont(cairo_t* cr, const char* text, double size);
// Whether the label font for `text` has all its characters; fontconfig silently gives another
// font when the CJK one is missing, and Cairo then draws empty boxes.
bool labelFontCovers(const char* text);

}  // namespace assetgen
