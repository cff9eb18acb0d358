// FramePlot.cpp — drawn with Cairo on white: a grey frame budget line, the times in blue, frames
// over the budget marked red.
#include "tools/benchreport/FramePlot.h"

#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <numeric>

namespace benchreport {
namespace {

// Draws the frame logs as panels stacked in one PNG, each 200 pixels high, so two logs make a 960
// by 400 picture. writeFramePlot owns the Cairo surface and context and hands each log to
// drawPanel with its top edge. The panels share that one context, so colour, line width and dash
// set for one stay in force until changed.
constexpr int kWidth = 960, kPanelHeight = 200, kLeft = 60, kRight = 20, kTop = 34, kBottom = 24;
constexpr double kBudgetMs = 1000.0 / 60;

// The log must hold at least one time: the maximum is dereferenced and the mean divides by the
// count. readFrameTimes keeps no empty log.
void drawPanel(cairo_t* cr, const FrameTimes& log, double top) {
    const double plotWidth = kWidth - kLeft - kRight, plotHeight = kPanelHeight - kTop - kBottom;
    const double worst = *std::max_element(log.milliseconds.begin(), log.milliseconds.end());
    const double mean = std::accumulate(log.milliseconds.begin(), log.milliseconds.end(), 0.0) / log.milliseconds.size();
    // Scaling to at least the budget keeps its line inside the frame: with a worst frame of 10 ms
    // the scale still ends at 18.3 ms.
    const double scaleMs = std::max(worst, kBudgetMs) * 1.1;
    // The divisor is at least 1, so a single frame lands on the left edge instead of dividing by
    // zero.
    auto x = [&](size_t frame) { return kLeft + plotWidth * frame / std::max<size_t>(1, log.milliseconds.size() - 1); };
    // Cairo's y grows downwards, hence the 1 minus: 0 ms lies on the bottom edge, scaleMs on the
    // top one.
    auto y = [&](double ms) { return top + kTop + plotHeight * (1 - ms / scaleMs); };

    char title[256];
    std::snprintf(title, sizeof title, "%s   %zu frames, mean %.2f ms, worst %.2f ms", log.name.c_str(),
                  log.milliseconds.size(), mean, worst);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_set_font_size(cr, 15);
    cairo_move_to(cr, kLeft, top + 22);
    cairo_show_text(cr, title);

    cairo_set_line_width(cr, 1);
    cairo_set_source_rgb(cr, 0.6, 0.6, 0.6);
    cairo_rectangle(cr, kLeft, top + kTop, plotWidth, plotHeight);
    cairo_stroke(cr);
    const double dash = 4;
    cairo_set_dash(cr, &dash, 1, 0);
    cairo_set_source_rgb(cr, 0.85, 0.2, 0.2);
    cairo_move_to(cr, kLeft, y(kBudgetMs));
    cairo_line_to(cr, kLeft + plotWidth, y(kBudgetMs));
    cairo_stroke(cr);
    // The dash stays set in the context, so without this the time line would be dashed too.
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_set_font_size(cr, 11);
    for (double ms : {0.0, kBudgetMs, scaleMs}) {
        char label[32];
        std::snprintf(label, sizeof label, "%.1f ms", ms);
        cairo_move_to(cr, 4, y(ms) + 4);
        cairo_show_text(cr, label);
    }

    cairo_set_source_rgb(cr, 0.15, 0.35, 0.8);
    cairo_set_line_width(cr, 1.5);
    for (size_t frame = 0; frame < log.milliseconds.size(); ++frame) {
        if (frame == 0)
            cairo_move_to(cr, x(frame), y(log.milliseconds[frame]));
        else
            cairo_line_to(cr, x(frame), y(log.milliseconds[frame]));
    }
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0.85, 0.2, 0.2);
    for (size_t frame = 0; frame < log.milliseconds.size(); ++frame)
        if (log.milliseconds[frame] > kBudgetMs) {
            cairo_arc(cr, x(frame), y(log.milliseconds[frame]), 2.5, 0, 6.2832);
            // Filling also clears the path; otherwise the next arc would be joined to this one by
            // a line.
            cairo_fill(cr);
        }
}

}  // namespace

bool writeFramePlot(const std::vector<FrameTimes>& logs, const std::filesystem::path& png) {
    if (logs.empty()) return false;
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kPanelHeight * static_cast<int>(logs.size()));
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    for (size_t i = 0; i < logs.size(); ++i) drawPanel(cr, logs[i], static_cast<double>(i * kPanelHeight));
    // The context goes first, but the surface lives on through its own reference until it is
    // written.
    cairo_destroy(cr);
    const bool written = cairo_surface_write_to_png(surface, png.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return written;
}

}  // namespace benchreport
