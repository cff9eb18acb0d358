// HairArt.cpp — hair shapes. Parts 1-4 hang behind the body (long hair, locks, buns and tails),
// parts 5-10 lie over the face (crown, fringe, side locks, curls).
#include "tools/assetgen/HairArt.h"

#include "tools/assetgen/Catalog.h"
#include "tools/assetgen/ItemArt.h"
#include "tools/assetgen/Paint.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

struct HairStyle {
    // A y position in figure space, not a distance: larger means longer hair.
    double length;  // bottom of the back hair
    bool curly;
    int extra;      // 0 none, 1 top bun, 2 twin tails, 3 ponytail
    int fringe;     // 0 straight, 1 side swept, 2 parted
};

HairStyle styleOf(int skin) {
    static const double lengths[] = {640, 900, 500, 760, 1000, 560, 860, 700, 960, 520, 800, 660};
    // One number drives all the traits: skin 5 has length 1000, straight hair, a top bun and a
    // parted fringe. Curls and fringe both come from s % 3, so curly skins have the straight
    // fringe.
    int s = std::clamp(skin, 1, kHairSkins);
    return {lengths[s - 1], s % 3 == 0, s % 4, s % 3};
}

// Reflects about x = 300. Reversing the points keeps the outline running in the same direction as
// before.
std::vector<Pt> mirrored(std::vector<Pt> pts) {
    for (Pt& p : pts) p.x = 600 - p.x;
    std::reverse(pts.begin(), pts.end());
    return pts;
}

// Curly hair: push every other outline point outwards from the shape's centre.
std::vector<Pt> curl(std::vector<Pt> pts, bool curly) {
    // Adds a point between each pair of neighbours, 12 outwards from the average of the points, so
    // 12 points become 24. The modulo closes the loop, and the minimum of 1 for d avoids dividing
    // by zero when a midpoint lies on the centre.
    if (!curly || pts.size() < 6) return pts;
    double cx = 0, cy = 0;
    for (const Pt& p : pts) cx += p.x, cy += p.y;
    cx /= pts.size(), cy /= pts.size();
    std::vector<Pt> out;
    for (size_t i = 0; i < pts.size(); ++i) {
        const Pt& a = pts[i];
        const Pt& b = pts[(i + 1) % pts.size()];
        out.push_back(a);
        Pt m{(a.x + b.x) / 2, (a.y + b.y) / 2};
        double dx = m.x - cx, dy = m.y - cy, d = std::max(1.0, std::hypot(dx, dy));
        out.push_back({m.x + dx / d * 12, m.y + dy / d * 12});
    }
    return out;
}

// The one source of hair shapes: hairPartBox measures these points and drawHairPart paints them,
// so picture and box agree. Every branch must return points, as an empty outline would give the
// box a negative width.
std::vector<Pt> partOutline(int skin, int part) {
    HairStyle st = styleOf(skin);
    double L = st.length;
    switch (part) {
        case 1:
            // The lengths in styleOf start at 500, so the side points sit at 480 for each skin,
            // above the tips at L.
            return curl({{300, 84}, {384, 100}, {424, 170}, {438, 280}, {440, std::min(L, 480.0)}, {420, L},
                         {300, L + 16}, {180, L}, {160, std::min(L, 480.0)}, {162, 280}, {176, 170}, {216, 100}},
                        st.curly);
        case 2:
        case 3: {
            std::vector<Pt> lock = st.extra == 2
                ? std::vector<Pt>{{196, 132}, {150, 150}, {118, 260}, {112, L - 100}, {132, L + 40}, {160, L - 60},
                                  {172, 300}, {204, 180}}
                : std::vector<Pt>{{198, 200}, {176, 260}, {166, L * 0.7 + 120}, {172, L + 30}, {196, L * 0.7 + 150},
                                  {206, 300}};
            // Curling comes before mirroring, so both sides match point for point.
            lock = curl(lock, st.curly);
            return part == 2 ? lock : mirrored(lock);
        }
        case 4:
            if (st.extra == 1) return curl({{300, 20}, {346, 36}, {360, 74}, {340, 108}, {300, 118}, {260, 108}, {240, 74}, {254, 36}}, st.curly);
            if (st.extra == 3) return curl({{300, 100}, {380, 110}, {440, 220}, {470, L - 80}, {440, L + 10}, {410, L - 120}, {370, 240}, {310, 150}}, st.curly);
            // Skins with no extra or with twin tails get a small cap here, so part 4 is never
            // empty.
            return {{300, 76}, {392, 104}, {410, 150}, {300, 140}, {190, 150}, {208, 104}};
        case 5:
            return {{300, 78}, {372, 92}, {410, 150}, {414, 206}, {392, 162}, {340, 128}, {300, 124}, {260, 128},
                    {208, 162}, {186, 206}, {190, 150}, {228, 92}};
        case 6: {
            // The top edge is shared; the chosen style adds the lower edge, running right to left
            // to continue the outline.
            std::vector<Pt> fringe{{204, 168}, {232, 108}, {300, 96}, {368, 108}, {396, 168}};
            if (st.fringe == 0) fringe.insert(fringe.end(), {{380, 188}, {352, 176}, {330, 192}, {300, 178}, {270, 192}, {248, 176}, {222, 190}});
            else if (st.fringe == 1) fringe.insert(fringe.end(), {{384, 200}, {340, 168}, {290, 150}, {250, 160}, {220, 196}});
            else fringe.insert(fringe.end(), {{384, 206}, {350, 160}, {306, 124}, {294, 124}, {250, 160}, {216, 206}});
            return fringe;
        }
        case 7:
        case 8: {
            // With the present lengths this is 440 for each skin, so side locks end at the same
            // height under long and short hair.
            double bottom = std::min(L + 40, 440.0);
            std::vector<Pt> lock = curl({{214, 150}, {192, 200}, {184, 300}, {182, bottom - 40}, {196, bottom}, {210, bottom - 60},
                                         {212, 300}, {226, 200}},
                                        st.curly);
            return part == 7 ? lock : mirrored(lock);
        }
        default: {
            // The curl spans y 422 to 474, starting above the lock's tip at 440 so that the two
            // overlap. Part 10, and any unlisted number, gets the mirrored one.
            double y = std::min(L + 40, 440.0) - 8;
            std::vector<Pt> curlShape{{196, y - 10}, {176, y + 6}, {178, y + 34}, {200, y + 42}, {214, y + 24}, {204, y + 12}, {196, y + 22}, {190, y + 10}};
            return part == 9 ? curlShape : mirrored(curlShape);
        }
    }
}

