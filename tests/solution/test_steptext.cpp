/*
 * Checks how fractions and row operations become plain text: matrices laid out in aligned columns,
 * a whole elimination trace, and the wording and formula of a single step. Fractions go in as
 * pairs of decimal texts, numerator and denominator, and a matrix as one row-major list of them.
 * Column widths either come from the cells themselves or are passed in as minimums, which
 * WidenColumns collects over several matrices so that a trace can share them. The matrix layout
 * keeps the ASCII minus, while the step texts use the typographic one, so expected strings can't
 * be moved between the two groups.
 */
#include "exact/steps.h"
#include "solution/steptext.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace {

using kv::Fraction;
using kv::RowStep;
using Op = RowStep::Op;

TEST(FractionColumns, RightAlignedColumnsOfTheirOwnWidths) {
    // The same six cells are read twice, as 3 rows of 2 and later as 2 rows of 3 with a bar after
    // column 2, so the widths have to follow the shape and not the data.
    const std::vector<Fraction> cells{{"-2", "1"}, {"1", "1"},  {"3", "2"},
                                      {"-1", "2"}, {"10", "1"}, {"0", "1"}};
    // The widths are 3 (from 3/2) and 4 (from -1/2), with two spaces between columns; a
    // denominator of 1 isn't written.
    EXPECT_EQ(kv::FractionColumns(3, 2, cells), " -2     1\n"
                                                "3/2  -1/2\n"
                                                " 10     0\n");
    EXPECT_EQ(kv::FractionColumns(1, 1, std::vector<Fraction>{{"-7", "3"}}), "-7/3\n");
    // The augmented part after a bar, each side keeping its own widths.
    EXPECT_EQ(kv::FractionColumns(2, 3, cells, 2), "  -2   1  |  3/2\n"
                                                   "-1/2  10  |    0\n");
}

// Widths given as the least of each column: the layout of a trace's matrix
// at the widths of the whole trace.
TEST(FractionColumns, LeastWidthsWidenTheColumns) {
    const std::vector<Fraction> cells{{"1", "1"}, {"2", "1"}, {"3", "1"}, {"4", "1"}};
    // Column 1 is padded to 3 although its cells take one character; column 2 needs no more than
    // its own width of 1.
    const std::vector<std::size_t> widths{3, 1};
    EXPECT_EQ(kv::FractionColumns(2, 2, cells, 1, widths), "  1  |  2\n"
                                                           "  3  |  4\n");
    // Starting from zero, the widths grow to the text lengths: -13/2 takes 5 characters and 1
    // takes 1.
    std::vector<std::size_t> grown{0, 0};
    kv::WidenColumns(grown, std::vector<Fraction>{{"-13", "2"}, {"1", "1"}});
    EXPECT_EQ(grown, (std::vector<std::size_t>{5, 1}));
}

// Every matrix of a trace keeps the same column widths, so that the bar and
// the columns stay put from the start to the last step.
TEST(TraceText, ColumnsKeepOneWidthThroughTheTrace) {
    // The start is (2 5 | 1; 3 1 | 0). Adding −3/2 times row 1 to row 2 gives 3 − 3 = 0, 1 − 15/2
    // = −13/2 and 0 − 3/2 = −3/2, the second row stored with the step. The −13/2 is wider than any
    // starting cell of its column, so the start matrix has to be padded for it.
    const kv::StepTrace trace{
        kv::StepTask::Solve,
        2,
        3,
        {{"2", "1"}, {"5", "1"}, {"1", "1"}, {"3", "1"}, {"1", "1"}, {"0", "1"}},
        {{Op::AddMultiple,
          2,
          1,
          {"-3", "2"},
          {{"2", "1"}, {"5", "1"}, {"1", "1"}, {"0", "1"}, {"-13", "2"}, {"-3", "2"}}}}};
    const std::string text = kv::TraceText(trace, "-13").text;
    // The position of the bar in each matrix row, counted in characters. UTF-8 continuation bytes
    // have the form 10xxxxxx and are skipped, so "−13/2" counts as 5 and not 7.
    std::vector<std::size_t> bars;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end - start);
        // The matrices' rows, not the sentence "Приводим [A | B] …".
        if (const std::size_t bar = line.find('|');
            bar != std::string::npos && line.starts_with("[ ")) {
            // In characters: the minus "−" takes three bytes.
            bars.push_back(static_cast<std::size_t>(
                std::count_if(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(bar),
                              [](char ch) { return (ch & 0xC0) != 0x80; })));
        }
        start = end + 1;
    }
    // Two matrices, the start and the one after the step, of two rows each. Checking the count
    // first also keeps bars.front() from being read on an empty vector.
    ASSERT_EQ(bars.size(), 4U) << text;
    for (const std::size_t b : bars) {
        EXPECT_EQ(b, bars.front()) << text;
    }
}

