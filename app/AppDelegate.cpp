// AppDelegate.cpp — the launch sequence, the more-games sounds and the session rule.
#include "app/AppDelegate.h"

#include "app/Common.h"
#include "app/ScreenScale.h"
#include "app/Splash.h"
#include "components/ConfigLanguageSetting.h"
#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/events/EventDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/platform/HeadlessGLView.h"
#include "framework/platform/ZKLog.h"
#include "framework/platform/ZKUtils.h"

#include <cstring>

namespace {

// The launch prepares things in dependency order: a view must exist before sizes can be read, and
// the language and its search path are settled before Splash builds the first scene. Sounds, the
// session timer and the more-games listener follow. Later the background and foreground calls work
// as a pair through _lastBackgroundTime, which decides between a new session and a short
// interruption. The destructor undoes the registration the launch leaves in the shared dispatcher.
constexpr int kChinese = static_cast<int>(engine::LanguageType::Chinese);

}  // namespace

AppDelegate::~AppDelegate() {
    // By name: a director reset may already have released the listener itself.
    engine::Director::getInstance()->getEventDispatcher()->removeCustomEventListeners(
        ZKUtils::kMoreGameEvent);
}

void AppDelegate::initGLContextAttrs() { setGLContextAttrs({8, 8, 8, 8, 24, 8}); }

bool AppDelegate::applicationDidFinishLaunching() {
    ZKUtils::startUp();
    engine::Director* director = engine::Director::getInstance();
    engine::GLView* view = director->getOpenGLView();
    if (!view) {
        // Android and the desktop host bring their view; a bare embedding gets an off-screen one.
        view = engine::HeadlessGLView::create(int(kDesignWidth), int(kDesignHeight));
        if (!view) {
            ZKLog("applicationDidFinishLaunching", "no GL view and none could be made; not starting");
            return false;
        }
        director->setOpenGLView(view);
    }
    director->setProjection(engine::Director::Projection::k2D);
    view->setDesignResolutionSize(kDesignWidth, kDesignHeight, engine::ResolutionPolicy::NO_BORDER);
    engine::Size visible = director->getVisibleSize();
    engine::Size design = view->getDesignResolutionSize();
    // The factors compare what is visible with the full design area, so they can be taken only
    // after the resolution policy is set. A visible area of 768 x 1024 gives 1 for the width and
    // 1024 / 1363, about 0.75, for the height.
    TO_SCALE_WIDTH = visible.width / design.width;
    TO_SCALE_HEIGHT = visible.height / design.height;

    ConfigLanguageSetting* language = ConfigLanguageSetting::instance();
    language->setCurLanguage(kChinese);
    // Asks the setting what it now holds instead of assuming the call took effect.
    if (language->getCurLanguage() == kChinese)
        engine::FileUtils::getInstance()->addSearchPath("zh-cn/", true);

    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60);
    director->runWithScene(Splash::createScene());
    ZKUtils::randomize();
    _sessionTimer.sessionStart();
    Common::loadCommonEffect();
    ZKUtils::setMoreGameEventCallbackEnabled();
    listenForMoreGameEvents();
    ZKLog("applicationDidFinishLaunching", "-- APP TARGET Google --");
    return true;
}

void AppDelegate::listenForMoreGameEvents() {
    engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        ZKUtils::kMoreGameEvent, [](engine::EventCustom* event) {
            const char* what = static_cast<const char*>(event->getUserData());
            // An event without data is ignored, since strcmp must not get a null pointer; a word
            // other than the three below plays nothing.
            if (!what) return;
            if (std::strcmp(what, "show") == 0)
                Common::sound.play("Common:popup");
            else if (std::strcmp(what, "close") == 0)
                Common::sound.play("Common:close");
            else if (std::strcmp(what, "selected") == 0)
                Common::sound.play("Common:button");
        });
}

void AppDelegate::applicationDidEnterBackground() {
    engine::Director::getInstance()->stopAnimation();
    ZKUtils::pauseSound3x();
    _lastBackgroundTime = ZKUtils::millisecond();
}

void AppDelegate::applicationWillEnterForeground() {
    engine::Director::getInstance()->startAnimation();
    ZKUtils::resumeSound();
    // The empty check comes first, so the value is not read before a first background. With the
    // background at 100000, a return at 130000 is exactly 30000 later and resumes the session
    // timer; at 129999 it only logs.
    if (!_lastBackgroundTime || ZKUtils::millisecond() - *_lastBackgroundTime >= kNewSessionAfter)
        _sessionTimer.sessionResume();
    else
        ZKLog("applicationWillEnterForeground", "%s %d", "session resume less than:", int(kNewSessionAfter));
}
