// png.cpp — fuzzes PNG decoding with arbitrary bytes: a bad picture must be logged and refused,
// never crash, leak or hang; a good one must decode to exactly width × height RGBA8 pixels and
// encode again.
#include "engine/platform/Log.h"
#include "engine/textures/Image.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::setLogToStderr(false), true);
    (void)quiet;
    engine::Image image;
    if (!image.initWithImageData(data, size)) return 0;
    if (image.getDataLen() != size_t(image.getWidth()) * size_t(image.getHeight()) * 4) std::abort();
    if (image.getDataLen() <= 1 << 20 && image.encodePNG().empty()) std::abort();
    return 0;
}
