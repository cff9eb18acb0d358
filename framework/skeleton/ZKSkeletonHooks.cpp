// ZKSkeletonHooks.cpp — the runtime's registry-then-texture-cache page loader and its engine file
// reader are exactly the framework's hooks; they are put in place explicitly, once, so that a
// tool or test that replaced them earlier cannot leave the framework without pictures. The
// registry itself is the runtime's (locked, so preloader threads may build atlases while the main
// thread replaces a slot picture).
#include "framework/skeleton/ZKSkeletonHooks.h"

#include "skeletal/Resources.h"

#include <mutex>

void ZKSkeletonHooks::install() {
    static std::once_flag once;
    std::call_once(once, [] {
        skeletal::setPageTextureLoader(skeletal::defaultPageTexture);
        skeletal::setFileReader({});  // empty: the engine's file utilities
    });
}
