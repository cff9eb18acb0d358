// PBaseTest.cpp — what the scene base builds by scene number: the selection scene's pop-up menu
// entries by store and more-games switch, the dressing scene's home, reset and camera buttons, and
// the music chosen by scene and princess.
#include "app/PBase.h"
#include "app/SelectedPrincess.h"
#include "components/QZPopupMenu.h"
#include "engine/audio/AudioEngine.h"
#include "tests/components/ComponentFixture.h"

#include <memory>

namespace {

// The scene number is a template argument, so a test picks the scene by type: TestScene<2> and
// TestScene<3> differ only in what getGameNumber() answers. The two accessors open members of
// PBase that the checks need.
template <GameNumber Number>
class TestScene : public PBase {
public:
    GameNumber getGameNumber() override { return Number; }
    QZPopupMenu* popupMenu() const { return _popupMenu; }
    ZKLayer* controlLayer() const { return _controlLayer; }
};

// Answers the store name and the more-games switch.
class PlatformTransport : public apptest::RecordingTransport {
public:
    PlatformTransport(std::vector<apptest::SentAction>& sent, std::string store, bool moreGames)
        : RecordingTransport(sent, store), _moreGames(moreGames) {}
    std::string actionRetString(int code, const std::string& param) override {
        // Code 79 is answered here and never reaches the recording base; other codes go on to it.
        if (code == 79) return _moreGames ? "1" : "0";
        return RecordingTransport::actionRetString(code, param);
    }

private:
    bool _moreGames;
};

class SceneBase : public componenttest::ComponentTest {
protected:
    // Call this before the scene is created: the test inspects the menu right after creation, so
    // the answers must be in place by then.
    void usePlatform(const std::string& store, bool moreGames) {
        ZKUtils::setBridgeTransport(std::make_unique<PlatformTransport>(sent, store, moreGames));
    }
};

TEST_F(SceneBase, PopupMenuListsInformationOutsideHuaweiAndMoreGamesOnlyWhenEnabled) {
    struct Case {
        const char* store;
        bool moreGames;
        bool info, more;
    };
    // The second row changes only the store and the third only the switch, compared with the
    // first, so a failing row points at the condition behind it.
    for (Case c : {Case{"Google", true, true, true}, Case{"Huawei_InTouch", true, false, true},
                   Case{"Google", false, true, false}}) {
        usePlatform(c.store, c.moreGames);
        auto* scene = static_cast<TestScene<2>*>(PBase::createSceneNode<TestScene<2>>(nullptr));
        ASSERT_NE(scene, nullptr);
        QZPopupMenu* menu = scene->popupMenu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->getParent(), scene->controlLayer());
        // These four entries are expected in all three rows, whatever the store or the switch.
        for (int tag : {QZToolbar::kTagMainMenu, QZToolbar::kTagReturn, QZToolbar::kTagMusic, PBase::kTagAward})
            EXPECT_NE(menu->getButtonByTag(tag), nullptr) << c.store << " tag " << tag;
        // Comparing presence with the flag catches an entry that should not be there as well as a
        // missing one.
        EXPECT_EQ(menu->getButtonByTag(PBase::kTagInfo) != nullptr, c.info) << c.store;
        EXPECT_EQ(menu->getButtonByTag(PBase::kTagMoreGames) != nullptr, c.more) << c.store << c.moreGames;
    }
}

TEST_F(SceneBase, DressingSceneShowsHomeAndResetWithTheCameraHiddenInItsPlace) {
    auto* scene = static_cast<TestScene<3>*>(PBase::createSceneNode<TestScene<3>>(nullptr));
    ASSERT_NE(scene, nullptr);
    engine::Node* home = scene->controlLayer()->getChildByTag(PBase::kTagHomeButton);
    engine::Node* reset = scene->controlLayer()->getChildByTag(PBase::kTagResetButton);
    engine::Node* camera = scene->controlLayer()->getChildByTag(PBase::kTagCameraButton);
    ASSERT_TRUE(home && reset && camera);
    EXPECT_FLOAT_EQ(home->getPosition().y - reset->getPosition().y, 110);
    // Reset and camera share one spot, so visibility alone decides which of them the player sees.
    EXPECT_EQ(reset->getPosition(), camera->getPosition());
    EXPECT_TRUE(reset->isVisible());
    EXPECT_FALSE(camera->isVisible());
    EXPECT_EQ(scene->popupMenu(), nullptr);
}

TEST_F(SceneBase, MusicFollowsTheSceneAndThePrincess) {
    struct Case {
        int princess;
        const char* file;  // null: no music
    };
    const int previous = g_selectPrincess;
    for (Case c : {Case{1, "sound/bg_flower.mp3"}, Case{2, "sound/bg_leaf.mp3"}, Case{3, "sound/bg_butterfly.mp3"},
                   Case{7, nullptr}}) {
        // Music from the row before would otherwise still be running: princess 7 comes after
        // princess 3, and the butterfly track would fail the check for silence.
        ZKUtils::stopBackgroundMusic();
        g_selectPrincess = c.princess;
        auto* scene = static_cast<TestScene<3>*>(PBase::createSceneNode<TestScene<3>>(nullptr));
        ASSERT_NE(scene, nullptr);
        scene->playGameBgMusic();
        const int music = ZKUtils::getBackgroundMusicId();
        // Without a file there is no length to compare, so the row ends after the state check.
        if (!c.file) {
            EXPECT_NE(engine::AudioEngine::getState(music), engine::AudioState::Playing) << c.princess;
            continue;
        }
        EXPECT_EQ(engine::AudioEngine::getState(music), engine::AudioState::Playing) << c.princess;
        // The music id does not name its file, so the track is recognised by its length.
        EXPECT_FLOAT_EQ(engine::AudioEngine::getDuration(music), engine::AudioEngine::getDurationFromFile(c.file))
            << c.princess;
    }
    g_selectPrincess = previous;
}

}  // namespace
