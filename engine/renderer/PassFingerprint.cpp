// PassFingerprint.cpp — eight bytes at a time, multiplied and mixed: a pass of a few thousand
// vertices digests in microseconds.
#include "engine/renderer/PassFingerprint.h"

#include "engine/renderer/TrianglesCommand.h"
#include "engine/textures/Texture2D.h"

#include <cstring>

namespace engine {

namespace {

uint64_t mix(uint64_t hash, uint64_t word) {
    hash ^= word + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2);
    return hash * 0xff51afd7ed558ccdull;
}

}  // namespace

// Whole words go through memcpy because `bytes` need not be aligned for a uint64_t; the last 0 to
// 7 bytes are packed into one more word.
void PassFingerprint::add(const void* bytes, std::size_t size) {
    const auto* data = static_cast<const unsigned char*>(bytes);
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t word;
        std::memcpy(&word, data + i, 8);
        _hash = mix(_hash, word);
    }
    // Starting the tail from the size sets apart inputs that differ by trailing zero bytes: the
    // bytes 01 02 03 give 0x03010203. An empty input still stirs the hash once.
    uint64_t tail = size;
    for (; i < size; ++i) tail = (tail << 8) | data[i];
    _hash = mix(_hash, tail);
}

bool PassFingerprint::addTriangles(const TrianglesCommand& command) {
    const Texture2D* texture = command.getTexture();
    // Tested ahead of the first addValue, so a refused command leaves the digest as it was.
    if (command.getUniforms() || (command.getTextureName() != 0 && !texture)) return false;
    const TrianglesCommand::Triangles& triangles = command.getTriangles();
    addValue(command.getTextureName());
    // The name alone would miss new pixels put into the same texture.
    if (texture) addValue(texture->getContentVersion());
    addValue(command.getProgram());
    addValue(command.getBlendFunc());
    addValue(triangles.vertexCount);
    add(triangles.vertices, sizeof *triangles.vertices * triangles.vertexCount);
    add(triangles.indices, sizeof *triangles.indices * triangles.indexCount);
    return true;
}

}  // namespace engine
