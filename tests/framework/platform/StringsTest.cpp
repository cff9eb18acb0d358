// StringsTest.cpp — the byte-string helpers and the small text formats of layouts and path files.
#include "framework/platform/ZKUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

// Table-driven checks of the text helpers, from prefix tests and replacement to the small formats
// for integers, positions and colours. The functions work on bytes and keep no state, so no
// fixture is needed. Several come in two forms, one that changes a string in place and one that
// takes a view and returns the result, and the argument type picks the form. The parsers report no
// errors; the tables fix what malformed text leaves in the outputs.
TEST(ZKUtilsStrings, PrefixAndSuffixTests) {
    struct Case { const char* text; const char* part; bool starts, ends; };
    // An empty part matches any text, even an empty one, and a part longer than the text matches
    // at neither end.
    for (auto c : {Case{"camera", "cam", true, false}, Case{"camera", "era", false, true}, Case{"abc", "", true, true},
                   Case{"", "", true, true}, Case{"ab", "abc", false, false}, Case{"abab", "ab", true, true},
                   Case{"ab", "b", false, true}}) {
        EXPECT_EQ(ZKUtils::startWith(c.text, c.part), c.starts) << c.text << " / " << c.part;
        EXPECT_EQ(ZKUtils::endWith(c.text, c.part), c.ends) << c.text << " / " << c.part;
    }
    EXPECT_TRUE(ZKUtils::equals(std::string("a\xe4\xb8\xad"), "a\xe4\xb8\xad"));
    EXPECT_FALSE(ZKUtils::equals("a", "A"));
}

TEST(ZKUtilsStrings, ReplaceChangesTheFirstOccurrenceOnly) {
    std::string text = "a-b-c";
    EXPECT_TRUE(ZKUtils::replace(text, "-", "+"));
    EXPECT_EQ(text, "a+b-c");
    EXPECT_FALSE(ZKUtils::replace(text, "x", "y"));
    EXPECT_EQ(text, "a+b-c");
    // The view form leaves its input alone and returns the changed text instead of a success flag.
    EXPECT_EQ(ZKUtils::replace(std::string_view("hat_1.png"), "_1", ""), "hat.png");
}

TEST(ZKUtilsStrings, ReplaceAllSearchesFromTheStartEveryRound) {
    struct Case { const char* text; const char* from; const char* to; const char* result; };
    // "aaa" becomes "aa" and then "a", because text produced by one replacement is searched again.
    // A single pass from left to right would stop at "aa".
    for (auto c : {Case{"aaa", "aa", "a", "a"}, Case{"see %s and %s", "%s", "link", "see link and link"},
                   Case{"abc", "x", "y", "abc"}, Case{"aXbXc", "X", "", "abc"}}) {
        EXPECT_EQ(ZKUtils::replaceAll(std::string_view(c.text), c.from, c.to), c.result) << c.text;
    }
}

TEST(ZKUtilsStrings, ReplaceAllThatCouldNeverEndLeavesTheTextAlone) {
    // An empty search text is found everywhere, and "ba" contains the "a" it replaces, so each
    // round would leave another match and the loop would not end.
    for (auto [from, to] : {std::pair{"", "x"}, {"a", "ba"}}) {
        std::string text = "banana";
        ZKUtils::replaceAll(text, from, to);
        EXPECT_EQ(text, "banana") << "'" << from << "' -> '" << to << "'";
    }
}

TEST(ZKUtilsStrings, StringAddIntPadsToTheDigits) {
    struct Case { const char* text; int n, digits; const char* result; };
    // The digit count is a minimum width: 5 with 3 digits gives "005", while 1234 with 2 digits is
    // not shortened.
    for (auto c : {Case{"_effectTimer", 12, 1, "_effectTimer12"}, Case{"k", 5, 3, "k005"},
                   Case{"_utilsTimer", 7, 1, "_utilsTimer7"}, Case{"p", 1234, 2, "p1234"}, Case{"", 0, 2, "00"}}) {
        EXPECT_EQ(ZKUtils::stringAddInt(std::string_view(c.text), c.n, c.digits), c.result);
        std::string inPlace = c.text;
        ZKUtils::stringAddInt(inPlace, c.n, c.digits);
        EXPECT_EQ(inPlace, c.result);
    }
}

