// SkeletonViewer.cpp — loads a skeleton for one node, puts on the skin asked for, scales and
// centres its setup bounds in what is visible and loops the animation asked for (the names of
// its animations and skins are logged).
#include "host/desktop/SkeletonViewer.h"

#include "host/desktop/PictureViewer.h"

#include "skeletal/Animation.h"
#include "skeletal/SkeletonAnimation.h"

#include "engine/base/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/Log.h"

#include <algorithm>

namespace host {
namespace {

constexpr float kFramedShare = 0.9f;  // of the visible width and height the bounds may fill

// The skin asked for, else "default", else the first; null when there are none.
const skeletal::Skin* chooseSkin(const skeletal::SkeletonData& data, const std::string& name) {
    if (!name.empty()) {
        if (const skeletal::Skin* skin = data.findSkin(name)) return skin;
        engine::log("host", "no skin '%s'; showing the default one", name.c_str());
    }
    if (data.defaultSkin) return data.defaultSkin;
    return data.skins.empty() ? nullptr : data.skins.front().get();
}

}  // namespace

engine::Scene* makeSkeletonScene(const std::string& fullPath, const std::string& animation,
                                 const std::string& skinName) {
    std::string atlasPath = fullPath.substr(0, fullPath.find_last_of('.')) + ".atlas";
    if (!engine::FileUtils::getInstance()->isFileExist(atlasPath)) {
        engine::log("host", "cannot preview %s as a skeleton: no atlas %s beside it", fullPath.c_str(),
                    atlasPath.c_str());
        return nullptr;
    }
    skeletal::SkeletonAnimation* skeleton = skeletal::SkeletonAnimation::createWithFile(fullPath, atlasPath);
    if (!skeleton) return nullptr;  // the runtime logged why

    const skeletal::SkeletonData& data = *skeleton->getSkeletonData();
    std::string animations, skins;
    for (const auto& a : data.animations) animations += " " + a->getName();
    for (const auto& s : data.skins) skins += " " + s->getName();
    engine::log("host", "%s animations:%s", fullPath.c_str(),
                animations.empty() ? " (none)" : animations.c_str());
    engine::log("host", "%s skins:%s", fullPath.c_str(), skins.empty() ? " (none)" : skins.c_str());
    skeletal::Skeleton& pose = *skeleton->getSkeleton();
    pose.setSkin(chooseSkin(data, skinName));
    pose.setSlotsToSetupPose();
    pose.updateWorldTransform();

    engine::Rect bounds = pose.getBounds();
    engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    float scale = 1;
    if (bounds.size.width > 0 && bounds.size.height > 0)
        scale = std::min(visible.width * kFramedShare / bounds.size.width,
                         visible.height * kFramedShare / bounds.size.height);
    skeleton->setScale(scale);
    skeleton->setPosition(visibleCentre() - engine::Vec2{bounds.getMidX(), bounds.getMidY()} * scale);
    skeleton->setName(fullPath);

    if (!animation.empty()) skeleton->setAnimation(0, animation, true);  // an unknown name is logged
    skeleton->update(0);

    engine::Scene* scene = makeViewerBackdrop();
    scene->addChild(skeleton);
    return scene;
}

}  // namespace host
