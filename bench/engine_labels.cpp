// engine_labels.cpp — creating a 40-character Chinese label in the system font: cold (its font
// atlas freed before each label, so the face opens and every glyph is rasterised) and with a
// warm atlas (layout and quads only). Page uploads happen at the first draw and are not counted.
#include "engine/nodes/Label.h"
#include "engine/textures/FontAtlasCache.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using engine::AutoreleasePool;
using engine::Label;

const std::string kForty = "公主的魔法裙子闪闪发光真漂亮她戴上王冠和项链在舞台上跳舞仙女送来翅膀花朵鞋子耳环";

void BM_ChineseLabelColdAtlas(benchmark::State& state) {
    for (auto _ : state) {
        Label* label = Label::createWithSystemFont(kForty, "", 36);
        benchmark::DoNotOptimize(label);
        state.PauseTiming();
        AutoreleasePool::current().clear();
        engine::FontAtlasCache::removeUnusedAtlases();
        state.ResumeTiming();
    }
    state.counters["characters"] = 40;
}

void BM_ChineseLabelWarmAtlas(benchmark::State& state) {
    engine::RefPtr<Label> keep(Label::createWithSystemFont(kForty, "", 36));  // holds the atlas
    for (auto _ : state) {
        Label* label = Label::createWithSystemFont(kForty, "", 36);
        benchmark::DoNotOptimize(label);
        state.PauseTiming();
        AutoreleasePool::current().clear();
        state.ResumeTiming();
    }
    state.counters["characters"] = 40;
}

BENCHMARK(BM_ChineseLabelColdAtlas)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChineseLabelWarmAtlas)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