TEST(ZKUtilsStrings, SplitTreatsRunsOfSeparatorsAsOne) {
    struct Case { const char* text; const char* separators; Strings fields; };
    // A separator at the start leaves an empty first field, but one at the end adds nothing. Empty
    // text, or separators alone, gives a single empty field. Each character of the separator
    // string separates on its own, so " ;" splits at blanks and at semicolons.
    for (const auto& c : {Case{"a,,b,", ",", {"a", "b"}}, Case{",a", ",", {"", "a"}}, Case{"", ",", {""}},
                          Case{"a b;c", " ;", {"a", "b", "c"}}, Case{"abc", ",", {"abc"}},
                          Case{"a\xe4\xb8\xad|b", "|", {"a\xe4\xb8\xad", "b"}}, Case{",,,", ",", {""}}}) {
        Strings out;
        ZKUtils::split(c.text, c.separators, out);
        EXPECT_EQ(out, c.fields) << "'" << c.text << "'";
    }
    Strings appended{"kept"};
    // The fields are appended, so a caller that reuses a vector has to clear it first.
    ZKUtils::split("x", ",", appended);
    EXPECT_EQ(appended, (Strings{"kept", "x"}));
}

TEST(ZKUtilsStrings, ParseIntStringReadsCommaSeparatedFields) {
    struct Case { const char* text; std::vector<int> values; };
    // An empty field in the middle reads as 0 and ends the list, so "3,,7" gives 3 and 0 without
    // the 7. Empty text gives no values, and a comma at the end adds none.
    for (const auto& c : {Case{"3,5,7", {3, 5, 7}}, Case{"12", {12}}, Case{"3,,7", {3, 0}}, Case{"", {}},
                          Case{"0,1,2,3", {0, 1, 2, 3}}, Case{"-4,10", {-4, 10}}, Case{"1,", {1}}}) {
        std::vector<int> out;
        ZKUtils::parseIntString(c.text, out);
        EXPECT_EQ(out, c.values) << "'" << c.text << "'";
    }
}

TEST(ZKUtilsStrings, ParsePositionReadsBracedPairs) {
    struct Case { const char* text; float x, y; };
    for (auto c : {Case{"{12.5,-3}", 12.5f, -3}, Case{"{0,0}", 0, 0}, Case{"{1e2, 7.25}", 100, 7.25f},
                   Case{"{5}", 9, 9}, Case{"", 9, 9}, Case{"{", 9, 9}}) {
        // 9 is a marker: text without a complete pair must leave both outputs as they were, so
        // "{5}" does not set x either.
        float x = 9, y = 9;
        ZKUtils::parsePositionCString(c.text, x, y);
        EXPECT_FLOAT_EQ(x, c.x) << c.text;
        EXPECT_FLOAT_EQ(y, c.y) << c.text;
    }
    float x = 1, y = 2;
    // A null pointer is accepted and changes nothing.
    ZKUtils::parsePositionCString(nullptr, x, y);
    EXPECT_EQ(x, 1);
    ZKUtils::parsePositionString(std::string("{4,5}"), x, y);
    EXPECT_EQ(x, 4);
    EXPECT_EQ(y, 5);
}

TEST(ZKUtilsStrings, ParseColorNeedsTwoBars) {
    struct Case { const char* text; engine::Color3B color; };
    // With fewer than two bars the result is black. Numbers are cut to a byte, so 256 becomes 0
    // and -1 becomes 255; text that is no number reads as 0, and a fourth field is ignored.
    for (auto c : {Case{"255|128|0", {255, 128, 0}}, Case{"255,128,0", {0, 0, 0}}, Case{"1|2", {0, 0, 0}},
                   Case{"256|-1|x", {0, 255, 0}}, Case{"10|20|30|40", {10, 20, 30}}}) {
        EXPECT_EQ(ZKUtils::parseColorString(c.text), c.color) << c.text;
    }
}

}  // namespace
