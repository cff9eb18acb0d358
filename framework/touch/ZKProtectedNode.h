// ZKProtectedNode.h — the extra node a touchable sprite or layer draws right after itself, above
// its negative-z children and below the rest (the image view's picture, a button's title). The
// owner keeps it out of its child list and forwards lifecycle, colour and opacity to it.
#pragma once

#include "engine/math/AffineTransform.h"

#include <cstdint>

namespace engine {
class Node;
class Renderer;
}  // namespace engine

namespace ZKProtectedNode {

// A new plain node (autoreleased) with the owner's look and, when the owner is
// running, already entered.
engine::Node* createFor(engine::Node* owner, bool ownerTransitionFinished);

// Gives the protected node the owner's displayed opacity and colour, or full opacity and white
// while the owner does not cascade them.
void takeOwnerLook(const engine::Node* owner, engine::Node* protectedNode);

// The owner's children below z 0, the owner itself, the protected node, the other children; all
// under `transform` (the owner's node-to-world).
void visitWithOwner(engine::Node* owner, engine::Node* protectedNode, engine::Renderer* renderer,
                    const engine::AffineTransform& transform, uint32_t flags);

}  // namespace ZKProtectedNode
