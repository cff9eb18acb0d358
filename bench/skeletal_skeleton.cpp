// skeletal_skeleton.cpp — a 40-bone, 60-slot skeleton (regions and weighted meshes, every bone
// keyed with curves): loading it with its atlas, one update and draw per frame, and 20 of them
// at once; and a constrained one (two transform constraints, a path constraint over 10 bones, a
// clipping polygon over a 200-vertex weighted mesh) updated and drawn the same way. Update and draw are the
// node's own work (posing, vertices, batching into commands); the GL submission is left out. The page texture
// is registered, so no picture is decoded.
#include "skeletal/Resources.h"
#include "skeletal/SkeletonAnimation.h"
#include "skeletal/SkeletonJson.h"

#include "tests/support/GLTestEnvironment.h"

#include "engine/base/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/renderer/Renderer.h"
#include "engine/textures/Image.h"
#include "engine/textures/Texture2D.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

// kBones counts the root, so the generated bones are the root and b1 to b39. Of the 60 slots, 15
// carry meshes (indices 0, 4, up to 56) and 45 carry plain regions.
constexpr int kBones = 40, kSlots = 60;

// Lays the parts out in 64-pixel cells, eight to a row. Part 13 lands at x 5 * 64 = 320, y 1 * 64
// = 64, and part 59 at 192, 448, so 60 parts fit the 512 x 512 page. The page name must stay equal
// to the name updateAndDraw registers its texture under.
std::string atlasText() {
    std::string text = "\nbench.png\nsize: 512,512\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
    for (int i = 0; i < kSlots; ++i) {
        // Each fifth part is marked rotated to include that case. The parts are square, so the
        // turn does not change the area they take on the page.
        text += "part" + std::to_string(i) + "\n  rotate: " + (i % 5 == 0 ? "true" : "false") +
                "\n  xy: " + std::to_string(i % 8 * 64) + ", " + std::to_string(i / 8 * 64) +
                "\n  size: 60, 60\n  orig: 60, 60\n"
                "  offset: 0, 0\n  index: -1\n";
    }
    return text;
}

// Bones in a tree of chains; every fourth slot a mesh weighted on two bones.
std::string skeletonJson() {
    // The root is written up front, so the bones appended below can each start with a comma.
    std::string bones = "{\"name\": \"root\"}", slots, skin, timelines;
    for (int i = 1; i < kBones; ++i) {
        // Cuts the bones into chains of four hanging from the root: b1 has parent 0, b2 to b4
        // follow one another, and b5 starts at the root again. A parent has a lower index than its
        // child, so it is already listed when the child names it.
        int parent = i % 4 == 1 ? 0 : i - 1;
        bones += ", {\"name\": \"b" + std::to_string(i) + "\", \"parent\": \"" +
                 (parent ? "b" + std::to_string(parent) : "root") +
                 "\", \"length\": 20, \"x\": 15, \"rotation\": " + std::to_string(i * 7 % 40) + "}";
    }
    for (int i = 0; i < kSlots; ++i) {
        // Wraps over b1 to b39 and leaves the root out: slot 38 uses b39 and slot 39 is back at
        // b1. Since the root is entry 0 of the bone list, this number is also the bone's index,
        // which the mesh weights below rely on.
        int bone = 1 + i % (kBones - 1);
        std::string name = "s" + std::to_string(i), part = "part" + std::to_string(i);
        slots += std::string(i ? ", " : "") + "{\"name\": \"" + name + "\", \"bone\": \"b" +
                 std::to_string(bone) + "\", \"attachment\": \"" + part + "\"}";
        // A mesh vertex is a bone count followed by bone index, x, y and weight for each bone. The
        // second vertex is shared half and half with bone 0, the root; the other three follow one
        // bone. In the Spine format, having 24 vertex numbers against 8 uv numbers is what marks
        // the mesh as weighted.
        std::string attachment =
            i % 4 == 0 ? "{\"type\": \"mesh\", \"uvs\": [0,0, 1,0, 1,1, 0,1], \"triangles\": [0,1,2, 2,3,0], "
                         "\"vertices\": [1, " +
                             std::to_string(bone) + ", -10, -10, 1,  2, " + std::to_string(bone) +
                             ", 10, -10, 0.5, 0, 10, -10, 0.5,  1, " + std::to_string(bone) +
                             ", 10, 10, 1,  1, " + std::to_string(bone) + ", -10, 10, 1]}"
                       : "{\"width\": 30, \"height\": 30, \"rotation\": 15}";
        skin += std::string(i ? ", " : "") + "\"" + name + "\": {\"" + part + "\": " + attachment + "}";
    }
    for (int i = 1; i < kBones; ++i) {
        std::string keys;
        // Eleven keys from 0 to 1 second, with angles cycling through -10, 0 and 10. Each key asks
        // for a Bezier curve, so posing has to evaluate curves and not just linear steps.
        for (int k = 0; k <= 10; ++k)
            keys += std::string(k ? ", " : "") + "{\"time\": " + std::to_string(k * 0.1) +
                    ", \"angle\": " + std::to_string((k % 3) * 10 - 10) + ", \"curve\": [0.25, 0, 0.75, 1]}";
        // The loop starts at 1, so the separator is tested against 1, not 0. The translate keys
        // end at 1 second like the rotate keys, which keeps both timelines the same length.
        timelines += std::string(i > 1 ? ", " : "") + "\"b" + std::to_string(i) + "\": {\"rotate\": [" +
                     keys + "], \"translate\": [{\"time\": 0}, {\"time\": 1, \"x\": 3, \"y\": 2}]}";
    }
    return "{\"skeleton\": {\"spine\": \"3.7.94\"}, \"bones\": [" + bones + "], \"slots\": [" + slots +
           "], \"skins\": {\"default\": {" + skin + "}}, \"animations\": {\"wave\": {\"bones\": {" +
           timelines + "}}}}";
}

