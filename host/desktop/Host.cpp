// Host.cpp — the frame loop of the desktop host, as the Android glue would drive the library.
#include "host/desktop/Host.h"

#include "host/desktop/AssetViewer.h"
#include "host/desktop/FrameCapture.h"
#include "host/desktop/HeadlessView.h"
#include "host/desktop/NativeLibrary.h"
#include "host/desktop/ScriptRunner.h"
#include "host/desktop/WindowView.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/BackgroundWork.h"
#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/base/Ref.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/nodes/Scene.h"
#include "engine/textures/TextureCache.h"
#include "engine/platform/Application.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "framework/platform/ZKUtils.h"

#include <SDL.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

namespace host {
namespace {

constexpr const char* kTag = "host";
constexpr const char* kWindowTitle = "Velorine";
constexpr const char* kFinalFrame = "final.png";
// The design space of the game, used by the viewer and the empty scene.
constexpr float kDesignWidth = 768, kDesignHeight = 1363;
// Longest wall time one frame waits for the loading threads on the virtual clock.
constexpr auto kBackgroundWaitLimit = std::chrono::seconds(30);

std::optional<std::vector<ScriptCommand>> loadScript(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        engine::log(kTag, "cannot read the script %s", path.c_str());
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    ScriptParseResult parsed = parseScript(text.str());
    if (parsed.errorLine != 0) {
        engine::log(kTag, "%s:%d: %s", path.c_str(), parsed.errorLine, parsed.error.c_str());
        return std::nullopt;
    }
    return parsed.commands;
}

class Run {
public:
    explicit Run(const HostOptions& options) : _options(options) {}
    int execute();

private:
    int runToEnd();
    // Every exit path ends here: releases what the run made, the view included.
    void shutDown();
    bool prepareFolders();
    bool makeView(const engine::GLContextAttrs& attrs);
    bool startContent();
    // One frame: window events, script input, update and draw. False when the run is over.
    bool frame();
    void waitForBackgroundWork();
    void finish();

