// ZKUtilsTimer.cpp — one-shot schedules on the engine scheduler with the timer as their target.
#include "framework/platform/ZKUtilsTimer.h"

#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "framework/platform/ZKBridgeState.h"
#include "framework/platform/ZKUtils.h"

namespace {
// Puts one-shot callbacks on the engine scheduler with one process-long object as their target, so
// they need no node. Delayed functions get a fresh key per call, while the bridge answer uses one
// fixed key and ends in deliverAnswer.
int s_executeCount = 0;
}

ZKUtilsTimer* ZKUtilsTimer::getInstance() {
    static ZKUtilsTimer* instance = new ZKUtilsTimer();  // lives for the process
    return instance;
}

void ZKUtilsTimer::execute(float delay, std::function<void(float)> fn) {
    // The count goes up before use, so pending calls on this shared target have different keys and
    // stay apart.
    std::string key = ZKUtils::stringAddInt("_utilsTimer", ++s_executeCount, 1);
    engine::Director::getInstance()->getScheduler()->schedule(fn, this, 0, 0, delay, false, key);
}

void ZKUtilsTimer::start() {
    engine::Director::getInstance()->getScheduler()->schedule([this](float dt) { onTimer(dt); }, this, 0, 0, 0,
                                                              false, "onTimer");
}

void ZKUtilsTimer::onTimer(float) { ZKBridgeState::get().deliverAnswer(); }

void ZKUtils::delayExecute(float delay, std::function<void(float)> fn) {
    ZKUtilsTimer::delayExecute(delay, std::move(fn));
}
