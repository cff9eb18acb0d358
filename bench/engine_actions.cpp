// engine_actions.cpp — the action manager's step per frame with 500 nodes that run a mix of
// repeat-forever sequences, eased moves and spawns of jumps and turns.
#include "engine/actions/Actions.h"
#include "engine/base/RefVector.h"
#include "engine/nodes/Node.h"

#include <benchmark/benchmark.h>

namespace {

using namespace engine;

// Times one 1/60 s step of an action manager driven directly, with no scene or drawing. actionFor
// deals out three endless mixes by index modulo 3, so index 4 gets the eased moves. The benchmark
// attaches them to its nodes before the timed loop and tears everything down after it.
Action* actionFor(int index) {
    switch (index % 3) {
        case 0:
            return RepeatForever::create(Sequence::create(
                MoveBy::create(0.5f, {20, 0}), ScaleTo::create(0.25f, 1.2f), FadeTo::create(0.25f, 128),
                CallFunc::create([] {}), MoveBy::create(0.5f, {-20, 0}), ScaleTo::create(0.25f, 1),
                FadeTo::create(0.25f, 255)));
        case 1:
            return RepeatForever::create(Sequence::create(EaseSineInOut::create(MoveBy::create(1, {0, 30})),
                                                          EaseBackOut::create(MoveBy::create(1, {0, -30}))));
        default:
            return RepeatForever::create(Spawn::create(JumpBy::create(0.8f, {0, 0}, 15, 2),
                                                       EaseElasticOut::create(RotateBy::create(0.8f, 90))));
    }
}

void BM_ActionManagerStep(benchmark::State& state) {
    const int nodeCount = static_cast<int>(state.range(0));
    auto* manager = new ActionManager;
    RefVector<Node> nodes;
    for (int i = 0; i < nodeCount; ++i) {
        Node* node = Node::create();
        nodes.pushBack(node);
        manager->addAction(actionFor(i), node, false);
        // Every fifth node carries a second action, so 500 nodes start with 600. These moves last
        // 30 s, about 1800 steps, after which only the endless mixes remain.
        if (i % 5 == 0) manager->addAction(EaseInOut::create(MoveTo::create(30, {300, 300}), 2), node, false);
    }
    // Emptying the pool before timing leaves the nodes owned by the vector and the actions by the
    // manager.
    AutoreleasePool::current().clear();
    for (auto _ : state) manager->update(1.0f / 60);
    state.counters["nodes"] = nodeCount;
    state.counters["frames_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // The actions go first, while their target nodes still exist.
    manager->removeAllActions();
    manager->release();
    nodes.clear();
    AutoreleasePool::current().clear();
}

BENCHMARK(BM_ActionManagerStep)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