    const HostOptions& _options;
    std::string _outputFolder;
    FrameCapture _capture;
    std::unique_ptr<ScriptRunner> _script;
    engine::RefPtr<engine::GLView> _view;
    WindowView* _window = nullptr;  // the same object as _view in window mode
    long _framesDrawn = 0;
    int _failures = 0;
    bool _sizeRefused = false;  // --size is beyond the driver: a bad command line
};

bool Run::prepareFolders() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    for (const std::string& folder : _options.assets)
        if (!files->isDirectoryExist(folder))
            engine::log(kTag, "the asset folder %s does not exist; its assets will be missing", folder.c_str());
    files->setResourceRootPaths(_options.assets);
    if (!files->createDirectory(_options.writable)) return false;
    files->setWritablePath(_options.writable);
    _outputFolder =
        _options.screenshotDir.empty() ? _options.writable + "screenshots/" : _options.screenshotDir;
    return true;
}

bool Run::makeView(const engine::GLContextAttrs& attrs) {
    if (_options.headless) {
        _view = HeadlessView::create(_options.width, _options.height, &_capture, _sizeRefused);
    } else {
        _window = WindowView::create(kWindowTitle, _options.width, _options.height, attrs, &_capture, _sizeRefused);
        _view = _window;
    }
    if (!_view) return false;
    engine::Director::getInstance()->setOpenGLView(_view.get());
    return true;
}

bool Run::startContent() {
    engine::Director* director = engine::Director::getInstance();
    engine::Application* application = _options.view.empty() ? engine::Application::getInstance() : nullptr;
    if (application) {
        if (application->applicationDidFinishLaunching()) return true;
        engine::log(kTag, "the application did not finish launching");
        return false;
    }
    _view->setDesignResolutionSize(kDesignWidth, kDesignHeight, engine::ResolutionPolicy::NO_BORDER);
    engine::Scene* scene = nullptr;
    if (!_options.view.empty()) {
        registerBuiltInViewers();
        scene = createViewerScene(_options.view, _options.viewAnimation, _options.viewSkin);
        if (!scene) return false;
    } else {
        engine::log(kTag, "no application delegate: running an empty scene");
        scene = engine::Scene::create();
    }
    director->runWithScene(scene);
    return true;
}

// The virtual clock would otherwise run ahead of the loading threads, which work in wall time:
// a scene switch waiting on a preload would land on a different frame on every machine. A device
// finishes this work within its frames; here the loading threads work between frames, and the
// next frame waits for them.
void Run::waitForBackgroundWork() {
    if (engine::BackgroundWork::runUntilIdle(kBackgroundWaitLimit)) return;
    engine::log(kTag, "background loading still busy after %lld s; game time goes on without it",
                static_cast<long long>(kBackgroundWaitLimit.count()));
}

bool Run::frame() {
    if (_window && !_window->pollEvents()) return false;
    if (!_view->isOpenGLReady()) return false;  // the director ended the view
    if (_script && !_script->beforeFrame()) return false;
    engine::Director* director = engine::Director::getInstance();
    bool last = _options.frames > 0 && _framesDrawn + 1 >= _options.frames;
    // In the background nothing is drawn, so there is no final frame to write.
    if (last && !_options.screenshotDir.empty() && director->isAnimating())
        _capture.request(_outputFolder + kFinalFrame);

    if (engine::Clock::isVirtual()) waitForBackgroundWork();
    uint64_t before = director->getTotalFrames();
    double started = engine::Clock::now();
    director->mainLoop();
    // A stopped loop (in the background) draws nothing, but scripted time still passes.
    if (director->getTotalFrames() == before && engine::Clock::isVirtual())
        engine::Clock::advance(director->getAnimationInterval());
    if (_window) {
        double rest = director->getAnimationInterval() - (engine::Clock::now() - started);
        if (rest > 0) SDL_Delay(static_cast<Uint32>(rest * 1000));
    }
    ++_framesDrawn;
    return !last;
}

void Run::finish() {
    // The script ended (or quit) between frames: one more frame shows where it left the game.
    bool hasFinal = _options.frames > 0 && _framesDrawn >= _options.frames;
    if (!hasFinal && !_options.screenshotDir.empty() && _view->isOpenGLReady() &&
        engine::Director::getInstance()->isAnimating()) {
        _capture.request(_outputFolder + kFinalFrame);
        engine::Director::getInstance()->mainLoop();
    }
}

int Run::execute() {
    int status = runToEnd();
    shutDown();
    if (status == kExitOk && _failures > 0) status = kExitFailure;
    return status;
}

int Run::runToEnd() {
    if (!_options.logFile.empty()) engine::setLogFile(_options.logFile);
    // The whole script is checked before anything is made.
    std::vector<ScriptCommand> commands;
    if (!_options.script.empty()) {
        std::optional<std::vector<ScriptCommand>> parsed = loadScript(_options.script);
        if (!parsed) return kExitUsage;
        commands = std::move(*parsed);
    }
    if (!prepareFolders()) return kExitFailure;
    if (!_options.script.empty())
        _script = std::make_unique<ScriptRunner>(std::move(commands), _options.script, _outputFolder, _capture);
    if (!_outputFolder.empty() && (_script || !_options.screenshotDir.empty()) &&
        !engine::FileUtils::getInstance()->createDirectory(_outputFolder))
        return kExitFailure;

    engine::Clock::useVirtualTime(_options.headless);
    engine::BackgroundWork::holdBetweenFrames(_options.headless);
    if (_options.seed) ZKUtils::fixRandomSeed(*_options.seed);
    if (_options.view.empty()) loadGameLibrary(defaultGameLibraryPath());

    engine::GLContextAttrs attrs = engine::Application::getGLContextAttrs();
    if (engine::Application* application = engine::Application::getInstance();
        application && _options.view.empty()) {
        application->initGLContextAttrs();
        attrs = engine::Application::getGLContextAttrs();
    }
    if (!makeView(attrs)) return _sizeRefused ? kExitUsage : kExitFailure;

    int status = kExitOk;
    if (startContent()) {
        // After the launch, which sets the game's own choice.
        if (_options.stats) engine::Director::getInstance()->setDisplayStats(true);
        while (frame()) {
        }
        finish();
    } else {
        status = kExitFailure;
    }
    if (_script) _failures += _script->failures();
    _failures += _capture.failures();
    if (_capture.hasPending()) {
        engine::log(kTag, "no frame was drawn after the last screenshot request (in the background?)");
        ++_failures;
    }

    return status;
}

void Run::shutDown() {
    engine::BackgroundWork::holdBetweenFrames(false);  // the loading threads are joined below
    engine::Director::getInstance()->reset();
    engine::AudioEngine::end();  // stops the audio thread
    delete engine::Application::getInstance();
    engine::UserDefault::destroyInstance();  // saves what was set and not yet flushed
    // The bridge's pending answer callback may hold a scene; it goes while the engine exists.
    ZKUtils::clearActionCallback();
    // A run that ends before its first frame leaves a refused preview's nodes here; they go while
    // the services they use still exist.
    engine::AutoreleasePool::current().clear();
    // Joins the texture worker; GL names go while the view's context is still current.
    engine::Director::destroyInstance();
    _view = nullptr;
    engine::AutoreleasePool::current().clear();  // the view, when no frame ever drained it
    engine::setLogFile("");
}

}  // namespace

int runHost(const HostOptions& options) { return Run(options).execute(); }

}  // namespace host
