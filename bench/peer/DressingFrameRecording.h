// DressingFrameRecording.h — the busiest dressing frame as a triangles workload: the frame is
// built in our engine and visited once, and the triangles of its render commands are taken from
// the renderer's queue in the order they would be drawn, with the pixels of their textures.
#pragma once

#include "bench/peer/PeerWorkload.h"

#include <string>

namespace peer {

// False with `error` set when the asset pack or the frame cannot be built. What the peers cannot
// draw alike (clips, render-texture passes, effect programs) is left out and said in the note.
bool recordBusiestDressingFrame(Workload& workload, std::string& error);

}  // namespace peer
