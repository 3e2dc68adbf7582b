#include "core/cramer.h"
#include "core/determinant.h"
#include "core/wrap.h"

#include "support/bigref.h"
#include "support/core_matrices.h"
#include "support/det_families.h"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <locale>
#include <optional>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

namespace {

using kv::MsgKind;
using kv::Refusal;
using kv::TMatrix;
using kvtest::MatrixOf;

constexpr bool Optimised = kvtest::OptimisedBuild;
constexpr int Reps = Optimised ? 4 : 1;

struct FixedRow {
    const char* name;
    double x;
    const char* text;
};

TEST(FixedText, Table) {
    const FixedRow rows[] = {
        {"zero", 0.0, "0.000"},
        {"negative zero keeps its sign", -0.0, "-0.000"},
        {"negative below the last decimal", -1e-300, "-0.000"},
        {"1/16: half away from zero", 1.0 / 16, "0.063"},
        {"-1/16", -1.0 / 16, "-0.063"},
        {"9/2000 is held just below 0.0045", 9.0 / 2000, "0.005"},
        {"-9/2000", -9.0 / 2000, "-0.005"},
        {"the double of 0.0005 is above the half", 0.0005, "0.001"},
        {"the double of 1.0005 stays below the half at 17 decimals", 1.0005, "1.000"},
        {"9.9995 stays below", 9.9995, "9.999"},
        {"18 digits reach the half from below", 10.0145, "10.015"},
        {"18 digits stay below", 1000000.0005, "1000000.000"},
        {"99.9995 stays below", 99.9995, "99.999"},
        {"carry into the whole part", 0.9995, "1.000"},
        {"carry adds a digit", 9.9996, "10.000"},
        {"1/3", 1.0 / 3, "0.333"},
        {"-2/3", -2.0 / 3, "-0.667"},
        {"a half", 0.5, "0.500"},
        {"whole", -4.0, "-4.000"},
        {"4.5", 4.5, "4.500"},
        {"widest quotient", 2147483648.0, "2147483648.000"},
        {"widest negative", -2147483648.0, "-2147483648.000"},
        {"large", 123456789.0125, "123456789.013"},
        {"beyond 18 digits", 1e20, "100000000000000000000.000"},
        {"infinity", std::numeric_limits<double>::infinity(), " INF"},
        {"negative infinity", -std::numeric_limits<double>::infinity(), "-INF"},
        {"NaN", std::numeric_limits<double>::quiet_NaN(), " NAN"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(kv::FixedText(row.x), row.text) << row.name;
    }
}

// A comma-decimal locale in force must not change the point.
TEST(FixedText, PointWhateverTheLocale) {
    struct Comma : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
    };
    const std::locale before = std::locale::global(std::locale(std::locale::classic(), new Comma));
    const char* cBefore = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = cBefore != nullptr ? cBefore : "C";
    for (const char* name : {"ru_RU.UTF-8", "de_DE.UTF-8", "ru_RU.utf8", "de_DE.utf8"}) {
        if (std::setlocale(LC_NUMERIC, name) != nullptr) {
            break;
        }
    }
    const std::string text = kv::FixedText(-2.5);
    const std::string small = kv::FixedText(9.0 / 2000);
    std::setlocale(LC_NUMERIC, saved.c_str());
    std::locale::global(before);
    EXPECT_EQ(text, "-2.500");
    EXPECT_EQ(small, "0.005");
}

struct RefusalRow {
    const char* name;
    TMatrix a;
    TMatrix b;
    Refusal refusal;
};

TEST(CramerText, RefusalsInOrder) {
    const Refusal noA{MsgKind::Error, "Матрица коэффициентов не существует!"};
    const Refusal notSquare{
        MsgKind::Warning,
        "Метод Крамера не может быть применим,если матрица коэффициентов не квадратная!"};
    const Refusal noB{MsgKind::Error, "Матрица с правой частью уравнения не существует!"};
    const Refusal wideB{MsgKind::Warning,
                        "Матрица с провой частью уравнения должна состоять из одного столбца"};
    const Refusal rowsDiffer{MsgKind::Error,
                             "Число строк матрицы коэффициентов должно совпадать с числом строк "
                             "в матрице с правой частью уравнения"};
    const Refusal zeroDet{
        MsgKind::Warning,
        "Это уравнение нельзя решить методом Крамера,т.к. главный определитель равен 0"};

    const TMatrix a3 = MatrixOf({{2, 0, 1}, {1, 3, 2}, {1, 1, 2}});
    const TMatrix b3 = MatrixOf({{1}, {2}, {3}});
    TMatrix rowsOnly = a3;
    rowsOnly.Cols = 0;
    TMatrix colsOnly = a3;
    colsOnly.Rows = 0;
    TMatrix bNoCols = b3;
    bNoCols.Cols = 0;
    const RefusalRow rows[] = {
        {"A and B missing", TMatrix{}, TMatrix{}, noA},
        {"A without columns", rowsOnly, b3, noA},
        {"A without rows", colsOnly, b3, noA},
        {"A 2x3, B missing", MatrixOf({{1, 2, 3}, {4, 5, 6}}), TMatrix{}, notSquare},
        {"A 2x3, B fits", MatrixOf({{1, 2, 3}, {4, 5, 6}}), MatrixOf({{1}, {2}}), notSquare},
        {"B missing", a3, TMatrix{}, noB},
        {"B without columns", a3, bNoCols, noB},
        {"B 3x2", a3, MatrixOf({{1, 2}, {3, 4}, {5, 6}}), wideB},
        {"B 2x2: width before rows", a3, MatrixOf({{1, 2}, {3, 4}}), wideB},
        {"B 2x1", a3, MatrixOf({{1}, {2}}), rowsDiffer},
        {"B 4x1", a3, MatrixOf({{1}, {2}, {3}, {4}}), rowsDiffer},
        {"singular A", MatrixOf({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}), b3, zeroDet},
        {"determinant wraps to 0", MatrixOf({{65536, 0}, {0, 65536}}), MatrixOf({{1}, {1}}),
         zeroDet},
        {"singular A, B 2x1: rows first", MatrixOf({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}),
         MatrixOf({{1}, {2}}), rowsDiffer},
    };
    for (const auto& row : rows) {
        const auto result = kv::CramerText(row.a, row.b);
        ASSERT_TRUE(std::holds_alternative<Refusal>(result)) << row.name;
        EXPECT_EQ(std::get<Refusal>(result), row.refusal) << row.name;
    }
}

struct TextRow {
    const char* name;
    TMatrix a;
    TMatrix b;
    const char* text;
};

TEST(CramerText, OutputTexts) {
    // B's other columns and the grids outside the size are not read.
    TMatrix bWithJunk = kvtest::Marked(2, 1);
    bWithJunk.at(1, 1) = 5;
    bWithJunk.at(2, 1) = 6;
    TMatrix aWithJunk = kvtest::Marked(2, 2);
    aWithJunk.at(1, 1) = 1;
    aWithJunk.at(1, 2) = 2;
    aWithJunk.at(2, 1) = 3;
    aWithJunk.at(2, 2) = 4;
    const TextRow rows[] = {
        {"1x1", MatrixOf({{4}}), MatrixOf({{2}}), "D=4\nc1=0.500(Dc1=2)"},
        {"2x2", MatrixOf({{1, 2}, {3, 4}}), MatrixOf({{5}, {6}}),
         "D=-2\nc1=-4.000(Dc1=8)\nc2=4.500(Dc2=-9)"},
        {"2x2 whole solutions", MatrixOf({{1, 2}, {3, 4}}), MatrixOf({{4}, {6}}),
         "D=-2\nc1=-2.000(Dc1=4)\nc2=3.000(Dc2=-6)"},
        {"junk outside the size", aWithJunk, bWithJunk, "D=-2\nc1=-4.000(Dc1=8)\nc2=4.500(Dc2=-9)"},
        {"zero numerators over a negative D", MatrixOf({{1, 2}, {3, 4}}), MatrixOf({{0}, {0}}),
         "D=-2\nc1=-0.000(Dc1=0)\nc2=-0.000(Dc2=0)"},
        {"1/16", MatrixOf({{16}}), MatrixOf({{1}}), "D=16\nc1=0.063(Dc1=1)"},
        {"9/2000", MatrixOf({{2000}}), MatrixOf({{9}}), "D=2000\nc1=0.005(Dc1=9)"},
        {"widest quotient", MatrixOf({{-1}}), MatrixOf({{INT32_MIN}}),
         "D=-1\nc1=2147483648.000(Dc1=-2147483648)"},
        {"numerator wraps", MatrixOf({{2, 0}, {0, 1}}), MatrixOf({{1 << 30}, {1 << 30}}),
         "D=2\nc1=536870912.000(Dc1=1073741824)\nc2=-1073741824.000(Dc2=-2147483648)"},
        {"3x3", MatrixOf({{2, 0, 1}, {1, 3, 2}, {1, 1, 2}}), MatrixOf({{1}, {2}, {3}}),
         "D=6\nc1=-0.500(Dc1=-3)\nc2=-0.500(Dc2=-3)\nc3=2.000(Dc3=12)"},
    };
    for (const auto& row : rows) {
        const auto result = kv::CramerText(row.a, row.b);
        ASSERT_TRUE(std::holds_alternative<std::string>(result)) << row.name;
        EXPECT_EQ(std::get<std::string>(result), row.text) << row.name;
    }
}

// The text, cut into D and the lines (i, x text, D_i).
struct Parsed {
    std::int32_t d = 0;
    std::vector<std::string> x;
    std::vector<std::int32_t> di;
};

::testing::AssertionResult Parse(const std::string& text, std::size_t n, Parsed& out) {
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line.rfind("D=", 0) != 0) {
        return ::testing::AssertionFailure() << "no D line in " << text;
    }
    out.d = std::stoi(line.substr(2));
    for (std::size_t i = 1; i <= n; ++i) {
        if (!std::getline(in, line)) {
            return ::testing::AssertionFailure() << "line " << i << " missing";
        }
        // Built piecewise: GCC 12 warns falsely on "c" + to_string(i) + "=".
        const std::string index = std::to_string(i);
        std::string head = "c";
        head += index;
        head += '=';
        std::string mid = "(Dc";
        mid += index;
        mid += '=';
        const auto at = line.find(mid);
        if (line.rfind(head, 0) != 0 || at == std::string::npos || line.back() != ')' ||
            line.find(' ') != std::string::npos) {
            return ::testing::AssertionFailure() << "line " << i << " is " << line;
        }
        out.x.push_back(line.substr(head.size(), at - head.size()));
        out.di.push_back(std::stoi(line.substr(at + mid.size())));
    }
    if (std::getline(in, line) || text.back() == '\n') {
        return ::testing::AssertionFailure() << "text goes on after line " << n;
    }
    return ::testing::AssertionSuccess();
}

