// GroupCommand.h — stands in its queue for a nested queue of commands that are sorted and run
// together at its place (clipping nodes, render textures). Queue it, then
// renderer->pushGroup(&group), queue the contents, renderer->popGroup().
#pragma once

#include "engine/renderer/RenderCommand.h"

namespace engine {

class GroupCommand : public RenderCommand {
public:
    GroupCommand() : RenderCommand(Type::GROUP) {}

    void init(float globalZOrder) { _globalZOrder = globalZOrder; }
    // Set by the renderer's pushGroup for the current frame.
    int getRenderQueueId() const { return _queueId; }

private:
    friend class Renderer;
    int _queueId = -1;
};

}  // namespace engine
