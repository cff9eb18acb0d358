// SessionTimer.h — the target of the two one-shot session callbacks of the application delegate:
// 2 s after launch and 2 s after a return that counts as a new session, it refreshes the
// more-games data and lets the Java side decide on the rating prompt. Held by the delegate.
#pragma once

#include "engine/base/Ref.h"

class SessionTimer : public engine::Ref {
public:
    static constexpr float kSessionDelay = 2.0f;  // seconds from the trigger to the callback

    SessionTimer() = default;
    ~SessionTimer() override;

    void sessionStart();
    void sessionResume();

    void onSessionStartTimer(float);
    void onSessionResumeTimer(float);

private:
    // Both callbacks do this; nothing on the "Huawei_InTouch" store.
    void refreshSession();
};
