// ZKUtilsParticles.cpp — one-call particle effects: made from a particle file, placed, added to a
// parent under the file's name.
#include "framework/platform/ZKUtils.h"

#include "engine/nodes/ParticleSystem.h"
#include "framework/platform/ZKLog.h"
#include "framework/touch/ZKBase.h"

namespace {

// A touchable node's middle is that of its content rectangle (its hit area); any other node's is
// half its content size.
engine::Vec2 centreOf(engine::Node* node) {
    if (ZKBase* touchable = ZKBase::convertToZKBase(node)) {
        engine::Rect content = touchable->getContentRectInNode();
        return {content.getMidX(), content.getMidY()};
    }
    const engine::Size& size = node->getContentSize();
    return {size.width * 0.5f, size.height * 0.5f};
}

}  // namespace

engine::ParticleSystem* ZKUtils::playParticle(const std::string& file, engine::Node* parent, int z, bool autoRemove,
                                              bool centre, const engine::Vec2& position, float scale, float rotation) {
    if (!parent) {
        ZKLog("playParticle", "no parent for %s", file.c_str());
        return nullptr;
    }
    engine::ParticleSystem* particle = engine::ParticleSystem::create(file);
    if (!particle) return nullptr;
    particle->setAutoRemoveOnFinish(autoRemove);
    particle->setPosition(centre ? centreOf(parent) : position);
    particle->setScale(scale);
    particle->setRotation(rotation);
    parent->addChild(particle, z, file);
    return particle;
}
