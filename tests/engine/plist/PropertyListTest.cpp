// PropertyListTest.cpp — the plist reader: every value type, lenient numbers, malformed files
// rejected with one log line, bounded nesting, files read by path.
#include "engine/io/PropertyList.h"
#include "tests/support/LogLines.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace engine {
namespace {

// Property list text is wrapped in the usual header, parsed, and the resulting tree is read back
// through typed accessors. Reading is forgiving: a wrong type, a missing key or an index into
// nothing gives a fallback, so lookups can be chained without checks. Parsing is strict: one
// malformed element anywhere makes the whole result null and logs a line naming the source. The
// remaining cases cover the depth limit and loading from a path.
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">" +
           body + "</plist>";
}

TEST(PropertyList, ReadsEveryValueTypeWithKeysInFileOrder) {
    // The base64 text is split over two indented lines, so whitespace inside data has to be
    // skipped. The string of three spaces must keep its whitespace.
    PlistValue root = parsePropertyList(plist(R"(
<dict>
    <key>zeta</key><string>Tom &amp; Jerry 公主</string>
    <key>count</key><integer>-42</integer>
    <key>ratio</key><real>2.5e-1</real>
    <key>on</key><true/>
    <key>off</key><false/>
    <key>blob</key><data>
        aGVs
        bG8=
    </data>
    <key>when</key><date>2024-05-01T10:00:00Z</date>
    <key>frames</key>
    <array>
        <dict><key>name</key><string>a.png</string></dict>
        <array/>
        <string>   </string>
    </array>
</dict>)"));

    ASSERT_TRUE(root.isDict());
    std::vector<std::string> keys;
    // The dictionary is walked as a sequence of pairs in file order; sorting the keys would put
    // "blob" first and fail the comparison.
    for (const auto& [key, value] : root.asDict()) keys.push_back(key);
    EXPECT_EQ(keys,
              (std::vector<std::string>{"zeta", "count", "ratio", "on", "off", "blob", "when", "frames"}));

    EXPECT_EQ(root["zeta"].asString(), "Tom & Jerry 公主");
    EXPECT_EQ(root["count"].asInteger(), -42);
    EXPECT_DOUBLE_EQ(root["ratio"].asReal(), 0.25);
    EXPECT_TRUE(root["on"].asBool());
    // The fallback is true, so a false result can only come from the stored value.
    EXPECT_FALSE(root["off"].asBool(true));
    EXPECT_EQ(root["blob"].asData(), (PlistValue::Bytes{'h', 'e', 'l', 'l', 'o'}));
    EXPECT_EQ(root["when"].type(), PlistValue::Type::Date);
    EXPECT_EQ(root["when"].asString(), "2024-05-01T10:00:00Z");
    EXPECT_EQ(root["frames"].size(), 3u);
    EXPECT_EQ(root["frames"][0]["name"].asString(), "a.png");
    EXPECT_TRUE(root["frames"][1].isArray());
    EXPECT_EQ(root["frames"][2].asString(), "   ");
}

TEST(PropertyList, NumbersReadAsEitherTypeAndMismatchesGiveTheFallback) {
    PlistValue root = parsePropertyList(plist(R"(
<dict>
    <key>real</key><real>7.9</real>
    <key>int</key><integer>3</integer>
    <key>empty</key><integer></integer>
    <key>spaced</key><real> +1.5 </real>
    <key>huge</key><real>1e400</real>
    <key>text</key><string>12</string>
</dict>)"));
    ASSERT_TRUE(root.isDict());

    // The fraction is dropped, not rounded: 7.9 gives 7.
    EXPECT_EQ(root["real"].asInt(), 7);
    EXPECT_FLOAT_EQ(root["int"].asFloat(), 3.f);
    // An empty integer element counts as a stored 0, so the fallback of -1 is not used.
    EXPECT_EQ(root["empty"].asInteger(-1), 0);
    EXPECT_FLOAT_EQ(root["spaced"].asFloat(), 1.5f);
    EXPECT_EQ(root["huge"].asInteger(-1), -1);  // infinity has no integer
    // Text is not converted to a number even when it looks like one, so "12" gives the fallback 9.
    EXPECT_FLOAT_EQ(root["text"].asFloat(9), 9.f);
    EXPECT_EQ(root["int"].asString(), "");
    EXPECT_EQ(root["int"].asString("none"), "none");
    EXPECT_FALSE(root["int"].asBool());
    EXPECT_TRUE(root["int"].asArray().empty());
    // A missing key gives a null value that can itself be indexed, so the chain runs to its end
    // and returns the fallback.
    EXPECT_EQ(root["missing"]["deeper"][3].asInt(5), 5);
    EXPECT_FALSE(root.contains("missing"));
}

TEST(PropertyList, RepeatedKeyKeepsItsFirstPlaceAndItsLastValue) {
    PlistValue root =
        parsePropertyList(plist("<dict><key>a</key><integer>1</integer><key>b</key><integer>2</integer>"
                                "<key>a</key><integer>3</integer></dict>"));
    // Of the three pairs, the second "a" overwrites the value of the first, 1 becoming 3, and adds
    // no entry, so "a" stays ahead of "b".
    ASSERT_EQ(root.size(), 2u);
    EXPECT_EQ(root.asDict()[0].first, "a");
    EXPECT_EQ(root["a"].asInt(), 3);
}

TEST(PropertyList, MalformedInputIsLoggedAndGivesNull) {
    // The rows go from broken XML, through wrong structure, to elements whose text does not fit
    // their type. In the last one, base64 goes on after its padding has ended it.
    const std::pair<const char*, std::string> cases[] = {
        {"empty input", ""},
        {"not XML", "hello"},
        {"unclosed element", plist("<dict><key>a</key><string>x</dict>")},
        {"empty plist", plist("")},
        {"key without value", plist("<dict><key>a</key></dict>")},
        {"value without key", plist("<dict><string>x</string></dict>")},
        {"unknown element", plist("<dict><key>a</key><float>1</float></dict>")},
        {"unknown element deep inside", plist("<array><array><array><color/></array></array></array>")},
        {"integer text", plist("<integer>12abc</integer>")},
        {"integer overflow", plist("<integer>99999999999999999999</integer>")},
        {"real text", plist("<real>one</real>")},
        {"data not base64", plist("<data>aGVs*bG8=</data>")},
        {"data after padding", plist("<data>aGU=bG8=</data>")},
    };
    for (const auto& [what, text] : cases) {
        // A new log per row makes the count below exact: one line for each failure, even when the
        // bad element sits several levels down.
        test::LogLines log;
        PlistValue root = parsePropertyList(text, "case.plist");
        EXPECT_TRUE(root.isNull()) << what;
        ASSERT_EQ(log.lines.size(), 1u) << what;
        EXPECT_NE(log.lines[0].find("PropertyList: case.plist:"), std::string::npos) << log.lines[0];
    }
}

TEST(PropertyList, NestingIsBounded) {
    // The depth counts arrays only; the plist element around them comes on top.
    auto nested = [](int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i) text += "<array>";
        for (int i = 0; i < depth; ++i) text += "</array>";
        return plist(text);
    };
    // The limit itself is still accepted and one level more is refused, which pins the boundary
    // from both sides.
    EXPECT_TRUE(parsePropertyList(nested(kPlistMaxDepth)).isArray());

    test::LogLines log;
    EXPECT_TRUE(parsePropertyList(nested(kPlistMaxDepth + 1)).isNull());
    // At this depth, a reader that recursed without a bound could run out of stack.
    EXPECT_TRUE(parsePropertyList(nested(100000)).isNull());
    EXPECT_EQ(log.lines.size(), 2u);
}

TEST(PropertyList, ReadsAFileByPathAndLogsAMissingOne) {
    std::string path = testing::TempDir() + "/sheet.plist";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the file is loaded.
    std::ofstream(path) << plist("<dict><key>texture</key><string>sheet.png</string></dict>");
    EXPECT_EQ(loadPropertyListFile(path)["texture"].asString(), "sheet.png");
    std::remove(path.c_str());

    test::LogLines log;
    // The file was just removed, so the same path now stands for a missing one.
    EXPECT_TRUE(loadPropertyListFile(path).isNull());
    ASSERT_FALSE(log.lines.empty());
    // Only the last line is compared, which leaves room for other lines logged before it.
    EXPECT_NE(log.lines.back().find("PropertyList: " + path), std::string::npos) << log.lines.back();
}

}  // namespace
}  // namespace engine
