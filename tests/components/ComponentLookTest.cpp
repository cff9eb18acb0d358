// ComponentLookTest.cpp — the components as a child sees them, drawn headless over a scene: the
// information dialog from the asset pack with its mask, the opened popup menu and a toolbar.
// Every button can be hit with a finger, and the mask darkens the scene without hiding it.
#include "tests/components/ComponentFixture.h"

#include "components/QZModalDialog.h"
#include "components/QZPopupMenu.h"
#include "engine/nodes/Layer.h"
#include "engine/textures/Image.h"
#include "framework/layout/ZKLayerJson.h"
#include "framework/touch/ZKButton.h"

namespace componenttest {
namespace {

// Design points: the smallest height a child's finger hits reliably.
constexpr float kFingerSize = 88;

// Puts a plain sky colour behind the components, so the mask's effect can be calculated and
// compared with a pixel. The helpers add the menu and the dialog already open.
class ComponentLook : public ComponentTest {
protected:
    void SetUp() override {
        ComponentTest::SetUp();
        // A skip in the base SetUp() returns from that function alone, and it does so before the
        // scene is made; going on would use a null scene.
        if (IsSkipped()) return;
        scene->addChild(engine::LayerColor::create({120, 200, 255, 255}));
    }

    QZPopupMenu* addOpenedMenu() {
        QZPopupMenu* menu = QZPopupMenu::create({});
        // 60 points in from the right and top edges of a 768 by 1363 design, which is (708, 1303).
        menu->setMainButton("button/menu.png", 768 - 60, 1363 - 60, QZToolbar::kTagMainMenu, 1, "", "", 100,
                            0);
        menu->addHorizontalButton("button/return.png", QZToolbar::kTagReturn, 1, "", "", 0);
        menu->addVerticalButton("button/music_on.png", QZToolbar::kTagMusic, 1, "", "", 0);
        menu->addVerticalButton("button/rate.png", 111, 1, "", "", 0);
        menu->addVerticalButton("button/award.png", 114, 1, "", "", 0);
        menu->setVerticalMoreGameButton("button/moregame.png", 125, 1, "", "", 0, 0);
        menu->setMusicButtonFile("button/music_on.png", "button/music_off.png");
        scene->addChild(menu, 1000);
        menu->openMenu(false);
        return menu;
    }

    QZModalDialog* addInfoDialog() {
        ZKLayerJson* layout = ZKLayerJson::create("infoDialog/infoDialog.json");
        if (!layout) return nullptr;
        // While the anchor is ignored, a position means the lower left corner. With that off and
        // the anchor at one half, (384, 681.5) centres the dialog: half of 768 and half of 1363.
        layout->setIgnoreAnchorPointForPosition(false);
        layout->setAnchorPoint({0.5f, 0.5f});
        layout->setPosition(384, 681.5f);
        if (engine::Node* close = layout->getSubNode("close")) close->setTag(QZToolbar::kTagBack);
        QZModalDialog* dialog = QZModalDialog::create(layout, true);
        // Order 2000 draws the dialog and its mask above the menu at 1000.
        scene->addChild(dialog, 2000);
        dialog->show(QZModalDialogAnimationBounce);
        return dialog;
    }

    // The bounding box is in the parent's space and already includes the node's own scale, so the
    // parent's transform is applied; the node's own would count that scale twice. A 100 point
    // button at scale 0.5 under a parent at scale 2 measures 100. The node must have a parent.
    static float worldHeight(const engine::Node* node) {
        return node->getParent()->getNodeToWorldTransform().apply(node->getBoundingBox()).size.height;
    }
};

TEST_F(ComponentLook, EveryButtonOfTheMenuAndTheInformationDialogIsFingerSized) {
    QZPopupMenu* menu = addOpenedMenu();
    QZModalDialog* dialog = addInfoDialog();
    ASSERT_NE(dialog, nullptr);
    // The dialog bounces in, so sizes are measured after a second, not in the middle of the
    // animation.
    wait(1);
    for (engine::Node* child : menu->getChildren())
        if (dynamic_cast<ZKButton*>(child)) {
            EXPECT_GE(worldHeight(child), kFingerSize) << "menu button " << child->getTag();
        }
    auto* layout = static_cast<ZKLayerJson*>(dialog->getContentNode());
    for (const char* name : {"close", "likeUs", "contactUs", "rateUs"}) {
        engine::Node* button = layout->getSubNode(name);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_GE(worldHeight(button), kFingerSize) << name;
    }
}

TEST_F(ComponentLook, TheMaskDarkensTheSceneAroundTheDialog) {
    // Must match the layer added in SetUp(), since the expected colour is calculated from it.
    const engine::Color4B sky{120, 200, 255, 255};
    ASSERT_NE(addInfoDialog(), nullptr);
    wait(1);
    // 150 of 255 black over the sky.
    const auto darkened = [](uint8_t c) { return uint8_t(c * (255 - 150) / 255); };
    // The sky (120, 200, 255) becomes (49, 82, 105), as 120 * 105 / 255 is 49 after rounding down.
    // The tolerance of 3 absorbs rounding in blending.
    EXPECT_TRUE(
        test::colorNear(gl.readPixel({20, 20}), {darkened(sky.r), darkened(sky.g), darkened(sky.b), 255}, 3));
}

}  // namespace
}  // namespace componenttest
