// PropertyList.cpp — the plist value type and the XML reader behind it. Any structural fault
// (bad XML, a dict key without its value, an unknown element, absurd nesting) rejects the whole
// file with one log line naming the file and the fault.
#include "engine/io/PropertyList.h"

#include "engine/base/CharsConv.h"
#include "engine/io/FileUtils.h"
#include "engine/platform/Log.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>

namespace engine {

// ---------------------------------------------------------------------------------------------
// Value

PlistValue PlistValue::boolean(bool value) { return {Type::Boolean, value}; }
// The tag and the variant alternative must always agree, because the typed reads check _type and
// then call std::get, which throws on a mismatch. The constructor is private, so these factories
// are where that pairing is kept.
PlistValue PlistValue::integer(int64_t value) { return {Type::Integer, value}; }
PlistValue PlistValue::real(double value) { return {Type::Real, value}; }
PlistValue PlistValue::string(std::string value) { return {Type::String, std::move(value)}; }
PlistValue PlistValue::data(Bytes value) { return {Type::Data, std::move(value)}; }
// Dates and strings share the std::string alternative, so only the tag tells them apart:
// isString() is false for a date although asString() returns its text.
PlistValue PlistValue::date(std::string iso8601) { return {Type::Date, std::move(iso8601)}; }
PlistValue PlistValue::array(Array items) { return {Type::Array, std::move(items)}; }
PlistValue PlistValue::dict(Dict entries) { return {Type::Dict, std::move(entries)}; }

// Numbers are not converted: an integer 1 gives the fallback, not true.
bool PlistValue::asBool(bool fallback) const {
    return _type == Type::Boolean ? std::get<bool>(_storage) : fallback;
}

int64_t PlistValue::asInteger(int64_t fallback) const {
    if (_type == Type::Integer) return std::get<int64_t>(_storage);
    if (_type == Type::Real) {
        // Truncates like a cast, but a NaN or out-of-range real must not become undefined behaviour.
        double value = std::get<double>(_storage);
        // Written as a negated range test because comparisons with NaN are false, so NaN takes the
        // fallback too. The limit sits just inside int64_t's range of about ±9.223e18, which keeps
        // the cast defined: 2.9 gives 2 and -2.9 gives -2.
        if (!(value > -9.2e18 && value < 9.2e18)) return fallback;
        return static_cast<int64_t>(value);
    }
    return fallback;
}

// Saturates instead of wrapping: a stored 3000000000 reads as 2147483647. The fallback takes the
// same path but always fits, so it comes back unchanged.
int PlistValue::asInt(int fallback) const {
    int64_t value = asInteger(fallback);
    return static_cast<int>(
        std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

double PlistValue::asReal(double fallback) const {
    if (_type == Type::Real) return std::get<double>(_storage);
    if (_type == Type::Integer) return static_cast<double>(std::get<int64_t>(_storage));
    return fallback;
}

// The reference points into this value, or at a shared empty string on a mismatch, so it must not
// be used after the value is changed or destroyed.
const std::string& PlistValue::asString() const {
    static const std::string empty;
    return (_type == Type::String || _type == Type::Date) ? std::get<std::string>(_storage) : empty;
}

// Returns a copy, unlike the overload above, so the fallback may view a temporary.
std::string PlistValue::asString(std::string_view fallback) const {
    return (_type == Type::String || _type == Type::Date) ? std::get<std::string>(_storage)
                                                          : std::string(fallback);
}

const PlistValue::Bytes& PlistValue::asData() const {
    static const Bytes empty;
    return _type == Type::Data ? std::get<Bytes>(_storage) : empty;
}

const PlistValue::Array& PlistValue::asArray() const {
    static const Array empty;
    return _type == Type::Array ? std::get<Array>(_storage) : empty;
}

const PlistValue::Dict& PlistValue::asDict() const {
    static const Dict empty;
    return _type == Type::Dict ? std::get<Dict>(_storage) : empty;
}

namespace {

// One static null lets operator[] return a reference even when nothing was found. Indexing that
// null again reads an empty dict or array and lands here once more, which is what makes chained
// lookups work.
const PlistValue& nullValue() {
    static const PlistValue null;
    return null;
}

}  // namespace

// A linear scan, since Dict is a vector that keeps file order. On a value that is not a dict,
// asDict() yields an empty one and the loop does not run.
const PlistValue& PlistValue::operator[](std::string_view key) const {
    for (const auto& [name, value] : asDict())
        if (name == key) return value;
    return nullValue();
}

const PlistValue& PlistValue::operator[](size_t index) const {
    const Array& items = asArray();
    return index < items.size() ? items[index] : nullValue();
}

bool PlistValue::contains(std::string_view key) const {
    const Dict& entries = asDict();
    return std::any_of(entries.begin(), entries.end(), [&](const auto& entry) { return entry.first == key; });
}

size_t PlistValue::size() const {
    if (_type == Type::Dict) return std::get<Dict>(_storage).size();
    if (_type == Type::Array) return std::get<Array>(_storage).size();
    return 0;
}

// Keeps keys unique, which operator[] depends on because it stops at the first match. Setting a=1,
// b=2, a=3 leaves a=3, b=2 in that order. Each call scans the entries, so filling a dict costs
// quadratic time in its keys.
void PlistValue::set(std::string key, PlistValue value) {
    if (_type != Type::Dict) return;
    Dict& entries = std::get<Dict>(_storage);
    for (auto& entry : entries) {
        if (entry.first == key) {
            entry.second = std::move(value);
            return;
        }
    }
    entries.emplace_back(std::move(key), std::move(value));
}

void PlistValue::append(PlistValue value) {
    if (_type == Type::Array) std::get<Array>(_storage).push_back(std::move(value));
}

// ---------------------------------------------------------------------------------------------
// Reader

namespace {

std::string_view trimmed(std::string_view text) {
    const char* space = " \t\r\n";
    size_t first = text.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    // The last search cannot fail once a first non-space character exists. For "  12 " first is 2
    // and the last is 3, giving length 2.
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

std::optional<int64_t> parseInteger(std::string_view text) {
    text = trimmed(text);
    if (text.empty()) return 0;  // hand-edited files leave <integer></integer> empty
    if (text.front() == '+') text.remove_prefix(1);
    int64_t value = 0;
    auto [end, error] = engine::fromChars(text.data(), text.data() + text.size(), value);
    // The whole text has to be consumed, so "12px" is refused rather than read as 12. A number too
    // large for int64_t is refused as well, unlike in parseReal.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<double> parseReal(std::string_view text) {
    text = trimmed(text);
    if (text.empty()) return 0.0;
    if (text.front() == '+') text.remove_prefix(1);
    double value = 0;
    auto [end, error] = engine::fromChars(text.data(), text.data() + text.size(), value);
    // Checked before the range error, so a huge number followed by stray text is still refused
    // instead of becoming infinity.
    if (end != text.data() + text.size()) return std::nullopt;
    if (error == std::errc::result_out_of_range) {
        // A well-formed number beyond double reads as ±inf or 0; the consumers clamp what they read.
        size_t exponent = text.find_first_of("eE");
        // The sign of the exponent tells underflow from overflow: "1e-999" reads as 0, "1e999" as
        // infinity and "-1e999" as minus infinity.
        bool tiny = exponent != std::string_view::npos && text.substr(exponent + 1).starts_with('-');
        double magnitude = tiny ? 0.0 : std::numeric_limits<double>::infinity();
        return text.front() == '-' ? -magnitude : magnitude;
    }
    if (error != std::errc()) return std::nullopt;
    return value;
}

// Maps a character to its six-bit value, for example 'A' to 0, 'a' to 26 and '0' to 52. Padding
// and whitespace would give -1, so decodeBase64 handles them before calling this.
int base64Digit(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

// Whitespace anywhere is allowed (files wrap their data lines); anything after '=' padding must be too.
std::optional<PlistValue::Bytes> decodeBase64(std::string_view text) {
    PlistValue::Bytes bytes;
    // Four characters carry three bytes. This is only an estimate: whitespace makes it too high,
    // and an unpadded tail may make the vector grow.
    bytes.reserve(text.size() / 4 * 3);
    uint32_t bits = 0;
    int bitCount = 0;
    bool padded = false;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        if (c == '=') {
            padded = true;
            continue;
        }
        int digit = base64Digit(c);
        if (digit < 0 || padded) return std::nullopt;
        // Old bits are shifted out of the top harmlessly, as the type is unsigned and only the low
        // bitCount bits are still pending. For "TQ==", T is 19 and Q is 16, so bits becomes 1232
        // with 12 pending; shifting right by 4 emits the byte 77.
        bits = (bits << 6) | static_cast<uint32_t>(digit);
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            bytes.push_back(static_cast<uint8_t>(bits >> bitCount));
        }
    }
    // Leftover bits, fewer than eight, are dropped and the padding is not counted, so "TQ" and
    // "TQ==" decode alike. Empty text gives an empty vector, not null.
    return bytes;
}

namespace {

// A <string> of only spaces is still text worth keeping.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_ws_pcdata_single;

// Reads one document by recursive descent. The first fault sets _failed, which is never cleared,
// so the recursion unwinds without reading further and each Reader serves a single read().
class Reader {
public:
    explicit Reader(std::string_view origin) : _origin(origin) {}

    PlistValue read(std::string_view xml) {
        pugi::xml_document document;
        pugi::xml_parse_result parsed =
            document.load_buffer(xml.data(), xml.size(), kParseOptions, pugi::encoding_utf8);
        if (!parsed) return fail("XML error at byte %td: %s", parsed.offset, parsed.description());

        pugi::xml_node root = document.document_element();
        pugi::xml_node value = root;
        // The <plist> wrapper is optional: any other root element is itself taken as the value.
        // Inside the wrapper only the first element is read.
        if (std::strcmp(root.name(), "plist") == 0) {
            value = firstElement(root);
            if (!value) return fail("<plist> holds no value");
        }
        // The tree copies its text out of the document, so it stays valid after the document is
        // destroyed on return.
        PlistValue result = readValue(value, 0);
        if (_failed) return {};
        return result;
    }

private:
    // Steps over text nodes, which parse_ws_pcdata_single can leave inside an otherwise empty
    // <dict> or <array>. An empty node, which tests false, means there is no element.
    static pugi::xml_node firstElement(pugi::xml_node parent) {
        for (pugi::xml_node child : parent.children())
            if (child.type() == pugi::node_element) return child;
        return {};
    }

    static pugi::xml_node nextElement(pugi::xml_node node) {
        for (node = node.next_sibling(); node; node = node.next_sibling())
            if (node.type() == pugi::node_element) return node;
        return {};
    }

    // Returns null so that callers can write "return fail(...)". Only the first fault is logged,
    // and text beyond the 256-byte buffer is cut off. The format attribute counts from 2 because
    // the implicit this is argument 1.
    PlistValue fail(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        if (!_failed) {
            char message[256];
            va_list args;
            va_start(args, format);
            std::vsnprintf(message, sizeof message, format, args);
            va_end(args);
            log("PropertyList", "%.*s: %s; nothing read", static_cast<int>(_origin.size()), _origin.data(),
                message);
        }
        _failed = true;
        return {};
    }

    PlistValue readValue(pugi::xml_node node, int depth) {
        if (_failed) return {};
        // The outermost value has depth 0, so depths 0 to 255 are read and 256 is refused. The
        // test comes before the descent into dicts and arrays, which bounds the stack.
        if (depth >= kPlistMaxDepth) return fail("nested deeper than %d levels", kPlistMaxDepth);
        std::string_view name = node.name();
        std::string_view text = node.text().get();
        if (name == "dict") return readDict(node, depth);
        if (name == "array") return readArray(node, depth);
        if (name == "string") return PlistValue::string(std::string(text));
        // Trimmed because line breaks around a date mean nothing, whereas <string> above keeps its
        // spaces.
        if (name == "date") return PlistValue::date(std::string(trimmed(text)));
        if (name == "true") return PlistValue::boolean(true);
        if (name == "false") return PlistValue::boolean(false);
        if (name == "integer") {
            if (auto value = parseInteger(text)) return PlistValue::integer(*value);
            // The temporary string supplies a terminator and lives until fail() returns; %.40s
            // keeps long content out of the log.
            return fail("<integer> holds \"%.40s\"", std::string(text).c_str());
        }
        if (name == "real") {
            if (auto value = parseReal(text)) return PlistValue::real(*value);
            return fail("<real> holds \"%.40s\"", std::string(text).c_str());
        }
        if (name == "data") {
            if (auto bytes = decodeBase64(text)) return PlistValue::data(std::move(*bytes));
            return fail("<data> is not base64");
        }
        return fail("unknown element <%.40s>", node.name());
    }

    PlistValue readDict(pugi::xml_node node, int depth) {
        PlistValue result = PlistValue::dict();
        // Each pass consumes two elements, a key and its value, so the step is made at the end of
        // the body. Two <key> elements in a row also fail, because the second is read as a value
        // and refused as unknown.
        for (pugi::xml_node key = firstElement(node); key && !_failed;) {
            if (std::strcmp(key.name(), "key") != 0)
                return fail("<%.40s> where a dict <key> belongs", key.name());
            pugi::xml_node value = nextElement(key);
            if (!value) return fail("dict key \"%.40s\" has no value", key.text().get());
            // A failed read stores a null here, but the loop then stops and the partial dict is
            // discarded below.
            result.set(key.text().get(), readValue(value, depth + 1));
            key = nextElement(value);
        }
        return _failed ? PlistValue() : result;
    }

    PlistValue readArray(pugi::xml_node node, int depth) {
        PlistValue result = PlistValue::array();
        for (pugi::xml_node item = firstElement(node); item && !_failed; item = nextElement(item))
            result.append(readValue(item, depth + 1));
        return _failed ? PlistValue() : result;
    }

    // A view, not a copy: the caller's text must outlive the Reader, as it does in
    // parsePropertyList.
    std::string_view _origin;
    bool _failed = false;
};

}  // namespace

PlistValue parsePropertyList(std::string_view xml, std::string_view origin) {
    return Reader(origin).read(xml);
}

// Uses the path as the origin in log lines. An unreadable file and a malformed one both return
// null, so only the log tells them apart.
PlistValue loadPropertyListFile(const std::string& path) {
    std::string xml;
    if (!FileUtils::getInstance()->readFile(path, xml)) {
        log("PropertyList", "%s: cannot be read; nothing read", path.c_str());
        return {};
    }
    return parsePropertyList(xml, path);
}

}  // namespace engine
