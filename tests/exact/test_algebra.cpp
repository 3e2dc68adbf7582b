#include "exact/algebra.h"

#include "exact/exact.h"
#include "support/algebraref.h"
#include "support/bigref.h"
#include "support/core_matrices.h"
#include "support/det_families.h"
#include "support/exactref.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <complex>
#include <cstdint>
#include <functional>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using kv::Fraction;
using kv::TMatrix;
using kvtest::Big;
using kvtest::BigMatrix;
using kvtest::BigPart;
using kvtest::Column;
using kvtest::MatrixOf;
using kvtest::Texts;
using Kind = kv::ExactSolution::Kind;
using Strings = std::vector<std::string>;
using Vectors = std::vector<Strings>;
using Complex = std::complex<double>;

constexpr std::int32_t Min = INT32_MIN;
constexpr std::int32_t Max = INT32_MAX;

TMatrix Zero(int rows, int cols) {
    return kvtest::Shaped(rows, cols, [](std::size_t, std::size_t) { return 0; });
}

TMatrix Identity(int n) {
    return kvtest::Shaped(n, n, [](std::size_t r, std::size_t c) { return r == c ? 1 : 0; });
}

// Matrices of every small shape with entries in -lo .. hi, several of each,
// and a few square ones whose entries are near the 32-bit limits.
std::vector<TMatrix> SmallShapes(unsigned seed, int entries = 5) {
    kvtest::Gen g(seed);
    std::vector<TMatrix> out;
    for (int rows = 1; rows <= 4; ++rows) {
        for (int cols = 1; cols <= 5; ++cols) {
            for (int rep = 0; rep < 3; ++rep) {
                // Every third one sparse, so that ranks below full show up.
                const bool sparse = rep == 2;
                out.push_back(kvtest::Shaped(rows, cols, [&](std::size_t, std::size_t) {
                    const int v = kvtest::Between(g, -entries, entries);
                    return sparse && kvtest::Between(g, 0, 2) != 0 ? 0 : v;
                }));
            }
        }
    }
    for (int n = 1; n <= 3; ++n) {
        out.push_back(kvtest::Shaped(n, n, [&](std::size_t, std::size_t) {
            return kvtest::Between(g, 0, 1) != 0 ? Max - kvtest::Between(g, 0, 3)
                                                 : Min + kvtest::Between(g, 0, 3);
        }));
    }
    return out;
}

std::vector<TMatrix> SmallSquares(unsigned seed, int maxOrder = 5, int entries = 5) {
    kvtest::Gen g(seed);
    std::vector<TMatrix> out;
    for (int n = 1; n <= maxOrder; ++n) {
        for (int rep = 0; rep < 4; ++rep) {
            out.push_back(rep < 3 ? kvtest::Square(n, g,
                                                   [&](std::size_t, std::size_t) {
                                                       return kvtest::Between(g, -entries, entries);
                                                   })
                                  : kvtest::RankDeficient(n, 1, g));
        }
    }
    return out;
}

// Block diagonal diag(b, b, ...): a minimal polynomial below the
// characteristic one, eigenvalues repeated with several eigenvectors.
TMatrix Repeated(const TMatrix& b, int times) {
    const int k = b.Rows;
    return kvtest::Shaped(k * times, k * times, [&](std::size_t r, std::size_t c) {
        const auto kk = static_cast<std::size_t>(k);
        return r / kk == c / kk ? b.Grid[r % kk][c % kk] : 0;
    });
}

std::vector<Fraction> RefRrefFractions(const TMatrix& m) {
    const auto rref = kvtest::RefRref(BigPart(m)).first;
    std::vector<Fraction> out;
    for (const auto& row : rref) {
        for (const auto& x : row) {
            out.push_back(kvtest::FromRational(x));
        }
    }
    return out;
}

Vectors RefKernel(const BigMatrix& a) {
    Vectors out;
    for (const auto& v : kvtest::RefNullSpace(a)) {
        out.push_back(Texts(v));
    }
    return out;
}

// a v = lambda v, or a v = 0 for any shape.
bool AnnihilatedBy(const BigMatrix& a, const Strings& v, const Big& lambda = 0) {
    const std::vector<Big> x = kvtest::Bigs(v);
    return lambda == 0 ? kvtest::TimesEquals(a, x, 0, std::vector<Big>(a.size()))
                       : kvtest::TimesEquals(a, x, lambda, x);
}

// ------------------------------------------------- polynomials of a matrix

