// game_random_play.cpp — a child's long random play of the real game on the asset pack, in this
// process: from the welcome scene, seeded random actions (taps on the places a child touches and
// anywhere, drags from those places, the back key, pauses) drive the real scenes, switching
// through the loading scene. Every twentieth of the run a line: actions done, minutes of game
// time, the scene, scenes entered, the texture cache's count and bytes, the decoded sounds' bytes,
// resident memory and the heap in use and free. The same figures each time the selection scene
// has been entered, the one state the play comes back to with the last scene freed; at the end
// the floor of those figures in the earlier and the later half of the play after its first fifth,
// and its growth. A floor that keeps rising is a leak or a cache without a bound.
//
// 3000 actions by default (about 24 minutes of game time, a few minutes of real time);
// `--actions=N` plays longer (15000 is nearly two hours of play), `--seed=N` plays another game.
#include "bench/support/MemoryFigures.h"
#include "bench/support/SceneSwitch.h"

#include "app/Loading.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/BackgroundWork.h"
#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/platform/Clock.h"
#include "engine/textures/TextureCache.h"
#include "tests/support/GLTestEnvironment.h"
#include "tests/support/TempFolder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

int g_actions = 3000;
unsigned g_seed = 20261226;

constexpr GameNumber kWelcome = 1, kSelection = 2;
constexpr int kReports = 20;
constexpr int kSettleFrames = 30;  // the selection's entrance clean-up

// Design points (y up) of what a child touches in the four scenes.
constexpr engine::Vec2 kPlaces[] = {
    {384, 420},                                      // welcome: play
    {40, 40},                                        // the crown of the popup menu
    {140, 500},  {384, 500}, {628, 500},             // selection: the three princesses
    {384, 1200},                                     // a speech bubble
    {648, 90},                                       // selection: the gallery book
    {708, 1303}, {588, 1303},                        // dressing: next and last stage
    {60, 1193},                                      // dressing: the camera
    {70, 681},   {698, 681},                         // the arrows
    {628, 900},  {628, 751}, {628, 602}, {628, 453}, // the panel's category icons
    {628, 910},  {628, 780}, {628, 631}, {628, 482}, // the open category, its thumbnails
    {384, 700},                                      // the princess
    {720, 1310},                                     // the photo layer's close button
    {60, 1303},  {60, 60},   {708, 60},  {384, 60},  // gallery: return, delete, album, show
};

using TouchHandler = void (engine::GLView::*)(int, const intptr_t[], const float[], const float[]);

void touch(TouchHandler handler, engine::Vec2 point) {
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    const engine::Vec2 pixel = view->convertDesignToScreen(point);
    const intptr_t id = 0;
    (view->*handler)(1, &id, &pixel.x, &pixel.y);
}

// One frame, after the loading threads have finished what they were given, as the headless host
// runs: game time never runs ahead of loading, so a seed plays much the same game on any
// machine.
void frame(test::GLTestEnvironment& gl, bool drawn) {
    engine::BackgroundWork::runUntilIdle(std::chrono::seconds(60));
    if (drawn)
        gl.step();
    else
        gl.advance();
}

// Loading threads wait between frames for the play, and run freely again at its end.
struct HeldBetweenFrames {
    HeldBetweenFrames() { engine::BackgroundWork::holdBetweenFrames(true); }
    ~HeldBetweenFrames() { engine::BackgroundWork::holdBetweenFrames(false); }
    HeldBetweenFrames(const HeldBetweenFrames&) = delete;
    HeldBetweenFrames& operator=(const HeldBetweenFrames&) = delete;
};

// Frames without drawing, then one drawn, as a screen would show the last of them.
void wait(test::GLTestEnvironment& gl, int frames) {
    for (int i = 1; i < frames; ++i) frame(gl, false);
    frame(gl, true);
}

class RandomChild {
public:
    RandomChild(test::GLTestEnvironment& gl, unsigned seed) : _gl(gl), _random(seed) {}

    void act() {
        const int kind = between(0, 99);
        if (kind < 55) {
            tap(jittered(place()));
        } else if (kind < 75) {
            tap(anywhere());
        } else if (kind < 90) {
            drag(jittered(place()), anywhere(), between(12, 48));
        } else if (kind < 93) {
            engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
            view->handleKey(engine::EventKeyboard::KeyCode::BACK, true);
            view->handleKey(engine::EventKeyboard::KeyCode::BACK, false);
            wait(_gl, 1);
        } else {
            wait(_gl, between(60, 240));
        }
        wait(_gl, between(1, 18));
    }

private:
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(_random); }
    engine::Vec2 place() { return kPlaces[between(0, int(std::size(kPlaces)) - 1)]; }
    engine::Vec2 jittered(engine::Vec2 point) {
        return {point.x + float(between(-12, 12)), point.y + float(between(-12, 12))};
    }
    engine::Vec2 anywhere() {
        return {float(between(0, int(test::GLTestEnvironment::kDesignWidth))),
                float(between(0, int(test::GLTestEnvironment::kDesignHeight)))};
    }
    void tap(engine::Vec2 point) {
        touch(&engine::GLView::handleTouchesBegin, point);
        wait(_gl, 1);
        touch(&engine::GLView::handleTouchesEnd, point);
        wait(_gl, 1);
    }
    void drag(engine::Vec2 from, engine::Vec2 to, int frames) {
        touch(&engine::GLView::handleTouchesBegin, from);
        for (int i = 1; i <= frames; ++i) {
            frame(_gl, false);
            touch(&engine::GLView::handleTouchesMove, from + (to - from) * (float(i) / float(frames)));
        }
        touch(&engine::GLView::handleTouchesEnd, to);
        wait(_gl, 1);
    }

    test::GLTestEnvironment& _gl;
    std::mt19937 _random;
};

