// SkeletonKit.cpp — turns a Kit into bones, slots, a default skin and an atlas.
#include "tools/assetgen/SkeletonKit.h"

#include <algorithm>

namespace assetgen {

void Kit::write(Pack& pack, const std::string& base) {
    SpineSkeleton& s = skeleton;
    for (const KitBone& b : bones) {
        double px = 0, py = 0, parentRotation = 0;
        for (const KitBone& p : bones)
            if (p.name == b.parent) px = p.worldX, py = p.worldY, parentRotation = p.rotation;
        // Kit bones are placed in world space; rotations only on leaves, so offsets stay unrotated.
        s.bones.push_back({b.name, b.parent, b.worldX - px, b.worldY - py, b.rotation - parentRotation, 0});
    }
    std::vector<AtlasPicture> pictures;
    SpineSkin& skin = s.skin("default");
    for (KitPart& p : parts) {
        s.slots.push_back({p.slot, p.bone, p.slot});
        SpineRegion r{p.slot, p.slot, "", p.x, p.y, 0, p.scale * p.scaleX, p.scale,
                      double(p.picture.width()), double(p.picture.height())};
        skin.regions.push_back(r);
        pictures.push_back({p.slot, std::move(p.picture)});
    }
    pack.writeText(base + ".json", s.toJson());
    writeAtlas(pack, base, std::move(pictures));
}

Canvas cropToPaint(const Canvas& c, int& dx, int& dy) {
    cairo_surface_flush(c.surface());
    const unsigned char* data = cairo_image_surface_get_data(c.surface());
    int stride = cairo_image_surface_get_stride(c.surface());
    int x0 = c.width(), y0 = c.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < c.height(); ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < c.width(); ++x)
            if (row[x] >> 24) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
    if (x1 < 0) { dx = dy = 0; return Canvas(4, 4); }
    x0 = std::max(0, x0 - 2), y0 = std::max(0, y0 - 2);
    x1 = std::min(c.width() - 1, x1 + 2), y1 = std::min(c.height() - 1, y1 + 2);
    Canvas out(x1 - x0 + 1, y1 - y0 + 1);
    cairo_set_source_surface(out.cr(), c.surface(), -x0, -y0);
    cairo_paint(out.cr());
    dx = x0;
    dy = y0;
    return out;
}

}  // namespace assetgen
