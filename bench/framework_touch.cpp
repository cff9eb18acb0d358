// framework_touch.cpp — one touch (press, a move, release) sent through the view to a scene of
// 300 touchable sprites, 299 of which refuse it by their hit test and the last one, drawn below
// them all, claims it and clicks: the cost of the dispatch and the touch model per touch.
#include "tests/support/GLTestEnvironment.h"

#include "engine/base/Director.h"
#include "engine/nodes/Scene.h"
#include "framework/touch/ZKSprite.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

void BM_TouchThrough300Nodes(benchmark::State& state) {
    test::GLTestEnvironment gl;
    if (!gl.isReady()) {
        state.SkipWithError("no headless GL context");
        return;
    }
    engine::Scene* scene = gl.runScene();
    long clicks = 0;
    // The claimer spans the screen under a 20 x 15 grid of small sprites that the touch misses.
    ZKSprite* claimer = ZKSprite::create();
    claimer->setContentSize({768, 1363});
    claimer->setAnchorPoint({0, 0});
    claimer->setOnClick([&](engine::Node*, ZKTouchEvent*) { ++clicks; });
    claimer->setOnMoving([](engine::Node*, ZKTouchEvent*) {});
    claimer->setMoveAbleRect({0, 0, 1, 1});  // the little drag of each touch leaves it in place
    claimer->setDoubleClickSpeed(-1);       // every tap a click
    scene->addChild(claimer, -1);
    for (int i = 0; i < 299; ++i) {
        ZKSprite* sprite = ZKSprite::create();
        sprite->setContentSize({20, 20});
        sprite->setPosition(20 + 36.f * float(i % 20), 100 + 60.f * float(i / 20));
        sprite->setOnClick([](engine::Node*, ZKTouchEvent*) {});
        scene->addChild(sprite);
    }
    gl.step();

    engine::GLView* view = gl.view();
    const intptr_t id = 0;
    engine::Vec2 at = view->convertDesignToScreen({10, 1300}), to = view->convertDesignToScreen({12, 1300});
    for (auto _ : state) {
        view->handleTouchesBegin(1, &id, &at.x, &at.y);
        view->handleTouchesMove(1, &id, &to.x, &to.y);
        view->handleTouchesEnd(1, &id, &to.x, &to.y);
    }
    if (clicks != static_cast<long>(state.iterations())) state.SkipWithError("the touch did not reach the claimer");
    state.counters["nodes"] = 300;
}
BENCHMARK(BM_TouchThrough300Nodes)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
