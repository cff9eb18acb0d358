// SkeletonViewer.cpp — loads a skeleton for one node, centres its setup bounds in what is
// visible and loops the animation asked for (the names it has are logged).
#include "host/desktop/SkeletonViewer.h"

#include "host/desktop/PictureViewer.h"

#include "skeletal/Animation.h"
#include "skeletal/SkeletonAnimation.h"

#include "engine/io/FileUtils.h"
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

    engine::Rect bounds = skeleton->getSkeleton()->getBounds();
    skeleton->setPosition(visibleCentre() - engine::Vec2{bounds.getMidX(), bounds.getMidY()});
    skeleton->setName(fullPath);

    engine::Scene* scene = makeViewerBackdrop();
    scene->addChild(skeleton);
    return scene;
}

}  // namespace host
