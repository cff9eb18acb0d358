// Figure.cpp — figure-space canvases, the princess palettes and the item colour wheel.
#include "tools/assetgen/Figure.h"

namespace assetgen {

Canvas figureCanvas(const Box& box) {
    // With kEyeL, figure point (258, 230) lands on pixel (44, 38), the picture's centre. Whatever
    // falls outside the box is lost.
    Canvas canvas(box.w, box.h);
    cairo_translate(canvas.cr(), -box.x, -box.y);
    return canvas;
}

const PrincessLook& princessLook(int princess) {
    static const PrincessLook looks[] = {
        {rgb(0xffe3d6), rgb(0xff9fb4), rgb(0xffb3d1), rgb(0xff6fa8), rgb(0x6b2d4f), rgb(0xff5fa0), 0.75},
        {rgb(0xffe6cf), rgb(0xffa98f), rgb(0xa8ecb8), rgb(0x43c07a), rgb(0x2f4a2a), rgb(0x3fb96b), 0.45},
        {rgb(0xffeae0), rgb(0xf7a2d6), rgb(0xc9b8ff), rgb(0x7b6cf0), rgb(0x3a2a6b), rgb(0x7f6bff), 0.95},
    };
    // Numbers outside 1 to 3 get the first look. The table is static, so the reference stays
    // valid.
    return looks[(princess < 1 || princess > 3) ? 0 : princess - 1];
}

Color itemColor(int item, int salt) {
    static const uint32_t wheel[] = {0xff5fa2, 0x8f6bff, 0x3fc7ff, 0x4fd98a, 0xffc53d, 0xff7b54,
                                     0xd45cff, 0x2fd6c3, 0xff4f6e, 0x6f8cff, 0xa5e04a, 0xffa0d8};
    constexpr int n = sizeof wheel / sizeof wheel[0];
    // Items count from 1; item 0 with salt 0 would index -5. As 5 and 12 share no factor, twelve
    // items in a row get twelve different colours.
    return rgb(wheel[((item - 1) * 5 + salt * 7) % n + 0]);
}

}  // namespace assetgen
