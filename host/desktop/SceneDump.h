// SceneDump.h — writes a node tree as JSON for end-to-end tests: per node its class, name, tag,
// position, world bounds, visibility, opacity, z-order, picture, animation, text and children.
#pragma once

#include <string>

namespace engine {
class Node;
}

namespace host {

// The JSON text of `root` and everything below it; "null" for no node.
std::string dumpNodeTree(const engine::Node* root);
// Writes the running scene's tree to `path` (atomically); false (logged) on failure.
bool writeSceneDump(const std::string& path);

}  // namespace host
