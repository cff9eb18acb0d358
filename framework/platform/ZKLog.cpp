// ZKLog.cpp — formats the message, then hands "function: message" to the engine log.
#include "framework/platform/ZKLog.h"

#include "engine/platform/Log.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

void ZKLog(const char* function, const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::vector<char> message(length > 0 ? size_t(length) + 1 : 1, '\0');
    if (length > 0) std::vsnprintf(message.data(), message.size(), format, args);
    va_end(args);
    engine::log("ZKUtils", "%s: %s", function, message.data());
}
