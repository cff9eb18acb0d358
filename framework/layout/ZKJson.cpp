// ZKJson.cpp — the parse (iterative, so deep nesting cannot exhaust the stack) and the
// case-blind look-ups with their defaults.
#include "framework/layout/ZKJson.h"

#include "framework/platform/ZKLog.h"

#include <rapidjson/error/en.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

namespace {

// The readers walk node trees recursively; real layouts nest a few dozen levels.
constexpr std::size_t kMaxDepth = 256;

// Walks the tree with its own list instead of recursion, since it must cope with the very depths
// it is there to reject. The root is level 1 and scalars count as a level: {"a": [5]} is three
// deep. The order of visits does not matter, as one value beyond the limit decides the result.
bool nestsWithin(const JsonValue& root, std::size_t limit) {
    std::vector<std::pair<const JsonValue*, std::size_t>> pending{{&root, 1}};
    while (!pending.empty()) {
        auto [value, depth] = pending.back();
        pending.pop_back();
        if (depth > limit) return false;
        if (value->IsArray())
            for (const JsonValue& element : value->GetArray()) pending.emplace_back(&element, depth + 1);
        else if (value->IsObject())
            for (const auto& member : value->GetObject()) pending.emplace_back(&member.value, depth + 1);
    }
    return true;
}

// Only A to Z are folded; bytes of multi-byte UTF-8 characters must match exactly. The length test
// comes first, so the loop cannot run past either text.
bool sameKey(const JsonValue& name, const char* key, std::size_t keyLength) {
    if (name.GetStringLength() != keyLength) return false;
    const char* text = name.GetString();
    for (std::size_t i = 0; i < keyLength; ++i) {
        unsigned char a = static_cast<unsigned char>(text[i]), b = static_cast<unsigned char>(key[i]);
        if (a >= 'A' && a <= 'Z') a = static_cast<unsigned char>(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z') b = static_cast<unsigned char>(b - 'A' + 'a');
        if (a != b) return false;
    }
    return true;
}

// Wording for the log lines, made to follow "is": member "X" is a string, not a number.
const char* typeName(const JsonValue& value) {
    switch (value.GetType()) {
    case rapidjson::kNullType: return "null";
    case rapidjson::kFalseType:
    case rapidjson::kTrueType: return "a boolean";
    case rapidjson::kObjectType: return "an object";
    case rapidjson::kArrayType: return "an array";
    case rapidjson::kStringType: return "a string";
    case rapidjson::kNumberType: return "a number";
    }
    return "unknown";
}

}  // namespace

// The caller owns the tree. Each value or string pointer the getters return points into it and
// dies with it.
std::unique_ptr<JsonDocument> Json_parse(const void* bytes, std::size_t length, const char* origin) {
    const char* text = static_cast<const char*>(bytes);
    if (length >= 3 && std::memcmp(text, "\xEF\xBB\xBF", 3) == 0) {
        text += 3;
        length -= 3;
    }
    auto document = std::make_unique<JsonDocument>();
    // This is not an in-place parse: strings are copied into the document, so the caller may free
    // the bytes as soon as the call returns.
    document->Parse<rapidjson::kParseIterativeFlag>(text, length);
    if (document->HasParseError()) {
        // The offset counts from the start of the parsed text. After a skipped byte-order mark it
        // is 3 less than the position in the file.
        ZKLog("Json_parse", "%s is not JSON: %s at byte %zu", origin,
              rapidjson::GetParseError_En(document->GetParseError()), document->GetErrorOffset());
        return nullptr;
    }
    if (!nestsWithin(*document, kMaxDepth)) {
        ZKLog("Json_parse", "%s nests deeper than %zu levels, not read", origin, kMaxDepth);
        return nullptr;
    }
    return document;
}

const JsonValue* Json_getItem(const JsonValue* object, const char* key) {
    if (!object || !object->IsObject() || !key) return nullptr;
    std::size_t keyLength = std::strlen(key);
    for (const auto& member : object->GetObject())
        if (sameKey(member.name, key, keyLength)) return &member.value;
    return nullptr;
}

// Json_getSize returns 0 for scalars, so the first check also turns those away, and the last line
// is reached only for objects.
const JsonValue* Json_getItemAt(const JsonValue* value, std::size_t index) {
    if (!value || index >= Json_getSize(value)) return nullptr;
    if (value->IsArray()) return &(*value)[static_cast<rapidjson::SizeType>(index)];
    return &(value->MemberBegin() + static_cast<std::ptrdiff_t>(index))->value;
}

std::size_t Json_getSize(const JsonValue* value) {
    if (!value) return 0;
    if (value->IsArray()) return value->Size();
    if (value->IsObject()) return value->MemberCount();
    return 0;
}

// Pairs with Json_getItemAt: the same index gives the name here and its value there. Array
// elements have no names, so arrays give null.
const char* Json_getKeyAt(const JsonValue* object, std::size_t index) {
    if (!object || !object->IsObject() || index >= object->MemberCount()) return nullptr;
    return (object->MemberBegin() + static_cast<std::ptrdiff_t>(index))->name.GetString();
}

bool Json_getBool(const JsonValue* object, const char* key, bool fallback) {
    const JsonValue* item = Json_getItem(object, key);
    if (!item) return fallback;
    if (!item->IsBool()) ZKLog("Json_getBool", "member \"%s\" is %s, not a boolean: reads as false", key, typeName(*item));
    // The fallback covers only a missing member: 1 or "true" reads as false even when `fallback`
    // is true.
    return item->IsTrue();
}

const char* Json_getString(const JsonValue* object, const char* key, const char* fallback) {
    const JsonValue* item = Json_getItem(object, key);
    if (!item) return fallback;
    if (item->IsString()) return item->GetString();
    ZKLog("Json_getString", "member \"%s\" is %s, not a string: using the default", key, typeName(*item));
    return fallback;
}

int Json_getInt(const JsonValue* object, const char* key, int fallback) {
    const JsonValue* item = Json_getItem(object, key);
    if (!item) return fallback;
    if (item->IsInt()) return item->GetInt();
    // Reached by fractions, by whole numbers written as 5.0 and by integers beyond int.
    if (item->IsNumber()) {
        double value = item->GetDouble();  // large integers and fractions alike
        // Clamped before the cast, because converting a double outside int's range is undefined
        // behaviour. 3000000000 becomes 2147483647 and -2.9 becomes -2.
        return static_cast<int>(std::clamp(value, double{INT_MIN}, double{INT_MAX}));
    }
    ZKLog("Json_getInt", "member \"%s\" is %s, not a number: using the default", key, typeName(*item));
    return fallback;
}

namespace {

// The largest float of the same sign for a number beyond float range, which is logged.
float toFloat(double value, const char* function, const char* key) {
    constexpr double kMax = std::numeric_limits<float>::max();
    // Compared as doubles, before narrowing, since a double beyond float's range must not be cast
    // directly.
    if (std::fabs(value) <= kMax) return static_cast<float>(value);
    ZKLog(function, "member \"%s\" is %g, beyond float range: using %g", key, value, value < 0 ? -kMax : kMax);
    return static_cast<float>(std::clamp(value, -kMax, kMax));
}

}  // namespace

float Json_getFloat(const JsonValue* object, const char* key, float fallback) {
    const JsonValue* item = Json_getItem(object, key);
    if (!item) return fallback;
    if (item->IsNumber()) return toFloat(item->GetDouble(), "Json_getFloat", key);
    ZKLog("Json_getFloat", "member \"%s\" is %s, not a number: using the default", key, typeName(*item));
    return fallback;
}

float Json_getFloatRound2(const JsonValue* object, const char* key, float fallback) {
    const JsonValue* item = Json_getItem(object, key);
    // The double is taken straight from the tree: 1.15 as a float is 1.14999998, whose hundredths
    // miss 115 by more than the tolerance below and would be cut to 1.14. Missing and mistyped
    // members go through Json_getFloat for its default and its log line.
    double value = item && item->IsNumber() ? item->GetDouble() : Json_getFloat(object, key, fallback);
    double hundredths = value * 100;
    // 0.29 × 100 is 28.999999999999996 in binary: a hair from a whole number counts as it.
    if (double nearest = std::round(hundredths); std::fabs(hundredths - nearest) < 1e-6) hundredths = nearest;
    // Cut toward zero, not down: -2.567 gives -256.7, then -256, then -2.56, where floor would
    // give -2.57. The fallback passes through the same rounding.
    return toFloat(std::trunc(hundredths) / 100, "Json_getFloatRound2", key);
}
