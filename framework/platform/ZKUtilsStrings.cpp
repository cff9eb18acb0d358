// ZKUtilsStrings.cpp — byte-string helpers of ZKUtils: comparisons, replacing, numbered keys,
// splitting and the small text formats ("3,5,7", "{x,y}", "r|g|b") of layouts and path files.
#include "framework/platform/ZKUtils.h"

#include "framework/platform/ZKLog.h"

#include <cstdio>
#include <cstdlib>

// Compares, edits, splits and parses text byte by byte. Where a helper exists both in place and
// returning a string, the second runs the first on a copy. Numbers are read with atoi or strtod,
// so a field that does not start with a number counts as 0. The splitting functions append to the
// caller's vector and do not clear it.
bool ZKUtils::startWith(std::string_view text, std::string_view prefix) { return text.starts_with(prefix); }

bool ZKUtils::endWith(std::string_view text, std::string_view suffix) {
    if (suffix.empty()) return true;
    // The last occurrence has to reach exactly to the end: "a.png.bak" contains ".png" but does
    // not end with it.
    size_t last = text.rfind(suffix);
    return last != std::string_view::npos && last + suffix.size() == text.size();
}

// Changes the first occurrence only; the result tells replaceAll whether to go round again.
bool ZKUtils::replace(std::string& text, std::string_view from, std::string_view to) {
    size_t at = text.find(from);
    if (at == std::string::npos) return false;
    text.replace(at, from.size(), to);
    return true;
}

std::string ZKUtils::replace(std::string_view text, std::string_view from, std::string_view to) {
    std::string copy(text);
    replace(copy, from, to);
    return copy;
}

// Matches that a replacement creates are replaced as well: "aab" with "ab" to "b" becomes "ab" and
// then "b".
void ZKUtils::replaceAll(std::string& text, std::string_view from, std::string_view to) {
    // Each round searches from the start again, so these two would never finish.
    if (from.empty() || to.find(from) != std::string_view::npos) {
        ZKLog("replaceAll", "'%.*s' -> '%.*s' would never end; text left as it is", int(from.size()), from.data(),
              int(to.size()), to.data());
        return;
    }
    while (replace(text, from, to)) {
    }
}

std::string ZKUtils::replaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string copy(text);
    replaceAll(copy, from, to);
    return copy;
}

// Pads with zeros to at least the given width and never shortens a number: with 3 digits, 7 gives
// "007", 1234 stays "1234" and -7 gives "-07", the sign being counted.
void ZKUtils::stringAddInt(std::string& text, int n, int digits) {
    char number[32];
    std::snprintf(number, sizeof number, "%0*d", digits, n);
    text += number;
}

std::string ZKUtils::stringAddInt(std::string_view text, int n, int digits) {
    std::string copy(text);
    stringAddInt(copy, n, digits);
    return copy;
}

// Each character of separators splits on its own, and a run of them counts as one: "a,,b" gives
// "a" and "b". A leading separator gives an empty first part, a trailing one adds nothing, and
// empty text gives one empty part.
void ZKUtils::split(std::string_view text, std::string_view separators, std::vector<std::string>& out) {
    size_t pos = 0;
    while (true) {
        size_t found = text.find_first_of(separators, pos);
        if (found == std::string_view::npos) {
            out.emplace_back(text.substr(pos));
            return;
        }
        out.emplace_back(text.substr(pos, found - pos));
        pos = text.find_first_not_of(separators, found);
        if (pos == std::string_view::npos) return;
    }
}

// For "3,5,7" the ends found are 1, 3 and the length 5, which gives 3, 5 and 7. A trailing comma
// adds no entry, and empty text adds none at all.
void ZKUtils::parseIntString(std::string_view text, std::vector<int>& out) {
    if (text.empty()) return;
    const size_t length = text.size();
    // Every field is at least one character long: the comma search starts past its first one.
    size_t end = text.find(',', 1);
    if (end == std::string_view::npos) end = length;
    size_t start = 0;
    while (end > 0) {
        out.push_back(std::atoi(std::string(text.substr(start, end - start)).c_str()));
        start = end + 1;
        // Starts one past the field's first character, so an empty field swallows its comma:
        // "3,,5" gives 3 and 0.
        size_t next = text.find(',', end + 2);
        if (next != std::string_view::npos)
            end = next;
        else if (start < length)
            end = length;
        else
            break;
    }
}

// Drops the first and last characters whatever they are, so "{3,4}" is read as "3,4". Null text or
// a missing comma leaves x and y as the caller set them.
void ZKUtils::parsePositionCString(const char* text, float& x, float& y) {
    if (!text) return;
    std::string_view whole(text);
    // The length check keeps size - 2 from wrapping round on very short text.
    std::string inner(whole.size() >= 2 ? whole.substr(1, whole.size() - 2) : std::string_view{});
    size_t comma = inner.find(',');
    if (comma == std::string::npos) return;
    x = static_cast<float>(std::strtod(inner.substr(0, comma).c_str(), nullptr));
    y = static_cast<float>(std::strtod(inner.c_str() + comma + 1, nullptr));
}

engine::Color3B ZKUtils::parseColorString(const std::string& text) {
    size_t first = text.find('|');
    size_t second = first == std::string::npos ? first : text.find('|', first + 1);
    // Fewer than two bars gives black.
    if (second == std::string::npos) return {0, 0, 0};
    // Only the low eight bits are kept, so 300 becomes 44 and is not held at 255.
    auto channel = [](const std::string& part) { return static_cast<uint8_t>(std::atoi(part.c_str()) & 0xff); };
    return {channel(text.substr(0, first)), channel(text.substr(first + 1, second - first - 1)),
            channel(text.substr(second + 1))};
}
