// RenderCommand.h — the base of what nodes queue on the renderer during a visit. Commands are
// owned by their nodes (members reused frame to frame) and must stay alive until the frame renders.
#pragma once

namespace engine {

class RenderCommand {
public:
    enum class Type { TRIANGLES, CUSTOM, GROUP };

    RenderCommand(const RenderCommand&) = delete;
    RenderCommand& operator=(const RenderCommand&) = delete;
    virtual ~RenderCommand() = default;

    Type getType() const { return _type; }
    // Commands of one queue run in ascending global z-order, ties in the order they were queued.
    float getGlobalZOrder() const { return _globalZOrder; }

protected:
    explicit RenderCommand(Type type) : _type(type) {}

    Type _type;
    float _globalZOrder = 0;
};

}  // namespace engine
