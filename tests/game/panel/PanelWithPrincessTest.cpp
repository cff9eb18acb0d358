// The panel and the princess together, through real touches on one scene: for each princess one
// item of every category is tapped on, the worn item is highlighted (also when its category is
// opened again), and a skirt piece, a decoration, a light and a flower are dragged out of the
// list onto her. Screenshots of each stage go to <build>/screenshots/panel/ for people to look at;
// the test checks that the dressed princess differs from the undressed one where she stands.
#include "DressingRig.h"
#include "PanelFixture.h"

#include "engine/nodes/ScreenCapture.h"
#include "engine/textures/Image.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace paneltest {
namespace {

using engine::Vec2;

const std::filesystem::path kShots =
    std::filesystem::path(VELORINE_ASSETS).parent_path() / "screenshots" / "panel";

// Categories per group, in table order.
constexpr int kCategories[] = {6, 6, 9};

class PanelWithPrincess : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        // Frames of a fifteenth of a second: the walk through every category takes a minute of
        // virtual time, and drawing the whole scene is what costs.
        engine::Director::getInstance()->setAnimationInterval(1.0 / 15);
    }

    engine::RefPtr<engine::Image> screenshot(const std::string& name) {
        gl.step();
        engine::RefPtr<engine::Image> image(engine::captureScreen());
        std::filesystem::create_directories(kShots);
        if (image) image->saveToFile((kShots / (name + ".png")).string());
        return image;
    }

    // Taps the second thumbnail of the open category; its item number.
    int tapSecondThumbnail() {
        ZKSprite* thumbnail = rig.panel->getSecondScrollItemSprite(2);
        tapNode(thumbnail);
        seconds(0.1f);
        return int(thumbnail->getUserTag());
    }

    // Drags the third thumbnail out of the list to the left and on into the category's drop area.
    void dragThirdThumbnailOntoHer(UIStyle group, int category) {
        const Vec2 from = centreOf(rig.panel->getSecondScrollItemSprite(3));
        const engine::Node* area =
            rig.layout->getSubNode(rig.model->getCheckLayerKey(group, category).c_str());
        ASSERT_NE(area, nullptr);
        const Vec2 to = centreOf(area);
        press(from);
        for (int step = 1; step <= 20; ++step) {
            move(from + (to - from) * (float(step) / 20));
            gl.step();
        }
        release(to);
        seconds(0.4f);
    }

    void closeCategory() {
        tapNode(rig.panel->getSelectedClone());
        seconds(0.8f);
    }

    size_t pieces(UIStyle group, int category) const {
        return rig.model->getDressDesignVector(group, category)->size();
    }

    // One item of every category of the group, and a drag onto her for each free-piece category.
    void dressGroup(UIStyle group) {
        for (int category = 0; category < kCategories[group]; ++category) {
            SCOPED_TRACE(testing::Message() << "group " << group << " category " << category);
            openCategory(rig.panel, category);
            ASSERT_NE(rig.panel->getSecondScroll(), nullptr);
            if (rig.isFreePiece()) {
                const size_t before = pieces(group, category);
                tapSecondThumbnail();
                EXPECT_EQ(pieces(group, category), before + 1) << "a tap puts a piece in the drop area";
                dragThirdThumbnailOntoHer(group, category);
                EXPECT_EQ(pieces(group, category), before + 2) << "the dragged piece stays on her";
                EXPECT_EQ(rig.model->getMovingPiece(), nullptr);
                EXPECT_FALSE(rig.panel->getSecondScroll()->isScrollPaused());
            } else {
                const int number = tapSecondThumbnail();
                EXPECT_EQ(rig.model->getChangeDressInt(group, category), number);
                ASSERT_NE(rig.panel->getSelectLight(), nullptr);
                EXPECT_EQ(rig.panel->getSelectLight()->getParent(), rig.panel->getSecondScrollItemSprite(2));
                EXPECT_TRUE(rig.panel->getSelectLight()->isVisible());
            }
            closeCategory();
        }
    }

    // Opens the category again: the worn item's thumbnail is highlighted.
    void expectWornHighlighted(int category) {
        openCategory(rig.panel, category);
        ASSERT_NE(rig.panel->getSelectLight(), nullptr);
        EXPECT_EQ(rig.panel->getSelectLight()->getParent(), rig.panel->getSecondScrollItemSprite(2));
        closeCategory();
    }

    void nextGroup(UIStyle group, ModelSize size, ModelSize from) {
        rig.model->changeModelBigOrSmall(size, from, true);
        rig.panel->changeThisStyle(group, {});
        seconds(1.1f);
        ASSERT_EQ(rig.panel->getUIStyle(), group);
        ASSERT_NE(rig.panel->getFirstScroll(), nullptr);
    }

    DressingRig rig;
};

// The share of pixels inside the princess's place that differ between two screenshots.
double changedShare(const engine::Image& a, const engine::Image& b) {
    const int width = a.getWidth(), height = a.getHeight();
    int changed = 0, all = 0;
    for (int y = height / 4; y < height * 3 / 4; ++y)
        for (int x = width / 5; x < width * 3 / 5; ++x, ++all) {
            const uint8_t* p = a.getData() + (size_t(y) * size_t(width) + size_t(x)) * 4;
            const uint8_t* q = b.getData() + (size_t(y) * size_t(width) + size_t(x)) * 4;
            changed += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 40;
        }
    return double(changed) / all;
}

class DressingEachPrincess : public PanelWithPrincess, public testing::WithParamInterface<int> {};

TEST_P(DressingEachPrincess, EveryCategoryChosenAndEveryKindOfPieceDraggedOntoHer) {
    const int princess = GetParam();
    rig.build(scene, princess);
    ASSERT_NE(rig.model, nullptr);
    ASSERT_NE(rig.panel, nullptr);
    rig.model->changeModelBigOrSmall(Small, Big, false);
    seconds(0.2f);
    const std::string name = "princess" + std::to_string(princess);
    engine::RefPtr<engine::Image> undressed = screenshot(name + "_0_start");

    openFrame(rig.panel);
    {
        SCOPED_TRACE("dress design");
        dressGroup(DressDesign);
        expectWornHighlighted(0);
    }
    screenshot(name + "_1_dressDesign");

    nextGroup(MakeUp, Big, Small);
    {
        SCOPED_TRACE("make-up");
        dressGroup(MakeUp);
        expectWornHighlighted(3);
    }
    screenshot(name + "_2_makeUp");

    nextGroup(DressUp, Small02, Big);
    {
        SCOPED_TRACE("dress-up");
        dressGroup(DressUp);
    }
    screenshot(name + "_3_dressUp_allInOne");
    // Taking the all-in-one dress off again brings the designed dress back.
    openCategory(rig.panel, 7);
    tapSecondThumbnail();
    EXPECT_FALSE(rig.model->isShowModelAllInOneDress());
    EXPECT_FALSE(rig.panel->getSelectLight()->isVisible());
    closeCategory();
    {
        SCOPED_TRACE("shoes again");
        expectWornHighlighted(8);
    }
    engine::RefPtr<engine::Image> dressed = screenshot(name + "_4_dressed");

    ASSERT_TRUE(undressed && dressed);
    EXPECT_GT(changedShare(*undressed, *dressed), 0.05);
}

INSTANTIATE_TEST_SUITE_P(Princesses, DressingEachPrincess, testing::Values(1, 2, 3));

}  // namespace
}  // namespace paneltest
