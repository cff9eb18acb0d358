// UniformValues.cpp — storing and applying a node's own uniform values.
#include "engine/renderer/UniformValues.h"

#include "engine/renderer/GLProgram.h"

#include <algorithm>

namespace engine {

// Keeps one vec2 per name, a repeated set replacing the earlier value, and hands them all to a
// program when its batch is drawn.
void UniformValues::set(const std::string& name, float x, float y) {
    auto found = std::find_if(_vec2s.begin(), _vec2s.end(), [&name](const Vec2Uniform& u) { return u.name == name; });
    if (found == _vec2s.end())
        _vec2s.push_back({name, x, y});
    else
        *found = {name, x, y};
}

// Renderer::flush calls this after use(), with the program already current.
void UniformValues::applyTo(const GLProgram& program) const {
    for (const Vec2Uniform& u : _vec2s) program.setUniform(u.name, u.x, u.y);
}

}  // namespace engine
