// ModelCategories.h — the fixed facts of the princess's item categories that several parts of the
// model layer read: the free-piece categories (drop area, bone, z-orders, limit, message) and a
// printf-style path formatter. Internal to the model layer and its tools.
#pragma once

#include "game/ModelTypes.h"

#include <string>

struct FreePieceCategory {
    const char* key;           // category key in picture paths
    const char* dropArea;      // layout layer that accepts the pieces
    const char* bone;          // body bone the pieces follow
    int restZOrder;            // under the body skeleton, once attached
    int dragZOrder;            // while picked up again
    int maxCount;              // most pieces on her at once
    const char* limitMessage;  // princess-talk key shown when full
};

// Null for categories that are not free pieces.
const FreePieceCategory* freePieceCategory(UIStyle style, int index);

std::string formatPath(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

// A path formatted into storage of its own: the make-up paths are formed at every eye and lip
// frame, which must not reach the heap. Cut to the buffer as formatPath's paths are.
struct PathBuffer {
    char text[256];
    const char* c_str() const { return text; }
};
PathBuffer formatPathBuffer(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
