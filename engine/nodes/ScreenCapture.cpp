// ScreenCapture.cpp — placing the captured tree in the render texture and putting it back.
#include "engine/nodes/ScreenCapture.h"

#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/nodes/ParallaxNode.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/Log.h"

#include <cmath>

namespace engine {

RenderTexture* captureNode(Node* node, const Rect& area, bool inFramePixels) {
    Director* director = Director::getInstance();
    GLView* view = director->getOpenGLView();
    if (!node || !view) {
        log("captureNode", "nothing to capture: %s", node ? "no view" : "null node");
        return nullptr;
    }
    Rect rect = area.size.width == 0 ? Rect{director->getVisibleOrigin(), director->getVisibleSize()} : area;
    Vec2 scale = inFramePixels ? Vec2{view->getScaleX(), view->getScaleY()} : Vec2{1, 1};
    // Truncated, but a product that float rounding leaves just under a whole pixel keeps that pixel:
    // the visible area times the scale is the frame size exactly.
    auto pixels = [](float length) { return int(std::floor(length + 1e-3f)); };
    RenderTexture* target =
        RenderTexture::create(pixels(rect.size.width * scale.x), pixels(rect.size.height * scale.y));
    if (!target) return nullptr;

    const float scaleX = node->getScaleX(), scaleY = node->getScaleY();
    const Vec2 position = node->getPosition(), anchor = node->getAnchorPoint();
    node->setScaleX(scaleX * scale.x);
    node->setScaleY(scaleY * scale.y);
    node->setAnchorPoint({0, 0});
    node->setPosition(-rect.origin.x * scale.x, -rect.origin.y * scale.y);
    const Vec2 visitOffset = ParallaxNode::getVisitOffset();
    ParallaxNode::setVisitOffset(-node->getPosition());

    target->beginWithClear(0, 0, 0, 0);
    target->visitNode(node);
    target->end();

    ParallaxNode::setVisitOffset(visitOffset);
    node->setAnchorPoint(anchor);
    node->setPosition(position);
    node->setScaleX(scaleX);
    node->setScaleY(scaleY);
    return target;
}

Image* captureScreen() {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) {
        log("captureScreen", "no running scene to capture");
        return nullptr;
    }
    RenderTexture* target = captureNode(scene, {}, /*inFramePixels*/ true);
    return target ? target->newImage() : nullptr;
}

}  // namespace engine
