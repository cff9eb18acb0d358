// ParticleViewer.cpp — `--view` for particle property lists: the emitter over the neutral grey,
// emitting at the centre of what is visible; a system with a finite duration starts again once
// its last particle has died. Registers itself with the viewer registry when the host starts.
#include "host/desktop/AssetViewer.h"
#include "host/desktop/PictureViewer.h"

#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/Log.h"

namespace host {
namespace {

engine::Scene* makeParticleScene(const std::string& fullPath, const std::string& animation,
                                 const std::string& /*skin*/) {
    if (!animation.empty())
        engine::log("host", "a particle file has no animations; --anim %s ignored", animation.c_str());
    engine::ParticleSystem* system = engine::ParticleSystem::create(fullPath);
    if (!system) return nullptr;  // the system logged why (a sprite sheet or a path file is no emitter)

    engine::Scene* scene = makeViewerBackdrop();
    system->setPosition(visibleCentre());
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
