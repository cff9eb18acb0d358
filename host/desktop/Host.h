// Host.h — one run of the desktop host: sets up files and log, loads the game, makes the view,
// launches the application delegate (or a viewer, or an empty scene), runs frames until the frame
// limit, the script's end, `quit` or a closed window, and writes the final frame.
#pragma once

#include "host/desktop/HostOptions.h"

namespace host {

// Exit statuses of the host.
enum ExitStatus { kExitOk = 0, kExitFailure = 1, kExitUsage = 2 };

int runHost(const HostOptions& options);

}  // namespace host
