// WelcomeToolbarTest.cpp — the welcome scene's toolbar as the store build decides it, run in this
// process with a bridge that answers the store name: the information button only off the
// "Huawei_InTouch" store; and the parents' button opening the parents' page.
#include "app/PLoader.h"
#include "components/QZToolbar.h"
#include "engine/nodes/Scene.h"
#include "framework/touch/ZKButton.h"
#include "game/P001.h"
#include "tests/app/AppTestSupport.h"

namespace {

class WelcomeToolbar : public apptest::AppTest {
protected:
    // The toolbar of a welcome scene built by the registry, or null.
    QZToolbar* toolbarOfNewScene() {
        engine::Node* scene = PLoader::getLoader(P001::kGameNumber)->getCreateSceneSelector()(nullptr);
        if (!scene) return nullptr;
        engine::Scene* holder = engine::Scene::create();
        holder->addChild(scene);
        gl.runScene(holder);
        for (engine::Node* child : scene->getChildren())
            if (auto* toolbar = dynamic_cast<QZToolbar*>(child);
                toolbar && toolbar->getButtonByTag(P001::kTagAward))
                return toolbar;
        return nullptr;
    }
};

TEST_F(WelcomeToolbar, InformationButtonOnlyOffTheHuaweiStore) {
    for (auto [store, hasInfo] : {std::pair{"Google", true}, {"Huawei_InTouch", false}}) {
        useStore(store);
        QZToolbar* toolbar = toolbarOfNewScene();
        ASSERT_NE(toolbar, nullptr) << store;
        EXPECT_EQ(toolbar->getButtonByTag(P001::kTagInfo) != nullptr, hasInfo) << store;
        for (int tag : {P001::kTagParents, P001::kTagAward, QZToolbar::kTagMusic})
            EXPECT_NE(toolbar->getButtonByTag(tag), nullptr) << store << " " << tag;
    }
}

TEST_F(WelcomeToolbar, ParentsButtonOpensTheParentsPage) {
    QZToolbar* toolbar = toolbarOfNewScene();
    ASSERT_NE(toolbar, nullptr);
    toolbar->onMenuButtonClick(toolbar->getButtonByTag(P001::kTagParents), nullptr);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().code, 63);
    EXPECT_EQ(sent.back().param, "velorine|https://www.velorine.example/parents");
}

}  // namespace
