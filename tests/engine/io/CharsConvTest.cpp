// CharsConvTest.cpp — the floating-point text conversions of builds whose C++ library lacks them
// must read and write numbers exactly as std::from_chars and std::to_chars do here.
#include "engine/base/CharsConv.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>

namespace {

// Gives the same text or number to the standard conversions and to the engine's portable ones and
// compares what comes back. Reading must agree on the error code, on where the parser stopped and
// on the value. Writing must give text that reads back to the same number and is no longer than
// the standard's. The text is read back with the portable reader, so a fault there can fail the
// writing tests too.
template <class Number>
void expectReadsAsStandard(const std::string& text) {
    // Both start from -7, a number none of the inputs spells, so a failed read that touches its
    // output shows.
    Number standard = Number(-7), portable = Number(-7);
    auto expected = std::from_chars(text.data(), text.data() + text.size(), standard);
    auto got = engine::floatFromCharsPortable(text.data(), text.data() + text.size(), portable);
    EXPECT_EQ(got.ec, expected.ec) << "'" << text << "'";
    EXPECT_EQ(got.ptr - text.data(), expected.ptr - text.data()) << "'" << text << "'";
    // NaN is not equal to itself, so a pair of NaNs has to be accepted separately.
    if (expected.ec == std::errc())
        EXPECT_TRUE(portable == standard || (std::isnan(portable) && std::isnan(standard))) << "'" << text << "'";
    else
        EXPECT_EQ(portable, Number(-7)) << "'" << text << "' changed the value on failure";
}

template <class Number>
void expectWritesShortestExact(Number value) {
    char standard[64], portable[64];
    auto expected = std::to_chars(standard, standard + sizeof standard, value);
    auto got = engine::floatToCharsPortable(portable, portable + sizeof portable, value);
    // Stops here on an error, before got.ptr is used as the end of the text.
    ASSERT_EQ(got.ec, std::errc());
    std::string written(portable, got.ptr);
    Number back = 0;
    engine::floatFromCharsPortable(written.data(), written.data() + written.size(), back);
    EXPECT_EQ(back, value) << written << " does not read back";
    // As short as the standard's shortest text (the spelling of the exponent may differ).
    EXPECT_LE(written.find_first_of("eE") == std::string::npos ? written.size() : written.find_first_of("eE"),
              std::string(standard, expected.ptr).size())
        << written << " vs " << std::string(standard, expected.ptr);
}

TEST(CharsConv, PortableReadingFollowsTheStandardRules) {
    for (const char* text : {"0", "-0", "1.5", "-2.25e3", "3.", ".5", "1e-5", "12abc", "  1", "+1", "0x1p3", "-0x10",
                             "", "-", "abc", "inf", "-infinity", "nan", "1e400", "-1e400", "1e-400", "7e-46",
                             "123456789012345678901234567890", "0.1000000000000000055511151231257827"}) {
        // The two widths can disagree: 7e-46 is an ordinary small double but rounds to zero as a
        // float, so each is compared with its own standard result.
        expectReadsAsStandard<double>(text);
        expectReadsAsStandard<float>(text);
    }
}

TEST(CharsConv, PortableWritingIsTheShortestTextThatReadsBack) {
    for (double value : {0.0, 1.0, -2.5, 0.1, 1.0 / 3, 1e21, 1e-7, 123456.789, std::numeric_limits<double>::max(),
                         std::numeric_limits<double>::denorm_min()})
        expectWritesShortestExact(value);
    // The list holds floats so that Number becomes float; as a double, 0.1f would need many more
    // digits.
    for (float value : {0.f, 0.1f, -3.75f, 1.f / 3, 1e30f, std::numeric_limits<float>::min()})
        expectWritesShortestExact(value);
}

TEST(CharsConv, TooSmallABufferIsRefused) {
    // Four characters hold at most something like .333, which does not read back as 1.0 / 3.
    char buffer[4];
    EXPECT_EQ(engine::floatToCharsPortable(buffer, buffer + sizeof buffer, 1.0 / 3).ec, std::errc::value_too_large);
}

}  // namespace