// The front hair is tucked behind both ears, so that the left earring, which hangs in the back
// hair, is seen as well as the right one, which is drawn over the front hair. Runs clipped to the part.
constexpr double kEarLX = 192, kEarTuckY = 284;  // where the left earring hangs (figure space)

// Both ovals are tried on each front part, and the clip limits them to where that part has hair.
// CLEAR erases to transparent, and the restore brings normal drawing back before the edge line is
// stroked.
void tuckBehindEars(cairo_t* cr, const Color& hair) {
    for (double x : {kEarLX, 600 - kEarLX}) {
        auto tuck = [x](cairo_t* g) { ellipsePath(g, x, kEarTuckY, 24, 50); };
        cairo_save(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        tuck(cr);
        cairo_fill(cr);
        cairo_restore(cr);
        strokeLine(cr, tuck, darker(hair, 0.3), 3);
    }
}

}  // namespace

Color hairColor(int hair) {
    // Hair 1, 5 and 11 are the princesses' own: golden, mint and violet.
    static const uint32_t colors[] = {0xffd35c, 0xff8cc6, 0x9b5a34, 0xb79bff, 0x7fe0b8, 0x3b3a6b, 0xff6f6f,
                                      0xe8ecf5, 0x7fc8ff, 0xffa84a, 0x9d7bff, 0x5a3a2a, 0xf2a7a0};
    // Thirteen colours, then they repeat: hair 14 has the colour of hair 1. Numbers below 1 count
    // as 1.
    return rgb(colors[(std::max(hair, 1) - 1) % 13]);
}

Box hairPartBox(int skin, int part) {
    std::vector<Pt> pts = partOutline(skin, part);
    // The limits start inside out so that the first point sets all four. The margin of 16 leaves
    // room for the outline stroke and the smoothed curve. Part 5 spans x 186 to 414 and y 78 to
    // 206, which gives the box {170, 62, 260, 160}.
    double x0 = 600, y0 = 1150, x1 = 0, y1 = 0;
    for (const Pt& p : pts) x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    int bx = std::max(0, int(x0) - 16), by = std::max(0, int(y0) - 16);
    return {bx, by, std::min(600, int(x1) + 16) - bx, std::min(1150, int(y1) + 16) - by};
}

Canvas drawHairPart(int skin, int part, int colourIndex) {
    Box box = hairPartBox(skin, part);
    Canvas canvas = figureCanvas(box);
    cairo_t* cr = canvas.cr();
    std::vector<Pt> pts = partOutline(skin, part);
    Color c = hairColor(colourIndex);
    auto path = [&](cairo_t* g) { smoothClosed(g, pts); };
    paintShape(cr, path, {c, darker(c, 0.3), 3, part >= 5, false});
    cairo_save(cr);
    path(cr);
    cairo_clip(cr);
    // Strands and a shine band.
    for (int i = 0; i < 6; ++i) {
        // Six strands at 15 to 85 percent of the width, bending left and right in turn; they run
        // the box's full height and rely on the clip to stop at the hair's edge.
        double x = box.x + box.w * (0.15 + 0.14 * i);
        strokeLine(cr, [&](cairo_t* g) { smoothOpen(g, {{x, double(box.y)}, {x + 10 * ((i % 2) ? 1 : -1), box.y + box.h * 0.5}, {x, double(box.y + box.h)}}); },
                   withAlpha(darker(c, 0.35), 0.35), 2.5);
    }
    // The shine runs from the upper left to just past the top of a circle around the head.
    if (part == 5 || part == 1 || part == 4)
        strokeLine(cr, [&](cairo_t* g) { cairo_arc(g, 300, 190, 80, 3.6, 4.9); }, withAlpha(rgb(0xffffff), 0.35), 10);
    // This must follow the strands and shine, or they would be painted back into the holes, and
    // come before the restore, or the edge line would show outside the hair.
    if (part >= 5) tuckBehindEars(cr, c);
    cairo_restore(cr);
    return canvas;
}

// Shape comes from the skin and colour from the hair number, so hairs that share a skin can still
// differ.
Canvas drawHairPiece(int hair, int part) { return drawHairPart(hairSkin(hair), part, hair); }

}  // namespace assetgen