// Ten chain bones on a path, two transform constraints, and a 20 x 10 vertex mesh weighted on
// two bones each, clipped by a hexagon; the constraint mixes, path position and bones are keyed.
std::string constrainedSkeletonJson() {
    // The order matters: root is 0, t1 1, t2 2, a 3, b 4, m1 5, m2 6 and m3 7. The mesh below
    // names m1 to m3 by these numbers, so new bones have to go after m3, as the chain bones do.
    std::string bones = R"({"name": "root"}, {"name": "t1", "parent": "root", "x": 50, "y": 80},
        {"name": "t2", "parent": "root", "x": -40, "y": 30, "rotation": 30}, {"name": "a", "parent": "root", "x": 10},
        {"name": "b", "parent": "a", "x": 30}, {"name": "m1", "parent": "root", "x": -60},
        {"name": "m2", "parent": "m1", "x": 60}, {"name": "m3", "parent": "m2", "x": 60})";
    // Slots are drawn in list order, so clip has to come before skin, the slot at which its
    // clipping ends. The chain slots appended later come after that end and are drawn unclipped.
    std::string slots = R"({"name": "curve", "bone": "root", "attachment": "curve"},
        {"name": "clip", "bone": "root", "attachment": "clip"}, {"name": "skin", "bone": "m1", "attachment": "part0"})";
    std::string skin =
        R"("curve": {"curve": {"type": "path", "lengths": [150, 300, 450, 600], "vertexCount": 12,
            "vertices": [-60, -40, -40, -60, -20, -80, 20, -80, 40, -60, 60, -40, 60, 0, 60, 40, 40, 60, 20, 80, -20, 80, -40, 60]}},
        "clip": {"clip": {"type": "clipping", "end": "skin", "vertexCount": 6,
            "vertices": [-50, 0, -25, -45, 25, -45, 50, 0, 25, 45, -25, 45]}})";
    std::string chain, bodyVertices, uvs, triangles;
    // Each pass adds one chain bone, its slot and its region, and collects the quoted bone name
    // for the path constraint's list. Parts 1 to 10 are used here; part0 is left for the mesh.
    for (int i = 1; i <= 10; ++i) {
        bones += ", {\"name\": \"c" + std::to_string(i) + "\", \"parent\": \"" +
                 (i == 1 ? std::string("root") : "c" + std::to_string(i - 1)) +
                 "\", \"length\": 18, \"x\": " + (i == 1 ? "0" : "18") + "}";
        chain += std::string(i > 1 ? ", " : "") + "\"c" + std::to_string(i) + "\"";
        slots += ", {\"name\": \"s" + std::to_string(i) + "\", \"bone\": \"c" + std::to_string(i) +
                 "\", \"attachment\": \"part" + std::to_string(i) + "\"}";
        skin += ", \"s" + std::to_string(i) + "\": {\"part" + std::to_string(i) +
                "\": {\"width\": 20, \"height\": 12}}";
    }
    constexpr int columns = 20, rows = 10;
    // Vertices are written row by row, so vertex (x, y) has index y * columns + x. The uvs and
    // triangles depend on the same order.
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x) {
            // Weighted on the two mesh bones nearest along x, in each bone's space.
            int bone = 5 + std::min(x * 2 / columns, 1);
            // With x = 13, px is 18, the bone is 6 (m2) and w is 0.3: m2 gets weight 0.7 and m3
            // 0.3. At x = 10 the weight on m2 is 1, so the influence passes smoothly from one bone
            // pair to the next.
            float px = float(x) * 6 - 60, py = float(y) * 12 - 54, w = float(x % 10) / 10;
            float boneX = bone == 5 ? -60 : 0;
            // The bones sit 60 apart along x, unrotated and at y 0, so changing into a bone's
            // space only shifts x. For x = 13 that gives 18 from m2 and -42 from m3.
            bodyVertices += std::string(bodyVertices.empty() ? "" : ", ") + "2, " + std::to_string(bone) +
                            ", " + std::to_string(px - boneX) + ", " + std::to_string(py) + ", " +
                            std::to_string(1 - w) + ", " + std::to_string(bone + 1) + ", " +
                            std::to_string(px - boneX - 60) + ", " + std::to_string(py) + ", " +
                            std::to_string(w);
            uvs += std::string(uvs.empty() ? "" : ", ") + std::to_string(float(x) / (columns - 1)) + ", " +
                   std::to_string(float(y) / (rows - 1));
            // The last column and row start no cell, which leaves 19 * 9 = 171 cells of two
            // triangles each.
            if (x + 1 < columns && y + 1 < rows) {
                int i = y * columns + x;
                // The first cell gives 0, 1, 20 and 1, 21, 20: two triangles sharing the diagonal
                // from 1 to 20.
                for (int v : {i, i + 1, i + columns, i + 1, i + columns + 1, i + columns})
                    triangles += std::string(triangles.empty() ? "" : ", ") + std::to_string(v);
            }
        }
    skin += R"(, "skin": {"part0": {"type": "mesh", "uvs": [)" + uvs + R"(], "triangles": [)" + triangles +
            R"(], "vertices": [)" + bodyVertices + "]}}";
    // The order fields run the two transform constraints before the path constraint.
    return R"({"skeleton": {"spine": "3.7.94"}, "bones": [)" + bones + R"(], "slots": [)" + slots + R"(],
      "transform": [{"name": "follow", "order": 0, "bones": ["a"], "target": "t1", "scaleMix": 0.5},
                    {"name": "copy", "order": 1, "bones": ["m2"], "target": "t2", "local": true, "relative": true}],
      "path": [{"name": "along", "order": 2, "bones": [)" +
           chain + R"(], "target": "curve",
                "rotateMode": "chainScale", "spacingMode": "length"}],
      "skins": {"default": {)" +
           skin + R"(}},
      "animations": {"move": {
        "bones": {"t1": {"rotate": [{"time": 0}, {"time": 0.5, "angle": 40}, {"time": 1}]},
                  "t2": {"translate": [{"time": 0}, {"time": 1, "x": 20, "y": 10}]},
                  "m1": {"rotate": [{"time": 0}, {"time": 0.5, "angle": 15, "curve": [0.25, 0, 0.75, 1]}, {"time": 1}]}},
        "transform": {"follow": [{"time": 0}, {"time": 1, "rotateMix": 0.5}]},
        "paths": {"along": {"position": [{"time": 0}, {"time": 1, "position": 1}]}}}}})";
}

