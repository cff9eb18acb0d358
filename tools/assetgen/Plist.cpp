// Plist.cpp — XML output with escaping of the five XML specials.
#include "tools/assetgen/Plist.h"

#include <cstdio>

namespace assetgen {

namespace {

// Collects typed entries and turns them into the text of an XML property list. Each adder appends
// an Entry whose element field doubles as the XML tag, and returns the dictionary so that calls
// can be chained. document puts the header and footer around body, which calls itself for nested
// dictionaries. Keys are not compared, so a key added twice is written twice.
std::string escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default: out += c;
        }
    }
    return out;
}

// Rounds to four decimals and drops trailing zeros: 0.3 becomes 0.3000 and then 0.3. The point
// stops the trimming, so 60 turns into 60. and then 60 without losing its own zero. Tiny negative
// values would end as -0 and are written as 0.
std::string realText(double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.4f", v);
    std::string s = buffer;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}

}  // namespace

PlistDict& PlistDict::real(const std::string& key, double value) {
    _entries.push_back({key, "real", realText(value), {}, {}});
    return *this;
}

PlistDict& PlistDict::integer(const std::string& key, long value) {
    _entries.push_back({key, "integer", std::to_string(value), {}, {}});
    return *this;
}

PlistDict& PlistDict::string(const std::string& key, const std::string& value) {
    _entries.push_back({key, "string", value, {}, {}});
    return *this;
}

PlistDict& PlistDict::boolean(const std::string& key, bool value) {
    // The value is held in the tag itself, which body writes as an empty element such as <true/>.
    _entries.push_back({key, value ? "true" : "false", "", {}, {}});
    return *this;
}

PlistDict& PlistDict::dict(const std::string& key, const PlistDict& value) {
    // Holds exactly one copy of value, which body reads with front().
    _entries.push_back({key, "dict", "", {value}, {}});
    return *this;
}

PlistDict& PlistDict::strings(const std::string& key, const std::vector<std::string>& values) {
    _entries.push_back({key, "array", "", {}, values});
    return *this;
}

void PlistDict::body(std::string& out, int depth) const {
    std::string pad(depth * 2, ' ');
    out += pad + "<dict>\n";
    for (const Entry& e : _entries) {
        out += pad + "  <key>" + escape(e.key) + "</key>\n";
        if (e.element == "true" || e.element == "false") {
            out += pad + "  <" + e.element + "/>\n";
        } else if (e.element == "dict") {
            // The nested dictionary indents itself, and one level more puts its tag right below
            // its key.
            e.dicts.front().body(out, depth + 1);
        } else if (e.element == "array") {
            out += pad + "  <array>\n";
            for (const std::string& item : e.items) out += pad + "    <string>" + escape(item) + "</string>\n";
            out += pad + "  </array>\n";
        } else {
            out += pad + "  <" + e.element + ">" + escape(e.text) + "</" + e.element + ">\n";
        }
    }
    out += pad + "</dict>\n";
}

std::string PlistDict::document() const {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n";
    body(out, 0);
    return out + "</plist>\n";
}

}  // namespace assetgen
