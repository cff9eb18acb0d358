// ModelLayerShow.cpp — the show effect: a decoration skeleton closes over the princess and opens
// again; outside its shapes she is seen as she is (inverted clip), inside them a half-transparent
// black silhouette of her, redrawn every frame into a render texture, is seen instead.
#include "game/ModelLayer.h"

#include "engine/actions/Actions.h"
#include "engine/base/Director.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/renderer/Renderer.h"
#include "framework/layout/ZKLayerJson.h"
#include "framework/skeleton/ZKSkeletonAnimation.h"
#include "game/TJUtils.h"
#include "skeletal/Animation.h"

namespace {

constexpr float kClipAlphaThreshold = 0.1f;
constexpr int kPrincessClipZOrder = 900;
constexpr int kDecorationZOrder = 990;
constexpr int kShadowClipZOrder = 1000;
constexpr uint8_t kShadowOpacity = 125;
constexpr float kOpenDelay = 1.0f;
// Where the two clips and the decoration that is their stencil sit in _showNodes.
constexpr std::size_t kPrincessClip = 0, kShadowClip = 1, kStencilDecoration = 2;
// Points around her bounds: rounding to pixels, and a skeleton posing after this update, cut
// nothing off.
constexpr float kBoundsMargin = 4;

struct DecorationFiles {
    const char* json;
    const char* atlas;
};

// Every number other than 2 and 3 gets the flower files.
DecorationFiles decorationFiles(int princess) {
    switch (princess) {
        case 2: return {"game/skeleton/leaves/leaves.json", "game/skeleton/leaves/leaves.atlas"};
        case 3: return {"game/skeleton/butterfly/butterfly.json", "game/skeleton/butterfly/butterfly.atlas"};
        default: return {"game/skeleton/flower/flower.json", "game/skeleton/flower/flower.atlas"};
    }
}

// An inverted clip shows its children where the stencil does not draw, a plain one where it does.
// Stencil pixels with an alpha below the threshold do not count as drawn.
engine::ClippingNode* createClip(bool inverted) {
    engine::ClippingNode* clip = engine::ClippingNode::create();
    if (!clip) return nullptr;
    clip->setAnchorPoint(engine::Vec2(0, 0));
    clip->setPosition(engine::Vec2(0, 0));
    clip->setAlphaThreshold(kClipAlphaThreshold);
    clip->setInverted(inverted);
    return clip;
}

// A missing animation counts as 0 seconds, so the timer still runs and the callbacks still come.
float duration(const ZKSkeletonAnimation* skeleton, const char* name) {
    const skeletal::Animation* animation = skeleton->getAnimation(name);
    return animation ? animation->getDuration() : 0;
}

// The callback is copied out first: it may end the show, which frees the action that holds it.
engine::FiniteTimeAction* callOf(const ModelLayer::ShowCallback& callback) {
    return engine::CallFunc::create([callback] {
        ModelLayer::ShowCallback call = callback;
        call();
    });
}

engine::Rect withMargin(const engine::Rect& area) {
    return {area.origin.x - kBoundsMargin, area.origin.y - kBoundsMargin, area.size.width + 2 * kBoundsMargin,
            area.size.height + 2 * kBoundsMargin};
}

// Where `node` and its visible descendants draw, in the space `toSpace` maps its parent's space to.
engine::Rect drawnBounds(const engine::Node& node, const engine::AffineTransform& toSpace) {
    engine::Rect bounds = toSpace.apply(node.getBoundingBox());
    const engine::AffineTransform childrenToSpace = toSpace * node.getNodeToParentTransform();
    for (const engine::Node* child : node.getChildren())
        if (child->isVisible()) bounds = bounds.unionWithRect(drawnBounds(*child, childrenToSpace));
    return bounds;
}

}  // namespace

