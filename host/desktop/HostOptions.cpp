// HostOptions.cpp — command-line parsing with sizes and counts checked before anything starts.
#include "host/desktop/HostOptions.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#ifndef VELORINE_DEFAULT_ASSETS
#define VELORINE_DEFAULT_ASSETS "assets"
#endif

namespace host {
namespace {

constexpr int kWindowWidth = 540, kWindowHeight = 960;
constexpr int kHeadlessWidth = 768, kHeadlessHeight = 1363;
// The most pixels a side that --size accepts. It only bounds the numbers; FrameLimits later
// applies the driver's limits and the cap on total pixels.
constexpr long kMaxPixels = 16384;

// Callers append names straight to the result, so a folder must end in a slash. An empty path
// stays empty, because "/" would turn an option that was not given into the root folder.
std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

// Folders are made absolute once: the file utilities resolve relative names against the asset root,
// so a relative root would be applied twice to paths it already produced.
std::string absoluteFolder(const std::string& path) {
    if (path.empty()) return path;
    // The error_code overload reports failure by returning an empty path instead of throwing, and
    // the result is then empty too. Normalising works on the text alone, so the folder need not
    // exist: "art/../pack" under /home/u becomes "/home/u/pack/".
    std::error_code ignored;
    return withSlash(std::filesystem::absolute(path, ignored).lexically_normal().string());
}

// Accepts only text that is a number to its last character and lies within low and high, both
// included; otherwise value is left untouched. errno is cleared first because strtol sets it on
// overflow but never resets it. "12px" stops at the p and fails, and so does an empty string,
// where no digit is read.
bool parseLong(const char* text, long low, long high, long& value) {
    errno = 0;
    char* end = nullptr;
    long parsed = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || parsed < low || parsed > high) return false;
    value = parsed;
    return true;
}

// Splits at the first x, so "540x960" gives 540 and 960, while "540x960x2" leaves "960x2" for the
// height and fails. Neither output is written unless both sides parse.
bool parseSize(const std::string& text, int& width, int& height) {
    size_t x = text.find('x');
    if (x == std::string::npos) return false;
    long w = 0, h = 0;
    if (!parseLong(text.substr(0, x).c_str(), 1, kMaxPixels, w) ||
        !parseLong(text.substr(x + 1).c_str(), 1, kMaxPixels, h))
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

}  // namespace

const char* hostUsage() {
    return "usage: velorine [options]\n"
           "  --assets DIR          an asset folder; several are searched in the order given, so a\n"
           "                        designer's folder in front of the pack overrides it file by file\n"
           "                        (default: the pack the build generated)\n"
           "  --writable DIR        stored settings, photos, outbox, album (default: "
           "~/.local/share/velorine)\n"
           "  --headless            no window: EGL pbuffer, virtual clock, as fast as it goes\n"
           "  --size WxH            framebuffer pixels (default 540x960 in a window, 768x1363 headless)\n"
           "  --frames N            quit after N frames\n"
           "  --script FILE         drive input from a script; quit at its end\n"
           "  --screenshot-dir DIR  where screenshots, dumps and the final frame (final.png) go\n"
           "  --view FILE           preview one asset instead of running the game\n"
           "  --anim NAME           the animation to play in a previewed asset\n"
           "  --skin NAME           the skin a previewed skeleton wears (default: its default skin)\n"
           "  --log FILE            also write the log lines to FILE\n"
           "  --stats               frame figures in a corner over the game (F3 in a window)\n"
           "  --seed N              the random generator's seed (default: from the clock)\n";
}

std::string defaultWritableFolder() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored and HOME is used instead; without HOME the folder goes
    // under /tmp.
    if (dataHome && *dataHome == '/') return withSlash(dataHome) + "velorine/";
    const char* home = std::getenv("HOME");
    return withSlash(home && *home ? home : "/tmp") + ".local/share/velorine/";
}

// An empty result has two meanings, told apart by error: it stays empty when help was asked for
// and holds a sentence when the command line is wrong.
std::optional<HostOptions> parseHostOptions(int argc, char** argv, std::string& error) {
    HostOptions options;
    std::string size, assets;
    error.clear();
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") return std::nullopt;
        if (arg == "--headless") {
            options.headless = true;
            continue;
        }
        if (arg == "--stats") {
            options.stats = true;
            continue;
        }
        // Options with a value share the code below, which stores the next argument through this
        // pointer. Text options point straight into options; the others use a local string that is
        // converted afterwards.
        std::string* target = nullptr;
        std::string frames, seed;
        if (arg == "--assets")
            target = &assets;
        else if (arg == "--writable")
            target = &options.writable;
        else if (arg == "--size")
            target = &size;
        else if (arg == "--frames")
            target = &frames;
        else if (arg == "--script")
            target = &options.script;
        else if (arg == "--screenshot-dir")
            target = &options.screenshotDir;
        else if (arg == "--view")
            target = &options.view;
        else if (arg == "--anim")
            target = &options.viewAnimation;
        else if (arg == "--skin")
            target = &options.viewSkin;
        else if (arg == "--log")
            target = &options.logFile;
        else if (arg == "--seed")
            target = &seed;
        else {
            error = "unknown option " + arg;
            return std::nullopt;
        }
        // Empty values are refused, so an empty string in the options means that the option was
        // not given.
        if (i + 1 >= argc || argv[i + 1][0] == '\0') {
            error = arg + " needs a value";
            return std::nullopt;
        }
        *target = argv[++i];
        // Each --assets adds a folder in search order, whereas repeating another option with a
        // value keeps the last one.
        if (target == &assets) options.assets.push_back(absoluteFolder(assets));
        // Zero is refused here because the host reads a frame count of 0 as no limit.
        if (target == &frames && !parseLong(frames.c_str(), 1, 1L << 40, options.frames)) {
            error = "--frames wants a positive count, not " + frames;
            return std::nullopt;
        }
        long value = 0;
        if (target == &seed) {
            if (!parseLong(seed.c_str(), 0, 0x7fffffffL, value)) {
                error = "--seed wants a whole number from 0 to 2147483647, not " + seed;
                return std::nullopt;
            }
            // Stored only when given, so a seed of 0 still differs from no seed.
            options.seed = value;
        }
    }
    // Settled after the loop because the default depends on --headless, which may come after
    // --size.
    if (size.empty()) {
        options.width = options.headless ? kHeadlessWidth : kWindowWidth;
        options.height = options.headless ? kHeadlessHeight : kWindowHeight;
    } else if (!parseSize(size, options.width, options.height)) {
        error = "--size wants WxH in pixels (for example 540x960), not " + size;
        return std::nullopt;
    }
    if (options.assets.empty()) options.assets.push_back(absoluteFolder(VELORINE_DEFAULT_ASSETS));
    options.writable = absoluteFolder(options.writable.empty() ? defaultWritableFolder() : options.writable);
    // Stays empty when not given: the host then puts scripted screenshots under the writable
    // folder and writes no final frame.
    options.screenshotDir = absoluteFolder(options.screenshotDir);
    return options;
}

}  // namespace host
