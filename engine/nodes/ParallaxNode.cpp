// ParallaxNode.cpp — placing the parallax children from the container's position.
#include "engine/nodes/ParallaxNode.h"

#include "engine/platform/Log.h"

#include <algorithm>

namespace engine {

Vec2 ParallaxNode::s_visitOffset;

ParallaxNode* ParallaxNode::create() { return createAutoreleased<ParallaxNode>(); }

void ParallaxNode::addChild(Node* child, int localZOrder, const Vec2& ratio, const Vec2& offset) {
    if (!child) {
        log("ParallaxNode", "addChild: null child ignored");
        return;
    }
    Node::addChild(child, localZOrder);
    if (child->getParent() != this) return;  // refused (logged) by the tree
    _layers.push_back({child, ratio, offset});
    _placed = false;
}

void ParallaxNode::removeChild(Node* child, bool cleanup) {
    Node::removeChild(child, cleanup);
    if (child && child->getParent() != this)
        std::erase_if(_layers, [child](const ParallaxChild& layer) { return layer.child == child; });
}

void ParallaxNode::removeAllChildrenWithCleanup(bool cleanup) {
    Node::removeAllChildrenWithCleanup(cleanup);
    std::erase_if(_layers, [this](const ParallaxChild& layer) { return layer.child->getParent() != this; });
}

Vec2 ParallaxNode::absolutePosition() const {
    Vec2 position = _position;
    for (const Node* node = _parent; node; node = node->getParent()) position += node->getPosition();
    return position;
}

// A child's world place is the container's times its ratio plus its offset, so in the
// container's space it stands at that minus the container's position.
void ParallaxNode::placeChildren(const Vec2& containerPosition) {
    for (const ParallaxChild& layer : _layers) {
        layer.child->setPosition(-containerPosition.x + containerPosition.x * layer.ratio.x + layer.offset.x,
                                 -containerPosition.y + containerPosition.y * layer.ratio.y + layer.offset.y);
    }
}

void ParallaxNode::visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) {
    Vec2 position = absolutePosition() + s_visitOffset;
    if (!_placed || !(position == _lastPosition)) {
        placeChildren(position);
        _lastPosition = position;
        _placed = true;
    }
    Node::visit(renderer, parentTransform, parentFlags);
}

}  // namespace engine
