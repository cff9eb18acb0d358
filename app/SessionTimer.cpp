// SessionTimer.cpp — the session callbacks on the engine scheduler and their two bridge calls.
#include "app/SessionTimer.h"

#include "app/ConfigTables.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "framework/platform/ZKUtils.h"

namespace {

// Schedules a delayed one-shot callback for a session start or resume, both of which end in the
// same refresh.
engine::Scheduler* scheduler() { return engine::Director::getInstance()->getScheduler(); }

}  // namespace

// The scheduled lambdas hold a bare this pointer, so callbacks still waiting must be dropped
// before the object goes.
SessionTimer::~SessionTimer() { scheduler()->unscheduleAllForTarget(this); }

void SessionTimer::sessionStart() {
    // Interval 0 and repeat 0 after the delay mean a single call. The key differs from the one in
    // sessionResume, so both callbacks can be pending together.
    scheduler()->schedule([this](float dt) { onSessionStartTimer(dt); }, this, 0, 0, kSessionDelay, false,
                          "onSessionStartTimer");
}

void SessionTimer::sessionResume() {
    scheduler()->schedule([this](float dt) { onSessionResumeTimer(dt); }, this, 0, 0, kSessionDelay, false,
                          "onSessionResumeTimer");
}

void SessionTimer::onSessionStartTimer(float) { refreshSession(); }
void SessionTimer::onSessionResumeTimer(float) { refreshSession(); }

void SessionTimer::refreshSession() {
    if (ZKUtils::getPlatformStoreName() == "Huawei_InTouch") return;
    using Table = ConfigDataTemplate<CommonTemplate>;
    ZKUtils::updateMoreGameData("", true, Table::Tem("Google:THIS_APP_ID")->value.c_str());
    ZKUtils::checkRatingOnStartup(nullptr, "", Table::Tem("Google:THIS_APP_STORE_URL")->value.c_str(), false);
}
