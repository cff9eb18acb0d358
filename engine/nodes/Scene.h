// Scene.h — the root of a running node tree; the director runs one at a time. Spans the design
// size, placed by its origin.
#pragma once

#include "engine/nodes/Node.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
};

}  // namespace engine
