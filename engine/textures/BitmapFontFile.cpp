// BitmapFontFile.cpp — the line-by-line .fnt reader. Counts in the file are hints only; every value
// is range-checked, since the file is outside input and its numbers become texture coordinates.
#include "engine/textures/BitmapFontFile.h"

#include "engine/base/CharsConv.h"
#include <charconv>
#include <optional>

namespace engine {
namespace {

// Parsing runs in two steps: the line loop of parseBitmapFont stores metrics, page names and
// kernings as it meets them but sets character lines aside, and readChar then checks those against
// the final page size and pages. splitLine cuts each line into views of the caller's text, so a
// Line is valid only while that text lives; page names are copied into the font. Numbers pass
// through Line::integer, where a missing value and a bad one look the same, and the caller decides
// whether that means a default, a dropped entry or failure.
constexpr int kMaxPageSide = 16384;
constexpr int kMaxPages = 256;
constexpr int kMaxMetric = 16384;  // offsets, advances, line height, kerning
constexpr char32_t kMaxCodePoint = 0x10FFFF;

// One line: the tag and its key=value pairs, values unquoted.
struct Line {
    std::string_view tag;
    std::vector<std::pair<std::string_view, std::string_view>> values;

    // When a key is repeated on a line, the first one counts.
    std::optional<std::string_view> get(std::string_view key) const {
        for (const auto& [k, v] : values)
            if (k == key) return v;
        return std::nullopt;
    }
    // Missing or not an integer in [low, high]: nullopt.
    std::optional<int> integer(std::string_view key, long long low, long long high) const {
        auto text = get(key);
        if (!text) return std::nullopt;
        long long value = 0;
        const char* end = text->data() + text->size();
        auto [stop, status] = engine::fromChars(text->data(), end, value);
        // The number must fill the whole value: "12px" stops at the p and is refused. The range is
        // checked before narrowing, so the cast loses nothing as long as the bounds passed in fit
        // an int.
        if (status != std::errc() || stop != end || value < low || value > high) return std::nullopt;
        return static_cast<int>(value);
    }
};

// Counting the carriage return as blank keeps it off the last value of a line that ends in CR LF.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// For example, page id=0 file="a b.png" gives the tag page and the pairs (id, 0) and (file, a
// b.png). A key without an equals sign gets an empty value. A blank line gives an empty tag, which
// the parser ignores.
Line splitLine(std::string_view text) {
    Line line;
    size_t i = 0;
    auto skipBlanks = [&] {
        while (i < text.size() && isBlank(text[i])) ++i;
    };
    skipBlanks();
    size_t start = i;
    while (i < text.size() && !isBlank(text[i])) ++i;
    line.tag = text.substr(start, i - start);
    while (true) {
        skipBlanks();
        if (i >= text.size()) break;
        // The key may be empty, as in "=5"; the equals sign is then consumed below, so each turn
        // moves forward and the loop ends.
        size_t keyStart = i;
        while (i < text.size() && !isBlank(text[i]) && text[i] != '=') ++i;
        std::string_view key = text.substr(keyStart, i - keyStart);
        std::string_view value;
        if (i < text.size() && text[i] == '=') {
            ++i;
            if (i < text.size() && text[i] == '"') {
                size_t valueStart = ++i;
                while (i < text.size() && text[i] != '"') ++i;  // an unclosed quote runs to the line end
                value = text.substr(valueStart, i - valueStart);
                // Steps over the closing quote, which is absent when the value ran to the line
                // end.
                if (i < text.size()) ++i;
            } else {
                size_t valueStart = i;
                while (i < text.size() && !isBlank(text[i])) ++i;
                value = text.substr(valueStart, i - valueStart);
            }
        }
        line.values.emplace_back(key, value);
    }
    return line;
}

// Needs the final page size and page list in `font`. `id` is written only when a glyph is
// returned.
std::optional<BitmapFontChar> readChar(const Line& line, const BitmapFontData& font, char32_t& id) {
    auto code = line.integer("id", 0, kMaxCodePoint);
    auto x = line.integer("x", 0, font.pageWidth);
    auto y = line.integer("y", 0, font.pageHeight);
    auto width = line.integer("width", 0, font.pageWidth);
    auto height = line.integer("height", 0, font.pageHeight);
    // A character without a page value belongs to page 0, which must still exist to pass the check
    // below.
    auto page = line.integer("page", 0, kMaxPages - 1).value_or(0);
    if (!code || !x || !y || !width || !height) return std::nullopt;
    // Each value can fit alone while the sum does not: x 250 with width 10 leaves a 256 pixel page
    // at 260. The earlier limits keep the sums far from overflow.
    if (*x + *width > font.pageWidth || *y + *height > font.pageHeight) return std::nullopt;
    // Skipped page ids leave empty names in the list, so an id within its size may still have no
    // picture.
    if (page >= static_cast<int>(font.pages.size()) || font.pages[page].empty()) return std::nullopt;
    BitmapFontChar glyph;
    glyph.x = *x;
    glyph.y = *y;
    glyph.width = *width;
    glyph.height = *height;
    // Placement values are optional: a missing or bad one becomes 0 and does not drop the
    // character.
    glyph.xOffset = line.integer("xoffset", -kMaxMetric, kMaxMetric).value_or(0);
    glyph.yOffset = line.integer("yoffset", -kMaxMetric, kMaxMetric).value_or(0);
    glyph.xAdvance = line.integer("xadvance", -kMaxMetric, kMaxMetric).value_or(0);
    glyph.page = page;
    id = static_cast<char32_t>(*code);
    return glyph;
}

}  // namespace

// A pair that is not stored has no kerning, which is why the parser need not store zero amounts.
int BitmapFontData::kerning(char32_t first, char32_t second) const {
    auto found = kernings.find(kerningKey(first, second));
    return found == kernings.end() ? 0 : found->second;
}

bool parseBitmapFont(std::string_view text, BitmapFontData& font, std::string& error) {
    // The old contents go at once, so after a failure `font` holds only what was read before it,
    // not what the caller passed in.
    font = BitmapFontData{};
    error.clear();
    bool haveCommon = false;
    int droppedChars = 0, droppedPages = 0;
    std::vector<Line> charLines;
    size_t lineNumber = 0;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view raw = text.substr(0, end);
        // A last line without a newline is still read, and the emptied text then ends the loop.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++lineNumber;
        Line line = splitLine(raw);
        if (line.tag == "common") {
            auto lineHeight = line.integer("lineHeight", 1, kMaxMetric);
            auto width = line.integer("scaleW", 1, kMaxPageSide);
            auto height = line.integer("scaleH", 1, kMaxPageSide);
            // Without these three values no glyph can be checked or laid out, so this fails the
            // whole font, where a bad page or character is only dropped.
            if (!lineHeight || !width || !height) {
                error =
                    "line " + std::to_string(lineNumber) +
                    ": common needs a lineHeight and a page size (scaleW, scaleH) above zero and in range";
                return false;
            }
            font.lineHeight = *lineHeight;
            // Without a usable base the baseline lies at the bottom of the line.
            font.base = line.integer("base", -kMaxMetric, kMaxMetric).value_or(*lineHeight);
            font.pageWidth = *width;
            font.pageHeight = *height;
            haveCommon = true;
        } else if (line.tag == "page") {
            auto id = line.integer("id", 0, kMaxPages - 1);
            auto file = line.get("file");
            if (!id || !file || file->empty()) {
                ++droppedPages;
                continue;
            }
            // Pages may come in any order: id 2 on its own makes three entries, with 0 and 1 left
            // empty. The id limit caps the list at kMaxPages.
            if (static_cast<size_t>(*id) >= font.pages.size()) font.pages.resize(*id + 1);
            font.pages[*id] = std::string(*file);
        } else if (line.tag == "char") {
            charLines.push_back(std::move(line));  // checked once the page size and pages are final
        } else if (line.tag == "kerning") {
            auto first = line.integer("first", 0, kMaxCodePoint);
            auto second = line.integer("second", 0, kMaxCodePoint);
            auto amount = line.integer("amount", -kMaxMetric, kMaxMetric);
            // A later line for the same pair replaces the earlier amount.
            if (first && second && amount && *amount != 0)
                font.kernings[BitmapFontData::kerningKey(char32_t(*first), char32_t(*second))] = *amount;
        }
        // info, chars, kernings and any other tag carry nothing the layout needs.
    }
    if (!haveCommon) {
        error = "no common line (line height and page size)";
        return false;
    }
    // When an id is repeated, the last valid line wins; a bad repeat is counted as dropped and
    // leaves the earlier glyph in place.
    for (const Line& line : charLines) {
        char32_t id = 0;
        if (auto glyph = readChar(line, font, id))
            font.chars[id] = *glyph;
        else
            ++droppedChars;
    }
    // Checked before the characters: without a page every character has been dropped, and the
    // missing page is the more useful reason to report.
    bool anyPage = false;
    for (const std::string& page : font.pages) anyPage = anyPage || !page.empty();
    if (!anyPage) {
        error = "no page picture";
        return false;
    }
    if (font.chars.empty()) {
        error = "no usable character";
        return false;
    }
    if (droppedChars || droppedPages)
        error = std::to_string(droppedChars) + " characters and " + std::to_string(droppedPages) +
                " pages dropped (missing page, outside the page or out of range)";
    return true;
}

}  // namespace engine
