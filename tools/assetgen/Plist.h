// Plist.h — a tiny Apple XML property-list writer: one dictionary with typed values, nested
// dictionaries and arrays of strings, in insertion order (so output is stable).
#pragma once

#include <string>
#include <vector>

namespace assetgen {

class PlistDict {
public:
    PlistDict& real(const std::string& key, double value);
    PlistDict& integer(const std::string& key, long value);
    PlistDict& string(const std::string& key, const std::string& value);
    PlistDict& boolean(const std::string& key, bool value);
    PlistDict& dict(const std::string& key, const PlistDict& value);
    PlistDict& strings(const std::string& key, const std::vector<std::string>& values);

    std::string document() const;  // the whole file

private:
    void body(std::string& out, int depth) const;
    struct Entry {
        std::string key, element, text;  // element: "real", "dict", "array", ...
        std::vector<PlistDict> dicts;
        std::vector<std::string> items;
    };
    std::vector<Entry> _entries;
};

}  // namespace assetgen
