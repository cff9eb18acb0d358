// PngErrorHandler.h — libpng's error and warning handlers for the PNG reader and writer: an error
// leaves its message in the PngError given to libpng as its error pointer and jumps back.
#pragma once

#include <png.h>

namespace engine {

struct PngError {
    char message[160] = "unknown error";
};

[[noreturn]] void onPngError(png_structp png, png_const_charp message);
// Warnings (odd colour profiles, extra chunks) stop nothing.
void onPngWarning(png_structp png, png_const_charp message);

}  // namespace engine
