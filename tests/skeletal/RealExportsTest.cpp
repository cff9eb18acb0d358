// The editor's public example exports (each with its atlas) read and play every animation in
// every skin without a log line, and every bone stays at a finite place. Read from the shared
// folder of real files beside the project; skipped when it is absent.
#include "tests/support/SkipOutsideCI.h"
#include "skeletal/AnimationState.h"
#include "skeletal/Resources.h"
#include "skeletal/Skeleton.h"

#include "tests/skeletal/SkeletalFixture.h"
#include "tests/support/LogLines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

using namespace skeletal;

namespace {

// Plays each file skin by skin and animation by animation at 15 steps a second. One Skeleton and
// one AnimationState serve the whole file, so bone poses carry over from one animation to the
// next. The log is captured per file, from before loading until the last animation, and bones are
// checked on the pose each animation ends with.
std::filesystem::path realExports() {
    // Two parents up, then `..`: data in /w/app/tests/data leads to /w/shared/realfiles/spine-3.7.
    return std::filesystem::path(VELORINE_TEST_DATA).parent_path().parent_path() / ".." / "shared" /
           "realfiles" / "spine-3.7";
}

bool allBonesFinite(const Skeleton& skeleton) {
    for (const auto& bone : skeleton.getBones())
        if (bone->active && !(std::isfinite(bone->worldX) && std::isfinite(bone->worldY) &&
                              std::isfinite(bone->a) && std::isfinite(bone->d)))
            return false;
    return true;
}

}  // namespace

TEST(RealExports, EveryExportLoadsAndPlaysEveryAnimationInEverySkinWithoutALogLine) {
    std::filesystem::path root = realExports();
    if (!std::filesystem::is_directory(root)) SKIP_OUTSIDE_CI("no real exports at " << root);
    skeletal::testing::readFilesFromDisk();
    int exports = 0;
    for (const auto& item : std::filesystem::recursive_directory_iterator(root)) {
        if (item.path().extension() != ".json") continue;
        SCOPED_TRACE(item.path().filename().string());
        test::LogLines log;
        skeletal::testing::Loaded loaded = skeletal::testing::loadSkeletonFile(item.path());
        ASSERT_TRUE(loaded.data) << loaded.error;
        const SkeletonData* data = loaded.data.get();

        Skeleton skeleton(*data);
        AnimationStateData stateData(*data);
        AnimationState state(stateData);
        // The null entry plays the file with no skin set, so two skins make three rounds.
        std::vector<const Skin*> skins{nullptr};
        for (const auto& skin : data->skins) skins.push_back(skin.get());
        for (const Skin* skin : skins) {
            skeleton.setSkin(skin);
            // Keeps what the previous round's last animation left in the slots out of this one.
            skeleton.setSlotsToSetupPose();
            for (const auto& animation : data->animations) {
                state.setAnimation(0, animation.get(), true);
                // An animation of zero length still gets two updates, at t = 0 and t = 1/15.
                for (float t = 0; t <= animation->getDuration() + 0.1f; t += 1 / 15.f) {
                    state.update(1 / 15.f);
                    state.apply(skeleton);
                    skeleton.updateWorldTransform();
                }
                EXPECT_TRUE(allBonesFinite(skeleton)) << animation->getName();
            }
        }
        // The message is evaluated only on failure, so front() is not called on an empty list.
        EXPECT_TRUE(log.empty()) << log.lines.front();
        ++exports;
    }
    EXPECT_GT(exports, 0);
    setFileReader({});
}
