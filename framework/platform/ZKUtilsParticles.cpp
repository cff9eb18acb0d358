// ZKUtilsParticles.cpp — one-call particle effects: made from a particle file, placed, added to a
// parent under the file's name.
#include "framework/platform/ZKUtils.h"

#include "engine/nodes/ParticleSystem.h"
#include "framework/platform/ZKLog.h"

engine::ParticleSystem* ZKUtils::playParticle(const std::string& file, engine::Node* parent, int z, bool autoRemove,
                                              bool centre, const engine::Vec2& position, float scale, float rotation) {
    if (!parent) {
        ZKLog("playParticle", "no parent for %s", file.c_str());
        return nullptr;
    }
    engine::ParticleSystem* particle = engine::ParticleSystem::create(file);
    if (!particle) return nullptr;
    particle->setAutoRemoveOnFinish(autoRemove);
    const engine::Size& size = parent->getContentSize();
    particle->setPosition(centre ? engine::Vec2{size.width * 0.5f, size.height * 0.5f} : position);
    particle->setScale(scale);
    particle->setRotation(rotation);
    parent->addChild(particle, z, file);
    return particle;
}
