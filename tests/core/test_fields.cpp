// The field rules of the windows: text in, number or refusal out.

#include "core/fields.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <variant>

namespace {

using kv::IndexField;
using kv::MsgKind;
using kv::Refusal;

struct IndexCase {
    const char* name;
    const char* text;
    IndexField field;
    std::variant<int, Refusal> expected;
};

Refusal Error(const std::string& text) {
    return {MsgKind::Error, text};
}

const std::string Row = "Значение i (строка)";
const std::string Col = "Значение j (столбец)";

const IndexCase kIndexCases[] = {
    {"One", "1", IndexField::Row, 1},
    {"Hundred", "100", IndexField::Column, 100},
    {"LeadingSpaces", "  7", IndexField::Row, 7},
    {"Hex", "$64", IndexField::Column, 100},
    {"PlusSign", "+5", IndexField::Row, 5},
    {"EmptyRow", "", IndexField::Row, Error(Row + " введено с ошибкой")},
    {"EmptyColumn", "", IndexField::Column, Error(Col + " введено с ошибкой")},
    {"Letters", "abc", IndexField::Row, Error(Row + " введено с ошибкой")},
    {"TrailingSpace", "5 ", IndexField::Column, Error(Col + " введено с ошибкой")},
    {"Beyond32Bits", "2147483648", IndexField::Row, Error(Row + " введено с ошибкой")},
    {"ZeroRow", "0", IndexField::Row, Error(Row + " должно быть больше 0")},
    {"NegativeColumn", "-3", IndexField::Column, Error(Col + " должно быть больше 0")},
    {"IntMin", "-2147483648", IndexField::Row, Error(Row + " должно быть больше 0")},
    {"HexPatternNegative", "$FFFFFFFF", IndexField::Column, Error(Col + " должно быть больше 0")},
    {"HundredAndOne", "101", IndexField::Row, Error(Row + " не должно превосходить 100")},
    {"IntMaxColumn", "2147483647", IndexField::Column, Error(Col + " не должно превосходить 100")},
};

class IndexTable : public ::testing::TestWithParam<IndexCase> {};

TEST_P(IndexTable, NumberOrTheMessageOfItsKind) {
    const IndexCase& c = GetParam();
    EXPECT_EQ(kv::ReadIndex(c.text, c.field), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Fields, IndexTable, ::testing::ValuesIn(kIndexCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Fields, ElementAndScalarTakeEveryNumberOfTheIntegerRule) {
    const std::pair<const char*, std::int32_t> good[] = {
        {"0", 0},    {"-2147483648", INT32_MIN}, {"2147483647", INT32_MAX}, {"$FFFFFFFF", -1},
        {" 12", 12},
    };
    for (const auto& [text, value] : good) {
        EXPECT_EQ(kv::ReadElement(text), (std::variant<std::int32_t, Refusal>(value))) << text;
        EXPECT_EQ(kv::ReadScalar(text), (std::variant<std::int32_t, Refusal>(value))) << text;
    }
    for (const char* bad : {"", "x", "1.5", "2147483648", "-", "5 "}) {
        EXPECT_EQ(kv::ReadElement(bad), (std::variant<std::int32_t, Refusal>(
                                            Error("Значение элемента задано с ошибкой"))))
            << bad;
        EXPECT_EQ(kv::ReadScalar(bad),
                  (std::variant<std::int32_t, Refusal>(Error("Число k записано с ошибкой"))))
            << bad;
    }
}

} // namespace
