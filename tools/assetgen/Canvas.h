// Canvas.h — one Cairo ARGB picture and the colour type every drawing function uses.
// Drawing code owns a Canvas by value; the pack writes it out as PNG.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <filesystem>

namespace assetgen {

struct Color {
    double r = 0, g = 0, b = 0, a = 1;
};

Color rgb(uint32_t hex, double alpha = 1);
Color hsv(double hueDegrees, double saturation, double value);
Color mix(Color a, Color b, double t);
Color lighter(Color c, double amount);  // towards white, 0..1
Color darker(Color c, double amount);   // towards black, 0..1
Color withAlpha(Color c, double alpha);

class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(Canvas&& other) noexcept;
    Canvas& operator=(Canvas&& other) noexcept;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return _cr; }
    cairo_surface_t* surface() const { return _surface; }
    int width() const { return _width; }
    int height() const { return _height; }

    struct Rect {
        int x, y, w, h;
    };
    // The bounding box of pixels more opaque than alphaThreshold (0..255); the whole canvas when none.
    Rect paintedRect(int alphaThreshold) const;

    bool savePng(const std::filesystem::path& file) const;
    // Reads a PNG back (the contact sheet); an empty 1 x 1 canvas when it cannot.
    static Canvas load(const std::filesystem::path& file);

private:
    void release();
    int _width = 0;
    int _height = 0;
    cairo_surface_t* _surface = nullptr;
    cairo_t* _cr = nullptr;
};

}  // namespace assetgen
