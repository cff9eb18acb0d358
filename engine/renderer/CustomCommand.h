// CustomCommand.h — a function the renderer calls in queue order, after drawing what it batched
// so far; for GL state changes (stencil, render targets, scissor) and draws of one's own.
#pragma once

#include "engine/renderer/RenderCommand.h"

#include <functional>

namespace engine {

class CustomCommand : public RenderCommand {
public:
    CustomCommand() : RenderCommand(Type::CUSTOM) {}

    void init(float globalZOrder, std::function<void()> function) {
        _globalZOrder = globalZOrder;
        _function = std::move(function);
    }
    void execute() const {
        if (_function) _function();
    }

private:
    std::function<void()> _function;
};

}  // namespace engine
