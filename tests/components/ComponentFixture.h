// ComponentFixture.h — what the UI component suites share: the app sandbox (scratch settings, the
// asset pack, a recording bridge) with a running scene, fingers and device keys fed through the
// view as the host feeds them, virtual time, and a fresh start of the shared key throttle.
#pragma once

#include "components/QZToolbar.h"
#include "engine/events/Event.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/Clock.h"
#include "framework/touch/ZKSprite.h"
#include "tests/app/AppTestSupport.h"

#include <cstdint>

namespace componenttest {

class ComponentTest : public apptest::AppTest {
protected:
    void SetUp() override {
        apptest::AppTest::SetUp();
        if (IsSkipped()) return;
        ZKBase::globalMovingTouchId = -1;
        QZToolbar::resetKeyTimes();
        QZToolbar::setBackKeyEnabled(true);
        scene = gl.runScene();
        // The key throttle counts from 0, as at the start of a process.
        wait(1);
    }

    // Fingers in design points, sent as screen pixels.
    void press(engine::Vec2 point) { send(&engine::GLView::handleTouchesBegin, point); }
    void release(engine::Vec2 point) { send(&engine::GLView::handleTouchesEnd, point); }
    void tap(engine::Vec2 point) {
        press(point);
        release(point);
    }
    void key(engine::EventKeyboard::KeyCode code) {
        gl.view()->handleKey(code, true);
        gl.view()->handleKey(code, false);
    }
    void back() { key(engine::EventKeyboard::KeyCode::BACK); }
    void menu() { key(engine::EventKeyboard::KeyCode::MENU); }
    // Frames of virtual time, so actions and the key throttle move on together.
    void wait(double seconds) { run(seconds); }

    // A touchable sprite without picture that counts its clicks.
    ZKSprite* addCounter(engine::Vec2 position, engine::Size size, int& clicks,
                         engine::Node* parent = nullptr) {
        ZKSprite* sprite = ZKSprite::create();
        sprite->setContentSize(size);
        sprite->setPosition(position);
        sprite->setOnClick([&clicks](engine::Node*, ZKTouchEvent*) { ++clicks; });
        (parent ? parent : scene)->addChild(sprite);
        return sprite;
    }

    engine::Scene* scene = nullptr;

private:
    using Handler = void (engine::GLView::*)(int, const intptr_t[], const float[], const float[]);
    void send(Handler handler, engine::Vec2 point) {
        const intptr_t finger = 0;
        engine::Vec2 pixel = gl.view()->convertDesignToScreen(point);
        (gl.view()->*handler)(1, &finger, &pixel.x, &pixel.y);
    }
};

}  // namespace componenttest
