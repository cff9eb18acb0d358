// ZKJson.h — how the layout readers, the timeline reader and the preloader read JSON: a parse
// bounded by the buffer's length, member look-up that ignores ASCII letter case (first match in
// file order), typed getters with defaults, and ordered access to members and elements. A missing
// or non-object value reads as an object with no members. Safe on any thread: each call touches
// only the tree it is given.
#pragma once

#include <rapidjson/document.h>

#include <cstddef>
#include <cstdint>
#include <memory>

using JsonValue = rapidjson::Value;
using JsonDocument = rapidjson::Document;

// Null (logged with `origin`, e.g. the file name) when the bytes are not one JSON text or nest
// deeper than the readers walk. The bytes need no terminating zero; a UTF-8 byte-order mark is skipped.
std::unique_ptr<JsonDocument> Json_parse(const void* bytes, std::size_t length, const char* origin);

// The first member whose name equals `key` without regard to ASCII case; null when `object` is
// null, not an object, or has none.
const JsonValue* Json_getItem(const JsonValue* object, const char* key);
// The index-th element of an array or the index-th member value of an object (0-based, file
// order); null past the end or for any other value.
const JsonValue* Json_getItemAt(const JsonValue* value, std::size_t index);
// Elements of an array, members of an object, 0 for anything else.
std::size_t Json_getSize(const JsonValue* value);
// The index-th member name of an object, or null.
const char* Json_getKeyAt(const JsonValue* object, std::size_t index);

// Missing member → `fallback`. A member of the wrong type is logged and reads as `fallback`,
// except for booleans: a present member is true exactly when it is the literal true.
bool Json_getBool(const JsonValue* object, const char* key, bool fallback);
// Valid while the tree lives.
const char* Json_getString(const JsonValue* object, const char* key, const char* fallback);
// A number truncated toward zero, clamped to the int range.
int Json_getInt(const JsonValue* object, const char* key, int fallback);
float Json_getFloat(const JsonValue* object, const char* key, float fallback);
// Json_getFloat truncated toward zero to two decimals (1.239 → 1.23, -0.5678 → -0.56); a value
// that is a whole number of hundredths in decimal (0.29) keeps them despite binary rounding.
float Json_getFloatRound2(const JsonValue* object, const char* key, float fallback);