// A factor of 1 disappears from both texts. A negative factor keeps its sign in the words but
// turns the plus of the formula into a minus: −2 gives "умноженную на −2" and "С₃ − 2·С₁".
TEST(StepText, WordsAndFormula) {
    struct Case {
        Op op;
        // Rows are numbered from 1. Scaling has no source row, so its cases put 0 there.
        int target, source;
        Fraction factor;
        const char* words;
        const char* formula;
    } cases[] = {
        {Op::Swap, 1, 3, {"1", "1"}, "Поменяем местами строки 1 и 3", "С₁ ↔ С₃"},
        {Op::Swap, 12, 20, {"1", "1"}, "Поменяем местами строки 12 и 20", "С₁₂ ↔ С₂₀"},
        {Op::Scale, 2, 0, {"1", "3"}, "Строку 2 умножим на 1/3", "С₂ ← 1/3·С₂"},
        {Op::Scale, 2, 0, {"-1", "3"}, "Строку 2 умножим на −1/3", "С₂ ← −1/3·С₂"},
        {Op::Scale, 1, 0, {"-1", "1"}, "Строку 1 умножим на −1", "С₁ ← −С₁"},
        {Op::Scale, 4, 0, {"7", "1"}, "Строку 4 умножим на 7", "С₄ ← 7·С₄"},
        {Op::Scale,
         10,
         0,
         {"2147483648", "4294967295"},
         "Строку 10 умножим на 2147483648/4294967295",
         "С₁₀ ← 2147483648/4294967295·С₁₀"},
        {Op::AddMultiple,
         3,
         1,
         {"-2", "1"},
         "К строке 3 прибавим строку 1, умноженную на −2",
         "С₃ ← С₃ − 2·С₁"},
        {Op::AddMultiple,
         3,
         1,
         {"2", "1"},
         "К строке 3 прибавим строку 1, умноженную на 2",
         "С₃ ← С₃ + 2·С₁"},
        {Op::AddMultiple, 1, 2, {"1", "1"}, "К строке 1 прибавим строку 2", "С₁ ← С₁ + С₂"},
        {Op::AddMultiple,
         1,
         2,
         {"-1", "1"},
         "К строке 1 прибавим строку 2, умноженную на −1",
         "С₁ ← С₁ − С₂"},
        {Op::AddMultiple,
         2,
         5,
         {"3", "4"},
         "К строке 2 прибавим строку 5, умноженную на 3/4",
         "С₂ ← С₂ + 3/4·С₅"},
        {Op::AddMultiple,
         19,
         9,
         {"-10", "3"},
         "К строке 19 прибавим строку 9, умноженную на −10/3",
         "С₁₉ ← С₁₉ − 10/3·С₉"},
    };
    for (const auto& c : cases) {
        // The matrix after the step is left empty, since both texts depend on the operation, the
        // rows and the factor alone.
        const RowStep step{c.op, c.target, c.source, c.factor, {}};
        EXPECT_EQ(kv::StepWords(step), c.words);
        EXPECT_EQ(kv::StepFormula(step), c.formula);
    }
}

// Numerators and denominators are texts, so −2147483648 passes through without being negated as an
// int. The sign stands before the whole fraction.
TEST(StepText, Factor) {
    struct Case {
        Fraction f;
        const char* text;
    } cases[] = {
        {{"0", "1"}, "0"},       {{"5", "1"}, "5"},     {{"-5", "1"}, "−5"},
        {{"1", "3"}, "1/3"},     {{"-1", "3"}, "−1/3"}, {{"-2147483648", "1"}, "−2147483648"},
        {{"10", "21"}, "10/21"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(kv::FactorText(c.f), c.text) << c.f.num << "/" << c.f.den;
    }
}

// The notation's letters are Cyrillic and the signs typographic, never the
// ASCII look-alikes a copy into a report would get wrong.
TEST(StepText, CharactersAreTheTypographicOnes) {
    // The negative factor is needed: it puts a sign into the formula and into the words, so the
    // checks on the minus have something to find.
    const RowStep step{Op::AddMultiple, 3, 1, {"-2", "1"}, {}};
    const std::string formula = kv::StepFormula(step);
    // A byte search is enough here, because an ASCII byte doesn't occur inside a multibyte UTF-8
    // character.
    EXPECT_EQ(formula.find('C'), std::string::npos);
    EXPECT_EQ(formula.find('-'), std::string::npos);
    // These two bytes are the Cyrillic capital С, U+0421; the three bytes below are the minus sign
    // U+2212.
    EXPECT_EQ(formula.substr(0, 2), "\xD0\xA1");
    EXPECT_NE(formula.find("\xE2\x88\x92"), std::string::npos);
    EXPECT_EQ(kv::StepWords(step).find('-'), std::string::npos);
}

} // namespace
