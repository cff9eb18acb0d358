// Every skeleton of the generated asset pack reads with its atlas, and each of its animations
// plays a full loop: the game's own files in the shapes our generator writes.
#include "tests/support/SkipOutsideCI.h"
#include "skeletal/AnimationState.h"
#include "skeletal/Resources.h"
#include "skeletal/Skeleton.h"

#include "tests/skeletal/SkeletalFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace skeletal;

// Walks the asset folder for .json skeletons and steps the animations of each one after another on
// a single Skeleton, so a later animation begins from the pose the one before left. Bounds are
// measured once, on the pose an animation ends with. A skeleton that fails to load ends the test
// at once.
TEST(AssetPack, EverySkeletonLoadsAndPlays) {
    std::filesystem::path root = std::filesystem::path(VELORINE_ASSETS) / "game" / "skeleton";
    if (!std::filesystem::is_directory(root)) SKIP_OUTSIDE_CI("no asset pack at " << root);
    skeletal::testing::readFilesFromDisk();
    int skeletons = 0;
    for (const auto& item : std::filesystem::recursive_directory_iterator(root)) {
        if (item.path().extension() != ".json") continue;
        skeletal::testing::Loaded loaded = skeletal::testing::loadSkeletonFile(item.path());
        ASSERT_TRUE(loaded.data) << item.path() << ": " << loaded.error;
        const SkeletonData* data = loaded.data.get();
        EXPECT_FALSE(data->animations.empty()) << item.path();

        Skeleton skeleton(*data);
        AnimationStateData stateData(*data);
        AnimationState state(stateData);
        for (const auto& animation : data->animations) {
            state.setAnimation(0, animation.get(), false);
            // Runs 0.1 s beyond the duration so that the last keys are reached: 0.25 s gives 11
            // updates, about 0.37 s in all.
            for (float t = 0; t <= animation->getDuration() + 0.1f; t += 1 / 30.f) {
                state.update(1 / 30.f);
                state.apply(skeleton);
                skeleton.updateWorldTransform();
            }
            engine::Rect bounds = skeleton.getBounds();
            EXPECT_GT(bounds.size.width, 0) << item.path() << " " << animation->getName();
        }
        ++skeletons;
    }
    // A folder without skeletons would otherwise pass with nothing checked.
    EXPECT_GT(skeletons, 0);
    setFileReader({});
}
