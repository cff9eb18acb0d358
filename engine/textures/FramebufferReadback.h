// FramebufferReadback.h — copies pixels of the bound frame buffer into an image; used by screen
// capture, render textures and the host's screenshots. Main thread (GL).
#pragma once

namespace engine {

class Image;

// Reads the rectangle whose lower-left corner is (x, y) in GL window coordinates and returns it as
// an autoreleased image with the top row first (GL's rows run bottom-up). The frame buffer holds
// premultiplied colour, so the image says so. Null (logged) for an empty rectangle or a GL error.
Image* readFramebufferToImage(int x, int y, int width, int height);

}  // namespace engine
