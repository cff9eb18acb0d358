// contactsheet — lays PNG pictures out in a grid, each scaled into its cell with its file name
// underneath, and writes the sheet as one PNG. Used by scripts/tour.
//
//   contactsheet OUT.png COLUMNS CELL_WIDTH IN.png...
#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Loads the input pictures, derives one cell size that holds the tallest of them at the common
// width, and paints them row by row. Inputs that cannot be read are reported and dropped, so the
// grid follows the pictures that loaded and not the argument count. Each surface in the list stays
// alive from loading until it has been drawn, and is then destroyed.
constexpr int kLabelHeight = 22;  // pixels under each picture for its name
constexpr int kGap = 8;

struct Picture {
    std::string name;
    cairo_surface_t* surface;
};

int usage() {
    std::fprintf(stderr, "usage: contactsheet OUT.png COLUMNS CELL_WIDTH IN.png...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) return usage();
    // atoi turns text that is not a number into 0, which the range check below refuses.
    const int columns = std::atoi(argv[2]), cellWidth = std::atoi(argv[3]);
    if (columns < 1 || cellWidth < 16) return usage();

    std::vector<Picture> pictures;
    double tallest = 0;  // the largest height : width ratio sets the cell height
    for (int i = 4; i < argc; ++i) {
        cairo_surface_t* surface = cairo_image_surface_create_from_png(argv[i]);
        // Cairo hands back a surface object even on failure, so the status has to be asked and the
        // error surface still destroyed.
        if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
            std::fprintf(stderr, "contactsheet: %s is not a readable PNG; left out\n", argv[i]);
            cairo_surface_destroy(surface);
            continue;
        }
        const double w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
        tallest = std::max(tallest, h / w);
        pictures.push_back({std::filesystem::path(argv[i]).stem().string(), surface});
    }
    if (pictures.empty()) {
        std::fprintf(stderr, "contactsheet: no pictures\n");
        return 1;
    }

    // A cell width of 200 and a largest ratio of 1.5 give 300 + 22 = 322 pixels.
    const int cellHeight = int(cellWidth * tallest) + kLabelHeight;
    // Rounds up: 7 pictures in 3 columns give (7 + 2) / 3 = 3 rows.
    const int rows = int((pictures.size() + size_t(columns) - 1) / size_t(columns));
    const int width = kGap + columns * (cellWidth + kGap), height = kGap + rows * (cellHeight + kGap);
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.18, 0.18, 0.22);
    cairo_paint(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 14);

    for (size_t i = 0; i < pictures.size(); ++i) {
        const double x = kGap + double(i % size_t(columns)) * (cellWidth + kGap);
        const double y = kGap + double(i / size_t(columns)) * (cellHeight + kGap);
        cairo_surface_t* surface = pictures[i].surface;
        // Only the width decides the scale, so a picture flatter than the tallest leaves room
        // above its name.
        const double scale = double(cellWidth) / cairo_image_surface_get_width(surface);
        // The save and restore pair keeps the shift and scale away from the name, which is placed
        // in sheet coordinates, and from the next picture.
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, scale, scale);
        cairo_set_source_surface(cr, surface, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_set_source_rgb(cr, 0.95, 0.95, 0.95);
        cairo_move_to(cr, x + 2, y + cellHeight - 6);
        cairo_show_text(cr, pictures[i].name.c_str());
        cairo_surface_destroy(surface);
    }
    cairo_destroy(cr);
    const cairo_status_t written = cairo_surface_write_to_png(sheet, argv[1]);
    cairo_surface_destroy(sheet);
    if (written != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "contactsheet: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
