// picturediff — compares two PNG pictures of the same size pixel by pixel and says how far apart
// they are. scripts/test-arm64 uses it on the final frames of the same play on two processors.
//
//   picturediff A.png B.png [TOLERANCE]
//
// Exit status 0 when every channel of every pixel differs by at most TOLERANCE (default 0), 1 when
// some differs more, 2 when a picture cannot be read or the sizes differ.
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct Rgba {
    png_uint_32 width = 0, height = 0;
    std::vector<png_byte> bytes;
};

bool readRgba(const char* file, Rgba& picture) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file)) {
        std::fprintf(stderr, "picturediff: cannot read %s: %s\n", file, image.message);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    picture.width = image.width;
    picture.height = image.height;
    picture.bytes.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, picture.bytes.data(), 0, nullptr)) {
        std::fprintf(stderr, "picturediff: cannot decode %s: %s\n", file, image.message);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: picturediff A.png B.png [TOLERANCE]\n");
        return 2;
    }
    const int tolerance = argc == 4 ? std::atoi(argv[3]) : 0;
    Rgba a, b;
    if (!readRgba(argv[1], a) || !readRgba(argv[2], b)) return 2;
    if (a.width != b.width || a.height != b.height) {
        std::fprintf(stderr, "picturediff: %ux%u against %ux%u\n", a.width, a.height, b.width, b.height);
        return 2;
    }
    size_t differing = 0, beyond = 0;
    int largest = 0;
    // The box around the differing pixels, in pixels from the top left, tells where to look.
    png_uint_32 left = a.width, top = a.height, right = 0, bottom = 0;
    for (size_t pixel = 0; pixel < a.bytes.size(); pixel += 4) {
        int most = 0;
        for (size_t channel = pixel; channel < pixel + 4; ++channel)
            most = std::max(most, std::abs(a.bytes[channel] - b.bytes[channel]));
        if (most == 0) continue;
        ++differing;
        beyond += most > tolerance;
        largest = std::max(largest, most);
        const png_uint_32 x = pixel / 4 % a.width, y = pixel / 4 / a.width;
        left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
    }
    std::printf("picturediff: %zu of %zu pixels differ, by at most %d; %zu beyond %d\n", differing,
                a.bytes.size() / 4, largest, beyond, tolerance);
    if (differing > 0) std::printf("picturediff: all within x %u to %u, y %u to %u\n", left, right, top, bottom);
    return beyond == 0 ? 0 : 1;
}
