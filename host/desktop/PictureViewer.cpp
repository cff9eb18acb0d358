// PictureViewer.cpp — a scene of a grey layer over the whole design and the picture in the middle
// of what is visible.
#include "host/desktop/PictureViewer.h"

#include "engine/base/Director.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/Log.h"

namespace host {

// The grey spans the whole design size, so it does not depend on which part of the design is
// visible. Callers add their subject after this layer, as makePictureScene does.
engine::Scene* makeViewerBackdrop() {
    engine::Size design = engine::Director::getInstance()->getWinSize();
    engine::Scene* scene = engine::Scene::create();
    const unsigned char* grey = kViewerBackground;
    scene->addChild(engine::LayerColor::create(engine::Color4B(grey[0], grey[1], grey[2], grey[3]),
                                               design.width, design.height));
    return scene;
}

// The origin is added because the visible part need not start at 0: with origin (0, 50) and size
// 960 x 540 the centre is (480, 320), not (480, 270).
engine::Vec2 visibleCentre() {
    engine::Director* director = engine::Director::getInstance();
    engine::Vec2 origin = director->getVisibleOrigin();
    engine::Size visible = director->getVisibleSize();
    return {origin.x + visible.width / 2, origin.y + visible.height / 2};
}

engine::Scene* makePictureScene(const std::string& fullPath, const std::string& animation,
                                const std::string& /*skin*/) {
    if (!animation.empty())
        engine::log("host", "a picture has no animations; --anim %s ignored", animation.c_str());
    // The picture is loaded before the backdrop is made, so a file that fails to load returns null
    // with no scene built.
    engine::Sprite* picture = engine::Sprite::create(fullPath);
    if (!picture) return nullptr;  // the sprite logged why

    engine::Scene* scene = makeViewerBackdrop();
    picture->setPosition(visibleCentre());
    picture->setName(fullPath);
    scene->addChild(picture);
    return scene;
}

}  // namespace host
