// SceneSwitch.h — what the round-trip benchmarks share: switching scenes through the loading scene
// until the next one runs, and the memory figures of a run of round trips.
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

// The game number of the scene base running now; 0 for any other scene (the loading scene).
GameNumber runningGameNumber();

// Loading::gotoScene, then frames until a scene base of `number` runs, the switch is over and its
// entrance clean-up is done; false after 60 s of real time (frames run unpaced under the virtual
// clock while the workers decode in real time).
bool switchTo(test::GLTestEnvironment& gl, GameNumber number);

// The first trips fill what is loaded once for good (each princess's first visit); growth after
// this one is what the round trips keep.
constexpr int kSettledAfterTrip = 5;

// `trips` round trips from the running scene to `there` and back to `back`. After each it prints
// the texture cache's count and bytes and the memory figures, after `describe`'s text; at the end
// the growth after trip kSettledAfterTrip. The growth since the first trip and since that one go
// into the counters. `beforeTrip` prepares a trip (1-based). False, with
// the benchmark's error set, when a switch does not finish.
bool runRoundTrips(benchmark::State& state, test::GLTestEnvironment& gl, int trips, GameNumber there,
                   GameNumber back, const std::function<void(int trip)>& beforeTrip,
                   const std::function<std::string()>& describe);

}  // namespace bench
