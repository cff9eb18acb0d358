// SceneQuery.cpp — depth-first walks of the node tree.
#include "host/desktop/SceneQuery.h"

#include "engine/nodes/Node.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace host {

std::string className(const engine::Node& node) {
    const char* mangled = typeid(node).name();
    int status = 0;
    // __cxa_demangle returns a buffer from malloc, so it has to be released with free, not delete.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    // The result is copied into the string before the buffer goes; if demangling fails, the
    // mangled name is returned instead.
    return status == 0 && demangled ? demangled.get() : mangled;
}

// Compares the exact dynamic type with its namespaces, so a node of a derived class does not match
// its base's name.
bool hasClass(const engine::Node& root, const std::string& name) {
    if (className(root) == name) return true;
    for (const engine::Node* child : root.getChildren())
        if (hasClass(*child, name)) return true;
    return false;
}

const engine::Node* findNamed(const engine::Node& root, const std::string& name) {
    if (root.getName() == name) return &root;
    for (const engine::Node* child : root.getChildren())
        if (const engine::Node* found = findNamed(*child, name)) return found;
    return nullptr;
}

bool isShown(const engine::Node& node) {
    // Opacity is checked on the node alone, visibility on each node up to the root.
    if (node.getDisplayedOpacity() == 0) return false;
    for (const engine::Node* at = &node; at; at = at->getParent())
        if (!at->isVisible()) return false;
    return true;
}

}  // namespace host
