// SelectionGreetingTest.cpp — what the princess selection says on arrival, run in this process on
// the headless view so that the sounds can be watched: back from another scene only a spoken
// greeting; from the welcome scene a greeting talk whose tap stops the greeting; and a princess
// chosen stops a greeting still playing and records her as the chosen one.
#include "app/Common.h"
#include "app/Loading.h"
#include "app/PLoader.h"
#include "engine/base/Director.h"
#include "engine/nodes/Scene.h"
#include "framework/layout/ZKLayerJson.h"
#include "framework/platform/ZKUtils.h"
#include "framework/touch/ZKSprite.h"
#include "game/ModelTypes.h"
#include "game/P002.h"
#include "tests/app/AppTestSupport.h"

namespace {

class SelectionGreeting : public apptest::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        if (IsSkipped()) return;
        engine::AudioEngine::useNullDevice(true);
        g_selectPrincess = 0;
    }

    // The selection scene as the registry builds it, running, 1.5 s after its entry.
    P002* arrive(bool fromWelcome, bool firstVisit) {
        engine::UserDefault::getInstance()->setBoolForKey(P002::kFirstRunKey, firstVisit);
        g_isNoneLoading = fromWelcome;
        engine::Node* node = PLoader::getLoader(2)->getCreateSceneSelector()(nullptr);
        auto* scene = dynamic_cast<P002*>(node);
        if (!scene) return nullptr;
        engine::Scene* holder = engine::Scene::create();
        holder->addChild(scene);
        gl.runScene(holder);
        run(1.5);
        return scene;
    }

    // A tap in design points through the view, as the host sends it.
    void tap(engine::Vec2 point) {
        engine::Vec2 pixel = gl.view()->convertDesignToScreen(point);
        const intptr_t finger = 0;
        gl.view()->handleTouchesBegin(1, &finger, &pixel.x, &pixel.y);
        gl.step();
        gl.view()->handleTouchesEnd(1, &finger, &pixel.x, &pixel.y);
        gl.step();
    }

    // The greetings whose sound is playing now.
    static std::vector<std::string> playing() {
        std::vector<std::string> keys;
        for (const char* key : {"Main:001", "Main:002_1", "Main:002_2", "Main:003_1", "Main:003_2"}) {
            auto& records = Common::sound.records();
            auto it = records.find(key);
            if (it != records.end() &&
                engine::AudioEngine::getState(it->second.soundId) == engine::AudioState::Playing)
                keys.push_back(key);
        }
        return keys;
    }
};

TEST_F(SelectionGreeting, BackFromAnotherSceneOnlySpeaks) {
    P002* scene = arrive(false, false);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getWelcomeTalkLayout(), nullptr);
    const std::vector<std::string> greetings = playing();
    ASSERT_EQ(greetings.size(), 1u);
    EXPECT_TRUE(greetings[0] == "Main:003_1" || greetings[0] == "Main:003_2") << greetings[0];
}

TEST_F(SelectionGreeting, FromTheWelcomeSceneATapOnTheTalkClosesItAndStopsTheGreeting) {
    P002* scene = arrive(true, false);
    ASSERT_NE(scene, nullptr);
    EXPECT_FALSE(g_isNoneLoading) << "the flag is used up";
    engine::RefPtr<ZKLayerJson> talk(scene->getWelcomeTalkLayout());  // held to see it leave
    ASSERT_NE(talk, nullptr);
    const std::vector<std::string> greetings = playing();
    ASSERT_EQ(greetings.size(), 1u);
    const char number = greetings[0].back();
    EXPECT_TRUE(number == '1' || number == '2') << greetings[0];
    EXPECT_NE(talk->getSubSprite("welcome_001")->getSpriteFileName().find(std::string("welcome_00") + number),
              std::string::npos);

    tap({384, 1200});
    EXPECT_EQ(scene->getWelcomeTalkLayout(), nullptr);
    EXPECT_TRUE(playing().empty());
    EXPECT_EQ(g_selectPrincess, 0) << "the tap closed the talk only";
    run(0.5);
    EXPECT_EQ(talk->getParent(), nullptr) << "faded out and removed";
}

TEST_F(SelectionGreeting, ChoosingAPrincessStopsTheGreetingAndRemembersHer) {
    P002* scene = arrive(false, false);
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(playing().size(), 1u);
    tap({628, 500});
    EXPECT_EQ(g_selectPrincess, 3);
    EXPECT_TRUE(playing().empty());
    EXPECT_FALSE(scene->isEnabled()) << "nothing more can be touched";
}

}  // namespace
