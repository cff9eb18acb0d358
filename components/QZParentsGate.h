// QZParentsGate.h — the grown-ups' gate in front of every action that leaves the game (mail,
// sharing, the award, parents' and store pages, more games). Stores that list children's apps ask
// that one tap cannot leave; with "parentsGate": true in the deployment file a small dialog asks
// to hold its button for three seconds, which a young child does not do by chance. Without the
// setting the action runs at once, as before. Game code calls guard(); main thread only.
#pragma once

#include <functional>

class QZParentsGate {
public:
    static constexpr const char* kSettingKey = "parentsGate";
    static constexpr float kHoldSeconds = 3;
    // Node names, for scripts and tests that look for the dialog.
    static constexpr const char* kContentName = "parentsGate";
    static constexpr const char* kHoldButtonName = "parentsGateHold";

    // True when the deployment asks for the gate.
    static bool isEnabled();
    // Runs `action` now when there is no gate; otherwise shows the gate over the running scene and
    // runs it once the button has been held for three seconds. Closing the gate (its close button,
    // the back key) drops the action. Nothing is shown, and nothing runs, without a running scene.
    static void guard(std::function<void()> action);
};
