// ParticleSystemSimulation.cpp — emission, the two motion modes and the per-life interpolation.
#include "engine/nodes/ParticleSystemSimulation.h"

#include "engine/base/Scheduler.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

// Keeps one emitter's particles in a dense array: the first _count entries of _particles are
// alive, the rest is spare room. Each update ages and moves the living, then emits new ones while
// active, and stops the emitter once the duration has passed. Emission settles a particle's start
// values and its rates per second, so that moving it is mostly adding rate times delta. All random
// choices go through spread, so the order and number of its calls decide what a given seed
// produces.
float radians(float degrees) { return degrees * std::numbers::pi_v<float> / 180; }

float clamp01(float value) { return std::clamp(value, 0.f, 1.f); }

Color4F operator*(const Color4F& c, float s) { return {c.r * s, c.g * s, c.b * s, c.a * s}; }

}  // namespace

void ParticleSystemSimulation::setConfig(const ParticleSystemConfig& config) {
    _config = config;
    // Clamps the count just copied in and fits the array to it.
    setTotalParticles(config.maxParticles);
}

void ParticleSystemSimulation::setTotalParticles(int count) {
    _config.maxParticles = std::clamp(count, 0, ParticleSystemConfig::kMaxParticlesLimit);
    _particles.resize(static_cast<std::size_t>(_config.maxParticles));
    // A smaller count cuts off the tail, which need not hold the oldest or the newest particles,
    // since deaths reorder the array.
    _count = std::min(_count, _particles.size());
}

void ParticleSystemSimulation::stop() {
    _active = false;
    _emitCounter = 0;
}

void ParticleSystemSimulation::reset() {
    _active = true;
    _elapsed = 0;
    _emitCounter = 0;
    _count = 0;
}

