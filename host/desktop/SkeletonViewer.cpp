// SkeletonViewer.cpp — loads a skeleton for one node, centres its setup bounds in what is
// visible and loops the animation asked for (the names it has are logged).
#include "host/desktop/SkeletonViewer.h"

#include "host/desktop/PictureViewer.h"

#include "skeletal/Animation.h"
#include "skeletal/SkeletonAnimation.h"

#include "engine/base/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/Log.h"

namespace host {

engine::Scene* makeSkeletonScene(const std::string& fullPath, const std::string& animation) {
    std::string atlasPath = fullPath.substr(0, fullPath.find_last_of('.')) + ".atlas";
    if (!engine::FileUtils::getInstance()->isFileExist(atlasPath)) {
        engine::log("host", "cannot preview %s as a skeleton: no atlas %s beside it", fullPath.c_str(),
                    atlasPath.c_str());
        return nullptr;
    }
    skeletal::SkeletonAnimation* skeleton = skeletal::SkeletonAnimation::createWithFile(fullPath, atlasPath);
    if (!skeleton) return nullptr;  // the runtime logged why

    std::string names;
    for (const auto& a : skeleton->getSkeletonData()->animations) names += " " + a->getName();
    engine::log("host", "%s animations:%s", fullPath.c_str(), names.empty() ? " (none)" : names.c_str());
    if (!animation.empty()) skeleton->setAnimation(0, animation, true);  // an unknown name is logged
    skeleton->update(0);

    engine::Director* director = engine::Director::getInstance();
    engine::Size design = director->getWinSize();
    engine::Vec2 origin = director->getVisibleOrigin();
    engine::Size visible = director->getVisibleSize();
    engine::Rect bounds = skeleton->getSkeleton()->getBounds();
    skeleton->setPosition(origin.x + visible.width / 2 - bounds.getMidX(),
                          origin.y + visible.height / 2 - bounds.getMidY());
    skeleton->setName(fullPath);

    engine::Scene* scene = engine::Scene::create();
    const unsigned char* grey = kViewerBackground;
    scene->addChild(engine::LayerColor::create(engine::Color4B(grey[0], grey[1], grey[2], grey[3]),
                                               design.width, design.height));
    scene->addChild(skeleton);
    return scene;
}

}  // namespace host
