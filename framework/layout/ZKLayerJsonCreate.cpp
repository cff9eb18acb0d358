// ZKLayerJsonCreate.cpp — picks the reader for a layout file's format version.
#include "framework/layout/ZKLayerJson.h"

#include "framework/layout/ZKLayerJson1x.h"
#include "framework/layout/ZKLayerJson2x.h"

ZKLayerJson* ZKLayerJson::create(const char* file) {
    std::unique_ptr<JsonDocument> tree = readJsonFromFile(file);
    if (!tree) return nullptr;
    // The readers' own create functions read the file again; layouts are small next to what they build.
    if (isJson1x(*tree)) return ZKLayerJson1x::create(file);
    return ZKLayerJson2x::create(file);
}
