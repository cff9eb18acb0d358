// PolygonClipping.h — the geometry behind clipping attachments: splitting a simple polygon
// (concave allowed) into convex parts, and cutting a polygon by a convex one. Points are x, y
// pairs in flat arrays; parts come out counter-clockwise.
#pragma once

#include <cstddef>
#include <vector>

namespace skeletal {

// Convex parts covering `polygon` (`count` points, either winding) exactly. Reuses `parts`'
// storage; returns how many of its entries are filled. A polygon of fewer than 3 points gives 0.
std::size_t decomposeConvex(const float* polygon, std::size_t count, std::vector<float>& scratch,
                            std::vector<int>& indexScratch, std::vector<std::vector<float>>& parts);

enum class ClipResult {
    Outside,  // nothing of the subject is left
    Inside,   // the subject lies wholly inside; `out` is untouched
    Clipped,  // what is left is in `out`
};

// The part of `subject` inside the convex counter-clockwise `clip` (Sutherland–Hodgman) into
// `out`; `scratch` is working space.
ClipResult clipToConvex(const float* subject, std::size_t subjectCount, const std::vector<float>& clip,
                        std::vector<float>& out, std::vector<float>& scratch);

}  // namespace skeletal