TEST(ExactCharPoly, HandWorked) {
    struct Case {
        const char* name;
        TMatrix m;
        Strings coeffs;
    } cases[] = {
        {"one by one", MatrixOf({{-7}}), {"1", "7"}},
        {"two by two", MatrixOf({{1, 2}, {3, 4}}), {"1", "-5", "-2"}},
        {"textbook", MatrixOf({{2, 0, 1}, {1, 3, 2}, {1, 1, 2}}), {"1", "-7", "13", "-6"}},
        {"zero", Zero(3, 3), {"1", "0", "0", "0"}},
        {"identity", Identity(3), {"1", "-3", "3", "-1"}},
        // -2 Min = 2^32 and Min^2 - Max^2 = 2^32 - 1: a 32-bit view loses both.
        {"limits", MatrixOf({{Min, Max}, {Max, Min}}), {"1", "4294967296", "4294967295"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kv::ExactCharPoly(c.m), c.coeffs);
        EXPECT_EQ(Texts(kvtest::RefCharPoly(BigPart(c.m))), c.coeffs);
    }
}

TEST(ExactCharPoly, AgreesWithFaddeevLeVerrier) {
    kvtest::Gen g(kvtest::SeedOf("charpoly"));
    std::vector<TMatrix> cases = SmallSquares(1, 7);
    for (int n = 1; n <= 6; ++n) {
        cases.push_back(kvtest::UniformEntries(n, g));
    }
    for (const auto& m : cases) {
        SCOPED_TRACE(::testing::PrintToString(m));
        EXPECT_EQ(kv::ExactCharPoly(m), Texts(kvtest::RefCharPoly(BigPart(m))));
    }
}

TEST(ExactMinPoly, HandWorked) {
    struct Case {
        const char* name;
        TMatrix m;
        Strings coeffs;
    } cases[] = {
        {"identity: x - 1", Identity(3), {"1", "-1"}},
        {"zero: x", Zero(3, 3), {"1", "0"}},
        {"diagonal 2, 2, 3", MatrixOf({{2, 0, 0}, {0, 2, 0}, {0, 0, 3}}), {"1", "-5", "6"}},
        {"Jordan block: (x - 2)^2", MatrixOf({{2, 1}, {0, 2}}), {"1", "-4", "4"}},
        {"all ones: x^2 - 3x", MatrixOf({{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}), {"1", "-3", "0"}},
        {"generic: the characteristic one", MatrixOf({{1, 2}, {3, 4}}), {"1", "-5", "-2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kv::ExactMinPoly(c.m), c.coeffs);
        EXPECT_EQ(Texts(kvtest::RefMinPoly(BigPart(c.m))), c.coeffs);
    }
}

TEST(ExactMinPoly, AgreesWithTheFirstDependentPower) {
    std::vector<TMatrix> cases = SmallSquares(2, 4, 3);
    for (const auto& b : SmallSquares(3, 2, 2)) {
        cases.push_back(Repeated(b, 2));
        cases.push_back(Repeated(b, 3));
    }
    for (const auto& m : cases) {
        SCOPED_TRACE(::testing::PrintToString(m));
        EXPECT_EQ(kv::ExactMinPoly(m), Texts(kvtest::RefMinPoly(BigPart(m))));
    }
}

// ------------------------------------------------------ echelon and kernel

TEST(ExactRref, HandWorked) {
    const auto F = [](std::initializer_list<std::pair<const char*, const char*>> v) {
        std::vector<Fraction> out;
        for (auto [n, d] : v) {
            out.push_back(Fraction{n, d});
        }
        return out;
    };
    struct Case {
        const char* name;
        TMatrix m;
        std::vector<Fraction> rref;
    } cases[] = {
        {"wide", MatrixOf({{1, 2, 3}, {4, 5, 6}}),
         F({{"1", "1"}, {"0", "1"}, {"-1", "1"}, {"0", "1"}, {"1", "1"}, {"2", "1"}})},
        {"tall, rank 1", MatrixOf({{1, 2}, {2, 4}, {3, 6}}),
         F({{"1", "1"}, {"2", "1"}, {"0", "1"}, {"0", "1"}, {"0", "1"}, {"0", "1"}})},
        {"fractions", MatrixOf({{3, 1, 2}}), F({{"1", "1"}, {"1", "3"}, {"2", "3"}})},
        {"a pivot-less column between pivots", MatrixOf({{2, 1, 0}, {0, 0, -3}}),
         F({{"1", "1"}, {"1", "2"}, {"0", "1"}, {"0", "1"}, {"0", "1"}, {"1", "1"}})},
        {"zero", Zero(2, 2), F({{"0", "1"}, {"0", "1"}, {"0", "1"}, {"0", "1"}})},
        {"nonsingular: the identity", MatrixOf({{Min, Max}, {Max, Min}}),
         F({{"1", "1"}, {"0", "1"}, {"0", "1"}, {"1", "1"}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kv::ExactRref(c.m), c.rref);
        EXPECT_EQ(RefRrefFractions(c.m), c.rref);
    }
}

TEST(ExactRref, AgreesWithGaussJordan) {
    for (const auto& m : SmallShapes(4)) {
        SCOPED_TRACE(::testing::PrintToString(m));
        EXPECT_EQ(kv::ExactRref(m), RefRrefFractions(m));
    }
}

TEST(ExactNullSpace, HandWorked) {
    struct Case {
        const char* name;
        TMatrix m;
        Vectors basis;
    } cases[] = {
        {"wide", MatrixOf({{1, 2, 3}, {4, 5, 6}}), {{"1", "-2", "1"}}},
        // -1/2 at the pivot column: the vector is doubled.
        {"scaled to whole numbers", MatrixOf({{2, 1, 0}, {0, 0, 3}}), {{"-1", "2", "0"}}},
        {"least multiplier", MatrixOf({{6, 4, 2}}), {{"-2", "3", "0"}, {"-1", "0", "3"}}},
        {"tall", MatrixOf({{1, 2}, {2, 4}, {3, 6}}), {{"-2", "1"}}},
        {"a leading zero column", MatrixOf({{0, 1}}), {{"1", "0"}}},
        {"zero: the unit vectors", Zero(2, 3), {{"1", "0", "0"}, {"0", "1", "0"}, {"0", "0", "1"}}},
        {"full column rank: empty", MatrixOf({{1, 2}, {3, 4}, {5, 6}}), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kv::ExactNullSpace(c.m), c.basis);
        EXPECT_EQ(RefKernel(BigPart(c.m)), c.basis);
    }
}

TEST(ExactNullSpace, AgreesWithTheTextbookBasis) {
    for (const auto& m : SmallShapes(5)) {
        SCOPED_TRACE(::testing::PrintToString(m));
        const auto basis = kv::ExactNullSpace(m);
        EXPECT_EQ(basis, RefKernel(BigPart(m)));
        EXPECT_EQ(basis.size(), m.Cols - static_cast<std::size_t>(kvtest::RefRank(m)));
        for (const auto& v : basis) {
            EXPECT_TRUE(AnnihilatedBy(BigPart(m), v));
        }
    }
}

// Everything the general solution promises, decided by the references:
// ExactSolve's answer as the particular solution, the free columns of a's
// RREF, the kernel as the fundamental system, and a x = b for a combination.
void ExpectGeneralSolution(const TMatrix& a, const TMatrix& b) {
    const kv::GeneralSolution g = kv::ExactGeneralSolve(a, b);
    const kv::ExactSolution s = kv::ExactSolve(a, b);
    EXPECT_EQ(g.kind, s.kind);
    EXPECT_EQ(g.rank, s.rank);
    EXPECT_EQ(g.particular, s.x);
    const auto pivots = kvtest::RefRref(BigPart(a)).second;
    std::vector<int> free;
    for (std::size_t c = 0; c < a.Cols; ++c) {
        if (std::find(pivots.begin(), pivots.end(), c) == pivots.end()) {
            free.push_back(static_cast<int>(c) + 1);
        }
    }
    EXPECT_EQ(g.freeColumns, free);
    if (g.kind != Kind::Many) {
        EXPECT_TRUE(g.basis.empty());
        return;
    }
    ASSERT_EQ(g.basis, RefKernel(BigPart(a)));
    // x0 + 1 v1 - 2 v2 + 3 v3 ... solves a x = b.
    auto [l, x] = kvtest::ClearDenominators(g.particular);
    for (std::size_t i = 0; i < g.basis.size(); ++i) {
        const Big t = (i % 2 == 0 ? 1 : -1) * static_cast<int>(i + 1);
        const auto v = kvtest::Bigs(g.basis[i]);
        for (std::size_t c = 0; c < x.size(); ++c) {
            x[c] += l * t * v[c];
        }
    }
    std::vector<Big> rhs;
    for (std::size_t r = 0; r < b.Rows; ++r) {
        rhs.push_back(b.Grid[r][0]);
    }
    EXPECT_TRUE(kvtest::TimesEquals(BigPart(a), x, l, rhs));
}

TEST(ExactGeneralSolve, EachKind) {
    struct Case {
        const char* name;
        TMatrix a;
        TMatrix b;
        Kind kind;
        std::vector<int> freeColumns;
        Vectors basis;
    } cases[] = {
        {"unique", MatrixOf({{2, 1}, {1, 3}}), Column({3, 5}), Kind::Unique, {}, {}},
        {"none", MatrixOf({{1, 2}, {2, 4}}), Column({1, 0}), Kind::None, {2}, {}},
        {"many, wide",
         MatrixOf({{1, 2, 3}, {4, 5, 6}}),
         Column({6, 15}),
         Kind::Many,
         {3},
         {{"1", "-2", "1"}}},
        {"many, tall",
         MatrixOf({{1, 2}, {2, 4}, {3, 6}}),
         Column({1, 2, 3}),
         Kind::Many,
         {2},
         {{"-2", "1"}}},
        {"none, tall", MatrixOf({{1, 0}, {0, 1}, {1, 1}}), Column({1, 1, 0}), Kind::None, {}, {}},
        {"zero matrix, zero b",
         Zero(2, 2),
         Column({0, 0}),
         Kind::Many,
         {1, 2},
         {{"1", "0"}, {"0", "1"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const kv::GeneralSolution g = kv::ExactGeneralSolve(c.a, c.b);
        EXPECT_EQ(g.kind, c.kind);
        EXPECT_EQ(g.freeColumns, c.freeColumns);
        EXPECT_EQ(g.basis, c.basis);
        ExpectGeneralSolution(c.a, c.b);
    }
}

TEST(ExactGeneralSolve, AgreesWithTheReferences) {
    kvtest::Gen g(kvtest::SeedOf("general"));
    for (const auto& a : SmallShapes(6, 3)) {
        // b of small entries, or a's own first column so that many are
        // consistent.
        TMatrix b = kvtest::Shaped(
            a.Rows, 1, [&](std::size_t, std::size_t) { return kvtest::Between(g, -3, 3); });
        SCOPED_TRACE(::testing::PrintToString(a));
        ExpectGeneralSolution(a, b);
        for (std::size_t r = 0; r < a.Rows; ++r) {
            b.Grid[r][0] = a.Grid[r][0];
        }
        ExpectGeneralSolution(a, b);
    }
}

// ---------------------------------------------------------------- powers

TEST(ExactPower, HandWorked) {
    constexpr std::int64_t big = std::numeric_limits<std::int64_t>::max();
    struct Case {
        const char* name;
        TMatrix m;
        std::int64_t k;
        Strings power;
    } cases[] = {
        {"Fibonacci", MatrixOf({{1, 1}, {1, 0}}), 10, {"89", "55", "55", "34"}},
        {"A^0 of the zero matrix is I", Zero(2, 2), 0, {"1", "0", "0", "1"}},
        {"A^0 of any matrix is I", MatrixOf({{Min, 3}, {4, Max}}), 0, {"1", "0", "0", "1"}},
        {"A^1", MatrixOf({{Min, 3}, {4, Max}}), 1, {"-2147483648", "3", "4", "2147483647"}},
        {"zero matrix, huge k: the bound is 0", Zero(2, 2), big, {"0", "0", "0", "0"}},
        {"-1, huge odd k: the bound is 1", MatrixOf({{-1}}), big, {"-1"}},
        {"lowest cubed", MatrixOf({{Min}}), 3, {"-9903520314283042199192993792"}},
        {"identity, huge k: the bound is 1", Identity(2), big, {"1", "0", "0", "1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kv::ExactPower(c.m, c.k), c.power);
    }
}

TEST(ExactPower, AgreesWithRepeatedProducts) {
    for (const auto& m : SmallSquares(7, 4)) {
        for (std::int64_t k = 0; k <= 6; ++k) {
            SCOPED_TRACE(::testing::PrintToString(m) + " ^ " + std::to_string(k));
            std::vector<Big> flat;
            for (const auto& row : kvtest::RefPower(BigPart(m), k)) {
                flat.insert(flat.end(), row.begin(), row.end());
            }
            EXPECT_EQ(kv::ExactPower(m, k), Texts(flat));
        }
    }
}

// The bound m R^(k-1) (m the largest |a_ij|, R the least of the largest row
// and column sums) against a million bits an entry and 2^27 bits in all, on
// both sides of each; the refusals come before any work (the huge exponents
// would never finish, the large ones would take gigabytes).
TEST(ExactPower, RefusesAnAnswerPastItsBudget) {
    constexpr std::int64_t big = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t mega = std::int64_t{1} << 20;
    const auto twos = [](int n) {
        return kvtest::Shaped(n, n, [](std::size_t, std::size_t) { return 2; });
    };
    const TMatrix lowestAlone =
        kvtest::Shaped(100, 100, [](std::size_t r, std::size_t c) { return r + c == 0 ? Min : 0; });
    struct Case {
        const char* name;
        TMatrix m;
        std::int64_t k;
    } refused[] = {
        {"2^(2^20 - 1): a million bits and one", MatrixOf({{2}}), mega - 1},
        {"3^661578 passes a million bits by a bit", MatrixOf({{3}}), 661578},
        {"huge exponent", MatrixOf({{1, 1}, {0, 1}}), big},
        // 2^(31 k) at each of 10^4 entries passes 2^27 bits from k = 433.
        {"one lowest entry at order 100", lowestAlone, 433},
        // (2n)^k / n: 100^2 entries of 7.64 k bits, 30^2 of 5.91 k.
        {"twos at order 100", twos(100), 1757},
        {"twos at order 100, as the window once let through", twos(100), 137179},
        {"twos at order 30", twos(30), 25248},
        {"twos at order 30, as the window once let through", twos(30), 177518},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(kv::ExactPower(c.m, c.k), std::length_error);
    }
    // Just inside.
    EXPECT_EQ(kv::ExactPower(MatrixOf({{3}}), 661577)[0].size(), 315653u);
    const std::string two = kv::ExactPower(MatrixOf({{2}}), mega - 2)[0];
    EXPECT_EQ(two.size(), 315653u);
    EXPECT_EQ(two.back(), '4');
    EXPECT_EQ(kv::ExactPower(lowestAlone, 432)[0].size(), 4032u); // 2^13392
    EXPECT_EQ(kv::ExactPower(Identity(2), big), (Strings{"1", "0", "0", "1"}));
}

// ------------------------------------------------------------ normal forms

// H is in row Hermite form: echelon, pivots positive, the entries above a
// pivot in 0 .. pivot - 1, zero rows last.
bool IsHermite(const std::vector<Big>& h, std::size_t rows, std::size_t cols) {
    std::size_t lastPivot = 0;
    bool zeroRow = false;
    for (std::size_t r = 0; r < rows; ++r) {
        std::size_t c = 0;
        while (c < cols && h[r * cols + c] == 0) {
            ++c;
        }
        if (c == cols) {
            zeroRow = true;
            continue;
        }
        const Big& pivot = h[r * cols + c];
        if (zeroRow || (r > 0 && c <= lastPivot) || pivot < 0) {
            return false;
        }
        for (std::size_t i = 0; i < r; ++i) {
            if (h[i * cols + c] < 0 || h[i * cols + c] >= pivot) {
                return false;
            }
        }
        lastPivot = c;
    }
    return true;
}

Strings RefHermiteTexts(const TMatrix& m) {
    std::vector<Big> flat;
    for (const auto& row : kvtest::RefHermite(BigPart(m))) {
        flat.insert(flat.end(), row.begin(), row.end());
    }
    return Texts(flat);
}

TEST(ExactHermite, HandWorked) {
    struct Case {
        const char* name;
        TMatrix m;
        Strings h;
    } cases[] = {
        {"textbook",
         MatrixOf({{2, 4, 4}, {-6, 6, 12}, {10, -4, -16}}),
         {"2", "4", "4", "0", "6", "0", "0", "0", "12"}},
        {"wide", MatrixOf({{1, 2, 3}, {4, 5, 6}}), {"1", "2", "3", "0", "3", "6"}},
        {"tall: the gcd", MatrixOf({{4}, {6}}), {"2", "0"}},
        {"zero row last", MatrixOf({{0, 0}, {1, 2}}), {"1", "2", "0", "0"}},
        {"negative pivot made positive", MatrixOf({{-3}}), {"3"}},
        {"one row stays", MatrixOf({{4, 6}}), {"4", "6"}},
        {"zero", Zero(2, 3), {"0", "0", "0", "0", "0", "0"}},
        {"lowest entry", MatrixOf({{Min, 0}, {0, Min}}), {"2147483648", "0", "0", "2147483648"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kv::ExactHermite(c.m), c.h);
        EXPECT_EQ(RefHermiteTexts(c.m), c.h);
    }
}

TEST(ExactHermite, AgreesWithEuclidsRowOperations) {
    for (const auto& m : SmallShapes(8)) {
        SCOPED_TRACE(::testing::PrintToString(m));
        const Strings h = kv::ExactHermite(m);
        EXPECT_EQ(h, RefHermiteTexts(m));
        EXPECT_TRUE(IsHermite(kvtest::Bigs(h), m.Rows, m.Cols));
    }
}

TEST(ExactSmith, HandWorked) {
    struct Case {
        const char* name;
        TMatrix m;
        Strings d;
    } cases[] = {
        {"textbook", MatrixOf({{2, 4, 4}, {-6, 6, 12}, {10, -4, -16}}), {"2", "6", "12"}},
        {"coprime diagonal", MatrixOf({{2, 0}, {0, 3}}), {"1", "6"}},
        {"wide", MatrixOf({{1, 2, 3}, {4, 5, 6}}), {"1", "3"}},
        {"tall", MatrixOf({{2}, {4}}), {"2"}},
        {"rank 1: zeros last", MatrixOf({{2, 4}, {4, 8}}), {"2", "0"}},
        {"zero", Zero(2, 3), {"0", "0"}},
        {"lowest entry", MatrixOf({{Min, 0}, {0, Min}}), {"2147483648", "2147483648"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kv::ExactSmith(c.m), c.d);
        EXPECT_EQ(Texts(kvtest::RefSmith(BigPart(c.m))), c.d);
    }
}

TEST(ExactSmith, AgreesWithTheGcdsOfTheMinors) {
    for (const auto& m : SmallShapes(9)) {
        SCOPED_TRACE(::testing::PrintToString(m));
        const Strings d = kv::ExactSmith(m);
        EXPECT_EQ(d, Texts(kvtest::RefSmith(BigPart(m))));
        for (std::size_t i = 0; i + 1 < d.size(); ++i) {
            const Big a(d[i]);
            const Big b(d[i + 1]);
            EXPECT_TRUE(a == 0 ? b == 0 : b % a == 0) << d[i] << " does not divide " << d[i + 1];
        }
    }
}

// ------------------------------------------------------------ eigenvalues

// The whole report against the references: the rational eigenvalues ascending,
// each with the textbook basis of A - lambda I and as many vectors as the
// corank; the other factors ordered, of degree 2 or more, without a rational
// root; the product of everything with its multiplicity the characteristic
// polynomial of Faddeev-LeVerrier; every approximate value the nearest double
// to a root found by Durand-Kerner in 100 digits.
void ExpectEigenAgrees(const TMatrix& m) {
    const BigMatrix a = BigPart(m);
    const std::size_t n = m.Rows;
    const kv::EigenReport report = kv::ExactEigen(m);
    kvtest::BigPoly product{1};
    std::vector<Complex> expected;
    for (std::size_t i = 0; i < report.rational.size(); ++i) {
        const auto& e = report.rational[i];
        const Big lambda(e.value);
        if (i > 0) {
            EXPECT_LT(Big(report.rational[i - 1].value), lambda);
        }
        const BigMatrix shifted = kvtest::Shifted(a, lambda);
        EXPECT_EQ(e.vectors, RefKernel(shifted)) << "lambda = " << e.value;
        EXPECT_EQ(e.vectors.size(), n - kvtest::PivotColumns(shifted).size());
        EXPECT_GE(e.algebraic, static_cast<int>(e.vectors.size()));
        for (const auto& v : e.vectors) {
            EXPECT_TRUE(AnnihilatedBy(a, v, lambda));
        }
        for (int k = 0; k < e.algebraic; ++k) {
            product = kvtest::PolyTimes(product, {1, -lambda});
            expected.emplace_back(lambda.convert_to<double>(), 0.0);
        }
    }
    for (std::size_t i = 0; i < report.otherFactors.size(); ++i) {
        const auto& f = report.otherFactors[i];
        const kvtest::BigPoly p = kvtest::Bigs(f.coeffs);
        ASSERT_GE(p.size(), 3u);
        EXPECT_EQ(p[0], 1);
        if (i > 0) {
            const kvtest::BigPoly q = kvtest::Bigs(report.otherFactors[i - 1].coeffs);
            EXPECT_TRUE(q.size() < p.size() || (q.size() == p.size() && q < p));
        }
        if (p.size() == 3) {
            const Big disc = p[1] * p[1] - 4 * p[2];
            EXPECT_TRUE(disc < 0 || sqrt(disc) * sqrt(disc) != disc) << "reducible quadratic";
        }
        const auto roots = kvtest::RefRoots(p);
        for (const auto& z : roots) {
            if (z.imag() == 0 && z.real() == std::round(z.real())) {
                Big v = 0;
                for (const auto& c : p) {
                    v = v * Big(static_cast<long long>(z.real())) + c;
                }
                EXPECT_NE(v, 0) << "a rational root left in a factor";
            }
        }
        for (int k = 0; k < f.multiplicity; ++k) {
            product = kvtest::PolyTimes(product, p);
            expected.insert(expected.end(), roots.begin(), roots.end());
        }
    }
    EXPECT_EQ(product, kvtest::RefCharPoly(a));
    std::sort(expected.begin(), expected.end(), [](Complex x, Complex y) {
        return x.real() != y.real() ? x.real() < y.real() : x.imag() < y.imag();
    });
    EXPECT_EQ(report.approximate, expected);
}

TEST(ExactEigen, TextbookCases) {
    const double r2 = std::sqrt(2.0);
    const double r3 = std::sqrt(3.0);
    using Rational = std::vector<kv::RationalEigenvalue>;
    using Factors = std::vector<kv::PolyFactor>;
    struct Case {
        const char* name;
        TMatrix m;
        Rational rational;
        Factors factors;
        std::vector<Complex> approximate; // empty: the reference decides alone
    } cases[] = {
        {"defective: algebraic 2, geometric 1",
         MatrixOf({{2, 1}, {0, 2}}),
         {{"2", 2, {{"1", "0"}}}},
         {},
         {{2, 0}, {2, 0}}},
        {"complex: a rotation",
         MatrixOf({{0, -1}, {1, 0}}),
         {},
         {{{"1", "0", "1"}, 1}},
         {{0, -1}, {0, 1}}},
        {"complex: 2 +- i",
         MatrixOf({{2, -1}, {1, 2}}),
         {},
         {{{"1", "-4", "5"}, 1}},
         {{2, -1}, {2, 1}}},
        {"repeated with two eigenvectors",
         MatrixOf({{1, -1, 1}, {-1, 1, -1}, {1, -1, 1}}),
         {{"0", 2, {{"1", "1", "0"}, {"-1", "0", "1"}}}, {"3", 1, {{"1", "-1", "1"}}}},
         {},
         {{0, 0}, {0, 0}, {3, 0}}},
        {"zero",
         Zero(3, 3),
         {{"0", 3, {{"1", "0", "0"}, {"0", "1", "0"}, {"0", "0", "1"}}}},
         {},
         {{0, 0}, {0, 0}, {0, 0}}},
        {"identity",
         Identity(3),
         {{"1", 3, {{"1", "0", "0"}, {"0", "1", "0"}, {"0", "0", "1"}}}},
         {},
         {{1, 0}, {1, 0}, {1, 0}}},
        {"irrational real: +- sqrt 2",
         MatrixOf({{0, 2}, {1, 0}}),
         {},
         {{{"1", "0", "-2"}, 1}},
         {{-r2, 0}, {r2, 0}}},
        {"a rational root beside a complex pair",
         MatrixOf({{1, 2, 0}, {-2, 1, 0}, {0, 0, 5}}),
         {{"5", 1, {{"0", "0", "1"}}}},
         {{{"1", "-2", "5"}, 1}},
         {{1, -2}, {1, 2}, {5, 0}}},
        {"an irreducible cubic, three real roots",
         MatrixOf({{0, 0, -1}, {1, 0, 3}, {0, 1, 0}}),
         {},
         {{{"1", "0", "-3", "1"}, 1}},
         {}},
        // x^4 + 5x^2 + 6 = (x^2 + 2)(x^2 + 3): real parts exactly 0.
        {"two imaginary pairs",
         MatrixOf({{0, 0, 0, -6}, {1, 0, 0, 0}, {0, 1, 0, -5}, {0, 0, 1, 0}}),
         {},
         {{{"1", "0", "2"}, 1}, {{"1", "0", "3"}, 1}},
         {{0, -r3}, {0, -r2}, {0, r2}, {0, r3}}},
        {"a repeated complex factor",
         MatrixOf({{0, -1, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, -1}, {0, 0, 1, 0}}),
         {},
         {{{"1", "0", "1"}, 2}},
         {{0, -1}, {0, -1}, {0, 1}, {0, 1}}},
        {"one by one", MatrixOf({{-7}}), {{"-7", 1, {{"1"}}}}, {}, {{-7, 0}}},
        {"limits, ascending",
         MatrixOf({{Max, 0}, {0, Min}}),
         {{"-2147483648", 1, {{"0", "1"}}}, {"2147483647", 1, {{"1", "0"}}}},
         {},
         {{Min, 0}, {Max, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const kv::EigenReport r = kv::ExactEigen(c.m);
        ASSERT_EQ(r.rational.size(), c.rational.size());
        for (std::size_t i = 0; i < c.rational.size(); ++i) {
            EXPECT_EQ(r.rational[i].value, c.rational[i].value);
            EXPECT_EQ(r.rational[i].algebraic, c.rational[i].algebraic);
            EXPECT_EQ(r.rational[i].vectors, c.rational[i].vectors);
        }
        ASSERT_EQ(r.otherFactors.size(), c.factors.size());
        for (std::size_t i = 0; i < c.factors.size(); ++i) {
            EXPECT_EQ(r.otherFactors[i].coeffs, c.factors[i].coeffs);
            EXPECT_EQ(r.otherFactors[i].multiplicity, c.factors[i].multiplicity);
        }
        if (!c.approximate.empty()) {
            EXPECT_EQ(r.approximate, c.approximate);
        }
        for (const auto& z : r.approximate) {
            EXPECT_FALSE(std::signbit(z.imag()) && z.imag() == 0) << "-0 in an imaginary part";
        }
        ExpectEigenAgrees(c.m);
    }
}

TEST(ExactEigen, AgreesWithTheReferences) {
    std::vector<TMatrix> cases = SmallSquares(10, 5, 4);
    for (const auto& b : SmallSquares(11, 2, 3)) {
        cases.push_back(Repeated(b, 2));
    }
    for (const auto& m : cases) {
        SCOPED_TRACE(::testing::PrintToString(m));
        ExpectEigenAgrees(m);
    }
}

// Blocks down the diagonal.
TMatrix Diagonal(const std::vector<TMatrix>& blocks) {
    int n = 0;
    for (const auto& b : blocks) {
        n += b.Rows;
    }
    TMatrix m = kvtest::Shaped(n, n, [](std::size_t, std::size_t) { return 0; });
    std::size_t at = 0;
    for (const auto& b : blocks) {
        for (std::size_t r = 0; r < b.Rows; ++r) {
            for (std::size_t c = 0; c < b.Cols; ++c) {
                m.Grid[at + r][at + c] = b.Grid[r][c];
            }
        }
        at += b.Rows;
    }
    return m;
}

// The companion matrix of the monic x^n + c[0] x^(n-1) + ... + c[n-1].
TMatrix Companion(const std::vector<std::int32_t>& c) {
    const std::size_t n = c.size();
    return kvtest::Shaped(static_cast<int>(n), static_cast<int>(n),
                          [&](std::size_t r, std::size_t col) {
                              if (r == 0) {
                                  return -c[col];
                              }
                              return col + 1 == r ? 1 : 0;
                          });
}

// Where seeded roots are weakest: a root of multiplicity 20 beside irrational
// ones, an irreducible factor three times over, the clustered roots of a
// perturbed Wilkinson polynomial, and two real roots 1e-50 apart that no
// double seed can tell apart (arb's own iteration has to take over).
TEST(ExactEigen, RepeatedAndClusteredRoots) {
    const TMatrix jordan = kvtest::Shaped(
        20, 20, [](std::size_t r, std::size_t c) { return r == c || r + 1 == c ? 1 : 0; });
    // diag(1 .. 20), 1 above it, 1 in the corner: prod (x - i) - 1.
    const TMatrix wilkinson = kvtest::Shaped(20, 20, [](std::size_t r, std::size_t c) {
        return r == c ? static_cast<int>(r) + 1 : (r + 1 == c || (r == 19 && c == 0)) ? 1 : 0;
    });
    std::vector<std::int32_t> cluster(20, 0); // x^20 - 2 (32767 x - 1)^2
    cluster[17] = -2 * 32767 * 32767;
    cluster[18] = 4 * 32767;
    cluster[19] = -2;
    const TMatrix cube = Companion({0, 0, -2});
    struct Case {
        const char* name;
        TMatrix m;
    } cases[] = {
        {"(x - 1)^20 (x^2 - 2) (x^3 - 2)", Diagonal({jordan, Companion({0, -2}), cube})},
        {"(x^3 - 2)^3 (x^2 + 1)^2",
         Diagonal({cube, cube, cube, Companion({0, 1}), Companion({0, 1})})},
        {"Wilkinson, perturbed", wilkinson},
        {"two roots 1e-50 apart", Companion(cluster)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectEigenAgrees(c.m);
    }
}

// ------------------------------------------------ Cramer, cofactors, Laplace

std::vector<Big> RefCramer(const TMatrix& a, const TMatrix& b) {
    std::vector<Big> d;
    for (std::size_t i = 0; i < a.Rows; ++i) {
        d.push_back(kvtest::BigCramerNumerator(a, b, i));
    }
    return d;
}

TEST(ExactCramer, HandWorked) {
    struct Case {
        const char* name;
        TMatrix a;
        TMatrix b;
        const char* d;
        Strings di;
    } cases[] = {
        {"two by two", MatrixOf({{2, 1}, {1, 3}}), Column({3, 5}), "5", {"4", "7"}},
        {"D = 0, inconsistent: the D_i are not 0",
         MatrixOf({{1, 2}, {2, 4}}),
         Column({1, 0}),
         "0",
         {"4", "-2"}},
        {"D = 0, consistent", MatrixOf({{1, 2}, {2, 4}}), Column({3, 6}), "0", {"0", "0"}},
        {"D = 0, rank 1 of 3",
         MatrixOf({{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}),
         Column({1, 2, 3}),
         "0",
         {"0", "0", "0"}},
        {"one by one, D = 0", MatrixOf({{0}}), Column({5}), "0", {"5"}},
        {"one by one", MatrixOf({{4}}), Column({6}), "4", {"6"}},
        {"limits",
         MatrixOf({{Min, Max}, {Max, Min}}),
         Column({Min, Max}),
         "4294967295",
         {RefCramer(MatrixOf({{Min, Max}, {Max, Min}}), Column({Min, Max}))[0].str(),
          RefCramer(MatrixOf({{Min, Max}, {Max, Min}}), Column({Min, Max}))[1].str()}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const kv::CramerWork w = kv::ExactCramer(c.a, c.b);
        EXPECT_EQ(w.d, c.d);
        EXPECT_EQ(w.di, c.di);
        EXPECT_EQ(w.di, Texts(RefCramer(c.a, c.b)));
    }
}

// Square matrices of every rank class the adjugate treats apart: invertible,
// corank 1 (adj A of rank 1) and corank 2 (adj A = 0).
std::vector<TMatrix> CoranksZeroOneTwo(unsigned seed) {
    kvtest::Gen g(seed);
    std::vector<TMatrix> out;
    for (int n = 1; n <= 6; ++n) {
        for (int deficit = 0; deficit <= std::min(2, n); ++deficit) {
            for (int rep = 0; rep < 3; ++rep) {
                out.push_back(deficit == 0 ? kvtest::SmallEntries(n, g)
                                           : kvtest::RankDeficient(n, deficit, g));
            }
        }
    }
    return out;
}

TEST(ExactCramer, AgreesWithTheDeterminants) {
    kvtest::Gen g(kvtest::SeedOf("cramer"));
    for (const auto& a : CoranksZeroOneTwo(12)) {
        const TMatrix b = kvtest::Shaped(
            a.Rows, 1, [&](std::size_t, std::size_t) { return kvtest::Between(g, -1000, 1000); });
        SCOPED_TRACE(::testing::PrintToString(a));
        const kv::CramerWork w = kv::ExactCramer(a, b);
        EXPECT_EQ(w.d, kvtest::BareissDet(kvtest::BigBlock(a, a.Rows)).str());
        EXPECT_EQ(w.di, Texts(RefCramer(a, b)));
    }
}

TEST(ExactCofactors, HandWorked) {
    struct Case {
        const char* name;
        TMatrix m;
        Strings c;
    } cases[] = {
        {"order 1: the empty minor", MatrixOf({{5}}), {"1"}},
        {"order 1, singular", MatrixOf({{0}}), {"1"}},
        {"two by two", MatrixOf({{1, 2}, {3, 4}}), {"4", "-3", "-2", "1"}},
        {"corank 1 of 2", MatrixOf({{1, 2}, {2, 4}}), {"4", "-2", "-2", "1"}},
        {"corank 1 of 3",
         MatrixOf({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}),
         {"-3", "6", "-3", "6", "-12", "6", "-3", "6", "-3"}},
        {"corank 2: all 0",
         MatrixOf({{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}),
         {"0", "0", "0", "0", "0", "0", "0", "0", "0"}},
        {"textbook",
         MatrixOf({{2, 0, 1}, {1, 3, 2}, {1, 1, 2}}),
         {"4", "0", "-2", "1", "3", "-2", "-3", "-3", "6"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kv::ExactCofactors(c.m), c.c);
        if (c.m.Rows > 1) {
            EXPECT_EQ(Texts(kvtest::RefCofactors(BigPart(c.m))), c.c);
        }
    }
}

TEST(ExactCofactors, AgreesWithTheMinors) {
    std::vector<TMatrix> cases = CoranksZeroOneTwo(13);
    kvtest::Gen g(kvtest::SeedOf("cofactors"));
    for (int n = 2; n <= 5; ++n) {
        cases.push_back(kvtest::UniformEntries(n, g));
    }
    for (const auto& m : cases) {
        if (m.Rows < 2) {
            continue;
        }
        SCOPED_TRACE(::testing::PrintToString(m));
        EXPECT_EQ(kv::ExactCofactors(m), Texts(kvtest::RefCofactors(BigPart(m))));
    }
}

TEST(LaplaceLine, MostZerosRowsFirstThenLowerIndex) {
    struct Case {
        const char* name;
        TMatrix m;
        bool isRow;
        int index;
    } cases[] = {
        {"no zeros: row 1", MatrixOf({{1, 2}, {3, 4}}), true, 1},
        {"zero matrix: row 1", Zero(3, 3), true, 1},
        {"a column has the most", MatrixOf({{1, 0, 3}, {4, 0, 6}, {7, 8, 9}}), false, 2},
        {"a later row has the most", MatrixOf({{1, 2, 3}, {4, 5, 6}, {0, 0, 7}}), true, 3},
        {"row ties column: the row", MatrixOf({{1, 0, 3}, {0, 5, 0}, {7, 0, 9}}), true, 2},
        {"rows tie: the lower", MatrixOf({{0, 0, 1}, {2, 3, 4}, {0, 0, 5}}), true, 1},
        {"columns tie: the lower",
         MatrixOf({{1, 0, 2, 3}, {4, 0, 5, 6}, {7, 8, 0, 9}, {1, 2, 0, 3}}), false, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const kv::ExpansionLine line = kv::LaplaceLine(c.m);
        EXPECT_EQ(line.isRow, c.isRow);
        EXPECT_EQ(line.index, c.index);
    }
}

// ------------------------------------------------------------ contracts

TEST(AlgebraLayer, ShapesThatDoNotFitThrow) {
    const TMatrix wide = MatrixOf({{1, 2, 3}, {4, 5, 6}});
    const TMatrix square = MatrixOf({{1, 2}, {3, 4}});
    const TMatrix none = kvtest::Marked(0, 0);
    const TMatrix noCols = kvtest::Marked(3, 0);
    const std::function<void()> calls[] = {
        [&] { kv::ExactCharPoly(wide); },
        [&] { kv::ExactCharPoly(none); },
        [&] { kv::ExactMinPoly(wide); },
        [&] { kv::ExactRref(none); },
        [&] { kv::ExactRref(noCols); },
        [&] { kv::ExactNullSpace(none); },
        [&] { kv::ExactGeneralSolve(none, Column({1})); },
        [&] {
            kv::ExactGeneralSolve(wide, Column({1, 2, 3}));
        },
        [&] { kv::ExactPower(wide, 2); },
        [&] { kv::ExactPower(square, -1); },
        [&] { kv::ExactHermite(none); },
        [&] { kv::ExactSmith(noCols); },
        [&] { kv::ExactEigen(wide); },
        [&] {
            kv::ExactCramer(wide, Column({1, 2}));
        },
        [&] {
            kv::ExactCramer(square, Column({1, 2, 3}));
        },
        [&] { kv::ExactCramer(square, square); },
        [&] { kv::ExactCofactors(wide); },
        [&] { kv::ExactCofactors(none); },
        [&] { kv::LaplaceLine(MatrixOf({{1}})); },
        [&] { kv::LaplaceLine(wide); },
    };
    for (std::size_t i = 0; i < std::size(calls); ++i) {
        SCOPED_TRACE("call " + std::to_string(i));
        EXPECT_THROW(calls[i](), std::invalid_argument);
    }
}

// Only Rows x Cols counts: the marker values outside must not leak in.
TEST(AlgebraLayer, ReadsOnlyInsideTheSize) {
    TMatrix m = kvtest::Marked(2, 2);
    m.Grid[0][0] = 2;
    m.Grid[0][1] = 1;
    m.Grid[1][0] = 0;
    m.Grid[1][1] = 2;
    TMatrix b = kvtest::Marked(2, 1);
    b.Grid[0][0] = 3;
    b.Grid[1][0] = 4;
    EXPECT_EQ(kv::ExactCharPoly(m), (Strings{"1", "-4", "4"}));
    EXPECT_EQ(kv::ExactMinPoly(m), (Strings{"1", "-4", "4"}));
    EXPECT_EQ(kv::ExactPower(m, 2), (Strings{"4", "4", "0", "4"}));
    EXPECT_EQ(kv::ExactHermite(m), (Strings{"2", "1", "0", "2"}));
    EXPECT_EQ(kv::ExactSmith(m), (Strings{"1", "4"}));
    EXPECT_EQ(kv::ExactCofactors(m), (Strings{"2", "0", "-1", "2"}));
    EXPECT_EQ(kv::ExactCramer(m, b).di, (Strings{"2", "8"}));
    EXPECT_EQ(kv::ExactNullSpace(m), Vectors{});
    EXPECT_EQ(kv::ExactEigen(m).rational.size(), 1u);
    EXPECT_EQ(kv::LaplaceLine(m).index, 2);
}

// The windows call the layer from worker threads, several at once when a newer
// request supersedes an older one: the answers must not depend on that.
TEST(AlgebraLayer, SameAnswersFromConcurrentThreads) {
    kvtest::Gen g(kvtest::SeedOf("threads"));
    std::vector<TMatrix> matrices;
    for (int i = 0; i < 6; ++i) {
        matrices.push_back(kvtest::SmallEntries(6 + i, g));
    }
    matrices.push_back(MatrixOf({{0, 0, 0, -6}, {1, 0, 0, 0}, {0, 1, 0, -5}, {0, 0, 1, 0}}));
    std::vector<kv::EigenReport> eigen;
    std::vector<Strings> hermite;
    for (const auto& m : matrices) {
        eigen.push_back(kv::ExactEigen(m));
        hermite.push_back(kv::ExactHermite(m));
    }
    const auto same = [](const kv::EigenReport& x, const kv::EigenReport& y) {
        if (x.approximate != y.approximate || x.rational.size() != y.rational.size() ||
            x.otherFactors.size() != y.otherFactors.size()) {
            return false;
        }
        for (std::size_t i = 0; i < x.rational.size(); ++i) {
            if (x.rational[i].value != y.rational[i].value ||
                x.rational[i].vectors != y.rational[i].vectors) {
                return false;
            }
        }
        for (std::size_t i = 0; i < x.otherFactors.size(); ++i) {
            if (x.otherFactors[i].coeffs != y.otherFactors[i].coeffs) {
                return false;
            }
        }
        return true;
    };
    std::vector<int> agree(matrices.size(), 0);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < matrices.size(); ++t) {
        threads.emplace_back([&, t] {
            bool ok = true;
            for (int rep = 0; rep < 10; ++rep) {
                const std::size_t k = (t + static_cast<std::size_t>(rep)) % matrices.size();
                ok = ok && same(kv::ExactEigen(matrices[k]), eigen[k]) &&
                     kv::ExactHermite(matrices[k]) == hermite[k];
            }
            agree[t] = ok ? 1 : 0;
        });
    }
    for (auto& th : threads) {
        th.join();
    }
    EXPECT_EQ(agree, std::vector<int>(matrices.size(), 1));
}

} // namespace