// Members are destroyed in reverse order: the data first, then the loader, then the atlas the
// loader was built on. Keep them declared this way round.
struct Loaded {
    std::unique_ptr<skeletal::Atlas> atlas;
    std::unique_ptr<skeletal::AtlasAttachmentLoader> loader;
    std::unique_ptr<skeletal::SkeletonData> data;
};

Loaded load(const std::string& atlas, const std::string& json, bool textures) {
    Loaded loaded;
    std::string error;
    loaded.atlas = skeletal::Atlas::createFromText(atlas, "", textures, error);
    loaded.loader = std::make_unique<skeletal::AtlasAttachmentLoader>(*loaded.atlas);
    skeletal::SkeletonJson reader(*loaded.loader);
    // Callers test this pointer to learn whether loading worked; the atlas error text is not
    // passed on.
    loaded.data = reader.readSkeletonData(json);
    return loaded;
}

void BM_LoadSkeletonWithAtlas(benchmark::State& state) {
    // Both texts are built before the loop, so generating them is not timed. Each iteration also
    // destroys what it loaded, and that is part of the measured time.
    std::string atlas = atlasText(), json = skeletonJson();
    for (auto _ : state) {
        Loaded loaded = load(atlas, json, false);
        if (!loaded.data) state.SkipWithError("the generated skeleton does not load");
        benchmark::DoNotOptimize(loaded.data.get());
    }
    state.counters["json_kb"] = double(json.size()) / 1024;
}
BENCHMARK(BM_LoadSkeletonWithAtlas)->Unit(benchmark::kMicrosecond);

