// ParticleSystemSimulation.h — the particles of one emitter as plain data: emission at the
// configured rate, motion in gravity or radius mode, colour, size and spin over each life. Has
// its own seedable random source, so a run repeats exactly. ParticleSystem owns one, feeds it the
// frame time and draws what it holds.
#pragma once

#include "engine/nodes/ParticleSystemConfig.h"

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

struct Particle {
    Vec2 pos;                   // from the emitter origin it was born at, in the emitter's axes
    Vec2 startPos;              // that origin, in the space of the position type (world or parent)
    Color4F color, deltaColor;  // per second
    float size = 0, deltaSize = 0;
    float rotation = 0, deltaRotation = 0;  // degrees, clockwise
    float timeToLive = 0;                   // seconds
    // Gravity mode.
    Vec2 dir;  // points/s
    float radialAccel = 0, tangentialAccel = 0;
    // Radius mode.
    float angle = 0, radiansPerSecond = 0;
    float radius = 0, deltaRadius = 0;
};

class ParticleSystemSimulation {
public:
    explicit ParticleSystemSimulation(uint64_t seed = 1) : _random(seed) {}

    // Takes the configuration and makes room for its particle count (clamped to the limit); living
    // particles beyond a smaller count are dropped.
    void setConfig(const ParticleSystemConfig& config);
    // Changes other than the particle count go straight to the configuration.
    ParticleSystemConfig& config() { return _config; }
    const ParticleSystemConfig& config() const { return _config; }
    void setTotalParticles(int count);

    // Restarts the random sequence: the same seed and the same steps give the same particles.
    void setSeed(uint64_t seed) { _random = seed; }

    // Ages and moves the living particles by `delta` seconds, then, while active, emits at the
    // rate and stops once the duration has passed. `origin` is where the emitter is now, in the
    // space of its position type; newborn particles keep it.
    void update(float delta, Vec2 origin);

    // No new particles; the living ones finish their lives.
    void stop();
    // Emits again from the start of the duration; the living particles vanish.
    void reset();
    bool isActive() const { return _active; }

    std::span<const Particle> particles() const { return {_particles.data(), _count}; }
    std::size_t count() const { return _count; }

private:
    void move(Particle& particle, float delta) const;
    void emit(Vec2 origin);
    // Uniform in [-1, 1].
    float spread();

    ParticleSystemConfig _config;
    std::vector<Particle> _particles;  // room for the whole count, allocated once
    std::size_t _count = 0;
    float _emitCounter = 0;  // seconds of emission owed
    float _elapsed = 0;
    bool _active = true;
    uint64_t _random;
};

}  // namespace engine
