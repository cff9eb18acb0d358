// RelativePath.h — files named inside other files (a particle picture, a sprite-sheet texture, a
// map's tile sets and pictures) are found beside the file that names them, and may not leave
// its folder.
#pragma once

#include <string>

namespace engine {

// `ownerPath`'s folder (up to its last '/') followed by `name`. Empty when `name` is empty,
// absolute, or has a ".." part or a backslash: such names could reach files outside the assets.
std::string resolveBesideFile(const std::string& ownerPath, const std::string& name);

}  // namespace engine
