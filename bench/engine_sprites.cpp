// engine_sprites.cpp — 2 000 sprites of one texture, each moved every frame: CPU time of the move
// (update), the visit that queues the quads, and the submission that batches and issues them,
// with the draw calls per frame. Rasterising is finished outside the timed part; the driver's
// share of the submission is measured apart (driver_us) and left out of engine_cpu_us.
#include "tests/support/GLTestEnvironment.h"
#include "tests/support/Textures.h"

#include "engine/base/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/TrianglesCommand.h"
#include "engine/textures/Image.h"
#include "engine/textures/Texture2D.h"

#include "bench/support/TimedFrame.h"

#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

using bench::Clock;
using bench::microsecondsSince;

void BM_MovingSprites(benchmark::State& state) {
    test::GLTestEnvironment gl;
    if (!gl.isReady()) {
        state.SkipWithError("no headless GL context");
        return;
    }
    engine::Scene* scene = gl.runScene();
    engine::RefPtr<engine::Texture2D> texture(test::solidTexture(engine::Color4B(255, 200, 0, 255), 16, 16));

    const int count = static_cast<int>(state.range(0));
    std::vector<engine::Sprite*> sprites;  // owned by the scene
    for (int i = 0; i < count; ++i) {
        engine::Sprite* sprite = engine::Sprite::createWithTexture(texture.get());
        sprite->setPosition(static_cast<float>(i % 48) * 16, static_cast<float>(i / 48) * 16);
        scene->addChild(sprite);
        sprites.push_back(sprite);
    }
    engine::Renderer* renderer = engine::Director::getInstance()->getRenderer();
    bench::FrameParts parts;
    float phase = 0;
    // Warm up: the driver compiles its shader variants and our arrays reach their size.
    for (int frame = 0; frame < 10; ++frame) {
        scene->visit(renderer, engine::AffineTransform::identity(), engine::kTransformDirty);
        renderer->render();
        glFinish();
    }
    for (auto _ : state) {
        const double cpu = bench::timeFrame(scene, renderer, parts, [&] {
            phase += 0.05f;
            for (int i = 0; i < count; ++i) {
                engine::Vec2 p = sprites[static_cast<std::size_t>(i)]->getPosition();
                sprites[static_cast<std::size_t>(i)]->setPosition(p.x,
                                                                  p.y + std::sin(phase + static_cast<float>(i)));
            }
        });
        state.SetIterationTime(cpu / 1e6);
    }
    // The driver's share of the submission: the same vertices drawn as one ready-made command.
    // On llvmpipe it runs the vertex stage on this thread, which a GPU would do instead.
    std::vector<engine::V2F_C4B_T2F> vertices;
    std::vector<uint16_t> indices;
    for (engine::Sprite* sprite : sprites) {
        engine::V2F_C4B_T2F_Quad quad = sprite->getQuad();
        engine::AffineTransform toWorld = sprite->getNodeToWorldTransform();
        for (engine::V2F_C4B_T2F* corner : {&quad.bl, &quad.br, &quad.tl, &quad.tr})
            corner->vertices = toWorld.apply(corner->vertices);
        auto base = static_cast<uint16_t>(vertices.size());
        vertices.insert(vertices.end(), {quad.bl, quad.br, quad.tl, quad.tr});
        indices.insert(indices.end(), {base, uint16_t(base + 1), uint16_t(base + 2), uint16_t(base + 2),
                                       uint16_t(base + 1), uint16_t(base + 3)});
    }
    engine::TrianglesCommand whole;
    whole.init(0, texture->getName(), sprites.front()->getGLProgram(), sprites.front()->getBlendFunc(),
               {vertices.data(), indices.data(), static_cast<unsigned>(vertices.size()),
                static_cast<unsigned>(indices.size())});
    constexpr int kDriverRuns = 100;
    double driver = 0;
    for (int run = 0; run < kDriverRuns; ++run) {
        for (engine::V2F_C4B_T2F& vertex : vertices) vertex.vertices.y += 0.01f;  // fresh data, as in a frame
        Clock::time_point start = Clock::now();
        renderer->addCommand(&whole);
        renderer->render();
        driver += microsecondsSince(start);
        glFinish();
    }
    driver /= kDriverRuns;

    const auto frames = static_cast<double>(state.iterations());
    state.counters["sprites"] = count;
    state.counters["driver_us"] = driver;
    state.counters["engine_cpu_us"] = parts.cpu() / frames - driver;
    bench::reportFrameParts(state, parts);
}

BENCHMARK(BM_MovingSprites)->Arg(2000)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
