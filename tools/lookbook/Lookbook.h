// Lookbook.h — the pages of one princess: for every item category a sheet of her wearing each
// item, a sheet of her eye and lip make-up frames, and a sheet of her dressed in her three sizes.
// Built on the dressing scene's layout and the game's own model layer, in a running scene.
#pragma once

#include <string>

namespace lookbook {

// Writes the princess's sheets into `folder` (which must exist). False when nothing could be built.
bool writePrincessPages(int princess, const std::string& folder);

}  // namespace lookbook
