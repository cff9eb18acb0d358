// PassFingerprint.h — a 64-bit digest of what a queue of render commands would draw: every
// triangle's vertices and indices, its texture (name and content version), program and blend. Two
// equal digests mean the same picture, so a render target can keep what it drew last time. Commands
// whose effect cannot be read from the queue (custom GL work, uniforms, textures known only by
// name) make the queue unreadable.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

class TrianglesCommand;

class PassFingerprint {
public:
    void add(const void* bytes, std::size_t size);
    template <class T>
    void addValue(const T& value) {
        add(&value, sizeof value);
    }
    // False (and nothing added) when the command's picture is not all in the queue.
    bool addTriangles(const TrianglesCommand& command);
    uint64_t value() const { return _hash; }

private:
    uint64_t _hash = 0x9e3779b97f4a7c15ull;
};

}  // namespace engine
