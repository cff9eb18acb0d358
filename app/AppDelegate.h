// AppDelegate.h — the application delegate the native entry makes: sets up the GL surface, the
// design resolution, the language and the first scene at launch, hooks the more-games panel to
// sounds, and pauses and resumes on background and foreground, where a return after 30 s or more
// starts a new session. Driven by the engine (the host or the Android glue), main thread only.
#pragma once

#include "app/SessionTimer.h"
#include "engine/platform/Application.h"

#include <cstdint>
#include <optional>

class AppDelegate : public engine::Application {
public:
    static constexpr float kDesignWidth = 768, kDesignHeight = 1363;
    static constexpr int64_t kNewSessionAfter = 30000;  // ms in the background that make a new session

    AppDelegate() = default;
    ~AppDelegate() override;

    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // The launch's listener that plays the more-games panel's sounds (the bridge raises its events).
    static void listenForMoreGameEvents();

private:

    // ZKUtils::millisecond() when the application last went to the background; empty before,
    // so that a first foreground counts as a new session whatever the clock reads.
    std::optional<int64_t> _lastBackgroundTime;
    SessionTimer _sessionTimer;
};