// splitmix64: tiny, fast, and the same on every platform (the standard distributions are not).
float ParticleSystemSimulation::spread() {
    uint64_t z = (_random += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 24 bits fit a float exactly: 0 gives -1, 2^23 gives 0, and the largest, 2^24 - 1,
    // lands just below 1.
    return static_cast<float>(z >> 40) / static_cast<float>(1 << 24) * 2 - 1;
}

void ParticleSystemSimulation::update(float delta, Vec2 origin) {
    // Written as a negation so that a NaN delta is turned away along with zero and negative ones.
    if (!(delta > 0)) return;
    // Age first, so that a particle born in this step starts from its birth state.
    for (std::size_t i = 0; i < _count;) {
        Particle& particle = _particles[i];
        particle.timeToLive -= delta;
        // The scheduler's tolerance: a 1 s life ends on the 60th step of 1/60 s.
        if (particle.timeToLive > kTimeTolerance) {
            move(particle, delta);
            ++i;
        } else {
            // The last living particle fills the gap and i stays put, so the moved one is still
            // aged in this pass.
            particle = _particles[--_count];
        }
    }
    if (!_active) return;

    // config() lets callers change maxParticles without resizing the array, so the smaller of the
    // two bounds what emit may fill.
    const std::size_t room = std::min(_particles.size(), static_cast<std::size_t>(_config.maxParticles));
    if (_config.emissionRate > 0 && _count < room) {
        float interval = 1 / _config.emissionRate;
        _emitCounter += delta;
        // At 40 particles per second the interval is 0.025 s: a step of 0.06 s emits two and
        // carries about 0.01 s over to the next step.
        while (_count < room && _emitCounter >= interval - kTimeTolerance) {
            emit(origin);
            _emitCounter -= interval;
        }
        // A full system owes at most one particle, not a burst after a long frame.
        _emitCounter = std::min(_emitCounter, interval);
    }
    _elapsed += delta;
    // A negative duration means the emitter runs until stop is called.
    if (_config.duration >= 0 && _elapsed >= _config.duration - kTimeTolerance) stop();
}

void ParticleSystemSimulation::move(Particle& p, float delta) const {
    if (_config.mode == ParticleEmitterMode::Gravity) {
        Vec2 radial = p.pos.normalized();
        Vec2 tangential{-radial.y, radial.x};
        Vec2 acceleration =
            radial * p.radialAccel + tangential * p.tangentialAccel + _config.gravityMode.gravity;
        // Velocity changes before position, so the new speed already counts in this step: from
        // rest, an acceleration of 100 over 0.1 s gives speed 10 and a move of 1.
        p.dir += acceleration * delta;
        p.pos += p.dir * delta;
    } else {
        p.angle += p.radiansPerSecond * delta;
        p.radius += p.deltaRadius * delta;
        p.pos = Vec2{std::cos(p.angle), std::sin(p.angle)} * p.radius;
    }
    p.color = {p.color.r + p.deltaColor.r * delta, p.color.g + p.deltaColor.g * delta,
               p.color.b + p.deltaColor.b * delta, p.color.a + p.deltaColor.a * delta};
    p.size = std::max(0.f, p.size + p.deltaSize * delta);
    p.rotation += p.deltaRotation * delta;
}

void ParticleSystemSimulation::emit(Vec2 origin) {
    const ParticleSystemConfig& c = _config;
    // The caller must have checked for room. The slot may hold a dead particle's data; every field
    // the current mode reads is set below, while those of the other mode keep old values.
    Particle& p = _particles[_count++];
    p.timeToLive = std::max(0.f, c.life + c.lifeVar * spread());
    // A particle that cannot live still counts until the next step ages it out; no division by 0.
    float perLife = p.timeToLive > 0 ? 1 / p.timeToLive : 0;
    p.pos = {c.sourcePositionVar.x * spread(), c.sourcePositionVar.y * spread()};
    p.startPos = origin;

    auto varied = [this](const Color4F& base, const Color4F& variance) {
        return Color4F{clamp01(base.r + variance.r * spread()), clamp01(base.g + variance.g * spread()),
                       clamp01(base.b + variance.b * spread()), clamp01(base.a + variance.a * spread())};
    };
    Color4F start = varied(c.startColor, c.startColorVar), end = varied(c.endColor, c.endColorVar);
    p.color = start;
    // Alpha going from 1 to 0 over a life of 2 s gives a rate of -0.5 per second.
    p.deltaColor = Color4F{end.r - start.r, end.g - start.g, end.b - start.b, end.a - start.a} * perLife;

    p.size = std::max(0.f, c.startSize + c.startSizeVar * spread());
    // With kSameAsStart the size stays constant and endSizeVar draws no random number.
    p.deltaSize = c.endSize == ParticleSystemConfig::kSameAsStart
                      ? 0
                      : (std::max(0.f, c.endSize + c.endSizeVar * spread()) - p.size) * perLife;
    p.rotation = c.startSpin + c.startSpinVar * spread();
    p.deltaRotation = (c.endSpin + c.endSpinVar * spread() - p.rotation) * perLife;

    float direction = radians(c.angle + c.angleVar * spread());
    Vec2 unit{std::cos(direction), std::sin(direction)};
    if (c.mode == ParticleEmitterMode::Gravity) {
        const ParticleSystemConfig::GravityMode& g = c.gravityMode;
        p.dir = unit * (g.speed + g.speedVar * spread());
        p.radialAccel = g.radialAccel + g.radialAccelVar * spread();
        p.tangentialAccel = g.tangentialAccel + g.tangentialAccelVar * spread();
    } else {
        const ParticleSystemConfig::RadiusMode& r = c.radiusMode;
        p.radius = r.startRadius + r.startRadiusVar * spread();
        p.deltaRadius = r.endRadius == ParticleSystemConfig::kSameAsStart
                            ? 0
                            : (r.endRadius + r.endRadiusVar * spread() - p.radius) * perLife;
        p.angle = direction;
        p.radiansPerSecond = radians(r.rotatePerSecond + r.rotatePerSecondVar * spread());
        // Replaces the position drawn from sourcePositionVar, which in radius mode only uses up
        // two random numbers.
        p.pos = unit * p.radius;
    }
}

}  // namespace engine
