// LabelLayoutTest.cpp — line breaking, alignment and UTF-8 decoding on made-up advances: Latin
// letters 10 points wide, CJK characters 20, so every expected position is plain arithmetic.
#include "engine/nodes/LabelLayout.h"
#include "engine/nodes/LabelUtf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::LabelLayoutInput;
using engine::LabelLayoutResult;
using engine::TextHAlignment;
using engine::TextVAlignment;

// Every line has this height, so unconstrained content is 20 times the line count high.
constexpr float kLineHeight = 20;

// Lays out text with one advance and one zero kerning entry per character, index for index. A wrap
// of 0 means no wrapping, and default dimensions leave the size to the text.
LabelLayoutResult layOut(const std::u32string& text, float wrap, engine::Size dimensions = {},
                         TextHAlignment h = TextHAlignment::LEFT, TextVAlignment v = TextVAlignment::TOP) {
    LabelLayoutInput input;
    // The input holds a pointer, not a copy; the caller's string outlives the layout call, even
    // when it is a temporary argument.
    input.text = &text;
    for (char32_t c : text) {
        // A newline takes no width; a space counts 10 like a letter, so "ab cd" is 50 wide.
        input.advances.push_back(c == U'\n' ? 0.f : engine::isLineBreakingCJK(c) ? 20.f : 10.f);
        input.kerningBefore.push_back(0);
    }
    input.lineHeight = kLineHeight;
    input.wrapWidth = wrap;
    input.dimensions = dimensions;
    input.hAlignment = h;
    input.vAlignment = v;
    return engine::layOutLabel(input);
}

// The text of each line, rebuilt from where the characters were placed.
std::vector<std::u32string> lines(const std::u32string& text, const LabelLayoutResult& result) {
    std::vector<std::u32string> out;
    // Higher than any pen position used here, so the first character opens a line before
    // out.back() is reached.
    float lastTop = 1e9f;
    for (const auto& placed : result.placed) {
        // A change of pen height starts a new line, which relies on characters being placed line
        // by line. A blank line places nothing and leaves no entry, so blank lines are checked
        // through lineCount instead.
        if (placed.pen.y != lastTop) out.emplace_back();
        lastTop = placed.pen.y;
        out.back().push_back(text[placed.index]);
    }
    // Trailing spaces are placed but take no room; drop them for comparison.
    for (auto& line : out)
        while (!line.empty() && line.back() == U' ') line.pop_back();
    return out;
}

TEST(LabelLayout, BreaksAtNewlinesAndWrapsAtSpacesAroundCJKOrAnywhereInALongWord) {
    struct Case {
        const char* what;
        std::u32string text;
        float wrap;
        std::vector<std::u32string> expected;
    };
    // At 55, "ab cd" fits with 50 and the next word does not. At 45, two Chinese characters take
    // 40 and a third would need 60. At 65, 公主的 takes 60 and the comma no longer fits; as it may
    // not start a line, 的 moves down with it.
    const Case cases[] = {
        {"no wrap width keeps one line", U"ab cd ef", 0, {U"ab cd ef"}},
        {"newlines, an empty line kept", U"a\n\nb", 0, {U"a", U"b"}},
        {"words move to the next line whole", U"ab cd ef", 55, {U"ab cd", U"ef"}},
        {"Chinese wraps per character", U"公主的裙子很美", 45, {U"公主", U"的裙", U"子很", U"美"}},
        {"Latin before CJK breaks before it", U"ab公主", 35, {U"ab", U"公", U"主"}},
        {"closing punctuation keeps its character company", U"公主的，真美", 65, {U"公主", U"的，真", U"美"}},
        {"a word longer than the width breaks anywhere", U"abcdefgh", 35, {U"abc", U"def", U"gh"}},
        {"a width narrower than one letter still shows each", U"ab", 5, {U"a", U"b"}},
        {"trailing spaces never force a wrap", U"ab     ", 20, {U"ab"}},
    };
    for (const Case& c : cases) {
        LabelLayoutResult result = layOut(c.text, c.wrap);
        EXPECT_EQ(lines(c.text, result), c.expected) << c.what;
    }
    EXPECT_EQ(layOut(U"a\n\nb", 0).lineCount, 3) << "the empty middle line counts";
    EXPECT_EQ(layOut(U"a\n\nb", 0).contentSize, (engine::Size{10, 60}));
    // Empty text has no lines at all, not one blank line.
    EXPECT_EQ(layOut(U"", 0).lineCount, 0);
    EXPECT_EQ(layOut(U"", 0).contentSize, (engine::Size{0, 0}));
}

