// ZKJpegWriter.cpp — libjpeg into memory. libjpeg reports errors by calling error_exit, which
// must not return: it jumps back here, so nothing with a destructor lives across the setjmp.
#include "framework/platform/ZKJpegWriter.h"

#include "engine/textures/Image.h"
#include "framework/platform/ZKLog.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace {

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

[[noreturn]] void onError(j_common_ptr info) {
    char message[JMSG_LENGTH_MAX];
    info->err->format_message(info, message);
    ZKLog("encodeJpeg", "%s", message);
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

// Fills `out` (malloc'd by libjpeg) with the file; false on an encoder error.
bool compress(const uint8_t* rgba, int width, int height, int quality, uint8_t* row, unsigned char** out,
              unsigned long* size) {
    jpeg_compress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = onError;
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, out, size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        const uint8_t* source = rgba + size_t(info.next_scanline) * size_t(width) * 4;
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c) row[x * 3 + c] = source[x * 4 + c];
        JSAMPROW rows[1] = {row};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

}  // namespace

std::vector<uint8_t> encodeJpeg(const engine::Image& image, int quality) {
    if (image.isEmpty()) {
        ZKLog("encodeJpeg", "empty picture");
        return {};
    }
    std::vector<uint8_t> row(size_t(image.getWidth()) * 3);
    unsigned char* bytes = nullptr;
    unsigned long size = 0;
    bool encoded = compress(image.getData(), image.getWidth(), image.getHeight(), quality, row.data(), &bytes, &size);
    std::vector<uint8_t> file;
    if (encoded && bytes) file.assign(bytes, bytes + size);
    std::free(bytes);  // libjpeg's memory destination allocates with malloc
    return file;
}
