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
    Canvas::Rect r = c.paintedRect(0);
    int x0 = std::max(0, r.x - 2), y0 = std::max(0, r.y - 2);
    int x1 = std::min(c.width(), r.x + r.w + 2), y1 = std::min(c.height(), r.y + r.h + 2);
    Canvas out(x1 - x0, y1 - y0);
    cairo_set_source_surface(out.cr(), c.surface(), -x0, -y0);
    cairo_paint(out.cr());
    dx = x0;
    dy = y0;
    return out;
}

}  // namespace assetgen