TEST(LabelLayout, AlignsLinesInTheAreaAndTheBlockVertically) {
    struct Case {
        TextHAlignment h;
        TextVAlignment v;
        // Pen of the first letter, y up, with firstTop the top of its line. Centred, x is (100 -
        // 20) / 2 = 40, and the 20-high block spans y 40 to 60, so its top is 60.
        float firstX, firstTop;
    };
    // "ab" is 20 wide and one 20-point line, in a 100 × 100 area.
    const Case cases[] = {
        {TextHAlignment::LEFT, TextVAlignment::TOP, 0, 100},
        {TextHAlignment::CENTER, TextVAlignment::CENTER, 40, 60},
        {TextHAlignment::RIGHT, TextVAlignment::BOTTOM, 80, 20},
    };
    for (const Case& c : cases) {
        LabelLayoutResult result = layOut(U"ab", 0, {100, 100}, c.h, c.v);
        ASSERT_EQ(result.placed.size(), 2u);
        EXPECT_EQ(result.placed[0].pen, (engine::Vec2{c.firstX, c.firstTop})) << int(c.h) << int(c.v);
        EXPECT_EQ(result.placed[1].pen.x, c.firstX + 10);
        // Fixed dimensions replace the text's own 20 × 20 as the content size.
        EXPECT_EQ(result.contentSize, (engine::Size{100, 100}));
    }
    // Without a fixed width, lines align against the widest one.
    LabelLayoutResult centred = layOut(U"abcd\nab", 0, {}, TextHAlignment::CENTER);
    EXPECT_EQ(centred.contentSize, (engine::Size{40, 40}));
    // The newline is not placed, so entry 4 is the 'a' of the second line: (40 - 20) / 2 = 10
    // across, with its top 20 below the block's top of 40.
    EXPECT_EQ(centred.placed[4].pen, (engine::Vec2{10, 20}));
    // The fixed width is also the wrap width's stand-in for alignment of wrapped lines.
    LabelLayoutResult right = layOut(U"ab cd", 30, {30, 0}, TextHAlignment::RIGHT);
    // The space after "ab" is left out of the line's width, giving 30 - 20 = 10; counting it would
    // put the letter at 0.
    EXPECT_EQ(right.placed[0].pen.x, 10);
    // A height of 0 in the dimensions follows the text, here two lines of 20.
    EXPECT_EQ(right.contentSize.height, 40);
}

TEST(LabelUtf8, DecodesWellFormedTextAndSkipsEveryMalformedByte) {
    struct Case {
        const char* what;
        std::string bytes;
        std::u32string expected;
    };
    // Decoded without checks, C0 AF would give a slash, ED A0 80 the surrogate U+D800 and F4 90 80
    // 80 the value 0x110000. Their bytes vanish with no replacement character. Literals are split
    // where the next letter is a hex digit, which the escape before it would otherwise swallow.
    const Case cases[] = {
        {"ASCII and Chinese", "a\xe5\x85\xac\xe4\xb8\xbb", U"a公主"},
        {"four-byte sequence", "\xf0\x9f\x91\x91", U"\U0001F451"},
        {"stray continuation and invalid lead",
         "a\x80\xff"
         "b",
         U"ab"},
        {"overlong slash",
         "\xc0\xaf"
         "c",
         U"c"},
        {"surrogate",
         "\xed\xa0\x80"
         "d",
         U"d"},
        {"beyond U+10FFFF",
         "\xf4\x90\x80\x80"
         "e",
         U"e"},
        {"truncated at the end", "f\xe4\xb8", U"f"},
        {"truncated before ASCII", "\xe4\xb8g", U"g"},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::decodeUtf8(c.bytes), c.expected) << c.what;
}

}  // namespace
