// PeerRenderer.h — one way of drawing a workload's frame: ours (engine sprites and render
// commands) or a peer library's. Each has its GL context of its own, current while it exists;
// make only one at a time.
#pragma once

#include "bench/peer/PeerWorkload.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace peer {

class PeerRenderer {
public:
    virtual ~PeerRenderer() = default;

    // Builds the textures and the objects the workload draws with; false with `error` set when
    // this renderer cannot run here.
    virtual bool load(const Workload& workload, std::string& error) = 0;
    // Clears, brings the objects to `sprites` (the workload's sprites in this frame) and issues
    // the frame to the driver, without waiting for it.
    virtual void submitFrame(const Workload& workload, const std::vector<PeerSprite>& sprites) = 0;
    // Waits until the driver has drawn everything submitted (glFinish in this context).
    virtual void finish() = 0;
    // Draw calls of the last frame.
    virtual unsigned drawCalls() const = 0;
    // The last frame, kWidth × kHeight RGBA, top row first.
    virtual std::vector<uint8_t> readFrame() = 0;
};

// Ours; `textureBatching` as Renderer::setTextureBatching. Null when no headless GL is available.
std::unique_ptr<PeerRenderer> makeOurRenderer(bool textureBatching);
// SDL2's 2D renderer on its OpenGL ES 2 back end, headless (SDL's offscreen EGL video driver).
std::unique_ptr<PeerRenderer> makeSdlRenderer();
// SFML's graphics module into a render texture. Null with `whyNot` where SFML cannot run.
std::unique_ptr<PeerRenderer> makeSfmlRenderer(std::string& whyNot);

}  // namespace peer
