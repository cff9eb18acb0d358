// Every skeleton of the generated asset pack reads with its atlas, and each of its animations
// plays a full loop: the game's own files in the shapes our generator writes.
#include "skeletal/AnimationState.h"
#include "skeletal/Resources.h"
#include "skeletal/Skeleton.h"

#include "tests/skeletal/SkeletalFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace skeletal;

TEST(AssetPack, EverySkeletonLoadsAndPlays) {
    std::filesystem::path root = std::filesystem::path(VELORINE_ASSETS) / "game" / "skeleton";
    if (!std::filesystem::is_directory(root)) GTEST_SKIP() << "no asset pack at " << root;
    setFileReader([](const std::string& path, std::string& contents) {
        std::ifstream file(path);
        std::stringstream text;
        text << file.rdbuf();
        contents = text.str();
        return bool(file);
    });
    int skeletons = 0;
    for (const auto& item : std::filesystem::recursive_directory_iterator(root)) {
        if (item.path().extension() != ".json") continue;
        std::filesystem::path atlasPath = item.path();
        atlasPath.replace_extension(".atlas");
        std::string error;
        auto atlas = Atlas::createFromFile(atlasPath.string(), false, error);
        ASSERT_TRUE(atlas) << error;
        AtlasAttachmentLoader loader(*atlas);
        SkeletonJson json(loader);
        auto data = json.readSkeletonDataFile(item.path().string());
        ASSERT_TRUE(data) << json.getError();
        EXPECT_FALSE(data->animations.empty()) << item.path();

        Skeleton skeleton(*data);
        AnimationStateData stateData(*data);
        AnimationState state(stateData);
        for (const auto& animation : data->animations) {
            state.setAnimation(0, animation.get(), false);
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
    EXPECT_GT(skeletons, 0);
    setFileReader({});
}
