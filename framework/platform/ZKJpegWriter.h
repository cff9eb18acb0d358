// ZKJpegWriter.h — encodes a picture as a baseline JPEG (libjpeg) for the photos the game saves
// as ".jpg"; the alpha channel is dropped. Screen capture's photo saving calls it.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {
class Image;
}

// Empty (logged) when the picture is empty or the encoder fails. Quality 1–100.
std::vector<uint8_t> encodeJpeg(const engine::Image& image, int quality = 90);
