// TouchFixture.h — what the touchable-node suites share: a running scene on the headless view,
// fingers fed through the view in screen pixels as the host feeds them, touchable sprites of a
// given size, and a log of the callbacks a node delivers.
#pragma once

#include "engine/base/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/Clock.h"
#include "engine/textures/Image.h"
#include "engine/textures/TextureCache.h"
#include "framework/touch/ZKSprite.h"
#include "tests/support/GLTestEnvironment.h"

#include <cstdint>
#include <string>
#include <vector>

namespace touchtest {

class TouchTest : public test::GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        if (IsSkipped()) return;
        ZKBase::globalMovingTouchId = -1;
        scene = gl.runScene();
    }

    // A sprite without picture: its content rectangle is its hit area.
    ZKSprite* addSprite(engine::Vec2 position, engine::Size size, engine::Node* parent = nullptr, int z = 0) {
        ZKSprite* sprite = ZKSprite::create();
        sprite->setContentSize(size);
        sprite->setPosition(position);
        (parent ? parent : scene)->addChild(sprite, z);
        return sprite;
    }

    // Fingers in design points, sent as screen pixels.
    void press(engine::Vec2 point, intptr_t finger = 0) { send(&engine::GLView::handleTouchesBegin, point, finger); }
    void move(engine::Vec2 point, intptr_t finger = 0) { send(&engine::GLView::handleTouchesMove, point, finger); }
    void release(engine::Vec2 point, intptr_t finger = 0) { send(&engine::GLView::handleTouchesEnd, point, finger); }
    void cancel(engine::Vec2 point, intptr_t finger = 0) { send(&engine::GLView::handleTouchesCancel, point, finger); }
    void tap(engine::Vec2 point, intptr_t finger = 0) {
        press(point, finger);
        release(point, finger);
    }
    // Two fingers moving in one event, as a device reports them.
    void moveBoth(engine::Vec2 first, engine::Vec2 second) {
        engine::Vec2 a = gl.view()->convertDesignToScreen(first), b = gl.view()->convertDesignToScreen(second);
        const intptr_t ids[2] = {0, 1};
        const float xs[2] = {a.x, b.x}, ys[2] = {a.y, b.y};
        gl.view()->handleTouchesMove(2, ids, xs, ys);
    }
    void waitMs(double ms) { engine::Clock::advance(ms / 1000); }

    engine::Scene* scene = nullptr;

private:
    using Handler = void (engine::GLView::*)(int, const intptr_t[], const float[], const float[]);
    void send(Handler handler, engine::Vec2 point, intptr_t finger) {
        engine::Vec2 pixel = gl.view()->convertDesignToScreen(point);
        (gl.view()->*handler)(1, &finger, &pixel.x, &pixel.y);
    }
};

// A cached texture of one colour, made in memory under `key`.
inline engine::Texture2D* solidTexture(const std::string& key, engine::Color4B color, int width = 8, int height = 8) {
    std::vector<uint8_t> pixels;
    for (int i = 0; i < width * height; ++i) pixels.insert(pixels.end(), {color.r, color.g, color.b, color.a});
    engine::RefPtr<engine::Image> image(new engine::Image());
    image->release();  // the RefPtr holds the only reference
    image->initWithRawData(pixels.data(), width, height, true);
    return engine::Director::getInstance()->getTextureCache()->addImage(image.get(), key);
}

// Records callbacks as "name" strings, in order.
struct CallLog {
    std::vector<std::string> calls;

    void watchAll(ZKBase* base) {
        base->setOnClick([this](engine::Node*, ZKTouchEvent*) { calls.push_back("click"); });
        base->setOnDoubleClick([this](engine::Node*, ZKTouchEvent*) { calls.push_back("double"); });
        watchEnds(base);
    }
    void watchEnds(ZKBase* base) {
        base->setOnTouchEnded([this](engine::Node*, ZKTouchEvent*) { calls.push_back("ended"); });
        base->setOnTouchCancelled([this](engine::Node*, ZKTouchEvent*) { calls.push_back("cancelled"); });
    }
    void watchMoves(ZKBase* base) {
        base->setOnMoving([this](engine::Node*, ZKTouchEvent*) { calls.push_back("moving"); });
        base->setOnMoveEnded([this](engine::Node*, ZKTouchEvent*) { calls.push_back("moveEnded"); });
    }
    std::vector<std::string> take() {
        std::vector<std::string> taken;
        taken.swap(calls);
        return taken;
    }
};

using Calls = std::vector<std::string>;

}  // namespace touchtest
