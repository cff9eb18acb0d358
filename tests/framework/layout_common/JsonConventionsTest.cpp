// JsonConventionsTest.cpp — what the layout readers rely on from JSON: case-blind member look-up
// (first match in file order), defaults, booleans that are true only as the literal, numbers as
// int and float, ordered access, missing objects, and a parse bounded by the buffer that refuses
// malformed, truncated and absurdly nested texts.
#include "framework/layout/ZKJson.h"

#include "tests/support/LogLines.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>

namespace {

// The length is passed explicitly, so the parser does not depend on a terminator. The label "test"
// turns up in the log messages checked further down. Values looked up in the document point into
// it, so the returned owner must outlive them.
std::unique_ptr<JsonDocument> parse(const std::string& text) { return Json_parse(text.data(), text.size(), "test"); }

TEST(JsonConventions, MemberLookUpIgnoresLetterCaseAndFindsTheFirstInFileOrder) {
    auto doc = parse(R"({"scalex": 1, "ScaleX": 2, "Name": "first", "name": "second"})");
    ASSERT_TRUE(doc);
    // Neither spelling asked for equals a member exactly; both match "scalex" and "ScaleX" without
    // regard to case, and the earlier member with value 1 wins.
    EXPECT_EQ(Json_getInt(doc.get(), "SCALEX", 0), 1);
    EXPECT_EQ(Json_getInt(doc.get(), "scaleX", 0), 1);
    EXPECT_STREQ(Json_getString(doc.get(), "NAME", ""), "first");
    EXPECT_EQ(Json_getItem(doc.get(), "scale"), nullptr) << "a prefix is not the key";
    EXPECT_EQ(Json_getItem(doc.get(), "scalexx"), nullptr);
}

TEST(JsonConventions, BooleansAreTrueOnlyAsTheLiteralAndMissingOnesTakeTheDefault) {
    test::LogLines log;
    auto doc = parse(R"({"t": true, "f": false, "one": 1, "text": "true"})");
    ASSERT_TRUE(doc);
    // Trying both defaults separates the two cases: a member of the wrong type reads as false even
    // when the default is true, and only a missing one takes the default. The number and string
    // getters differ, giving the default for a wrong type too.
    for (bool fallback : {false, true}) {
        EXPECT_TRUE(Json_getBool(doc.get(), "t", fallback));
        EXPECT_FALSE(Json_getBool(doc.get(), "f", fallback));
        EXPECT_FALSE(Json_getBool(doc.get(), "one", fallback));
        EXPECT_FALSE(Json_getBool(doc.get(), "text", fallback));
        EXPECT_EQ(Json_getBool(doc.get(), "missing", fallback), fallback);
    }
    EXPECT_TRUE(log.contains("\"one\" is a number, not a boolean"));
}

TEST(JsonConventions, NumbersReadAsIntegersTruncatedAndAsFloatsWrongTypesAsTheDefault) {
    test::LogLines log;
    auto doc = parse(R"({"f": 2.75, "n": -2.75, "i": 7, "huge": 1e300, "s": "12", "o": {}})");
    ASSERT_TRUE(doc);
    EXPECT_EQ(Json_getInt(doc.get(), "f", 0), 2);
    // Truncation goes towards zero; rounding down would give -3.
    EXPECT_EQ(Json_getInt(doc.get(), "n", 0), -2);
    EXPECT_FLOAT_EQ(Json_getFloat(doc.get(), "f", 0), 2.75f);
    EXPECT_FLOAT_EQ(Json_getFloat(doc.get(), "i", 0), 7);
    EXPECT_EQ(Json_getInt(doc.get(), "huge", 0), INT_MAX) << "clamped, not undefined";
    // A string of digits is not converted, so the default 5 comes back and not 12.
    EXPECT_EQ(Json_getInt(doc.get(), "s", 5), 5);
    EXPECT_FLOAT_EQ(Json_getFloat(doc.get(), "o", 1.5f), 1.5f);
    EXPECT_STREQ(Json_getString(doc.get(), "i", "fallback"), "fallback");
    EXPECT_EQ(Json_getInt(doc.get(), "missing", -1), -1);
    EXPECT_TRUE(log.contains("\"s\" is a string, not a number"));
    EXPECT_TRUE(log.contains("\"i\" is a number, not a string"));
}

TEST(JsonConventions, NumbersBeyondFloatRangeAreLoggedAndHeldAtTheLargestFloat) {
    // The largest float is about 3.4028e38: 1e300 and -1e39 lie beyond it, while 3.4e38 still fits
    // and must pass without a message.
    auto doc = parse(R"({"big": 1e300, "small": -1e39, "edge": 3.4e38})");
    ASSERT_TRUE(doc);
    constexpr float kMax = std::numeric_limits<float>::max();
    const std::pair<const char*, float> cases[] = {{"big", kMax}, {"small", -kMax}};
    for (auto [key, expected] : cases)
        for (auto read : {Json_getFloat, Json_getFloatRound2}) {
            // A fresh log for each read, so that a message from an earlier key or getter cannot
            // satisfy the checks below.
            test::LogLines log;
            EXPECT_EQ(read(doc.get(), key, 0), expected) << key;
            EXPECT_TRUE(log.contains(std::string("\"") + key + "\" is")) << key;
            EXPECT_TRUE(log.contains("beyond float range")) << key;
        }
    test::LogLines log;
    EXPECT_FLOAT_EQ(Json_getFloat(doc.get(), "edge", 0), 3.4e38f);
    EXPECT_TRUE(log.empty());
}

TEST(JsonConventions, TwoDecimalTruncationKeepsDecimalHundredths) {
    // The awkward case is 0.29: multiplied by 100 in binary it comes to just under 29, and plain
    // truncation would give 0.28. Negative values are cut towards zero, so -0.5678 gives -0.56 and
    // not -0.57.
    for (auto [text, expected] : {std::pair{"1.239", 1.23f}, {"-0.5678", -0.56f}, {"12.345", 12.34f},
                                  {"-12.345", -12.34f}, {"0.29", 0.29f}, {"1.005", 1.0f}, {"30", 30.f}}) {
        auto doc = parse(std::string(R"({"v": )") + text + "}");
        ASSERT_TRUE(doc) << text;
        EXPECT_FLOAT_EQ(Json_getFloatRound2(doc.get(), "v", 0), expected) << text;
    }
}

TEST(JsonConventions, MembersAndElementsComeInFileOrder) {
    // The keys are deliberately not in alphabetical order, so a reader that sorted them would
    // fail.
    auto doc = parse(R"({"z": [3, 1, 2], "a": 0, "m": "x"})");
    ASSERT_TRUE(doc);
    ASSERT_EQ(Json_getSize(doc.get()), 3u);
    EXPECT_STREQ(Json_getKeyAt(doc.get(), 0), "z");
    EXPECT_STREQ(Json_getKeyAt(doc.get(), 2), "m");
    EXPECT_EQ(Json_getKeyAt(doc.get(), 3), nullptr);
    // Positions work on objects as well as arrays: entry 1 is the value of "a".
    EXPECT_TRUE(Json_getItemAt(doc.get(), 1)->IsInt());
    const JsonValue* list = Json_getItem(doc.get(), "z");
    ASSERT_EQ(Json_getSize(list), 3u);
    EXPECT_EQ(Json_getItemAt(list, 0)->GetInt(), 3);
    EXPECT_EQ(Json_getItemAt(list, 2)->GetInt(), 2);
    // The position equal to the size is the first one outside, and gives null instead of reading
    // past the end.
    EXPECT_EQ(Json_getItemAt(list, 3), nullptr);
}

TEST(JsonConventions, AMissingOrNonObjectValueReadsAsAnEmptyObject) {
    auto doc = parse(R"({"list": [1], "text": "abc"})");
    ASSERT_TRUE(doc);
    // Null, a missing member, an array and a string must all behave alike, which lets readers
    // chain look-ups without testing each step. The cast gives every entry in the braces the same
    // type, as the loop needs.
    for (const JsonValue* value : {static_cast<const JsonValue*>(nullptr), Json_getItem(doc.get(), "missing"),
                                   Json_getItem(doc.get(), "list"), Json_getItem(doc.get(), "text")}) {
        EXPECT_EQ(Json_getItem(value, "anything"), nullptr);
        EXPECT_EQ(Json_getInt(value, "x", 9), 9);
        EXPECT_STREQ(Json_getString(value, "x", "d"), "d");
        // The default is true here because false could not be told apart from a failed read.
        EXPECT_TRUE(Json_getBool(value, "x", true));
    }
    EXPECT_EQ(Json_getSize(nullptr), 0u);
    EXPECT_EQ(Json_getSize(Json_getItem(doc.get(), "text")), 0u);
}

TEST(JsonConventions, TheParseStopsAtTheBufferLengthAndRefusesBadTexts) {
    test::LogLines log;
    std::string buffer = R"({"a": 1}{"b": 2})";
    // The first eight bytes are exactly {"a": 1}. Reading on would meet the second object, and
    // text after the first value is refused, as the bad texts below show.
    auto first = Json_parse(buffer.data(), 8, "bounded");
    ASSERT_TRUE(first) << "the bytes past the length are not read";
    EXPECT_EQ(Json_getInt(first.get(), "a", 0), 1);
    // A byte-order mark as some editors write it.
    EXPECT_TRUE(parse("\xEF\xBB\xBF{\"a\": 1}"));

    // In order: an unclosed object, a missing value, text after the end, an empty buffer, and
    // arrays nested 300 deep.
    for (const std::string& bad : {std::string(R"({"a": 1)"), std::string(R"({"a": )"), std::string("{\"a\": 1} x"),
                                   std::string(""), std::string(300, '[') + std::string(300, ']')}) {
        // Cleared for each text so that every refusal has to write its own message.
        log.clear();
        EXPECT_EQ(parse(bad), nullptr) << bad.substr(0, 20);
        EXPECT_TRUE(log.contains("Json_parse: test ")) << bad.substr(0, 20);
    }
    // Nesting of 100 must pass and 300 must fail; the exact limit in between is left open.
    EXPECT_TRUE(parse(std::string(100, '[') + std::string(100, ']'))) << "ordinary nesting is fine";
}

}  // namespace
