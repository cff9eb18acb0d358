// PropertyList.h — reads XML property lists (particle files, sprite sheets, bezier paths) into a
// tree of PlistValue. Malformed input is logged and gives a null value, never a crash.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

class PlistValue {
public:
    enum class Type { Null, Boolean, Integer, Real, String, Data, Date, Array, Dict };
    using Array = std::vector<PlistValue>;
    // Keys in file order; a key repeated in the file keeps its first position and its last value.
    using Dict = std::vector<std::pair<std::string, PlistValue>>;
    using Bytes = std::vector<uint8_t>;

    PlistValue() = default;
    static PlistValue boolean(bool value);
    static PlistValue integer(int64_t value);
    static PlistValue real(double value);
    static PlistValue string(std::string value);
    static PlistValue data(Bytes value);
    // Dates stay the ISO 8601 text of the file; nothing in the game computes with them.
    static PlistValue date(std::string iso8601);
    static PlistValue array(Array items = {});
    static PlistValue dict(Dict entries = {});

    Type type() const { return _type; }
    bool isNull() const { return _type == Type::Null; }
    bool isNumber() const { return _type == Type::Integer || _type == Type::Real; }
    bool isString() const { return _type == Type::String; }
    bool isArray() const { return _type == Type::Array; }
    bool isDict() const { return _type == Type::Dict; }

    // Typed reads give `fallback` (or an empty value) on a type mismatch. Numbers read as either
    // numeric type, since files write the same key as <integer> or <real>.
    bool asBool(bool fallback = false) const;
    int64_t asInteger(int64_t fallback = 0) const;
    int asInt(int fallback = 0) const;
    double asReal(double fallback = 0) const;
    float asFloat(float fallback = 0) const { return static_cast<float>(asReal(fallback)); }
    // The text of a <string> or <date>.
    const std::string& asString() const;
    std::string asString(std::string_view fallback) const;
    const Bytes& asData() const;
    const Array& asArray() const;
    const Dict& asDict() const;

    // Dict entry by key, array item by index; a shared null value when absent, so lookups chain.
    const PlistValue& operator[](std::string_view key) const;
    const PlistValue& operator[](size_t index) const;
    bool contains(std::string_view key) const;
    // Entries of a dict or items of an array; 0 otherwise.
    size_t size() const;

    // Dict only: sets `key`, replacing an existing entry in place. Ignored on other types.
    void set(std::string key, PlistValue value);
    // Array only: appends. Ignored on other types.
    void append(PlistValue value);

    bool operator==(const PlistValue& other) const = default;

private:
    using Storage = std::variant<std::monostate, bool, int64_t, double, std::string, Bytes, Array, Dict>;
    PlistValue(Type type, Storage storage) : _type(type), _storage(std::move(storage)) {}

    Type _type = Type::Null;
    Storage _storage;
};

// Nesting deeper than this is refused as malformed; it keeps the reader's recursion bounded.
constexpr int kPlistMaxDepth = 256;

// Base64 text as <data> holds it; also used by formats that embed bytes in text (particle pictures,
// map layers). Whitespace is skipped; null on any other stray character.
std::optional<PlistValue::Bytes> decodeBase64(std::string_view text);

// Parses plist XML. `origin` names the source in log lines (a file path). Null on failure.
PlistValue parsePropertyList(std::string_view xml, std::string_view origin = "<memory>");
// Reads a plist through the file utilities (search paths apply). Null on failure.
PlistValue loadPropertyListFile(const std::string& path);

}  // namespace engine
