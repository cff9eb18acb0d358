// RelativePath.cpp — joining a folder and a name that must stay inside it.
#include "engine/io/RelativePath.h"

#include <string_view>

namespace engine {

std::string resolveBesideFile(const std::string& ownerPath, const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return {};
    std::string_view rest = name;
    while (!rest.empty()) {
        std::size_t slash = rest.find('/');
        if (rest.substr(0, slash) == "..") return {};
        if (slash == std::string_view::npos) break;
        rest.remove_prefix(slash + 1);
    }
    std::size_t folderEnd = ownerPath.find_last_of('/');
    return folderEnd == std::string::npos ? name : ownerPath.substr(0, folderEnd + 1) + name;
}

}  // namespace engine
