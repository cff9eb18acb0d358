// SceneSwitch.h — what the round-trip benchmarks share: switching scenes through the loading scene
// until the next one runs, and the process's resident memory.
#pragma once

#include "app/PLoader.h"

#include <functional>
#include <string>

namespace benchmark {
class State;
}

namespace test {
class GLTestEnvironment;
class TempFolder;
}

namespace bench {

// `writable` as the writable folder and the asset pack searched; false, with the benchmark's error
// set, when there is no GL context or no pack (`probeFile` is missing).
bool startOnAssetPack(benchmark::State& state, test::GLTestEnvironment& gl, const test::TempFolder& writable,
                      const char* probeFile);

// Kilobytes of the process held in memory now.
long residentKilobytes();

// Loading::gotoScene, then frames until a scene base of `number` runs, the switch is over and its
// entrance clean-up is done; false after 60 s of real time (frames run unpaced under the virtual
// clock while the workers decode in real time).
bool switchTo(test::GLTestEnvironment& gl, GameNumber number);

// `trips` round trips from the running scene to `there` and back to `back`. After each it prints
// the texture cache's count and bytes and the resident memory, after `describe`'s text; the growth
// since the first trip goes into the counters. `beforeTrip` prepares a trip (1-based). False, with
// the benchmark's error set, when a switch does not finish.
bool runRoundTrips(benchmark::State& state, test::GLTestEnvironment& gl, int trips, GameNumber there,
                   GameNumber back, const std::function<void(int trip)>& beforeTrip,
                   const std::function<std::string()>& describe);

}  // namespace bench
