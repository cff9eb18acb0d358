// PanelFixture.h — what the item panel suites share: the asset pack on a running scene, a panel
// of a chosen group, fingers on its nodes' centres and the steps that open its frame and a
// category (swipes and frames of virtual time come from the scroll list fixture).
#pragma once

#include "engine/io/FileUtils.h"
#include "engine/platform/Clock.h"
#include "framework/skeleton/ZKSkeletonAnimation.h"
#include "framework/touch/ZKScrollLayer.h"
#include "game/SelectUILayer.h"
#include "tests/framework/scroll/ScrollFixture.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <string>

namespace paneltest {

class PanelTest : public scrolltest::ScrollTest {
protected:
    void SetUp() override {
        ScrollTest::SetUp();
        if (IsSkipped()) return;
        if (!std::filesystem::exists(std::string(VELORINE_ASSETS) + "/game/skeleton/fairy"))
            GTEST_SKIP() << "no asset pack at " << VELORINE_ASSETS;
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setWritablePath(writable.path());
        files->setSearchPaths({VELORINE_ASSETS});
        // The throttles remember the clock of earlier tests in this process: keep it ahead of them.
        static double start = 0;
        start += 3600;
        engine::Clock::advance(start);
        g_selectPrincess = 1;
    }

    SelectUILayer* addPanel(UIStyle style) {
        SelectUILayer* made = SelectUILayer::create(style);
        scene->addChild(made);
        gl.step();
        return made;
    }

    // The centre of a node's content, in world (design) points.
    static engine::Vec2 centreOf(const engine::Node* node) {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace({size.width / 2, size.height / 2});
    }
    void tapNode(const engine::Node* node) { tap(centreOf(node)); }

    // Taps the fairy and lets her finish her flight.
    void openFrame(SelectUILayer* panel) {
        tap(panel->getFairySkeleton()->getPosition());
        seconds(0.4f);
    }
    engine::Node* icon(SelectUILayer* panel, int index) {
        return panel->getFirstScroll()->getItem(index)->getContentNode();
    }
    // Drags the icons slowly until the icon is in view, taps it and waits until its thumbnails
    // have slid in and the lists take touches.
    void openCategory(SelectUILayer* panel, int index) {
        ZKScrollLayer* icons = panel->getFirstScroll();
        const engine::Rect view = icons->getScrollRect();
        const engine::Vec2 bottom = icons->getParent()->convertToWorldSpace({view.getMidX(), view.getMinY()});
        const float below = bottom.y + 100 - centreOf(icon(panel, index)).y;
        if (below > 0) {
            press(bottom + engine::Vec2(0, 20));
            move(bottom + engine::Vec2(0, 20 + below));
            waitMs(400);
            release(bottom + engine::Vec2(0, 20 + below));
        }
        tapNode(icon(panel, index));
        seconds(0.5f + 1.2f + 0.1f);
    }

    test::TempFolder writable;
};

}  // namespace paneltest
