// SceneSwitch.h — what the round-trip benchmarks share: switching scenes through the loading scene
// until the next one runs, and the process's resident memory.
#pragma once

#include "app/PLoader.h"

namespace test {
class GLTestEnvironment;
}

namespace bench {

// Kilobytes of the process held in memory now.
long residentKilobytes();

// Loading::gotoScene, then frames until a scene base of `number` runs, the switch is over and its
// entrance clean-up is done; false after 60 s of real time (frames run unpaced under the virtual
// clock while the workers decode in real time).
bool switchTo(test::GLTestEnvironment& gl, GameNumber number);

}  // namespace bench
