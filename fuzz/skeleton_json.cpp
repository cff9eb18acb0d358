// skeleton_json.cpp — fuzzes the skeleton JSON reader against a fixed atlas: a malformed file must
// give an error and no data; a file it accepts must pose, play every animation and mix safely.
#include "skeletal/AnimationState.h"
#include "skeletal/Skeleton.h"

#include "tests/skeletal/SkeletalFixture.h"

#include "engine/platform/Log.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::setLogToStderr(false), true);
    (void)quiet;
    auto loaded = skeletal::testing::loadSkeleton(std::string(reinterpret_cast<const char*>(data), size));
    if (!loaded.data) {
        if (loaded.error.empty()) __builtin_trap();  // a failure must say why
        return 0;
    }
    skeletal::Skeleton skeleton(*loaded.data);
    for (const auto& skin : loaded.data->skins) skeleton.setSkin(skin.get());
    skeletal::AnimationStateData stateData(*loaded.data);
    stateData.setDefaultMix(0.1f);
    skeletal::AnimationState state(stateData);
    for (const auto& animation : loaded.data->animations) {
        state.setAnimation(0, animation.get(), true);
        state.addAnimation(1, animation.get(), false, 0);
        for (float delta : {0.f, 0.05f, 0.3f, -0.2f}) {
            state.update(delta);
            state.apply(skeleton);
            skeleton.updateWorldTransform();
        }
    }
    volatile float sink = skeleton.getBounds().size.width;
    (void)sink;
    return 0;
}
