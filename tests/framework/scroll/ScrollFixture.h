// ScrollFixture.h — what the scroll list suites share: rows and columns of plain touchable sprites
// (their content rectangle is their hit area) laid out by initWithItems on a running scene, and
// frames of virtual time to let settle animations and timers run.
#pragma once

#include "engine/math/Color.h"
#include "framework/touch/ZKScrollLayer.h"
#include "tests/framework/touch/TouchFixture.h"

#include <vector>

namespace scrolltest {

class ScrollTest : public touchtest::TouchTest {
protected:
    // `count` items of `extent` points along the axis (80 across), a list at the scene's origin.
    static engine::RefVector<ZKScrollItem> makeItems(const std::vector<float>& extents, bool horizontal,
                                                     float across = 80) {
        engine::RefVector<ZKScrollItem> items;
        for (float extent : extents) {
            ZKSprite* sprite = ZKSprite::create();
            engine::Size size = horizontal ? engine::Size{extent, across} : engine::Size{across, extent};
            sprite->setContentSize(size);
            items.pushBack(ZKScrollItem::create(sprite, size.width, size.height));
        }
        return items;
    }
    static std::vector<float> same(int count, float extent) {
        return std::vector<float>(size_t(count), extent);
    }

    // A row whose items sit across the middle of `view`.
    ZKHScrollLayer* addRow(const std::vector<float>& widths, const engine::Rect& view, bool clickable = false,
                           float spacing = 0) {
        ZKHScrollLayer* list = ZKHScrollLayer::create();
        engine::RefVector<ZKScrollItem> items = makeItems(widths, true);
        for (ZKScrollItem* item : items) item->getContentNode()->setPositionY(view.getMidY());
        list->initWithItems(items, view, nullptr, false, 255, {255, 255, 255}, clickable, false, false,
                            spacing, 0);
        scene->addChild(list);
        return list;
    }

    ZKVScrollLayer* addColumn(const std::vector<float>& heights, const engine::Rect& view,
                              bool clickable = false, float spacing = 0, float startOffset = 0) {
        ZKVScrollLayer* list = ZKVScrollLayer::create();
        engine::RefVector<ZKScrollItem> items = makeItems(heights, false);
        for (ZKScrollItem* item : items) item->getContentNode()->setPositionX(view.getMidX());
        list->initWithItems(items, view, nullptr, false, 255, {255, 255, 255}, clickable, false, false,
                            spacing, startOffset);
        scene->addChild(list);
        return list;
    }

    // A drag from `from` by `offset`, released `ms` after it began.
    void swipe(engine::Vec2 from, engine::Vec2 offset, double ms) {
        press(from);
        waitMs(ms);
        move(from + offset);
        release(from + offset);
    }
    void seconds(float s) { gl.step(int(s * 60 + 0.5f)); }
};

}  // namespace scrolltest
