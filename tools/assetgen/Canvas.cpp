// Canvas.cpp — Cairo surface lifetime, PNG output and the colour arithmetic.
#include "tools/assetgen/Canvas.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace assetgen {

// Holds the colour arithmetic and the ownership of one Cairo surface with its context. Colours are
// doubles from 0 to 1 with alpha kept apart, not premultiplied; rgb and hsv create them, and
// lighter and darker are both built on mix. A Canvas owns its surface and context together: moving
// hands both over and leaves nulls, which release accepts. Code that reads pixels or writes a PNG
// flushes the surface first, so that pending drawing is included.
Color rgb(uint32_t hex, double alpha) {
    return {((hex >> 16) & 0xff) / 255.0, ((hex >> 8) & 0xff) / 255.0, (hex & 0xff) / 255.0, alpha};
}

Color hsv(double hueDegrees, double saturation, double value) {
    // The double fmod brings negative hues into range too: -30 becomes 330, so h is 5.5. h stays
    // below 6.
    double h = std::fmod(std::fmod(hueDegrees, 360.0) + 360.0, 360.0) / 60.0;
    double c = value * saturation;
    double x = c * (1 - std::fabs(std::fmod(h, 2.0) - 1));
    double m = value - c;
    double r = 0, g = 0, b = 0;
    // Hue 290, saturation 0.45 and value 1 give h = 4.83, c = 0.45, x = 0.375 and m = 0.55; case 4
    // then yields red 0.925, green 0.55, blue 1.
    switch (static_cast<int>(h)) {
        case 0: r = c; g = x; break;
        case 1: r = x; g = c; break;
        case 2: g = c; b = x; break;
        case 3: g = x; b = c; break;
        case 4: r = x; b = c; break;
        default: r = c; b = x; break;
    }
    return {r + m, g + m, b + m, 1};
}

// t is not clamped, so values outside 0..1 run past the two colours. Alpha is mixed as well.
Color mix(Color a, Color b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// The target takes the colour's own alpha, so mixing leaves the transparency unchanged.
Color lighter(Color c, double amount) { return mix(c, {1, 1, 1, c.a}, amount); }
Color darker(Color c, double amount) { return mix(c, {0, 0, 0, c.a}, amount); }
Color withAlpha(Color c, double alpha) { return {c.r, c.g, c.b, alpha}; }

// Sizes below 1 are raised to 1. The surface starts fully transparent, and the round joins and
// caps apply to later strokes until changed.
Canvas::Canvas(int width, int height)
    : _width(std::max(width, 1)), _height(std::max(height, 1)) {
    _surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, _width, _height);
    _cr = cairo_create(_surface);
    cairo_set_line_join(_cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(_cr, CAIRO_LINE_CAP_ROUND);
}

Canvas::~Canvas() { release(); }

Canvas::Canvas(Canvas&& other) noexcept
    : _width(other._width), _height(other._height),
      _surface(std::exchange(other._surface, nullptr)), _cr(std::exchange(other._cr, nullptr)) {}

Canvas& Canvas::operator=(Canvas&& other) noexcept {
    // Without this test a self-move would destroy the surface it is about to take.
    if (this != &other) {
        release();
        _width = other._width;
        _height = other._height;
        _surface = std::exchange(other._surface, nullptr);
        _cr = std::exchange(other._cr, nullptr);
    }
    return *this;
}

void Canvas::release() {
    if (_cr) cairo_destroy(_cr);
    if (_surface) cairo_surface_destroy(_surface);
    _cr = nullptr;
    _surface = nullptr;
}

Canvas::Rect Canvas::paintedRect(int alphaThreshold) const {
    cairo_surface_flush(_surface);
    const unsigned char* data = cairo_image_surface_get_data(_surface);
    int stride = cairo_image_surface_get_stride(_surface);
    // The box starts inside out, so the first hit sets all four sides; x1 still at -1 means no
    // hit.
    int x0 = _width, y0 = _height, x1 = -1, y1 = -1;
    for (int y = 0; y < _height; ++y) {
        // Rows are stride bytes apart, which may exceed width * 4. ARGB32 pixels are native-endian
        // words, so the shift by 24 finds alpha on any byte order.
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < _width; ++x)
            if (int(row[x] >> 24) > alphaThreshold)
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
    if (x1 < 0) return {0, 0, _width, _height};
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

bool Canvas::savePng(const std::filesystem::path& file) const {
    cairo_surface_flush(_surface);
    return cairo_surface_write_to_png(_surface, file.c_str()) == CAIRO_STATUS_SUCCESS;
}

Canvas Canvas::load(const std::filesystem::path& file) {
    cairo_surface_t* image = cairo_image_surface_create_from_png(file.c_str());
    // Cairo returns an error surface rather than null on failure, so the status has to be asked.
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(image);
        return Canvas(1, 1);
    }
    // Painting into a new Canvas gives ARGB32 whatever pixel format the PNG was loaded as, which
    // paintedRect depends on.
    Canvas canvas(cairo_image_surface_get_width(image), cairo_image_surface_get_height(image));
    cairo_set_source_surface(canvas.cr(), image, 0, 0);
    cairo_paint(canvas.cr());
    cairo_surface_destroy(image);
    return canvas;
}

}  // namespace assetgen
