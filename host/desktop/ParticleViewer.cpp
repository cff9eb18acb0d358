// ParticleViewer.cpp — `--view` for particle property lists: the emitter over the neutral grey,
// emitting at the centre of what is visible; a system with a finite duration starts again once
// its last particle has died. Registers itself with the viewer registry when the host starts.
#include "host/desktop/AssetViewer.h"
#include "host/desktop/PictureViewer.h"

#include "engine/base/Director.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/Log.h"

namespace host {
namespace {

engine::Scene* makeParticleScene(const std::string& fullPath, const std::string& animation) {
    if (!animation.empty())
        engine::log("host", "a particle file has no animations; --anim %s ignored", animation.c_str());
    engine::ParticleSystem* system = engine::ParticleSystem::create(fullPath);
    if (!system) return nullptr;  // the system logged why (a sprite sheet or a path file is no emitter)

    engine::Director* director = engine::Director::getInstance();
    engine::Size design = director->getWinSize();
    engine::Vec2 origin = director->getVisibleOrigin();
    engine::Size visible = director->getVisibleSize();

    engine::Scene* scene = engine::Scene::create();
    const unsigned char* grey = kViewerBackground;
    scene->addChild(engine::LayerColor::create(engine::Color4B(grey[0], grey[1], grey[2], grey[3]),
                                               design.width, design.height));
    system->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
    system->setName(fullPath);
    scene->addChild(system);
    // The system belongs to the scene, which outlives this callback.
    system->schedule(
        [system](float) {
            if (!system->isActive() && system->getParticleCount() == 0) system->resetSystem();
        },
        0, "restartWhenDone");
    return scene;
}

const bool kRegistered = [] {
    registerViewer(".plist", makeParticleScene);
    return true;
}();

}  // namespace
}  // namespace host
