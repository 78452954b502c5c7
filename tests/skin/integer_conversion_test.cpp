/*
 * Checks how text becomes a signed 32-bit integer, at three levels. parse_integer gives an
 * optional and runs over a table of texts, convert_integer adds a message on failure, and
 * IniFile::read_integer turns a failure into the caller's default. The last test shows which
 * blanks the reader drops and which ones reach the conversion.
 */
#include "skin/integer_conversion.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include "skin/ini_file.h"

namespace tamarind::skin {
namespace {

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// A text and its result, where nullopt means that the text must be refused. Hexadecimal is read as
// a 32-bit pattern, so $FFFFFFFF is -1 and a minus sign in front turns that into 1; -$80000000
// wraps back to kMin. Decimal does not wrap, so 2147483648 is refused. Leading zeros do not use up
// the 32 bits: $000000010 is 16, while $100000000 fails.
struct Case {
    std::string_view text;
    std::optional<std::int32_t> expected;
};

// clang-format off
constexpr Case kCases[] = {
    // decimal
    {"0", 0}, {"12", 12}, {"007", 7}, {"-0", 0}, {"+5", 5}, {"-7", -7},
    {" 12", 12}, {"\t 12", 12}, {"  -12", -12},
    {"2147483647", kMax}, {"-2147483648", kMin},
    {"2147483648", std::nullopt}, {"-2147483649", std::nullopt},
    {"+2147483648", std::nullopt}, {"99999999999999999999999", std::nullopt},
    // hexadecimal, every marker, both letter cases
    {"$10", 16}, {"x10", 16}, {"X10", 16}, {"0x10", 16}, {"0X10", 16},
    {"$ff", 255}, {"$FF", 255}, {"$00ff00ff", 0x00FF00FF}, {"$0000FF00", 0x0000FF00},
    {"$FFFFFFFF", -1}, {"$7FFFFFFF", kMax}, {"$80000000", kMin},
    {"$000000010", 16}, {"$100000000", std::nullopt},
    {"-$10", -16}, {"+$1F", 31}, {"-0x10", -16}, {"-$FFFFFFFF", 1}, {"-$80000000", kMin},
    // not integers
    {"", std::nullopt}, {" ", std::nullopt}, {"-", std::nullopt}, {"+", std::nullopt},
    {"$", std::nullopt}, {"0x", std::nullopt}, {"x", std::nullopt}, {"-$", std::nullopt},
    {"10px", std::nullopt}, {"12 ", std::nullopt}, {"1 2", std::nullopt},
    {"--1", std::nullopt}, {"+-1", std::nullopt}, {"- 1", std::nullopt},
    {"$-1", std::nullopt}, {"0x-1", std::nullopt}, {"$ 1", std::nullopt}, {"$G", std::nullopt},
    {"0x1g", std::nullopt}, {"1.0", std::nullopt}, {"1e3", std::nullopt},
    {"0b1", std::nullopt}, {"$$1", std::nullopt}, {"Center", std::nullopt},
    {"black", std::nullopt},
};
// clang-format on

TEST(IntegerConversion, CaseTable) {
    for (const Case& c : kCases) {
        // The quotes in the message make leading and trailing blanks visible when a case fails.
        EXPECT_EQ(parse_integer(c.text), c.expected) << "text: '" << c.text << "'";
    }
}

TEST(IntegerConversion, ErrorNamesTheText) {
    const auto result = convert_integer("10px");
    // An unexpected success must stop the test here, since there is an error to read only when
    // there is no value.
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().message, "'10px' is not a valid integer value");
    EXPECT_EQ(*convert_integer("$FFFFFFFF"), -1);
}

// read integer: the "0x" rewrite, then the conversion, the default for
// anything that does not convert; blanks around the value are the
// reader's to drop.
TEST(IntegerConversion, ReadIntegerThroughTheReader) {
    // Quotes carry blanks past the reader: C arrives with a leading blank, which the conversion
    // skips, and D with a trailing one, which it refuses. B has no quotes and is trimmed to 12
    // beforehand.
    const IniFile ini = IniFile::parse(
        "[Image1]\n"
        "Left=0x10\nTop=$10\nWidth=0X1f\nHeight=10px\n"
        "A=0x\nB=  12   \nC=\" 12\"\nD=\"12 \"\nE=\nF=$FFFFFFFF\nG=-$10\nH=2147483648\n");
    struct ReadCase {
        std::string_view key;
        // An expected -5 means the default, as no entry above converts to that number.
        std::int32_t expected;
    };
    const ReadCase cases[] = {
        {"Left", 16}, {"Top", 16}, {"Width", 31},   {"Height", -5}, {"A", -5},
        {"B", 12},    {"C", 12},   {"D", -5},       {"E", -5},      {"F", -1},
        {"G", -16},   {"H", -5},   {"Missing", -5},
    };
    for (const ReadCase& c : cases) {
        EXPECT_EQ(ini.read_integer("Image1", c.key, -5), c.expected) << "key " << c.key;
    }
}

}  // namespace
}  // namespace tamarind::skin
