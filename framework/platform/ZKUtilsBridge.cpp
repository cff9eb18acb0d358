// ZKUtilsBridge.cpp — the three calls to the Java side, its answers (delivered on the next frame
// to the one pending callback, or raised as events and engine actions) and the first-run flags.
#include "framework/platform/ZKBridgeState.h"

#include "engine/base/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/io/UserDefault.h"
#include "engine/textures/TextureCache.h"
#include "framework/platform/ZKActionCodes.h"
#include "framework/platform/ZKDesktopTransport.h"
#include "framework/platform/ZKLog.h"
#include "framework/platform/ZKUtilsTimer.h"

using namespace ZKActionCode;

namespace {

// Answer codes that act on their own instead of going to the pending callback.
bool isSpecialAnswer(int code) {
    // This list and the switch in handleSpecialAnswer have to match. A code only listed here would
    // be swallowed without effect; a code only handled there would go to the pending callback
    // instead.
    switch (code) {
    case kQuitConfirmed: case kMoreGameShown: case kMoreGameClosed: case kMoreGameSelected:
    case kResumeGameSound: case kPauseGameSound: case kResumeGameSoundAlso: return true;
    default: return false;
    }
}

void raiseMoreGameEventLater(const char* what) {
    // The lambda keeps the bare pointer for 0.1 seconds, so `what` must outlive the call; the
    // callers pass string literals. For the same reason listeners must not write through the
    // non-const pointer they receive.
    ZKUtilsTimer::delayExecute(0.1f, [what](float) {
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(
            ZKUtils::kMoreGameEvent, const_cast<char*>(what));
    });
}

void handleSpecialAnswer(int code) {
    switch (code) {
    case kQuitConfirmed: engine::Director::getInstance()->end(); break;
    case kMoreGameShown: raiseMoreGameEventLater("show"); break;
    case kMoreGameClosed: raiseMoreGameEventLater("close"); break;
    case kMoreGameSelected: raiseMoreGameEventLater("selected"); break;
    case kResumeGameSound: case kResumeGameSoundAlso: ZKUtils::resumeGameSound(); break;
    case kPauseGameSound: ZKUtils::pauseGameSound(); break;
    default: break;
    }
}

}  // namespace

ZKBridgeState& ZKBridgeState::get() {
    static ZKBridgeState state;
    return state;
}

ZKBridgeTransport& ZKBridgeState::transport() {
    // Creates the desktop transport on first use when none is installed, so callers always get a
    // usable reference, also after setBridgeTransport was given null.
    if (!installed) installed = std::make_unique<ZKDesktopTransport>();
    return *installed;
}

void ZKBridgeState::deliverAnswer() {
    // Copies first: the callback may start another call whose answer replaces both.
    ZKUtils::ActionCallback callback = pendingCallback;
    std::string text = callbackText.value_or("");
    // Cleared before the callback runs; clearing afterwards would erase an answer that the
    // callback itself caused.
    callbackText.reset();
    // The callback is not removed here, so a further answer goes to the same one until another
    // call replaces it or clearActionCallback drops it.
    if (callback) callback(callbackValue, text.c_str());
}

void ZKUtils::setBridgeTransport(std::unique_ptr<ZKBridgeTransport> transport) {
    ZKBridgeState& state = ZKBridgeState::get();
    state.installed = std::move(transport);
    // These answers came from the previous transport; emptied, they are asked again through the
    // new one.
    state.deviceType.clear();
    state.storeName.clear();
    state.channel.clear();
}

void ZKUtils::callaction_void(int code, const char* param) {
    ZKBridgeState::get().transport().actionVoid(code, param ? param : "");
}

void ZKUtils::callaction_void_callback(int code, int tag, const char* param, ActionCallback callback) {
    ZKBridgeState& state = ZKBridgeState::get();
    // The type and callback are stored before the transport is called, so an answer that arrives
    // while the call is still running already finds them.
    state.lastActionCallbackType = code;
    state.pendingCallback = std::move(callback);
    state.transport().actionVoidCallback(code, tag, param ? param : "");
}

std::string ZKUtils::callaction_retstr(int code, const char* param) {
    return ZKBridgeState::get().transport().actionRetString(code, param ? param : "");
}

int ZKUtils::getLastActionCallbackType() { return ZKBridgeState::get().lastActionCallbackType; }

void ZKUtils::clearActionCallback() { ZKBridgeState::get().pendingCallback = nullptr; }

void ZKUtils::cppcallback(int value, const char* text, int code) {
    engine::Director* director = engine::Director::getInstance();
    // Recognised by the value, not the code, and before anything else is looked at, so it neither
    // touches the stored answer nor starts the timer.
    if (value == kFreeUnusedTextures) {
        director->getTextureCache()->removeUnusedTextures();
        return;
    }
    std::string_view answer = text ? text : "";
    if (code == kCustomEvent) {
        size_t comma = answer.find(',');
        // Without a comma, or with nothing before it, there is no event name and the answer is
        // dropped. "name," is accepted and carries empty data. The data buffer is gone after the
        // dispatch, so a listener has to copy what it wants to keep.
        if (comma != std::string_view::npos && comma > 0) {
            // A zero-terminated string, as the more-games answers pass it ("qzMoreGameEvent,show").
            std::string data(answer.substr(comma + 1));
            director->getEventDispatcher()->dispatchCustomEvent(std::string(answer.substr(0, comma)), data.data());
        }
        return;
    }
    // A special answer does not overwrite an ordinary one still waiting for its frame.
    if (isSpecialAnswer(code)) {
        handleSpecialAnswer(code);
        return;
    }
    ZKBridgeState& state = ZKBridgeState::get();
    // There is room for one answer only: a second one before delivery replaces the first. It is
    // stored even without a pending callback, but then the timer is not started.
    state.callbackValue = value;
    state.callbackText = std::string(answer);
    if (state.pendingCallback) ZKUtilsTimer::getInstance()->start();
}

void ZKUtils::startUp() {
    static bool started = false;
    if (started) return;
    started = true;
    ZKUtilsTimer::getInstance();
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    // Two keys, because the first run has to stay recognisable until the next launch. The first
    // launch clears only "isFirstRunAfterInstall2"; the second finds it cleared and then clears
    // "isFirstRunAfterInstall". The static guard above keeps a repeated call in one launch from
    // counting as the second.
    if (settings->getBoolForKey("isFirstRunAfterInstall2", true))
        settings->setBoolForKey("isFirstRunAfterInstall2", false);
    else
        settings->setBoolForKey("isFirstRunAfterInstall", false);
    settings->flush();
}

bool ZKUtils::isFirstRunAfterInstall() {
    // True throughout the first launch, and false once startUp has run in the second.
    return engine::UserDefault::getInstance()->getBoolForKey("isFirstRunAfterInstall", true);
}

bool ZKUtils::isInstallRun() {
    // True only until startUp has run for the first time, so within the first launch it already
    // differs from isFirstRunAfterInstall.
    return engine::UserDefault::getInstance()->getBoolForKey("isFirstRunAfterInstall2", true);
}