// The lowest of each figure over a stretch of the play: a scene switch may leave a few pages
// resident for a while, but what a leak or an unbounded cache holds raises the floor.
struct MemoryFloor {
    bench::MemoryFigures lowest;
    int taken = 0;

    void take(const bench::MemoryFigures& figures) {
        if (taken++ == 0) {
            lowest = figures;
            return;
        }
        lowest.residentKb = std::min(lowest.residentKb, figures.residentKb);
        lowest.heapInUseKb = std::min(lowest.heapInUseKb, figures.heapInUseKb);
        lowest.heapFreeKb = std::min(lowest.heapFreeKb, figures.heapFreeKb);
    }
};

// What the play has done so far and the figures taken along the way.
struct PlayRecord {
    int entered[5] = {};  // scenes entered, by game number
    int selections = 0;
    // Taken each time the selection scene has been entered and has settled: the loading scene
    // before it has freed the last scene, so these compare like with like across the play. After
    // the first fifth of the play (caches filled once), in its earlier and its later half.
    MemoryFloor earlier, later;

    void enteredSelection(int action, engine::TextureCache& textures) {
        const bench::MemoryFigures figures = bench::MemoryFigures::now();
        ++selections;
        if (action >= g_actions / 5) (action < g_actions * 3 / 5 ? earlier : later).take(figures);
        std::printf("  selection %d at action %d: textures %zu, texture_kb %zu, sound_kb %zu, %s\n", selections,
                    action, textures.getTextureCount(), textures.getTextureBytes() / 1024,
                    engine::AudioEngine::getCachedClipBytes() / 1024, figures.text().c_str());
    }
};

void BM_RandomPlay(benchmark::State& state) {
    test::GLTestEnvironment gl;
    test::TempFolder writable;
    if (!bench::startOnAssetPack(state, gl, writable, "game/json/game01.json")) return;
    engine::AudioEngine::useNullDevice(true);
    gl.runScene();
    for (auto _ : state) {
        if (!bench::switchTo(gl, kWelcome)) {
            state.SkipWithError("the welcome scene did not open");
            return;
        }
        const HeldBetweenFrames held;
        engine::TextureCache& textures = *engine::Director::getInstance()->getTextureCache();
        RandomChild child(gl, g_seed);
        const int reportEvery = std::max(1, g_actions / kReports);
        const auto start = std::chrono::steady_clock::now();
        const double gameStart = engine::Clock::now();
        PlayRecord record;
        GameNumber scene = bench::runningGameNumber();
        for (int action = 1; action <= g_actions; ++action) {
            child.act();
            const GameNumber now = bench::runningGameNumber();
            if (now != scene && now >= 1 && now <= 4) {
                ++record.entered[now];
                if (now == kSelection) {
                    wait(gl, kSettleFrames);
                    record.enteredSelection(action, textures);
                }
            }
            scene = now;
            if (action % reportEvery != 0) continue;
            std::printf("actions %5d, game %5.1f min, real %4.0f s, scene %d (entered %d %d %d %d): textures %zu, "
                        "texture_kb %zu, sound_kb %zu, %s\n",
                        action, (engine::Clock::now() - gameStart) / 60,
                        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), scene,
                        record.entered[1], record.entered[2], record.entered[3], record.entered[4],
                        textures.getTextureCount(), textures.getTextureBytes() / 1024,
                        engine::AudioEngine::getCachedClipBytes() / 1024, bench::MemoryFigures::now().text().c_str());
            std::fflush(stdout);
        }
        if (record.earlier.taken == 0 || record.later.taken == 0) {
            state.SkipWithError("the selection scene was not entered in both halves after the first fifth");
            return;
        }
        const bench::MemoryFigures& earlier = record.earlier.lowest;
        const bench::MemoryFigures& later = record.later.lowest;
        std::printf("floor at the selection, actions %d-%d: %s\n", g_actions / 5, g_actions * 3 / 5,
                    earlier.text().c_str());
        std::printf("floor at the selection, actions %d-%d: %s\n", g_actions * 3 / 5, g_actions, later.text().c_str());
        std::printf("growth of the floor: %s\n", later.growthSince(earlier).c_str());
        state.counters["resident_kb_floor_growth"] = double(later.residentKb - earlier.residentKb);
        state.counters["heap_kb_floor_growth"] = double(later.heapInUseKb - earlier.heapInUseKb);
        state.counters["selections"] = double(record.selections);
    }
}
BENCHMARK(BM_RandomPlay)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    // This program's own flags, out of the benchmark library's way.
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::sscanf(argv[i], "--actions=%d", &g_actions) == 1 || std::sscanf(argv[i], "--seed=%u", &g_seed) == 1)
            continue;
        rest.push_back(argv[i]);
    }
    int count = int(rest.size());
    benchmark::Initialize(&count, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
