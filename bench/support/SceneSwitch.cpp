// SceneSwitch.cpp — scene switches and resident memory for the round-trip benchmarks.
#include "bench/support/SceneSwitch.h"

#include "app/Loading.h"
#include "app/PBase.h"
#include "engine/base/Director.h"
#include "engine/nodes/Scene.h"
#include "tests/support/GLTestEnvironment.h"

#include <unistd.h>
#include <chrono>
#include <fstream>

namespace bench {
namespace {

bool runs(GameNumber number) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene || scene->getChildren().empty()) return false;
    auto* base = dynamic_cast<PBase*>(scene->getChildren().front());
    return base && base->getGameNumber() == number;
}

}  // namespace

long residentKilobytes() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

bool switchTo(test::GLTestEnvironment& gl, GameNumber number) {
    Loading::gotoScene(number);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < giveUp) {
        gl.step();
        if (runs(number) && !Loading::isLoading()) {
            gl.step(30);
            return true;
        }
    }
    return false;
}

}  // namespace bench
