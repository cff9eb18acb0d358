// HostOptions.h — the desktop host's command line: what to run, where its files are, and how.
// main() parses it once; the drivers read it.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace host {

struct HostOptions {
    // The asset folders, searched in this order (each ends with '/'); the generated pack when
    // none is given.
    std::vector<std::string> assets;
    std::string writable;               // stored settings, photos, outbox, album; ends with '/'
    bool headless = false;
    bool stats = false;  // --stats: the frame figures over the game (F3 toggles them in a window)
    int width = 0, height = 0;  // framebuffer pixels
    long frames = 0;            // quit after this many frames; 0: no limit
    std::string script;
    std::string screenshotDir;  // ends with '/' when set
    std::string view;           // preview this asset instead of running the game
    std::string viewAnimation;  // --anim, for kinds of assets that have animations
    std::string viewSkin;       // --skin, for skeletons
    std::string logFile;
    std::optional<long> seed;  // --seed: the random generator's seed, instead of the clock's
};

// Parses argv; on a bad or missing argument returns nothing and sets `error`. `--help` gives
// nothing with an empty error.
std::optional<HostOptions> parseHostOptions(int argc, char** argv, std::string& error);
const char* hostUsage();

// The default writable folder: $XDG_DATA_HOME/velorine, else ~/.local/share/velorine.
std::string defaultWritableFolder();

}  // namespace host
