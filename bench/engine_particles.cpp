// engine_particles.cpp — 10 particle systems of 200 particles each, running full: CPU time per
// frame of the simulation step (update), the visit that builds and queues their quads, and the
// submission that batches and issues them, with draw calls, quads and allocations per frame.
// Rasterising is finished outside the timed part.
#include "tests/support/GLTestEnvironment.h"
#include "tests/support/Textures.h"

#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Scene.h"
#include "engine/renderer/Renderer.h"
#include "engine/textures/Image.h"
#include "engine/textures/Texture2D.h"

#include "bench/support/TimedFrame.h"

#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <chrono>
#include <cstdlib>
#include <vector>

namespace {

// A sparkle like the game's: 200 particles living 1 s (200 born a second), thrown up and pulled
// down, shrinking, fading and spinning.
engine::ParticleSystem* sparkle(engine::Texture2D* texture) {
    engine::ParticleSystem* system = engine::ParticleSystem::createWithTotalParticles(200);
    engine::ParticleSystemConfig config = system->getConfig();
    config.life = 1;
    config.lifeVar = 0.2f;
    config.emissionRate = 200;
    config.angle = 90;
    config.angleVar = 180;
    config.gravityMode.speed = 120;
    config.gravityMode.speedVar = 40;
    config.gravityMode.gravity = {0, -200};
    config.gravityMode.tangentialAccel = 30;
    config.startSize = 24;
    config.endSize = 4;
    config.endSpin = 180;
    config.endColor = {1, 0.6f, 0.8f, 0};
    config.blend = engine::BlendFunc::ADDITIVE;
    system->setConfig(config);
    system->setTexture(texture);
    system->setRandomSeed(42);
    return system;
}

void BM_ParticleSystems(benchmark::State& state) {
    test::GLTestEnvironment gl;
    if (!gl.isReady()) {
        state.SkipWithError("no headless GL context");
        return;
    }
    engine::Scene* scene = gl.runScene();
    engine::RefPtr<engine::Texture2D> texture(test::solidTexture(engine::Color4B(255, 255, 255, 255), 16, 16));

    const int count = static_cast<int>(state.range(0));
    std::vector<engine::ParticleSystem*> systems;  // owned by the scene
    for (int i = 0; i < count; ++i) {
        engine::ParticleSystem* system = sparkle(texture.get());
        system->setPosition(80 + static_cast<float>(i % 5) * 150, 400 + static_cast<float>(i / 5) * 400);
        scene->addChild(system);
        systems.push_back(system);
    }
    engine::Director* director = engine::Director::getInstance();
    engine::Renderer* renderer = director->getRenderer();
    constexpr float kFrame = 1.f / 60;
    // Warm up until every system is full and the arrays have reached their size.
    for (int frame = 0; frame < 120; ++frame) gl.step();

    bench::FrameParts parts;
    std::size_t particles = 0;
    for (auto _ : state) {
        const double cpu =
            bench::timeFrame(scene, renderer, parts, [&] { director->getScheduler()->update(kFrame); });
        particles = 0;
        for (engine::ParticleSystem* system : systems) particles += system->getParticleCount();
        state.SetIterationTime(cpu / 1e6);
    }
    state.counters["systems"] = count;
    state.counters["particles"] = static_cast<double>(particles);
    bench::reportFrameParts(state, parts);
}

BENCHMARK(BM_ParticleSystems)->Arg(10)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
