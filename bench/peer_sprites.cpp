// peer_sprites.cpp — the same frames drawn by our renderer and by the 2D renderers people use
// instead, side by side in one run: SDL2's (OpenGL ES 2 back end) and SFML's. Per frame: CPU time
// of the submitting thread (the renderer's own work and what the driver does on this thread, up
// to the last call of the frame), wall time until the driver has drawn it (glFinish), and draw
// calls. On a software rasterizer the driver runs its vertex and triangle set-up stages on the
// submitting thread, in the draw calls: the same work whoever submits, and most of the CPU time
// there, so fewer draw calls is what makes a renderer cheaper. Before timing, each renderer's first frame is
// compared with ours pixel by pixel; a renderer that draws another picture fails its benchmark.
// `--same-picture=WORKLOAD` only makes that comparison, one frame per renderer (a ctest runs it).
//
// Ours runs last for each workload and reports cpu_ratio_to_fastest_peer: its CPU per frame over
// the fastest peer's of the same run.
#include "bench/peer/DressingFrameRecording.h"
#include "bench/peer/FrameComparison.h"
#include "bench/peer/PeerRenderer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <map>
#include <memory>

namespace {

using peer::PeerRenderer;
using peer::Workload;

enum class Kind { Sdl2, Sfml, Ours, OursOtherBatching };

// Ours batches across textures, as it does on the phones' GPUs, and as the faster for the CPU on
// every workload here. On a software rasterizer the renderer leaves it off by default: the wall
// time there is longer, every fragment of a batch of several textures sampling each of their
// units. The other configuration runs beside it.
constexpr bool kOursBatchesTextures = true;

const char* nameOf(Kind kind) {
    switch (kind) {
        case Kind::Sdl2:
            return "sdl2";
        case Kind::Sfml:
            return "sfml";
        case Kind::Ours:
            return "ours";
        case Kind::OursOtherBatching:
            return kOursBatchesTextures ? "ours_texture_batching_off" : "ours_texture_batching_on";
    }
    return "";
}

std::unique_ptr<PeerRenderer> makeRenderer(Kind kind, std::string& whyNot) {
    switch (kind) {
        case Kind::Sdl2:
            return peer::makeSdlRenderer();
        case Kind::Sfml:
            return peer::makeSfmlRenderer(whyNot);
        case Kind::Ours:
            return peer::makeOurRenderer(kOursBatchesTextures);
        case Kind::OursOtherBatching:
            return peer::makeOurRenderer(!kOursBatchesTextures);
    }
    return nullptr;
}

// Each workload is made once per process: recording the dressing frame builds the whole scene.
struct MadeWorkload {
    Workload workload;
    std::string error;
    std::vector<uint8_t> ourFirstFrame;  // the picture the others must match
};

using WorkloadMaker = bool (*)(Workload&, std::string&);

bool makeSpritesFromSixteenTextures(Workload& workload, std::string&) {
    workload = peer::spritesFromSixteenTextures();
    return true;
}

bool makeTurnedTintedSprites(Workload& workload, std::string&) {
    workload = peer::turnedTintedSprites();
    return true;
}

const std::map<std::string, WorkloadMaker>& workloadMakers() {
    static const std::map<std::string, WorkloadMaker> makers = {
        {"SpritesFrom16Textures", makeSpritesFromSixteenTextures},
        {"TurnedTintedSprites", makeTurnedTintedSprites},
        {"ReplayedDressingFrame", peer::recordBusiestDressingFrame},
    };
    return makers;
}

// Draws `frame` and waits for it.
void drawFrame(PeerRenderer& renderer, const Workload& workload, int frame) {
    std::vector<peer::PeerSprite> sprites;
    workload.moveSprites(frame, sprites);
    renderer.submitFrame(workload, sprites);
    renderer.finish();
}

MadeWorkload& madeWorkload(const std::string& name) {
    static std::map<std::string, MadeWorkload> made;
    auto found = made.find(name);
    if (found != made.end()) return found->second;
    MadeWorkload& entry = made[name];
    if (!workloadMakers().at(name)(entry.workload, entry.error)) return entry;
    if (!entry.workload.note.empty())
        std::fprintf(stderr, "%s: %s\n", name.c_str(), entry.workload.note.c_str());
    std::unique_ptr<PeerRenderer> ours = peer::makeOurRenderer(false);
    if (!ours->load(entry.workload, entry.error)) return entry;
    drawFrame(*ours, entry.workload, 0);
    entry.ourFirstFrame = ours->readFrame();
    return entry;
}

enum class Check { Same, Unavailable, Differs };

// Makes and loads the renderer and has it draw the workload's first frame, which must be ours; the
// renderer only when it does. `detail` says why not, or how close the pictures are.
Check checkRenderer(const MadeWorkload& made, Kind kind, std::unique_ptr<PeerRenderer>& renderer,
                    std::string& detail) {
    if (!made.error.empty()) {
        detail = made.error;
        return Check::Unavailable;
    }
    renderer = makeRenderer(kind, detail);
    if (!renderer || !renderer->load(made.workload, detail)) {
        renderer.reset();
        return Check::Unavailable;
    }
    drawFrame(*renderer, made.workload, 0);
    const peer::FrameDifference difference =
        peer::compareFrames(made.ourFirstFrame, renderer->readFrame(), peer::kWidth);
    if (difference.same()) {
        detail = "the same picture as ours: " + difference.text();
        return Check::Same;
    }
    renderer.reset();
    detail = "draws another picture than ours: " + difference.text();
    return Check::Differs;
}

double threadCpuMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e6 + double(now.tv_nsec) / 1e3;
}

