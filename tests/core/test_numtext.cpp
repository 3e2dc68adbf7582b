#include "core/numtext.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

using kv::NumberText;
using kv::ReadInteger;

struct TextCase {
    const char* name;
    std::int32_t value;
    const char* text;
};

const TextCase kNumberTexts[] = {
    {"Zero", 0, "0"},
    {"One", 1, "1"},
    {"MinusOne", -1, "-1"},
    {"Round", 1000, "1000"},
    {"NegativeRound", -100, "-100"},
    {"Max", INT32_MAX, "2147483647"},
    {"Min", INT32_MIN, "-2147483648"},
    {"MinPlusOne", INT32_MIN + 1, "-2147483647"},
};

void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

class NumberTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(NumberTextTest, WritesPlainDecimal) {
    EXPECT_EQ(NumberText(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Values, NumberTextTest, testing::ValuesIn(kNumberTexts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NumberText, EveryTextReadsBackAsItsValue) {
    std::vector<std::int32_t> values = {
        0, 1, -1, INT32_MIN, INT32_MAX, INT32_MIN + 1, INT32_MAX - 1};
    for (std::int64_t p = 1; p <= INT32_MAX; p *= 10) {
        for (std::int64_t v : {p - 1, p, p + 1, -p - 1, -p, -p + 1}) {
            if (v >= INT32_MIN && v <= INT32_MAX) {
                values.push_back(static_cast<std::int32_t>(v));
            }
        }
    }
    std::mt19937 gen(20261220);
    std::uniform_int_distribution<std::int32_t> dist(INT32_MIN, INT32_MAX);
    for (int i = 0; i < 100000; ++i) {
        values.push_back(dist(gen));
    }
    for (std::int32_t v : values) {
        const std::string text = NumberText(v);
        ASSERT_EQ(ReadInteger(text), v) << text;
        ASSERT_EQ(text, std::to_string(v));
    }
}

struct ReadCase {
    const char* name;
    std::string_view text;
    std::optional<std::int32_t> value; // nullopt: the text breaks the rule
};

const ReadCase kReadCases[] = {
    // Decimal form
    {"Plain", "12", 12},
    {"PlusSign", "+5", 5},
    {"MinusSign", "-5", -5},
    {"LeadingZeros", "007", 7},
    {"MinusZero", "-0", 0},
    {"PlusZero", "+0", 0},
    {"Zero", "0", 0},
    {"DoubleZero", "00", 0},
    {"LeadingSpaces", "  -7", -7},
    {"OneLeadingSpace", " 5", 5},
    {"Max", "2147483647", INT32_MAX},
    {"Min", "-2147483648", INT32_MIN},
    {"PlusMax", "+2147483647", INT32_MAX},
    {"MaxWithManyZeros", "0000000000002147483647", INT32_MAX},
    {"MinWithManyZeros", "-00000000002147483648", INT32_MIN},
    {"AboveMax", "2147483648", std::nullopt},
    {"PlusAboveMax", "+2147483648", std::nullopt},
    {"BelowMin", "-2147483649", std::nullopt},
    {"FarAboveMax", "99999999999999999999999", std::nullopt},
    {"FarBelowMin", "-99999999999999999999999", std::nullopt},
    // Hexadecimal form
    {"DollarHex", "$10", 16},
    {"SmallXHex", "x10", 16},
    {"CapitalXHex", "X10", 16},
    {"ZeroSmallXHex", "0x10", 16},
    {"ZeroCapitalXHex", "0X10", 16},
    {"HexFF", "$FF", 255},
    {"HexMixedCase", "$aBcD", 0xABCD},
    {"HexAllOnesIsMinusOne", "$FFFFFFFF", -1},
    {"HexSignBit", "$80000000", INT32_MIN},
    {"HexMax", "0x7fffffff", INT32_MAX},
    {"HexLeadingZerosDoNotCount", "$000000000FFFFFFFF", -1},
    {"HexZero", "0x0", 0},
    {"HexAfterSpaces", "   $1F", 31},
    {"HexNineDigits", "$100000000", std::nullopt},
    {"HexNineDigitsSmallX", "0x1FFFFFFFF", std::nullopt},
    {"HexFarTooLong", "$FFFFFFFFFFFFFFFFFFFFFFFF", std::nullopt},
    // Texts that break the rule
    {"Empty", "", std::nullopt},
    {"OneBlank", " ", std::nullopt},
    {"BlanksOnly", "    ", std::nullopt},
    {"LoneMinus", "-", std::nullopt},
    {"LonePlus", "+", std::nullopt},
    {"LoneDollar", "$", std::nullopt},
    {"LoneX", "x", std::nullopt},
    {"LoneCapitalX", "X", std::nullopt},
    {"ZeroXWithoutDigits", "0x", std::nullopt},
    {"ZeroCapitalXWithoutDigits", "0X", std::nullopt},
    {"MinusBeforeDollar", "-$5", std::nullopt},
    {"PlusBeforeDollar", "+$5", std::nullopt},
    {"PlusBeforeZeroX", "+0x1", std::nullopt},
    {"MinusBeforeZeroX", "-0x1", std::nullopt},
    {"SignAfterPrefix", "$-5", std::nullopt},
    {"ZeroXMinus", "0x-1", std::nullopt},
    {"DoublePrefix", "$$1", std::nullopt},
    {"ZeroXTwice", "0x0x1", std::nullopt},
    {"TwoZerosBeforeX", "00x10", std::nullopt},
    {"BlankAfterPrefix", "$ 5", std::nullopt},
    {"BlankAfterZeroX", "0x 5", std::nullopt},
    {"NotAHexDigit", "$G", std::nullopt},
    {"HexTrailingBlank", "$FF ", std::nullopt},
    {"BinaryPrefix", "0b101", std::nullopt},
    {"DecimalPoint", "1.5", std::nullopt},
    {"TrailingPoint", "5.", std::nullopt},
    {"Exponent", "1e3", std::nullopt},
    {"InnerBlank", "1 2", std::nullopt},
    {"TrailingBlank", "12 ", std::nullopt},
    {"TrailingTab", "12\t", std::nullopt},
    {"LeadingTab", "\t12", std::nullopt},
    {"LeadingNewline", "\n12", std::nullopt},
    {"LeadingNoBreakSpace",
     "\xC2\xA0"
     "12",
     std::nullopt},
    {"BlankAfterSign", "- 5", std::nullopt},
    {"TwoSigns", "+-5", std::nullopt},
    {"DoubleMinus", "--5", std::nullopt},
    {"SignAtEnd", "5-", std::nullopt},
    {"TrailingLetter", "12a", std::nullopt},
    {"GroupingComma", "1,000", std::nullopt},
    {"GroupingUnderscore", "1_000", std::nullopt},
    {"EmbeddedNul", std::string_view("5\0", 2), std::nullopt},
    {"ArabicIndicDigits", "١٢", std::nullopt},
    {"FullwidthDigits", "１２", std::nullopt},
    {"FullwidthAfterAscii", "1２", std::nullopt},
    {"DevanagariDigit", "५", std::nullopt},
    {"FullwidthHexDigit", "$Ｆ", std::nullopt},
    {"FullwidthMinus", "－5", std::nullopt},
};

void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

class ReadIntegerTest : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadIntegerTest, FollowsTheIntegerTextRule) {
    EXPECT_EQ(ReadInteger(GetParam().text), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Texts, ReadIntegerTest, testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReadInteger, ReadsOnlyTheGivenView) {
    // A view into a longer text must not see the characters after it.
    const std::string_view whole = "123.456";
    EXPECT_EQ(ReadInteger(whole.substr(0, 3)), 123);
    EXPECT_EQ(ReadInteger(whole.substr(4)), 456);
    EXPECT_EQ(ReadInteger(whole), std::nullopt);
}

TEST(TypographicMinus, OnlyASignBecomesTheMinus) {
    struct Case {
        const char* text;
        const char* page;
    };
    const Case cases[] = {
        {"-21978/41", "\u221221978/41"},
        {"  5  -10\n-3    7\n", "  5  \u221210\n\u22123    7\n"},
        {"x = (-1, 2/-3)", "x = (\u22121, 2/\u22123)"},
        {"Det(A)=-2", "Det(A)=\u22122"},
        {"|-4|", "|\u22124|"},
        {"[-1\t-2]", "[\u22121\t\u22122]"},
        {"по-прежнему", "по-прежнему"}, // a hyphen in a word
        {"2024-01-05", "2024-01-05"},   // between digits
        {"- 5", "- 5"},                 // no digit right after it
        {"-", "-"},
        {"", ""},
        {"\u2212"
         "7",
         "\u2212"
         "7"}, // already the minus
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kv::TypographicMinus(c.text), c.page) << c.text;
    }
}

} // namespace
