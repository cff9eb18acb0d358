// main.cpp — `lookbook [--assets DIR]… [--out DIR] [--princess N]`: every item of every category
// on each princess (or one), as contact sheets in OUT/princessNN/. Several asset folders are
// searched in the order given, as the host does. Headless; exit status 1 when
// no GL or no sheet could be made, 2 for a bad command line.
#include "tools/lookbook/Lookbook.h"

#include "engine/base/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/platform/Clock.h"
#include "engine/platform/HeadlessGLView.h"
#include "engine/platform/Log.h"

#include <GLES2/gl2.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Options {
    std::vector<std::string> assets;  // absolute; the generated pack when none is given
    std::string out = "lookbook";
    int princess = 0;  // all
};

bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (i + 1 >= argc) return false;
        if (arg == "--assets") options.assets.push_back(std::filesystem::absolute(argv[++i]).string());
        else if (arg == "--out") options.out = argv[++i];
        else if (arg == "--princess") options.princess = std::atoi(argv[++i]);
        else return false;
    }
    if (options.assets.empty()) options.assets.push_back(std::filesystem::absolute(VELORINE_DEFAULT_ASSETS).string());
    return options.princess >= 0 && options.princess <= 3;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: lookbook [--assets DIR]... [--out DIR] [--princess 1-3]\n");
        return 2;
    }
    engine::Clock::useVirtualTime(true);
    engine::RefPtr<engine::HeadlessGLView> view(engine::HeadlessGLView::create(768, 1363));
    if (!view) {
        std::fprintf(stderr, "lookbook: no headless GL\n");
        return 1;
    }
    engine::Director* director = engine::Director::getInstance();
    director->setOpenGLView(view.get());
    view->setDesignResolutionSize(768, 1363, engine::ResolutionPolicy::NO_BORDER);
    director->setAnimationInterval(1.0 / 60);
    engine::FileUtils::getInstance()->setResourceRootPaths(options.assets);

    int written = 0;
    for (int princess = 1; princess <= 3; ++princess) {
        if (options.princess && princess != options.princess) continue;
        char folder[32];
        std::snprintf(folder, sizeof folder, "princess%02i", princess);
        std::filesystem::path path = std::filesystem::path(options.out) / folder;
        std::error_code error;
        std::filesystem::create_directories(path, error);
        if (error) {
            std::fprintf(stderr, "lookbook: cannot make %s: %s\n", path.c_str(), error.message().c_str());
            return 1;
        }
        if (lookbook::writePrincessPages(princess, path.string())) ++written;
    }
    director->reset();
    engine::AutoreleasePool::current().clear();
    std::printf("lookbook: %i princess%s in %s\n", written, written == 1 ? "" : "es", options.out.c_str());
    return written ? 0 : 1;
}
