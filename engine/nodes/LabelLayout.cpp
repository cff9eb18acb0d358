// LabelLayout.cpp — greedy line breaking with remembered break opportunities, then alignment.
#include "engine/nodes/LabelLayout.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace engine {
namespace {

// Breaks text into lines and gives each character a pen position. LineBreaker splits at "\n" and
// wraps each paragraph greedily, recording lines as index ranges with their visible width.
// layOutLabel then sizes the area from those widths, aligns the block and its lines, and walks
// each range to place characters. Measuring and placing apply the same kerning rule, so a line
// takes up the width it was aligned by.
struct Line {
    std::size_t begin, end;  // characters [begin, end) are drawn
    float width;
};

bool isSpace(char32_t character) { return character == U' ' || character == U'\t'; }

// Closing punctuation stays on the line of the character before it (a line never starts with "，").
bool mayNotStartALine(char32_t c) {
    static constexpr std::u32string_view kClosing = U"，。、；：！？）」』】》〉”’…,.;:!?)]}";
    return kClosing.find(c) != std::u32string_view::npos;
}

// Keeps references to the input and its text, so both must outlive it. run() moves the lines out
// and is meant for a single call.
class LineBreaker {
public:
    explicit LineBreaker(const LabelLayoutInput& input) : _in(input), _text(*input.text) {}

    std::vector<Line> run() {
        std::size_t start = 0;
        // The <= lets a trailing "\n" produce a last empty line: for "a\n" the second pass starts
        // at 2, equal to the size, and adds the range [2, 2).
        while (start <= _text.size()) {
            std::size_t end = std::min(_text.find(U'\n', start), _text.size());
            breakParagraph(start, end);
            start = end + 1;
        }
        return std::move(_lines);
    }

private:
    float step(std::size_t i, std::size_t lineStart) const {
        // The first character of a line has no neighbour on it, so its kerning is left out; widths
        // therefore depend on where the line starts.
        return (i > lineStart ? _in.kerningBefore[i] : 0.f) + _in.advances[i];
    }

    // Trailing spaces take no room: they neither count for alignment nor force a wrap.
    void addLine(std::size_t begin, std::size_t end) {
        std::size_t visibleEnd = end;
        while (visibleEnd > begin && isSpace(_text[visibleEnd - 1])) --visibleEnd;
        float width = 0;
        for (std::size_t i = begin; i < visibleEnd; ++i) width += step(i, begin);
        // The range keeps the trailing spaces, although the width leaves them out.
        _lines.push_back({begin, end, width});
    }

    void breakParagraph(std::size_t begin, std::size_t end) {
        const float wrap = _in.wrapWidth;
        std::size_t lineStart = begin;
        std::size_t breakEnd = 0,
                    breakNext = 0;  // a break opportunity on this line, when breakEnd > lineStart
        float x = 0;
        std::size_t i = begin;
        while (i < end) {
            char32_t c = _text[i];
            float width = step(i, lineStart);
            bool cjk = isLineBreakingCJK(c);
            // The i > lineStart test gives every line at least one character, so a wrap narrower
            // than a letter cannot loop forever.
            if (wrap > 0 && i > lineStart && !isSpace(c) && x + width > wrap) {
                bool atOpportunity = breakEnd > lineStart;
                // With advances of 10 and a wrap of 50, "aaa bbb" overflows at the second b: the
                // line becomes [0, 3) and the next starts at 4. Without an opportunity the word is
                // cut at i.
                addLine(lineStart, atOpportunity ? breakEnd : i);
                lineStart = atOpportunity ? breakNext : i;
                while (lineStart < end && isSpace(_text[lineStart])) ++lineStart;
                breakEnd = breakNext = 0;
                x = 0;
                // Goes back to the new line's start and measures again, as characters after the
                // break were counted on the old line.
                i = lineStart;
                continue;
            }
            if (isSpace(c) || (cjk && i > lineStart && !mayNotStartALine(c))) {
                breakEnd = i;
                breakNext = isSpace(c) ? i + 1 : i;
            }
            x += width;
            // No break is offered ahead of closing punctuation. With advances of 10 and a wrap of
            // 30, "一二三，" keeps the break after 二, so 三 moves down together with its comma.
            if (cjk && !(i + 1 < end && mayNotStartALine(_text[i + 1]))) breakEnd = breakNext = i + 1;
            ++i;
        }
        // Runs for an empty paragraph too, so blank lines take up height.
        addLine(lineStart, end);
    }

    const LabelLayoutInput& _in;
    const std::u32string& _text;
    std::vector<Line> _lines;
};

}  // namespace

bool isLineBreakingCJK(char32_t c) {
    // The first range includes CJK punctuation such as "。" (0x3002), which is why the breaker also
    // asks mayNotStartALine.
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

LabelLayoutResult layOutLabel(const LabelLayoutInput& input) {
    LabelLayoutResult result;
    std::vector<Line> lines;
    // Null or empty text gives no lines at all, so the line count is 0 and automatic sides become
    // 0.
    if (input.text && !input.text->empty()) lines = LineBreaker(input).run();

    float widest = 0;
    for (const Line& line : lines) widest = std::max(widest, line.width);
    float blockHeight = input.lineHeight * static_cast<float>(lines.size());
    float width = input.dimensions.width > 0 ? input.dimensions.width : widest;
    float height = input.dimensions.height > 0 ? input.dimensions.height : blockHeight;
    // Top edge of the first line, with y up. For height 100 and a block of 40 it is 100 at the
    // top, 70 centred (30 free above and below) and 40 at the bottom.
    float blockTop = input.vAlignment == TextVAlignment::TOP      ? height
                     : input.vAlignment == TextVAlignment::CENTER ? (height + blockHeight) / 2
                                                                  : blockHeight;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const Line& line = lines[k];
        float x = input.hAlignment == TextHAlignment::LEFT     ? 0
                  : input.hAlignment == TextHAlignment::CENTER ? (width - line.width) / 2
                                                               : width - line.width;
        // Whole pixels keep glyphs sharp when the label is drawn unscaled.
        x = std::round(x);
        float top = std::round(blockTop - input.lineHeight * static_cast<float>(k));
        for (std::size_t i = line.begin; i < line.end; ++i) {
            // Only line starts are rounded; within a line the pen keeps its fractions, so rounding
            // errors do not add up.
            if (i > line.begin) x += input.kerningBefore[i];
            result.placed.push_back({i, {x, top}});
            x += input.advances[i];
        }
    }
    result.contentSize = {width, height};
    result.lineCount = static_cast<int>(lines.size());
    return result;
}

}  // namespace engine
