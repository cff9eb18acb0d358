// PanelFixture.h — what the item panel suites share: the asset pack on a running scene, a panel
// of a chosen group, fingers on its nodes' centres and the steps that open its frame and a
// category, in frames of virtual time (swipes come from the scroll list fixture).
#pragma once

#include "tests/support/SkipOutsideCI.h"
#include "engine/base/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/platform/Clock.h"
#include "framework/skeleton/ZKSkeletonAnimation.h"
#include "framework/touch/ZKScrollLayer.h"
#include "game/SelectUILayer.h"
#include "tests/framework/scroll/ScrollFixture.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

namespace paneltest {

class PanelTest : public scrolltest::ScrollTest {
protected:
    void SetUp() override {
        ScrollTest::SetUp();
        if (IsSkipped()) return;
        if (!std::filesystem::exists(std::string(VELORINE_ASSETS) + "/game/skeleton/fairy"))
            SKIP_OUTSIDE_CI("no asset pack at " << VELORINE_ASSETS);
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setWritablePath(writable.path());
        files->setSearchPaths({VELORINE_ASSETS});
        // The throttles remember the clock of earlier tests in this process: keep it ahead of them.
        static double start = 0;
        start += 3600;
        engine::Clock::advance(start);
        g_selectPrincess = 1;
    }

    // Frames of the director's interval (1/60 s unless a suite takes longer steps).
    void seconds(float s) {
        gl.step(int(s / float(engine::Director::getInstance()->getAnimationInterval()) + 0.5f));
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
    // Drags the icons slowly towards the middle of the view while the icon is near an end of it
    // or out of it, taps the icon and waits until its thumbnails have slid in and the lists take
    // touches.
    void openCategory(SelectUILayer* panel, int index) {
        ZKScrollLayer* icons = panel->getFirstScroll();
        const engine::Rect view = icons->getScrollRect();
        const engine::Vec2 middle = icons->getParent()->convertToWorldSpace({view.getMidX(), view.getMidY()});
        for (int drag = 0; drag < 5; ++drag) {
            const float shift = middle.y - centreOf(icon(panel, index)).y;
            if (std::abs(shift) < view.size.height / 2 - 100) break;
            const engine::Vec2 half{0, std::clamp(shift, -400.f, 400.f) / 2};
            press(middle - half);
            move(middle + half);
            waitMs(400);
            release(middle + half);
            seconds(0.3f);
        }
        tapNode(icon(panel, index));
        seconds(0.5f + 1.2f + 0.1f);
    }

    test::TempFolder writable;
};

}  // namespace paneltest
