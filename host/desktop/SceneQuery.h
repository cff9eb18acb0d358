// SceneQuery.h — what scripts and dumps ask of the running scene's nodes: their C++ class, the
// first node of a name, and whether a node shows.
#pragma once

#include <string>

namespace engine {
class Node;
}

namespace host {

// The demangled dynamic type, so game classes show as themselves without any help from them.
std::string className(const engine::Node& node);
// The node or one below it has that class.
bool hasClass(const engine::Node& root, const std::string& name);
// The first node of that name, depth first in child order (the order of a dump); null without one.
const engine::Node* findNamed(const engine::Node& root, const std::string& name);
// The node and all its ancestors are visible, and it is not wholly transparent.
bool isShown(const engine::Node& node);

}  // namespace host
