// main.cpp — the desktop host's entry: parses the command line, sets up the quit signals and runs
// the host.
#include "host/desktop/Host.h"
#include "host/desktop/HostOptions.h"
#include "host/desktop/QuitSignals.h"

#include "engine/io/UserDefault.h"

#include <cstdio>

int main(int argc, char** argv) {
    std::string error;
    std::optional<host::HostOptions> options = host::parseHostOptions(argc, argv, error);
    if (!options) {
        if (!error.empty()) std::fprintf(stderr, "velorine: %s\n", error.c_str());
        std::fputs(host::hostUsage(), error.empty() ? stdout : stderr);
        return error.empty() ? host::kExitOk : host::kExitUsage;
    }
    host::startQuitWatcher([] { engine::UserDefault::getInstance()->flush(); });
    return host::runHost(*options);
}
