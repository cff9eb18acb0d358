// plist.cpp — fuzzes the property-list reader with arbitrary bytes: it must log and return a value
// (null on failure) whose getters are all safe, never crash or hang.
#include "engine/io/PropertyList.h"
#include "engine/platform/Log.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

// Touches every node through the getters the loaders use.
size_t walk(const engine::PlistValue& value) {
    size_t weight = value.asString().size() + value.asData().size() + static_cast<size_t>(value.asInt() & 1) +
                    (value.asFloat() > 0) + value.asBool();
    for (const auto& item : value.asArray()) weight += walk(item);
    for (const auto& [key, item] : value.asDict()) weight += key.size() + walk(item) + value[key].size();
    return weight;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::setLogToStderr(false), true);
    (void)quiet;
    engine::PlistValue root =
        engine::parsePropertyList(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
    volatile size_t sink = walk(root);
    (void)sink;
    return 0;
}
