// ScreenCapture.h — draws a node tree (normally the running scene) into a new render texture,
// either one pixel per design point or at the frame buffer's resolution, outside the frame's
// drawing. The framework's screenshots, photos and the host's captures go through it.
#pragma once

#include "engine/math/Geometry.h"

namespace engine {

class Image;
class Node;
class RenderTexture;

// Captures `area` of `node`'s coordinates (design points; a zero width means the visible area).
// With `inFramePixels` the texture has the frame buffer's resolution (the area times the view's
// scale factors), otherwise one pixel per point. The node is placed, scaled and anchored for the
// pass and put back afterwards; parallax containers get the opposite shift as their visit offset
// while it draws. Autoreleased; null (logged) without a node or a view, or for an empty area.
RenderTexture* captureNode(Node* node, const Rect& area, bool inFramePixels);

// The visible part of the running scene at the frame buffer's resolution, as the screen shows it:
// top row first, premultiplied alpha. Autoreleased; null (logged) without a running scene.
Image* captureScreen();

}  // namespace engine
