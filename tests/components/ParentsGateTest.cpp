// ParentsGateTest.cpp — the grown-ups' gate before actions that leave the game: off unless the
// deployment file says true, and when on, only a three-second hold lets the action through; an
// early release, the close button and the back key leave it undone.
#include "tests/components/ComponentFixture.h"

#include "components/QZParentsGate.h"
#include "engine/nodes/Scene.h"
#include "tests/support/TempFolder.h"

namespace componenttest {
namespace {

using engine::Vec2;

// Puts the gate on a scene and tries to get an action past it. deploy() sets a deployment file
// before the asset pack and reloads the settings, guard() is handed an action that counts its
// runs, and taps, holds and key presses follow. Each case is judged by that counter and by whether
// the gate's content is still visible. The cases of a test share one scene, so each removes a gate
// left standing before the next begins.
class ParentsGate : public ComponentTest {
protected:
    // Restores the roots before reloading, so that the settings come from the pack again and no
    // later test sees this one's file.
    void TearDown() override {
        engine::FileUtils::getInstance()->setResourceRootPaths({VELORINE_ASSETS});
        ZKDeploymentSettings::reload();
        ComponentTest::TearDown();
    }

    // The pack with a deployment file of `json` in front of it; no file of its own for null.
    void deploy(const char* json) {
        std::vector<std::string> roots = {VELORINE_ASSETS};
        // With null the folder stays out of the roots, so a file written by an earlier call is not
        // picked up.
        if (json) {
            front.write(ZKDeploymentSettings::kFile, json);
            roots.insert(roots.begin(), front.path());
        }
        engine::FileUtils::getInstance()->setResourceRootPaths(roots);
        ZKDeploymentSettings::reload();
    }

    // Depth-first search from the scene, a node before its children; null when no node has the
    // name.
    engine::Node* find(const std::string& name) {
        std::function<engine::Node*(engine::Node*)> search = [&](engine::Node* node) -> engine::Node* {
            if (node->getName() == name) return node;
            for (engine::Node* child : node->getChildren())
                if (engine::Node* found = search(child)) return found;
            return nullptr;
        };
        return search(scene);
    }
    Vec2 worldCentre(engine::Node* node) {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace({size.width / 2, size.height / 2});
    }
    // Looks at the content and its direct parent, not at ancestors further up; a gate that is
    // absent counts as not shown.
    bool gateShown() {
        engine::Node* gate = find(QZParentsGate::kContentName);
        return gate && gate->getParent()->isVisible() && gate->isVisible();
    }

    test::TempFolder front;
    int runs = 0;
};

TEST_F(ParentsGate, OnlyTrueInTheDeploymentFileTurnsItOn) {
    struct Case {
        const char* json;
        bool gated;
    };
    // The string "true" turns the gate on just like the boolean, while "yes" does not.
    for (const Case& c : {Case{nullptr, false}, Case{"{}", false}, Case{R"({"parentsGate": false})", false},
                          Case{R"({"parentsGate": "yes"})", false}, Case{R"({"parentsGate": "true"})", true},
                          Case{R"({"parentsGate": true})", true}}) {
        deploy(c.json);
        runs = 0;
        QZParentsGate::guard([this] { ++runs; });
        wait(0.5);
        EXPECT_EQ(runs, c.gated ? 0 : 1) << (c.json ? c.json : "the pack's file");
        EXPECT_EQ(gateShown(), c.gated) << (c.json ? c.json : "the pack's file");
        if (engine::Node* gate = find(QZParentsGate::kContentName)) gate->getParent()->removeFromParent();
    }
}

TEST_F(ParentsGate, OnlyAThreeSecondHoldLetsTheActionThrough) {
    deploy(R"({"parentsGate": true})");
    struct Case {
        const char* what;
        std::function<void()> attempt;
        int runs;
        bool closes;
    };
    // The attempts look up their buttons when called, because no gate exists yet while this table
    // is built.
    const std::vector<Case> cases = {
        {"a tap", [this] { tap(worldCentre(find(QZParentsGate::kHoldButtonName))); }, 0, false},
        {"a hold let go early",
         [this] {
             const Vec2 hold = worldCentre(find(QZParentsGate::kHoldButtonName));
             press(hold);
             // 2.8 s and the later 2.5 s are each too short but add up to 5.3 s, so a hold time
             // carried over between presses would let the action through.
             wait(2.8);
             release(hold);
             wait(1);
             press(hold);  // a new hold starts from nothing
             wait(2.5);
             release(hold);
         },
         0, false},
        {"the back key", [this] { back(); }, 0, true},
        {"the close button",
         [this] { tap(worldCentre(ZKUtils::findChildByTag(find(QZParentsGate::kContentName), QZToolbar::kTagClose))); },
         0, true},
        {"a three-second hold",
         [this] {
             const Vec2 hold = worldCentre(find(QZParentsGate::kHoldButtonName));
             press(hold);
             wait(3.2);
             release(hold);
         },
         1, true},
    };
    for (const Case& c : cases) {
        runs = 0;
        QZParentsGate::guard([this] { ++runs; });
        wait(1);
        ASSERT_TRUE(gateShown()) << c.what;
        c.attempt();
        wait(1);
        EXPECT_EQ(runs, c.runs) << c.what;
        EXPECT_EQ(!gateShown(), c.closes) << c.what;
        // A tap and an early release leave the gate open; without this removal the next case could
        // find the old one.
        if (engine::Node* gate = find(QZParentsGate::kContentName)) gate->getParent()->removeFromParent();
        wait(1);
    }
}

}  // namespace
}  // namespace componenttest
