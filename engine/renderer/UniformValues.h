// UniformValues.h — vec2 uniforms that one drawing node sets on its program for its own draws
// (a blur's texel size), so that nodes sharing a program never draw with each other's values.
#pragma once

#include <string>
#include <vector>

namespace engine {

class GLProgram;

class UniformValues {
public:
    void set(const std::string& name, float x, float y);
    bool empty() const { return _vec2s.empty(); }
    // Sets every value on `program`, which must be in use.
    void applyTo(const GLProgram& program) const;
    bool operator==(const UniformValues&) const = default;

private:
    struct Vec2Uniform {
        std::string name;
        float x, y;
        bool operator==(const Vec2Uniform&) const = default;
    };
    std::vector<Vec2Uniform> _vec2s;
};

// Whether draws with these two sets (null for none) may share a draw call.
inline bool sameUniforms(const UniformValues* a, const UniformValues* b) {
    return a == b || (a && b && *a == *b);
}

}  // namespace engine
