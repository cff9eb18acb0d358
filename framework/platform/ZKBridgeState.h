// ZKBridgeState.h — what the bridge keeps between a call and its answer: the one pending callback,
// the last answer waiting for its next-frame delivery, cached answers and the transport.
// Internal to framework/platform; main thread only.
#pragma once

#include "framework/platform/ZKBridgeTransport.h"
#include "framework/platform/ZKUtils.h"

#include <memory>
#include <optional>
#include <string>

struct ZKBridgeState {
    static ZKBridgeState& get();

    // The desktop transport until another is installed.
    ZKBridgeTransport& transport();
    // Runs the pending callback with the stored answer, then drops the stored text.
    void deliverAnswer();

    std::unique_ptr<ZKBridgeTransport> installed;
    ZKUtils::ActionCallback pendingCallback;  // kept after it ran; replaced by the next callback action
    int lastActionCallbackType = 0;
    int callbackValue = 0;
    std::optional<std::string> callbackText;  // freed once delivered
    // Answers of codes 33, 78 and 126, kept from the first non-empty one.
    std::string deviceType, storeName, channel;
};
