// HiddenCommands.cpp — a walk from the last command back to the first, keeping the few largest
// opaque rectangles met so far: whatever lies wholly inside one of them is drawn over later.
#include "engine/renderer/HiddenCommands.h"

#include "engine/renderer/TrianglesCommand.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

struct Box {
    float minX = 0, minY = 0, maxX = 0, maxY = 0;

    bool isEmpty() const { return maxX <= minX || maxY <= minY; }
    bool contains(const Box& inner) const {
        return inner.minX >= minX && inner.maxX <= maxX && inner.minY >= minY && inner.maxY <= maxY;
    }
    float area() const { return (maxX - minX) * (maxY - minY); }
    Box cutTo(const PixelBox& viewport) const {
        return {std::max(minX, viewport.x), std::max(minY, viewport.y), std::min(maxX, viewport.x + viewport.width),
                std::min(maxY, viewport.y + viewport.height)};
    }
};

// A handful is plenty: frames stack a few full-screen backgrounds, and more would cost per command.
constexpr int kMaxOccluders = 4;

// In pixels: corners this far off a box's still make an upright quad (a box slightly smaller).
constexpr float kMaxTilt = 0.05f;

// Blends after which an opaque source is all that is left.
bool replacesWhatIsUnder(const BlendFunc& blend) {
    return blend == BlendFunc::DISABLE || blend == BlendFunc::ALPHA_PREMULTIPLIED ||
           blend == BlendFunc::ALPHA_NON_PREMULTIPLIED;
}

Box pixelBounds(const TrianglesCommand::Triangles& triangles, const Mat4& projection, const PixelBox& viewport) {
    const Vec2 first = toViewportPixels(triangles.vertices[0].vertices, projection, viewport);
    Box box{first.x, first.y, first.x, first.y};
    for (unsigned i = 1; i < triangles.vertexCount; ++i) {
        const Vec2 pixel = toViewportPixels(triangles.vertices[i].vertices, projection, viewport);
        box = {std::min(box.minX, pixel.x), std::min(box.minY, pixel.y), std::max(box.maxX, pixel.x),
               std::max(box.maxY, pixel.y)};
    }
    return box;
}

// The rectangle an opaque single quad fills when its sides run along the pixel axes; empty otherwise.
// Corners come as bl, br, tl, tr (a quad command's order).
Box occludedBy(const TrianglesCommand& command, const Mat4& projection, const PixelBox& viewport) {
    const TrianglesCommand::Triangles& triangles = command.getTriangles();
    if (!command.isOpaque() || command.getQuadCount() != 1 || triangles.vertexCount != 4 ||
        !replacesWhatIsUnder(command.getBlendFunc()))
        return {};
    Vec2 corner[4];
    for (int i = 0; i < 4; ++i) corner[i] = toViewportPixels(triangles.vertices[i].vertices, projection, viewport);
    const Vec2 &bl = corner[0], &br = corner[1], &tl = corner[2], &tr = corner[3];
    // Upright, or turned a quarter (whose sine and cosine leave a trace of a tilt): how far the
    // corners are from a box's.
    const float upright = std::abs(bl.y - br.y) + std::abs(tl.y - tr.y) + std::abs(bl.x - tl.x) + std::abs(br.x - tr.x);
    const float quarter = std::abs(bl.x - br.x) + std::abs(tl.x - tr.x) + std::abs(bl.y - tl.y) + std::abs(br.y - tr.y);
    const float tilt = std::min(upright, quarter);
    if (tilt > kMaxTilt) return {};
    // Shrunk by the tilt, the box lies inside the quad.
    const Box box{std::min(bl.x, tr.x) + tilt, std::min(bl.y, tr.y) + tilt, std::max(bl.x, tr.x) - tilt,
                  std::max(bl.y, tr.y) - tilt};
    return box.cutTo(viewport);
}

}  // namespace

void findHiddenCommands(RenderCommand* const* run, std::size_t count, const Mat4& projection,
                        const PixelBox& viewport, std::vector<uint8_t>& hidden) {
    hidden.assign(count, 0);
    Box occluders[kMaxOccluders];
    int occluderCount = 0;
    for (std::size_t i = count; i-- > 0;) {
        const auto& command = static_cast<const TrianglesCommand&>(*run[i]);
        const TrianglesCommand::Triangles& triangles = command.getTriangles();
        if (triangles.vertexCount == 0 || triangles.indexCount == 0) continue;
        const Box drawn = pixelBounds(triangles, projection, viewport).cutTo(viewport);
        if (drawn.isEmpty() || std::any_of(occluders, occluders + occluderCount,
                                           [&drawn](const Box& over) { return over.contains(drawn); })) {
            hidden[i] = 1;
            continue;
        }
        const Box covering = occludedBy(command, projection, viewport);
        if (covering.isEmpty()) continue;
        if (occluderCount < kMaxOccluders) {
            occluders[occluderCount++] = covering;
            continue;
        }
        Box* smallest = std::min_element(occluders, occluders + kMaxOccluders,
                                         [](const Box& a, const Box& b) { return a.area() < b.area(); });
        if (smallest->area() < covering.area()) *smallest = covering;
    }
}

}  // namespace engine
