// SkeletonClipping.h — the clipping state of one skeleton draw: from the slot showing a clipping
// attachment to its end slot, the triangles of regions and meshes are cut to the polygon before
// they are batched. Buffers are kept across frames.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace skeletal {

class ClippingAttachment;
class Slot;
struct SlotData;

class SkeletonClipping {
public:
    // Starts clipping to the attachment's polygon as the slot shows it now. Ignored while another
    // polygon clips: only one is active at a time.
    void clipStart(const Slot& slot, const ClippingAttachment& clip);
    // Ends clipping once `slot`, the end slot, has been drawn.
    void clipEnd(const Slot& slot);
    void clipEnd();
    bool isClipping() const { return _active; }

    // Cuts triangles (positions and UVs as x, y pairs, 16-bit indices) to the polygon. The result,
    // read through the getters, is valid until the next call. False when nothing is left.
    bool clipTriangles(const float* positions, const float* uvs, const uint16_t* indices,
                       std::size_t indexCount);
    const std::vector<float>& getPositions() const { return _positions; }
    const std::vector<float>& getUVs() const { return _uvs; }
    const std::vector<uint16_t>& getIndices() const { return _indices; }

private:
    // Adds the cut polygon in _clipped, fanned into triangles, with UVs from the source triangle.
    void appendClipped(const float* triangle, const float* uvs, const std::size_t* corners, uint16_t base);

    bool _active = false;
    const SlotData* _endSlot = nullptr;  // null: to the end of the draw order
    std::size_t _partCount = 0;
    std::vector<std::vector<float>> _parts;  // convex, counter-clockwise; the first _partCount used
    std::vector<float> _polygon, _points, _clipped, _scratch;
    std::vector<int> _indexScratch;
    std::vector<float> _positions, _uvs;
    std::vector<uint16_t> _indices;
};

}  // namespace skeletal
