// NodeFacts.cpp — the list of registered inspectors.
#include "engine/platform/NodeFacts.h"

#include <vector>

namespace engine {
namespace {

// Keeps the inspectors in a list built on first use, so registering during static initialisation
// works; inspectNode() passes one NodeFacts through them in turn.
std::vector<NodeInspector>& inspectors() {
    static std::vector<NodeInspector> list;
    return list;
}

}  // namespace

void addNodeInspector(NodeInspector inspector) {
    // Calling an empty std::function would throw in inspectNode().
    if (inspector) inspectors().push_back(std::move(inspector));
}

NodeFacts inspectNode(const Node& node) {
    NodeFacts facts;
    for (const NodeInspector& inspector : inspectors()) inspector(node, facts);
    return facts;
}

}  // namespace engine
