// main.cpp — the web host: the page passes the desktop host's options (the pack and the writable
// folder in the page's file system, and for a scripted run --headless: the virtual clock and a
// fixed canvas size, so that the run is the desktop headless run's frame for frame). The browser
// calls one frame per display refresh.
#include "host/desktop/FrameCapture.h"
#include "host/desktop/HostOptions.h"
#include "host/desktop/Script.h"
#include "host/desktop/ScriptRunner.h"
#include "host/web/PageStorage.h"
#include "host/web/WebView.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/BackgroundWork.h"
#include "engine/base/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/platform/Application.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "engine/platform/NativeEntry.h"
#include "framework/platform/ZKUtils.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

namespace host {
namespace {

constexpr const char* kTag = "host";
constexpr const char* kFinalFrame = "final.png";
constexpr auto kBackgroundWaitLimit = std::chrono::seconds(30);

// Tells the page how the run ended: it shows it, and the browser test reads it.
EM_JS(void, velorine_run_ended, (int status, int failures), {
    Module.velorineResult = {status: status, failures: failures};
    if (Module.onVelorineEnd) Module.onVelorineEnd(Module.velorineResult);
});

// Each frame's main-thread time, for the page's figures.
EM_JS(void, velorine_frame_done, (double milliseconds), {
    if (Module.velorineFrame) Module.velorineFrame(milliseconds);
});

class WebRun {
public:
    explicit WebRun(HostOptions options) : _options(std::move(options)) {}
    // False (logged, and told to the page) when the game cannot start.
    bool start();
    void frame();

private:
    bool loadScript();
    void end(int status);
    static EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* self);

    HostOptions _options;
    std::string _outputFolder;
    FrameCapture _capture;
    std::unique_ptr<ScriptRunner> _script;
    engine::RefPtr<WebView> _view;
    long _framesDrawn = 0;
    bool _ended = false;
};

bool WebRun::loadScript() {
    std::ifstream in(_options.script, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    ScriptParseResult parsed = parseScript(text.str());
    if (!in || parsed.errorLine != 0) {
        engine::log(kTag, "%s:%d: %s", _options.script.c_str(), parsed.errorLine,
                    in ? parsed.error.c_str() : "cannot read the script");
        return false;
    }
    _script = std::make_unique<ScriptRunner>(std::move(parsed.commands), _options.script, _outputFolder, _capture);
    return true;
}

bool WebRun::start() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRootPaths(_options.assets);
    if (!files->createDirectory(_options.writable)) return false;
    files->setWritablePath(_options.writable);
    _outputFolder = _options.screenshotDir.empty() ? _options.writable + "screenshots/" : _options.screenshotDir;
    if (!_options.script.empty() && (!loadScript() || !files->createDirectory(_outputFolder))) return false;

    engine::Clock::useVirtualTime(_options.headless);
    if (_options.seed) ZKUtils::fixRandomSeed(*_options.seed);
    velorine_native_init(nullptr);
    engine::Application* application = engine::Application::getInstance();
    if (!application) {
        engine::log(kTag, "the library made no application delegate");
        return false;
    }
    application->initGLContextAttrs();
    _view = WebView::create(_options.width, _options.height, &_capture);
    if (!_view) return false;
    engine::Director::getInstance()->setOpenGLView(_view.get());
    emscripten_set_visibilitychange_callback(this, true, onVisibility);
    if (application->applicationDidFinishLaunching()) return true;
    engine::log(kTag, "the application did not finish launching");
    return false;
}

EM_BOOL WebRun::onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* self) {
    // A scripted run keeps to its script's background and foreground lines.
    if (static_cast<WebRun*>(self)->_script) return false;
    engine::Application* application = engine::Application::getInstance();
    if (!application) return false;
    if (event->hidden)
        application->applicationDidEnterBackground();
    else
        application->applicationWillEnterForeground();
    flushPageStorage();
    return true;
}

void WebRun::frame() {
    if (_ended) return;
    if (!_view->isOpenGLReady() || (_script && !_script->beforeFrame())) {
        // The script ended between frames: one more frame shows where it left the game.
        if (!_options.screenshotDir.empty() && _view->isOpenGLReady() &&
            engine::Director::getInstance()->isAnimating()) {
            _capture.request(_outputFolder + kFinalFrame);
            engine::Director::getInstance()->mainLoop();
        }
        end(0);
        return;
    }
    _view->followCanvasSize();
    engine::Director* director = engine::Director::getInstance();
    if (engine::Clock::isVirtual() && !engine::BackgroundWork::runUntilIdle(kBackgroundWaitLimit))
        engine::log(kTag, "background loading still busy; game time goes on without it");
    uint64_t before = director->getTotalFrames();
    double started = emscripten_get_now();
    director->mainLoop();
    velorine_frame_done(emscripten_get_now() - started);
    if (director->getTotalFrames() == before && engine::Clock::isVirtual())
        engine::Clock::advance(director->getAnimationInterval());
    flushPageStorage();
    ++_framesDrawn;
    if (_options.frames > 0 && _framesDrawn >= _options.frames) end(0);
}

void WebRun::end(int status) {
    _ended = true;
    int failures = _capture.failures() + (_script ? _script->failures() : 0);
    if (_capture.hasPending()) ++failures;
    engine::UserDefault::getInstance()->flush();
    flushPageStorage();
    emscripten_cancel_main_loop();
    velorine_run_ended(status, failures);
}

}  // namespace
}  // namespace host

int main(int argc, char** argv) {
    std::string error;
    std::optional<host::HostOptions> options = host::parseHostOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "velorine: %s\n", error.c_str());
        return 2;
    }
    // The run lives as long as the page: the browser keeps calling its frames.
    static host::WebRun* run = new host::WebRun(std::move(*options));
    if (!run->start()) {
        host::velorine_run_ended(1, 0);
        return 1;
    }
    emscripten_set_main_loop([] { run->frame(); }, 0, false);
    // On the virtual clock frames follow each other as fast as they go, as in a headless run.
    if (engine::Clock::isVirtual()) emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
    return 0;
}
