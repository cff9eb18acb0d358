// ParallaxNode.h — a container whose children move by their own ratio of the container's
// movement: a child with ratio (0.5, 1) follows half of every horizontal move and all of every
// vertical one, shifted by its offset. Scrolling backgrounds use it.
//
// The visit offset is process-wide: it is added to every container's position while the
// containers draw. Screen capture sets it to the opposite of the shift it gives the captured tree
// and resets it afterwards, so that parallax layers show in the capture as they do on screen.
#pragma once

#include "engine/nodes/Node.h"

#include <vector>

namespace engine {

class ParallaxNode : public Node {
public:
    static ParallaxNode* create();

    // Main thread only, like all drawing.
    static void setVisitOffset(const Vec2& offset) { s_visitOffset = offset; }
    static const Vec2& getVisitOffset() { return s_visitOffset; }

    // Adds a child that moves by `ratio` of the container's movement, placed at `offset` when the
    // container stands at the origin. Children added the ordinary way do not take part.
    void addChild(Node* child, int localZOrder, const Vec2& ratio, const Vec2& offset);
    using Node::addChild;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    void visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) override;

private:
    struct ParallaxChild {
        Node* child;  // not retained: the children list holds it
        Vec2 ratio;
        Vec2 offset;
    };

    // This node's position plus every ancestor's: the container's movement on screen.
    Vec2 absolutePosition() const;
    void placeChildren(const Vec2& containerPosition);

    static Vec2 s_visitOffset;

    std::vector<ParallaxChild> _layers;
    Vec2 _lastPosition;
    bool _placed = false;
};

}  // namespace engine