// range(0) skeletons, each updated by one frame and drawn into the renderer's queue.
void updateAndDraw(benchmark::State& state, const std::string& json, const char* animation) {
    test::GLTestEnvironment gl;
    if (!gl.isReady()) {
        state.SkipWithError("no headless GL context");
        return;
    }
    // The size matches the one atlasText declares for the page.
    std::vector<engine::Color4B> pixels(512 * 512, engine::Color4B(255, 200, 0, 255));
    engine::RefPtr<engine::Texture2D> texture(new engine::Texture2D());
    // Gives up the reference from creation, leaving the RefPtr as the holder.
    texture->release();
    texture->initWithData(pixels.data(), engine::Texture2D::PixelFormat::RGBA8888, 512, 512, true);
    // Has to happen before load, which is asked for textures here and looks the page up by this
    // name.
    skeletal::registerPageTexture("bench.png", texture.get());
    skeletal::setPageTextureLoader(skeletal::defaultPageTexture);
    Loaded loaded = load(atlasText(), json, true);
    if (!loaded.data) {
        state.SkipWithError("the generated skeleton does not load");
        return;
    }

    engine::Scene* scene = gl.runScene();
    std::vector<skeletal::SkeletonAnimation*> nodes;  // owned by the scene
    for (int i = 0; i < state.range(0); ++i) {
        skeletal::SkeletonAnimation* node = skeletal::SkeletonAnimation::createWithData(loaded.data.get());
        node->setAnimation(0, animation, true);
        // Five nodes to a row, by integer division: node 7 goes to x 100 + 2 * 120 = 340, y 200 +
        // 250 = 450.
        node->setPosition(float(100 + i % 5 * 120), float(200 + i / 5 * 250));
        scene->addChild(node);
        nodes.push_back(node);
    }
    // Runs a whole frame before timing starts, so first-frame work stays out of the loop.
    gl.step();
    engine::Renderer* renderer = engine::Director::getInstance()->getRenderer();
    double busy = 0;
    for (auto _ : state) {
        // Timed by hand because the benchmark's own time also includes clearing the queue.
        auto start = std::chrono::steady_clock::now();
        for (skeletal::SkeletonAnimation* node : nodes) {
            node->update(1 / 60.f);
            node->draw(renderer, node->getNodeToWorldTransform(), 0);
        }
        busy += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        // The loop submits nothing, so without this the queued commands would pile up from one
        // iteration to the next.
        renderer->clear();
    }
    // Runs a real frame so that the renderer has draw calls to report for the counter below.
    gl.step();
    state.counters["draw_calls_per_frame"] = double(renderer->getFrameStats().drawCalls);
    // For example, 40000 us over 100 iterations of 20 skeletons is 20 us each.
    state.counters["per_skeleton_us"] = busy / double(state.iterations()) / double(state.range(0));
    skeletal::unregisterPageTexture("bench.png");
}
// The animation name must match the one written in the JSON.
void BM_UpdateAndDraw(benchmark::State& state) { updateAndDraw(state, skeletonJson(), "wave"); }
BENCHMARK(BM_UpdateAndDraw)->Arg(1)->Arg(20)->Unit(benchmark::kMicrosecond);

// The target: at most 50 us per skeleton.
void BM_UpdateAndDrawConstrained(benchmark::State& state) {
    updateAndDraw(state, constrainedSkeletonJson(), "move");
}
BENCHMARK(BM_UpdateAndDrawConstrained)->Arg(1)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace

// Stands outside the unnamed namespace because it defines main, which must be the global one.
BENCHMARK_MAIN();
