// NodeFacts.h — facts about a node that only its own module knows (a sprite's picture file, a
// label's text, a skeleton's animation), collected for debugging tools such as the host's scene
// dump. Modules register an inspector once; tools ask for a node's facts. Main thread only.
#pragma once

#include <functional>
#include <string>

namespace engine {

class Node;

struct NodeFacts {
    std::string picture;    // the file the node shows, if any
    std::string animation;  // the animation it plays now, if any
    std::string text;       // the text it shows, if any
};

// Fills in what it knows about `node` and leaves the rest alone.
using NodeInspector = std::function<void(const Node& node, NodeFacts& facts)>;

void addNodeInspector(NodeInspector inspector);
// Every registered inspector, in registration order.
NodeFacts inspectNode(const Node& node);

}  // namespace engine