void ModelLayer::showModelShowShadow(ShowCallback afterClose, ShowCallback afterOpen) {
    if (!_showNodes.empty() || !_modelSkeleton || !_layout) return;
    engine::Director* director = engine::Director::getInstance();
    const engine::Size window = director->getWinSize();

    engine::ClippingNode* princessClip = createClip(true);
    engine::ClippingNode* shadowClip = createClip(false);
    DecorationFiles files = decorationFiles(g_selectPrincess);
    ZKSkeletonAnimation* decorations[2] = {ZKSkeletonAnimation::createWithFile(files.json, files.atlas, 1.0f),
                                           ZKSkeletonAnimation::createWithFile(files.json, files.atlas, 1.0f)};
    if (!princessClip || !shadowClip || !decorations[0] || !decorations[1]) return;

    _savedParent = _modelSkeleton->getParent();
    TJUtils::reorderNodeToOtherParent(_modelSkeleton, princessClip);
    _layout->addChild(princessClip, kPrincessClipZOrder);
    _showNodes.emplace_back(princessClip);
    _layout->addChild(shadowClip, kShadowClipZOrder);
    _showNodes.emplace_back(shadowClip);

    for (ZKSkeletonAnimation* decoration : decorations) {
        decoration->setPosition(engine::Vec2(window.width * 0.5f, 0));
        _layout->addChild(decoration, kDecorationZOrder);
        decoration->playAnimation("aniClose", false, 0);
        decoration->addAnimation("aniOpen", false, 0, kOpenDelay);
        _showNodes.emplace_back(decoration);
    }

    ZKSkeletonAnimation* timer = decorations[1];
    std::vector<engine::FiniteTimeAction*> steps{engine::DelayTime::create(duration(timer, "aniClose"))};
    if (afterClose) steps.push_back(callOf(afterClose));
    steps.push_back(engine::DelayTime::create(duration(timer, "aniOpen") + kOpenDelay));
    if (afterOpen) steps.push_back(callOf(afterOpen));
    timer->runAction(engine::Sequence::create(steps));

    if (!_shadowTexture) {
        _shadowTexture = engine::RenderTexture::create(int(window.width), int(window.height));
        if (_shadowTexture) {
            _shadowTexture->setIgnoreAnchorPointForPosition(false);
            _shadowTexture->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            // Standing still, she need not be drawn again.
            _shadowTexture->setKeepsUnchangedPasses(true);
            _shadowTexture->setPosition(engine::Vec2(window.width * 0.5f, window.height * 0.5f));
            shadowClip->addChild(_shadowTexture.get());
            engine::Sprite* silhouette = _shadowTexture->getSprite();
            silhouette->setOpacityModifyRGB(true);
            silhouette->setOpacity(kShadowOpacity);
            silhouette->setColor(engine::Color3B(0, 0, 0));
        }
    }

    princessClip->setStencil(decorations[0]);
    shadowClip->setStencil(decorations[0]);
    scheduleUpdate();
}

void ModelLayer::update(float) {
    // A frame that is not drawn shows no silhouette.
    if (!_shadowTexture || !_modelSkeleton || !engine::Director::getInstance()->drawsFrames()) return;
    // The clips hold only her and her silhouette, so their stencil work can stop at her bounds;
    // her silhouette shows only where the decoration is as well. Both clips and the decoration sit
    // in the layout's space, her parent's; the texture's pixels are its points. Her skeletons and
    // the decoration were scheduled before this update and have posed for the frame.
    const engine::AffineTransform identity = engine::AffineTransform::identity();
    const engine::Rect bounds = withMargin(drawnBounds(*_modelSkeleton, identity));
    const engine::Rect decoration = withMargin(drawnBounds(*_showNodes[kStencilDecoration], identity));
    auto* shadowClip = static_cast<engine::ClippingNode*>(_showNodes[kShadowClip].get());
    static_cast<engine::ClippingNode*>(_showNodes[kPrincessClip].get())->setDrawArea(bounds);
    const engine::Rect shadow = bounds.intersection(decoration);
    const bool overlaps = shadow.size.width > 0 && shadow.size.height > 0;
    shadowClip->setVisible(overlaps);
    if (!overlaps) return;  // no silhouette shows: none to draw
    shadowClip->setDrawArea(shadow);
    _shadowTexture->setPassArea(shadow);
    _shadowTexture->beginWithClear(0, 0, 0, 0);
    _shadowTexture->visitNode(_modelSkeleton);
    _shadowTexture->end();
    engine::Director::getInstance()->getRenderer()->render();
}

// The order matters: updates stop first, then the princess leaves the clip, and only then is the
// clip removed with cleanup, or she would go with it. With no show running there is nothing to
// move or remove.
void ModelLayer::hideModelShowShadow() {
    unscheduleUpdate();
    if (_modelSkeleton && _savedParent) TJUtils::reorderNodeToOtherParent(_modelSkeleton, _savedParent);
    _savedParent = nullptr;
    if (_shadowTexture) {
        _shadowTexture->removeFromParentAndCleanup(true);
        _shadowTexture = nullptr;
    }
    std::vector<engine::RefPtr<engine::Node>> nodes;
    // The member is empty before any node is removed, while the local list keeps the nodes alive
    // through the loop. An empty _showNodes also lets the next show start.
    nodes.swap(_showNodes);
    for (const auto& node : nodes) node->removeFromParentAndCleanup(true);
    engine::Director::getInstance()->purgeCachedData();
}
