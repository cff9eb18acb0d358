// PngErrorHandler.cpp — the message is copied before the jump: libpng's buffer goes with it.
#include "engine/textures/PngErrorHandler.h"

#include <cstdio>

namespace engine {

void onPngError(png_structp png, png_const_charp message) {
    auto* error = static_cast<PngError*>(png_get_error_ptr(png));
    std::snprintf(error->message, sizeof error->message, "%s", message);
    png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {}

}  // namespace engine