TMatrix RightSide(int n, kvtest::Gen& g) {
    TMatrix b = kvtest::UniformEntries(n, g);
    b.Cols = 1;
    return b;
}

// D and the D_i of `cols` against big-integer determinants of A and of A
// with one column replaced (D from Get_Det unless refDet); x_i is the
// extended-precision quotient.
void CheckAgainstReference(const TMatrix& a, const TMatrix& b, const std::vector<std::size_t>& cols,
                           bool refDet) {
    const std::size_t n = a.Rows;
    const std::int32_t d = refDet ? kvtest::RefDet(a) : kv::Get_Det(a);
    const auto result = kv::CramerText(a, b);
    if (d == 0) {
        ASSERT_TRUE(std::holds_alternative<Refusal>(result));
        EXPECT_EQ(std::get<Refusal>(result).kind, MsgKind::Warning);
        return;
    }
    ASSERT_TRUE(std::holds_alternative<std::string>(result));
    Parsed p;
    ASSERT_TRUE(Parse(std::get<std::string>(result), n, p));
    EXPECT_EQ(p.d, d);
    for (std::size_t j : cols) {
        const std::int32_t dj = kvtest::RefCramerNumerator(a, b, j);
        EXPECT_EQ(p.di[j], dj) << "column " << j + 1;
        const long double q = static_cast<long double>(dj) / static_cast<long double>(d);
        EXPECT_EQ(p.x[j], kv::FixedText(static_cast<double>(q))) << "column " << j + 1;
    }
    // A (D_1..D_n) = D b holds exactly modulo 2^32 for every right-hand side.
    for (std::size_t r = 0; r < n; ++r) {
        std::uint32_t s = 0;
        for (std::size_t c = 0; c < n; ++c) {
            s += kv::U(a.Grid[r][c]) * kv::U(p.di[c]);
        }
        EXPECT_EQ(kv::S(s), kv::WrapMul(d, b.Grid[r][0])) << "row " << r + 1;
    }
}

