// HiddenCommands.h — finds the triangle commands of a run that a later opaque rectangle hides
// wholly. A run is drawn in one target, scissor, stencil and colour state (the renderer cuts runs
// at every custom command and group), so a picture under an opaque, axis-aligned quad drawn over it
// with a normal blend leaves no trace in the frame: the renderer can leave it out and fill less.
#pragma once

#include "engine/math/Mat4.h"
#include "engine/renderer/FillArea.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class RenderCommand;

// `run[0…count)` are triangle commands drawn in this order with `projection` onto `viewport`.
// Afterwards hidden[i] is 1 where run[i] would change no pixel. `hidden` keeps its capacity.
void findHiddenCommands(RenderCommand* const* run, std::size_t count, const Mat4& projection,
                        const PixelBox& viewport, std::vector<uint8_t>& hidden);

}  // namespace engine
