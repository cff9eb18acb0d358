// AssetPackParticlesTest.cpp — every particle file of the generated asset pack makes a system
// with its picture, and each one emits once it runs.
#include "tests/support/SkipOutsideCI.h"
#include "tests/support/GLTestEnvironment.h"

#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Scene.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace engine {
namespace {

class AssetPackParticles : public test::GLTest {};

TEST_F(AssetPackParticles, EveryParticleFileMakesAnEmittingSystem) {
    std::filesystem::path root = std::filesystem::path(VELORINE_ASSETS) / "particles";
    if (!std::filesystem::is_directory(root)) SKIP_OUTSIDE_CI("no asset pack at " << root);
    Scene* scene = gl.runScene();
    int files = 0;
    for (const auto& item : std::filesystem::directory_iterator(root)) {
        if (item.path().extension() != ".plist") continue;
        ++files;
        ParticleSystem* system = ParticleSystem::create(item.path().string());
        ASSERT_NE(system, nullptr) << item.path();
        EXPECT_NE(system->getTexture(), nullptr) << item.path();
        scene->addChild(system);
        gl.step(30);
        EXPECT_GT(system->getParticleCount(), 0u) << item.path();
    }
    EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace engine