class CramerFamilies : public ::testing::TestWithParam<kvtest::Family> {};

TEST_P(CramerFamilies, SmallOrders) {
    const auto& family = GetParam();
    kvtest::Gen g(77);
    for (int n = family.minOrder; n <= 10; ++n) {
        for (int rep = 0; rep < Reps; ++rep) {
            SCOPED_TRACE(::testing::Message() << "order " << n << " rep " << rep);
            const TMatrix a = family.make(n, g);
            std::vector<std::size_t> all(static_cast<std::size_t>(n));
            for (std::size_t j = 0; j < all.size(); ++j) {
                all[j] = j;
            }
            CheckAgainstReference(a, RightSide(n, g), all, true);
        }
    }
}

// Order 100: the reference where it is quick, the identity A D = D b for all.
TEST_P(CramerFamilies, OrderHundred) {
    const auto& family = GetParam();
    kvtest::Gen g(78);
    const TMatrix a = family.make(100, g);
    std::vector<std::size_t> cols;
    if (family.smallEntries) {
        cols = Optimised ? std::vector<std::size_t>{0, 99} : std::vector<std::size_t>{57};
    }
    CheckAgainstReference(a, RightSide(100, g), cols, family.smallEntries && Optimised);
}

INSTANTIATE_TEST_SUITE_P(All, CramerFamilies, ::testing::ValuesIn(kvtest::Families()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
