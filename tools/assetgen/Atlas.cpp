// Atlas.cpp — shelf packing and the atlas text. Regions are never rotated and keep their full
// size (no whitespace stripping), so a region is exactly as large as the picture drawn for it.
#include "tools/assetgen/Atlas.h"

#include "tools/assetgen/Catalog.h"

#include <algorithm>
#include <numeric>

namespace assetgen {

namespace {
// Packs in three steps: choose one width for all pages, give each picture a page and a position,
// then draw the pages and write their text. Placement goes from tallest to shortest through an
// index list, so the pictures themselves are not moved and the text lists them in the caller's
// order within each page. An empty list still yields one page and its header.
constexpr int kPadding = 2;
// Pages of at most 4 MB: each is one short GL upload, and the preloader keeps frames smooth.
constexpr int kMaxSide = 1024;

struct Place {
    int page, x, y;
};
}  // namespace

void writeAtlas(Pack& pack, const std::string& base, std::vector<AtlasPicture> pictures) {
    std::vector<size_t> order(pictures.size());
    std::iota(order.begin(), order.end(), 0);
    // A stable sort keeps pictures of equal height in the caller's order, so the layout is
    // repeatable.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return pictures[a].canvas.height() > pictures[b].canvas.height();
    });
    int area = 0, widest = 0;
    for (const AtlasPicture& p : pictures) {
        area += (p.canvas.width() + kPadding) * (p.canvas.height() + kPadding);
        widest = std::max(widest, p.canvas.width() + kPadding);
    }
    // Doubles until the widest picture fits and a square page would hold the total area, the
    // latter up to kMaxSide. Ten pictures of 200 x 200 need 408040 with padding, so 512 is too
    // small and 1024 is taken.
    int pageWidth = 256;
    while (pageWidth < widest || (pageWidth < kMaxSide && pageWidth * pageWidth < area)) pageWidth *= 2;

    std::vector<Place> places(pictures.size());
    std::vector<int> pageHeights;
    int page = 0, x = kPadding, y = kPadding, shelf = 0;
    for (size_t i : order) {
        const Canvas& c = pictures[i].canvas;
        if (x + c.width() + kPadding > pageWidth) { x = kPadding; y += shelf + kPadding; shelf = 0; }
        // Heights never grow along a shelf, so this triggers just after a shelf break, when y is
        // already the padded bottom of the page. The y > kPadding test keeps an empty page from
        // being closed.
        if (y + c.height() + kPadding > kMaxSide && y > kPadding) {
            pageHeights.push_back(y);
            ++page;
            x = kPadding, y = kPadding, shelf = 0;
        }
        places[i] = {page, x, y};
        x += c.width() + kPadding;
        shelf = std::max(shelf, c.height());
    }
    pageHeights.push_back(y + shelf + kPadding);

    std::string text;
    const std::string name = base.substr(base.find_last_of('/') + 1);
    for (int p = 0; p < int(pageHeights.size()); ++p) {
        // Rounds up to a multiple of 4: 301 becomes 304, 300 stays.
        const int pageHeight = (pageHeights[size_t(p)] + 3) / 4 * 4;
        const std::string suffix = p == 0 ? "" : std::to_string(p + 1);
        Canvas canvas(pageWidth, pageHeight);
        text += "\n" + name + suffix + ".png\n" + format("size: %d,%d\n", pageWidth, pageHeight) +
                "format: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
        for (size_t i = 0; i < pictures.size(); ++i) {
            if (places[i].page != p) continue;
            const Canvas& c = pictures[i].canvas;
            // Outside its own bounds a source surface is transparent, so painting the whole page
            // leaves the neighbours untouched.
            cairo_set_source_surface(canvas.cr(), c.surface(), places[i].x, places[i].y);
            cairo_paint(canvas.cr());
            text += pictures[i].name + "\n  rotate: false\n" +
                    format("  xy: %d, %d\n", places[i].x, places[i].y) +
                    format("  size: %d, %d\n  orig: %d, %d\n", c.width(), c.height(), c.width(), c.height()) +
                    "  offset: 0, 0\n  index: -1\n";
        }
        pack.writePng(base + suffix + ".png", canvas);
    }
    pack.writeText(base + ".atlas", text);
}

}  // namespace assetgen
