// ZKProtectedNode.cpp — creating and drawing the protected node of a touchable sprite or layer.
#include "framework/touch/ZKProtectedNode.h"

#include "engine/nodes/Node.h"

namespace ZKProtectedNode {

engine::Node* createFor(engine::Node* owner, bool ownerTransitionFinished) {
    engine::Node* node = engine::Node::create();
    // Cascading is on so that whatever is later added under this node, such as a title, takes up
    // the opacity and colour given to it.
    node->setCascadeOpacityEnabled(true);
    node->setCascadeColorEnabled(true);
    takeOwnerLook(owner, node);
    node->setCameraMask(owner->getCameraMask());
    // Made while the owner runs (a title set later): its actions must run too.
    if (owner->isRunning()) {
        // Repeats the owner's own entry in order: enter first, then the end of the transition, but
        // only if the owner has already had it.
        node->onEnter();
        if (ownerTransitionFinished) node->onEnterTransitionDidFinish();
    }
    return node;
}

void takeOwnerLook(const engine::Node* owner, engine::Node* protectedNode) {
    protectedNode->updateDisplayedOpacity(owner->isCascadeOpacityEnabled() ? owner->getDisplayedOpacity() : 255);
    protectedNode->updateDisplayedColor(owner->isCascadeColorEnabled() ? owner->getDisplayedColor()
                                                                       : engine::Color3B::white());
}

void visitWithOwner(engine::Node* owner, engine::Node* protectedNode, engine::Renderer* renderer,
                    const engine::AffineTransform& transform, uint32_t flags) {
    owner->sortAllChildren();
    const auto& children = owner->getChildren();
    std::size_t i = 0;
    // `i` carries on into the second loop, so the split depends on the sort above: with z values
    // -2, 0 and 3 the calls run -2, owner, protected node, 0, 3.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) children[i]->visit(renderer, transform, flags);
    owner->draw(renderer, transform, flags);
    protectedNode->visit(renderer, transform, flags);
    for (; i < children.size(); ++i) children[i]->visit(renderer, transform, flags);
}

}  // namespace ZKProtectedNode
