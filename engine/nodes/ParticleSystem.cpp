// ParticleSystem.cpp — loading an emitter file, the per-frame step while running, self-removal,
// and the quads of the living particles.
#include "engine/nodes/ParticleSystem.h"

#include "engine/base/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PropertyList.h"
#include "engine/nodes/ParticleSystemTexture.h"
#include "engine/platform/Log.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/Renderer.h"
#include "engine/textures/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace engine {
namespace {

// Runs a particle emitter as a scene node: init fills the simulation with a config, update steps
// it with the emitter's current origin, and draw turns the living particles into a single quad
// command. The origin given to the simulation in update and the shifts added in draw are two
// halves of one scheme, so a change to a position type has to touch both. Stepping is scheduled in
// onEnter and cancelled in onExit. A node set to remove itself may be gone once update returns.
uint64_t defaultSeed(const std::string& file) {
    // The multiplication spreads small frame numbers over the high bits, so neighbouring frames
    // give very different seeds; the unsigned wrap-around is well defined. Systems made from one
    // file in one frame start with the same seed.
    return std::hash<std::string>{}(file) ^
           (Director::getInstance()->getTotalFrames() * 0x9E3779B97F4A7C15ull);
}

uint8_t channel(float value, float scale) {
    return static_cast<uint8_t>(std::clamp(value, 0.f, 1.f) * scale * 255 + 0.5f);
}

}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    return createAutoreleased<ParticleSystem>(plistFile);
}

ParticleSystem* ParticleSystem::createWithTotalParticles(int count) {
    return createAutoreleased<ParticleSystem>(count);
}

bool ParticleSystem::init(const std::string& plistFile) {
    std::string fullPath = FileUtils::getInstance()->fullPathForFilename(plistFile);
    if (fullPath.empty()) return false;  // logged by the lookup
    std::optional<ParticleSystemConfig> config =
        ParticleSystemConfig::fromPropertyList(loadPropertyListFile(fullPath), fullPath);
    if (!config) return false;
    // The config comes first because it says where the picture is. Members are set only after both
    // have loaded, so a failed init leaves the node's fields as they were.
    Texture2D* texture = loadParticleTexture(*config, fullPath);
    if (!texture) return false;
    _fileName = fullPath;
    _texture = texture;
    _simulation.setConfig(*config);
    _simulation.setSeed(defaultSeed(fullPath));
    return true;
}

bool ParticleSystem::init(int totalParticles) {
    ParticleSystemConfig config;
    config.maxParticles = std::clamp(totalParticles, 0, ParticleSystemConfig::kMaxParticlesLimit);
    _simulation.setConfig(config);
    _simulation.setSeed(defaultSeed(""));
    return true;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

// Grouped returns zero and gets no shift in draw, so its particles stay in node space and travel
// with the emitter.
Vec2 ParticleSystem::currentOrigin() const {
    switch (_simulation.config().positionType) {
        case ParticlePositionType::Free:
            return convertToWorldSpace(Vec2{});
        case ParticlePositionType::Relative:
            return _position;
        case ParticlePositionType::Grouped:
            break;
    }
    return {};
}

void ParticleSystem::update(float delta) {
    _simulation.update(delta, currentOrigin());
    // Inactive alone is not enough: after stopSystem the living particles still have to finish, so
    // the count must reach 0 too.
    if (_autoRemoveOnFinish && !_simulation.isActive() && _simulation.count() == 0) {
        // May free this node: nothing may touch it afterwards.
        removeFromParentAndCleanup(true);
    }
}

GLProgram* ParticleSystem::program() {
    // Binding the slot by reference makes the lookup below fill the member. Two slots let
    // setTexture switch between textured and plain drawing without a new lookup.
    RefPtr<GLProgram>& slot = _texture ? _texturedProgram : _colourProgram;
    if (!slot)
        slot = Director::getInstance()->getGLProgramCache()->getProgram(
            _texture ? GLProgramCache::kPositionTextureColor : GLProgramCache::kPositionColor);
    return slot.get();
}

void ParticleSystem::draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) {
    std::span<const Particle> particles = _simulation.particles();
    if (particles.empty()) return;
    if (_quads.size() < particles.size()) _quads.resize(particles.size());

    const ParticlePositionType type = _simulation.config().positionType;
    // Free particles keep their world place: shift by how far the emitter's origin moved since
    // their birth. Relative ones keep their place in the parent.
    const Vec2 worldOrigin = transform.apply(Vec2{});
    // Premultiplied pictures need premultiplied colours; a straight source factor then becomes ONE.
    const bool premultiplied = _texture && _texture->hasPremultipliedAlpha();
    // Works on a copy, so getBlendFunc keeps returning the configured factors.
    BlendFunc blend = _simulation.config().blend;
    if (premultiplied && blend.src == GL_SRC_ALPHA) blend.src = GL_ONE;
    const float opacity = _displayedOpacity / 255.f;
    const float red = _displayedColor.r / 255.f, green = _displayedColor.g / 255.f,
                blue = _displayedColor.b / 255.f;

    for (std::size_t i = 0; i < particles.size(); ++i) {
        const Particle& p = particles[i];
        Vec2 centre = p.pos;
        Vec2 worldShift;
        // With an unrotated, unscaled emitter born at x 10 and now at 30, this adds -20 before the
        // transform adds 30, so the particle stays put in the parent.
        if (type == ParticlePositionType::Relative) centre += p.startPos - _position;
        if (type == ParticlePositionType::Free) worldShift = p.startPos - worldOrigin;

        // Clockwise degrees, as node rotations.
        float turn = -p.rotation * std::numbers::pi_v<float> / 180;
        float half = p.size / 2, c = std::cos(turn) * half, s = std::sin(turn) * half;
        // Rotates and scales a unit corner, moves it to the centre and transforms it; worldShift
        // is added last because it is already in world units.
        auto corner = [&](float x, float y) {
            return transform.apply(centre + Vec2{x * c - y * s, x * s + y * c}) + worldShift;
        };
        float alpha = std::clamp(p.color.a, 0.f, 1.f) * opacity;
        float tint = premultiplied ? alpha : 1;
        Color4B colour{channel(p.color.r, red * tint), channel(p.color.g, green * tint),
                       channel(p.color.b, blue * tint), channel(alpha, 1)};
        V2F_C4B_T2F_Quad& quad = _quads[i];
        quad.bl = {corner(-1, -1), colour, {0, 1}};
        quad.br = {corner(1, -1), colour, {1, 1}};
        quad.tl = {corner(-1, 1), colour, {0, 0}};
        quad.tr = {corner(1, 1), colour, {1, 0}};
    }
    // The count is that of the living particles, as _quads may still hold stale entries past it
    // from a fuller frame.
    _command.init(_globalZOrder, _texture ? _texture->getName() : 0, program(), blend, _quads.data(),
                  static_cast<unsigned>(particles.size()));
    renderer->addCommand(&_command);
}

}  // namespace engine
