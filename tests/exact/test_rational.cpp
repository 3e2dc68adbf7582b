/*
 * Checks integer and fraction arithmetic on decimal text, first on tables and then on random
 * fractions against Boost's rationals. Results are compared as text, so each must come in its one
 * canonical form: no plus sign, fractions in lowest terms, the sign in the numerator. Malformed
 * text throws, while a well-formed integer too large for 32 bits gives an empty optional.
 */
#include "exact/rational.h"

#include "support/exactref.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using kv::Fraction;
using kvtest::Big;
using kvtest::Rational;

// Must stay above IntegerCases, whose initialiser reads it: globals of one file are built in order
// of definition.
const std::string Big40 = "1234567890123456789012345678901234567890";

struct IntegerCase {
    const char* name;
    std::vector<std::string> in;
    std::string product;
    std::string sum;
};

// An empty list gives the neutral elements, 1 and 0. The third power of 2^32 is 2^96.
const IntegerCase IntegerCases[] = {
    {"none", {}, "1", "0"},
    {"one", {"-7"}, "-7", "-7"},
    {"signs", {"-2", "3", "-5"}, "30", "-4"},
    {"a zero", {"0", "12"}, "0", "12"},
    {"past 64 bits",
     {"4294967296", "4294967296", "4294967296"},
     "79228162514264337593543950336",
     "12884901888"},
    {"cancelling", {Big40, "-" + Big40}, "-" + (Big(Big40) * Big(Big40)).str(), "0"},
};

TEST(IntegerArithmetic, ProductsAndSumsOfTheTable) {
    for (const IntegerCase& c : IntegerCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kv::IntegerProduct(c.in), c.product);
        EXPECT_EQ(kv::IntegerSum(c.in), c.sum);
    }
}

TEST(IntegerArithmetic, NegationAndThe32BitRange) {
    EXPECT_EQ(kv::IntegerNegated("0"), "0");
    EXPECT_EQ(kv::IntegerNegated("-5"), "5");
    EXPECT_EQ(kv::IntegerNegated(Big40), "-" + Big40);
    EXPECT_EQ(kv::IntegerToInt32("2147483647"), INT32_MAX);
    EXPECT_EQ(kv::IntegerToInt32("-2147483648"), INT32_MIN);
    // One past either limit is refused, not wrapped.
    EXPECT_EQ(kv::IntegerToInt32("2147483648"), std::nullopt);
    EXPECT_EQ(kv::IntegerToInt32("-2147483649"), std::nullopt);
    EXPECT_EQ(kv::IntegerToInt32(Big40), std::nullopt);
}

TEST(IntegerArithmetic, TextThatIsNoIntegerIsRefused) {
    for (const char* bad : {"", "-", "+1", " 1", "1 ", "1/2", "0x10", "--1", "1e3"}) {
        SCOPED_TRACE(bad);
        const std::vector<std::string> one{bad};
        EXPECT_THROW((void)kv::IntegerSum(one), std::invalid_argument);
        EXPECT_THROW((void)kv::IntegerToInt32(bad), std::invalid_argument);
    }
    EXPECT_THROW((void)kv::Reduced("1", "0"), std::invalid_argument);
}

struct FractionCase {
    const char* name;
    std::vector<Fraction> in;
    Fraction product;
    Fraction sum;
};

// Inputs need not be reduced: 6/4 and −10/15 are 3/2 and −2/3, with product −1 and sum 5/6.
const FractionCase FractionCases[] = {
    {"none", {}, {"1", "1"}, {"0", "1"}},
    {"halves", {{"1", "2"}, {"1", "2"}}, {"1", "4"}, {"1", "1"}},
    {"signs", {{"-2", "3"}, {"3", "4"}}, {"-1", "2"}, {"1", "12"}},
    {"unreduced input", {{"6", "4"}, {"-10", "15"}}, {"-1", "1"}, {"5", "6"}},
    {"a zero", {{"0", "1"}, {"7", "9"}}, {"0", "1"}, {"7", "9"}},
};

TEST(FractionArithmetic, ProductsAndSumsOfTheTable) {
    for (const FractionCase& c : FractionCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kv::FractionProduct(c.in), c.product);
        EXPECT_EQ(kv::FractionSum(c.in), c.sum);
    }
    EXPECT_EQ(kv::Reduced("6", "-4"), (Fraction{"-3", "2"}));
    // Zero has one form, 0/1, whatever the denominator was.
    EXPECT_EQ(kv::Reduced("0", "-4"), (Fraction{"0", "1"}));
}

// Against Boost's rationals on random fractions of many digits.
TEST(FractionArithmetic, AgreesWithAnIndependentReference) {
    std::mt19937_64 dice(25);
    // Joins three draws of 62 bits into up to 186 bits, then picks a sign; nonzero turns a 0 into
    // 1 for use as a denominator.
    const auto big = [&](bool nonzero) {
        Big x = 0;
        for (int i = 0; i < 3; ++i) {
            x = (x << 62) + Big(dice() >> 2);
        }
        if (nonzero && x == 0) {
            x = 1;
        }
        return dice() % 2 == 0 ? x : Big(-x);
    };
    for (int round = 0; round < 50; ++round) {
        std::vector<Fraction> in;
        Rational product = 1;
        Rational sum = 0;
        for (int i = 0; i < 4; ++i) {
            const Big num = big(false);
            const Big den = abs(big(true));
            in.push_back({num.str(), den.str()});
            product *= Rational(num, den);
            sum += Rational(num, den);
        }
        const auto text = [](const Rational& q) {
            // Boost keeps a rational reduced with a positive denominator, so its parts are already
            // in the form expected of the library.
            return Fraction{numerator(q).str(), denominator(q).str()};
        };
        EXPECT_EQ(kv::FractionProduct(in), text(product));
        EXPECT_EQ(kv::FractionSum(in), text(sum));
    }
}

} // namespace
