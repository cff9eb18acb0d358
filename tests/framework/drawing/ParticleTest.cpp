// ParticleTest.cpp — one-call particle effects placed in their parent, and bad files refused.
#include "framework/platform/ZKUtils.h"

#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Scene.h"
#include "engine/textures/Image.h"
#include "tests/framework/platform/PlatformTestSupport.h"
#include "tests/support/GLTestEnvironment.h"

#include <gtest/gtest.h>

namespace {

// The effect is loaded from real files: a small white picture and a plist that refers to it by
// bare name, which is why both are written to the same folder.
class ZKUtilsParticle : public test::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        engine::RefPtr<engine::Image> dot(new engine::Image());
        dot->release();
        const uint8_t white[4 * 4] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
        ASSERT_TRUE(dot->initWithRawData(white, 2, 2, false));
        ASSERT_TRUE(dot->saveToFile(folder.path() + "dot.png"));
        file = folder.write("spark.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>maxParticles</key><integer>5</integer><key>duration</key><real>0.1</real>
<key>particleLifespan</key><real>0.2</real><key>emitterType</key><integer>0</integer>
<key>textureFileName</key><string>dot.png</string>
</dict></plist>)");
        parent = gl.runScene();
        // The size fixes the centre the first test expects: half of 200 by 100 is (100, 50).
        parent->setContentSize({200, 100});
    }
    test::TempFolder folder;
    std::string file;
    engine::Scene* parent = nullptr;
};

TEST_F(ZKUtilsParticle, PlacedByCentreOrPositionAndNamedAfterTheFile) {
    // The centring flag is true here, so the position {1, 2} is ignored; the second call passes
    // false and lands on it.
    engine::ParticleSystem* centred = ZKUtils::playParticle(file, parent, 7, false, true, {1, 2}, 2, 30);
    ASSERT_NE(centred, nullptr);
    EXPECT_EQ(centred->getPosition(), engine::Vec2(100, 50));
    EXPECT_EQ(centred->getScale(), 2);
    EXPECT_EQ(centred->getRotation(), 30);
    EXPECT_EQ(centred->getLocalZOrder(), 7);
    // The name is the full path as passed in. This look-up comes before the second effect is
    // added, because that one is named after the same file.
    EXPECT_EQ(parent->getChildByName(file), centred);
    engine::ParticleSystem* placed = ZKUtils::playParticle(file, parent, 0, true, false, {1, 2});
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->getPosition(), engine::Vec2(1, 2));
    EXPECT_TRUE(placed->isAutoRemoveOnFinish());
}

TEST_F(ZKUtilsParticle, MissingFileOrParentGivesNull) {
    test::LogLines log;
    EXPECT_EQ(ZKUtils::playParticle(folder.path() + "none.plist", parent, 0, true, true, {}), nullptr);
    EXPECT_EQ(ZKUtils::playParticle(file, nullptr, 0, true, true, {}), nullptr);
    // Checked after both refusals, so it shows that something was logged but not which call did
    // it.
    EXPECT_TRUE(log.contains("playParticle"));
    // A refused effect must leave no half-built node behind in the parent.
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

}  // namespace