std::map<std::string, double>& fastestPeerCpu() {
    static std::map<std::string, double> fastest;
    return fastest;
}

void BM_Peer(benchmark::State& state, const std::string& workloadName, Kind kind) {
    MadeWorkload& made = madeWorkload(workloadName);
    std::string error;
    std::unique_ptr<PeerRenderer> renderer;
    if (checkRenderer(made, kind, renderer, error) != Check::Same) {
        state.SkipWithError(error.c_str());
        return;
    }
    const Workload& workload = made.workload;
    int frame = 1;
    // Warm up: the driver builds what these states need, arrays reach their size.
    for (; frame < 10; ++frame) drawFrame(*renderer, workload, frame);
    std::vector<peer::PeerSprite> sprites;
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        workload.moveSprites(frame++, sprites);  // the workload's own, the same for every renderer
        const auto wallStart = std::chrono::steady_clock::now();
        const double cpuStart = threadCpuMicroseconds();
        renderer->submitFrame(workload, sprites);
        cpu += threadCpuMicroseconds() - cpuStart;
        renderer->finish();
        const double frameWall =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - wallStart).count();
        wall += frameWall;
        state.SetIterationTime(frameWall / 1e6);
    }
    const auto frames = static_cast<double>(state.iterations());
    const double cpuPerFrame = cpu / frames;
    state.counters["cpu_frame_us"] = cpuPerFrame;
    state.counters["wall_frame_us"] = wall / frames;
    state.counters["draw_calls"] = renderer->drawCalls();
    auto& fastest = fastestPeerCpu();
    if (kind == Kind::Sdl2 || kind == Kind::Sfml) {
        auto [entry, first] = fastest.try_emplace(workloadName, cpuPerFrame);
        if (!first) entry->second = std::min(entry->second, cpuPerFrame);
    } else if (kind == Kind::Ours && fastest.count(workloadName)) {
        state.counters["cpu_ratio_to_fastest_peer"] = cpuPerFrame / fastest[workloadName];
    }
}

constexpr Kind kOrder[] = {Kind::Sdl2, Kind::Sfml, Kind::Ours, Kind::OursOtherBatching};

void registerBenchmarks() {
    for (const char* workload : {"SpritesFrom16Textures", "TurnedTintedSprites", "ReplayedDressingFrame"})
        for (Kind kind : kOrder)
            benchmark::RegisterBenchmark((std::string("BM_") + workload + "/" + nameOf(kind)).c_str(),
                                         BM_Peer, std::string(workload), kind)
                ->UseManualTime()
                ->Unit(benchmark::kMicrosecond);
}

// One frame of the workload by every renderer against ours; 1 when one draws another picture or the
// workload cannot be made. A renderer that cannot run here is reported and passed over.
int checkSamePicture(const std::string& workloadName) {
    if (!workloadMakers().count(workloadName)) {
        std::fprintf(stderr, "unknown workload %s\n", workloadName.c_str());
        return 1;
    }
    MadeWorkload& made = madeWorkload(workloadName);
    if (!made.error.empty()) {
        std::fprintf(stderr, "%s: cannot be made: %s\n", workloadName.c_str(), made.error.c_str());
        return 1;
    }
    int status = 0;
    for (Kind kind : {Kind::OursOtherBatching, Kind::Sdl2, Kind::Sfml}) {
        std::string error;
        std::unique_ptr<PeerRenderer> renderer;
        const Check check = checkRenderer(made, kind, renderer, error);
        std::printf("%s/%s: %s%s\n", workloadName.c_str(), nameOf(kind),
                    check == Check::Unavailable ? "left out: " : "", error.c_str());
        // Only SFML may be missing: it needs an X server, and is an optional dependency.
        if (check == Check::Differs || (check == Check::Unavailable && kind != Kind::Sfml)) status = 1;
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    constexpr const char* kSamePicture = "--same-picture=";
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], kSamePicture, std::strlen(kSamePicture)) == 0)
            return checkSamePicture(argv[i] + std::strlen(kSamePicture));
    registerBenchmarks();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
