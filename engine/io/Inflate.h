// Inflate.h — unpacks zlib and gzip streams (tiled-map layer data, pictures embedded in particle
// files) with a cap on the output, so that a small hostile file cannot claim unbounded memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

// The header decides between zlib (RFC 1950) and gzip (RFC 1952). Null (logged, naming `origin`)
// when the stream is damaged, truncated, or would unpack to more than `maxOutput` bytes.
std::optional<std::vector<uint8_t>> inflateBytes(const uint8_t* data, std::size_t size, std::size_t maxOutput,
                                                 const char* origin);

}  // namespace engine
