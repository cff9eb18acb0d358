// ModelCategories.cpp — the free-piece categories and the path formatter.
#include "game/ModelCategories.h"

#include <cstdarg>
#include <cstdio>

namespace {

// Free-piece facts and path building for the model layer. The four constant rows live as long as
// the program, so callers may keep the pointers freePieceCategory hands out. Both formatters go
// through formatInto, which ends the text with a zero even when it is cut or fails.
const FreePieceCategory kSkirtUpper{"skirtUpper", "skirtLayer", "skirt", 100, 1000, 35, "FullDressText"};
const FreePieceCategory kDecoration{"decoration", "decorationLayer", "skirt", 600, 1000, 50, "FullDecorateText"};
// A dragged light (-2) still draws over resting ones (-3).
const FreePieceCategory kLight{"light", "lightLayer", "skirt", -3, -2, 40, "FullLightText"};
const FreePieceCategory kFlower{"flower", "headLayer", "flower", 600, 1000, 50, "FullFlowerText"};

}  // namespace

const FreePieceCategory* freePieceCategory(UIStyle style, int index) {
    if (style == DressDesign && index == 2) return &kSkirtUpper;
    if (style == DressDesign && index == 4) return &kDecoration;
    if (style == DressDesign && index == 5) return &kLight;
    if (style == DressUp && index == 2) return &kFlower;
    return nullptr;
}

namespace {

// The length written (cut to the buffer), or -1 when the pattern cannot be formatted.
int formatInto(char (&buffer)[256], const char* pattern, va_list args) {
    int length = std::vsnprintf(buffer, sizeof buffer, pattern, args);
    if (length < 0) buffer[0] = '\0';
    // The casts keep the comparison signed: against a plain sizeof, -1 would turn into a huge
    // number and come back as 255. A 300-character result gives 255.
    return length < int(sizeof buffer) ? length : int(sizeof buffer) - 1;
}

}  // namespace

std::string formatPath(const char* pattern, ...) {
    char buffer[256];
    va_list args;
    va_start(args, pattern);
    int length = formatInto(buffer, pattern, args);
    va_end(args);
    if (length < 0) return {};
    return std::string(buffer, length);
}

PathBuffer formatPathBuffer(const char* pattern, ...) {
    PathBuffer path;
    va_list args;
    va_start(args, pattern);
    formatInto(path.text, pattern, args);
    va_end(args);
    return path;
}
