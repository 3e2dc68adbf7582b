#include "exact/generate.h"

#include "exact/algebra.h"
#include "exact/flintwrap.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <numeric>
#include <optional>
#include <random>
#include <stdexcept>

namespace kv {

using detail::Int;
using detail::IntMatrix;

namespace {

// The exercises, step by step (every random number comes from Dice below).
//
// What an exercise must look like, and how each generator gets there:
// - no zero row or column and no two proportional rows or columns, except
//   where the rank forces them (rank 0 or 1) or the bound leaves too few
//   directions;
// - entries spread over the range: the largest |entry| at least half the
//   bound and, from bound 4 up, fewer than half of them in -1 .. 1.
//
// - A rank r < min(rows, cols), or det 0 (rank n - 1): r basis rows R and
//   the other rows c R, each c with two or three nonzero coefficients +-1
//   (+-2 once the directions of +-1 run out), no c proportional to another.
//   As R has rank r, c -> c R is one-to-one: no row is zero or proportional
//   to another because no c is. The columns are L R_j with L = [I; the c]
//   one-to-one, so a column is zero or proportional to another exactly when
//   R's are: R is drawn column by column, each entry uniform in the interval
//   that keeps every partial sum c R_j inside the bound (0 always is), the
//   rows in a fresh random order per column, a column redrawn while it is
//   zero or proportional to an earlier one. R without full rank, or a
//   matrix whose entries do not spread, is drawn again; the unitriangular start (RankStart) mixed
//   stays as the fallback. The rows are shuffled at the end.
// - A rank equal to min(rows, cols) is the same with no or fewer c rows.
// - GenerateWithDet, det != 0, |det| up to Reach: the digit block of det
//   (DigitBlock: |det| written in the least base z <= maxAbs whose reach
//   covers it), then Mix until the entries spread, at least 4 rounds. Each
//   move of Mix is its own inverse's mirror and one outside the bound is
//   refused, so the walk settles to every matrix of the determinant in the
//   bound alike.
// - |det| past Reach, up to LargestDet: a search (SearchDet) from random
//   matrices changing one entry at a time, led by the cofactors (det is
//   linear in each entry); refused, saying the reach, when it runs out of
//   work. Past order 12 it searches a block of order 8 or 12 and mixes it
//   into an identity; a |det| too large for order 12 is refused there.
// - GenerateSystem: |det| uniform in 1 .. maxAbs (within reach) and its sign
//   by a coin, A as GenerateWithDet builds it, then x uniform in -bx .. bx,
//   bx the lesser of maxSolution and (2^31 - 1) / (n maxAbs), and b = A x.
// Changing any of this changes the matrices a seed gives: the tests hold a
// few of them fixed.

// Uniform integers from the engine's own 64-bit output, by rejection, so the
// same seed gives the same numbers with every standard library.
class Dice {
public:
    explicit Dice(std::uint64_t seed) : gen_(seed) {}

    // 0 .. m - 1, m >= 1: the outputs below 2^64 mod m are drawn again, so
    // that every residue is equally likely.
    std::uint64_t Below(std::uint64_t m) {
        const std::uint64_t reject = (0 - m) % m;
        for (;;) {
            const std::uint64_t x = gen_();
            if (x >= reject) {
                return x % m;
            }
        }
    }
    std::int64_t Between(std::int64_t lo, std::int64_t hi) {
        return lo + static_cast<std::int64_t>(Below(static_cast<std::uint64_t>(hi - lo) + 1));
    }
    bool Coin() { return Below(2) == 1; }
    // A random order of 0 .. count - 1 (Fisher-Yates on our own numbers).
    std::vector<std::size_t> Order(std::size_t count) {
        std::vector<std::size_t> order(count);
        std::iota(order.begin(), order.end(), std::size_t{0});
        for (std::size_t i = count; i > 1; --i) {
            std::swap(order[i - 1], order[static_cast<std::size_t>(Below(i))]);
        }
        return order;
    }

private:
    std::mt19937_64 gen_;
};

using Grid = std::vector<std::vector<std::int64_t>>;

Grid Zeros(std::size_t rows, std::size_t cols) {
    return Grid(rows, std::vector<std::int64_t>(cols, 0));
}

std::optional<GeneratorRefusal> SizeRefusal(int n) {
    if (n < 1 || n > MaxDim) {
        return GeneratorRefusal{GeneratorRefusal::Reason::Size, std::to_string(MaxDim)};
    }
    return std::nullopt;
}

std::optional<GeneratorRefusal> BoundRefusal(int maxAbs) {
    if (maxAbs < 1 || maxAbs > MaxGeneratedEntry) {
        return GeneratorRefusal{GeneratorRefusal::Reason::Bound, std::to_string(MaxGeneratedEntry)};
    }
    return std::nullopt;
}

std::uint64_t Magnitude(std::int64_t v) {
    return v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
}

// ------------------------------------------------------------ the look

// Whether the two lines are proportional: every 2 x 2 minor vanishes (the
// entries are below 2^15, the products below 2^31).
bool Proportional(const std::vector<std::int64_t>& u, const std::vector<std::int64_t>& v) {
    for (std::size_t i = 0; i < u.size(); ++i) {
        for (std::size_t j = i + 1; j < u.size(); ++j) {
            if (u[i] * v[j] != u[j] * v[i]) {
                return false;
            }
        }
    }
    return true;
}

bool IsZero(const std::vector<std::int64_t>& u) {
    return std::all_of(u.begin(), u.end(), [](std::int64_t x) { return x == 0; });
}

// The spread the header promises: the largest |entry| at least half of m,
// and from m = 4 up fewer than half of the entries in -1 .. 1.
bool Spread(const Grid& g, std::int64_t m) {
    std::int64_t largest = 0;
    std::size_t small = 0;
    std::size_t count = 0;
    for (const auto& row : g) {
        for (std::int64_t v : row) {
            largest = std::max(largest, std::abs(v));
            small += std::abs(v) <= 1 ? 1 : 0;
            ++count;
        }
    }
    return 2 * largest >= m && (m < 4 || 2 * small < count);
}

// ---------------------------------------------------- determinant reach

// The largest |det| the digit block below reaches at order n with base z and
// digits in -m .. m: R(1) = m, R(k) = z * R(k - 1) + m, saturated.
std::uint64_t Reach(int n, std::uint64_t z, std::uint64_t m) {
    constexpr std::uint64_t top = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t r = m;
    for (int k = 2; k <= n; ++k) {
        if (r > (top - m) / z) {
            return top;
        }
        r = z * r + m;
    }
    return r;
}

// The largest determinant of an n x n matrix of entries +-1, known for
// n <= 12 (the maximal determinant problem); a matrix of entries in -1 .. 1
// has no larger one, as det is linear in each entry.
constexpr std::uint64_t LargestSignDet[] = {1,   2,    4,     16,    48,     160,
                                            576, 4096, 14336, 73728, 327680, 2985984};

void Largest(Int& out, int n, int maxAbs) {
    Int power;
    fmpz_set_ui(power.get(), static_cast<ulong>(maxAbs));
    if (static_cast<std::size_t>(n) <= std::size(LargestSignDet)) {
        fmpz_pow_ui(power.get(), power.get(), static_cast<ulong>(n));
        fmpz_mul_ui(out.get(), power.get(), LargestSignDet[n - 1]);
        return;
    }
    // floor(sqrt(n^n maxAbs^(2n))).
    fmpz_pow_ui(power.get(), power.get(), static_cast<ulong>(2 * n));
    Int nn;
    fmpz_set_ui(nn.get(), static_cast<ulong>(n));
    fmpz_pow_ui(nn.get(), nn.get(), static_cast<ulong>(n));
    fmpz_mul(out.get(), nn.get(), power.get());
    fmpz_sqrt(out.get(), out.get());
}

// A matrix of determinant det whose entries lie in -m .. m, before mixing:
// first row (x, y1, ..., y(n-1)), below it 1 on the subdiagonal and z on the
// diagonal. Expanding along the first row gives
//   det = x z^(n-1) - y1 z^(n-2) + y2 z^(n-3) - ... ,
// so det is written in base z with digits in -m .. m, the least base that
// reaches |det| chosen to keep the entries small. |det| <= Reach(n, m, m).
Grid DigitBlock(int n, std::int64_t det, std::int64_t m) {
    const std::uint64_t magnitude = Magnitude(det);
    const auto um = static_cast<std::uint64_t>(m);
    std::uint64_t z = 1;
    while (Reach(n, z, um) < magnitude) {
        ++z;
    }
    // Digits from the lowest: t = q z + w with 0 <= w <= m as large as the
    // residue allows, so that q stays within the reach of one order less.
    std::vector<std::int64_t> digits(static_cast<std::size_t>(n), 0);
    std::uint64_t t = magnitude;
    for (int i = n - 1; i >= 1 && t != 0; --i) {
        std::uint64_t w = t;
        if (t > um) {
            w = um - (um - t % z + z) % z;
        }
        t = (t - w) / z;
        digits[static_cast<std::size_t>(i)] = static_cast<std::int64_t>(w);
    }
    digits[0] = static_cast<std::int64_t>(t);
    const std::int64_t sign = det < 0 ? -1 : 1;
    Grid g = Zeros(static_cast<std::size_t>(n), static_cast<std::size_t>(n));
    for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
        // y_i = (-1)^i * digit_i, as the expansion alternates.
        g[0][i] = sign * (i % 2 == 0 ? 1 : -1) * digits[i];
        if (i >= 1) {
            g[i][i - 1] = 1;
            g[i][i] = static_cast<std::int64_t>(z);
        }
    }
    return g;
}

// Row additions r_i += s r_j, the same for columns, a swap of two rows
// together with a swap of two columns, and the negation of a row together
// with a column, drawn at random, `rounds` times 8 rows cols of them; each
// keeps the determinant and the rank, and one that would carry an entry past
// m is skipped.
void Mix(Grid& g, std::int64_t m, Dice& dice, std::size_t rounds = 1) {
    const std::size_t rows = g.size();
    const std::size_t cols = g[0].size();
    const auto pick = [&dice](std::size_t count) {
        return static_cast<std::size_t>(dice.Below(count));
    };
    // Two different indices below count >= 2.
    const auto pair = [&pick](std::size_t count) {
        const std::size_t i = pick(count);
        std::size_t j = pick(count - 1);
        return std::pair{i, j >= i ? j + 1 : j};
    };
    const std::size_t steps = 8 * rows * cols * rounds;
    std::vector<std::int64_t> line;
    for (std::size_t step = 0; step < steps; ++step) {
        const auto kind = dice.Below(4);
        const std::int64_t s = dice.Coin() ? 1 : -1;
        if (kind == 0 && rows >= 2) {
            const auto [i, j] = pair(rows);
            line = g[i];
            bool fits = true;
            for (std::size_t c = 0; c < cols && fits; ++c) {
                line[c] += s * g[j][c];
                fits = std::abs(line[c]) <= m;
            }
            if (fits) {
                g[i] = line;
            }
        } else if (kind == 1 && cols >= 2) {
            const auto [i, j] = pair(cols);
            bool fits = true;
            for (std::size_t r = 0; r < rows && fits; ++r) {
                fits = std::abs(g[r][i] + s * g[r][j]) <= m;
            }
            for (std::size_t r = 0; r < rows && fits; ++r) {
                g[r][i] += s * g[r][j];
            }
        } else if (kind == 2 && rows >= 2 && cols >= 2) {
            const auto [i, j] = pair(rows);
            const auto [k, l] = pair(cols);
            std::swap(g[i], g[j]);
            for (auto& row : g) {
                std::swap(row[k], row[l]);
            }
        } else if (kind == 3) {
            const std::size_t i = pick(rows);
            const std::size_t k = pick(cols);
            for (auto& v : g[i]) {
                v = -v;
            }
            for (auto& row : g) {
                row[k] = -row[k];
            }
        }
    }
}

TMatrix ToMatrix(const Grid& g) {
    TMatrix m;
    m.Rows = static_cast<std::uint8_t>(g.size());
    m.Cols = static_cast<std::uint8_t>(g[0].size());
    for (std::size_t r = 0; r < g.size(); ++r) {
        for (std::size_t c = 0; c < g[r].size(); ++c) {
            m.Grid[r][c] = static_cast<std::int32_t>(g[r][c]);
        }
    }
    return m;
}

IntMatrix ToInt(const Grid& g) {
    IntMatrix a(static_cast<slong>(g.size()), static_cast<slong>(g[0].size()));
    for (std::size_t r = 0; r < g.size(); ++r) {
        for (std::size_t c = 0; c < g[r].size(); ++c) {
            fmpz_set_si(a.at(static_cast<slong>(r), static_cast<slong>(c)), g[r][c]);
        }
    }
    return a;
}

// ---------------------------------------------------------------- rank

// rank rows of an upper unitriangular start, 1 on the diagonal and, row by
// row, uniform entries in -m .. m to its right; the other rows 0.
Grid RankStart(std::size_t rows, std::size_t cols, std::size_t rank, std::int64_t m, Dice& dice) {
    Grid g = Zeros(rows, cols);
    for (std::size_t i = 0; i < rank; ++i) {
        g[i][i] = 1;
        for (std::size_t j = i + 1; j < cols; ++j) {
            g[i][j] = dice.Between(-m, m);
        }
    }
    return g;
}

// The coefficients of the rows beyond the basis: count vectors of length
// rank, none proportional to another; from rank 2 up each has two or three
// nonzero entries so that it is no multiple of one basis row. Rank 1: one
// nonzero multiplier, small enough to leave the basis row room.
Grid DependentCoefficients(std::size_t count, std::size_t rank, std::int64_t m, Dice& dice) {
    Grid out;
    if (rank == 1) {
        const std::int64_t top = std::min<std::int64_t>(m, 3);
        for (std::size_t k = 0; k < count; ++k) {
            std::int64_t c = dice.Between(1, top);
            out.push_back({dice.Coin() ? c : -c});
        }
        return out;
    }
    // Magnitude 1 while the draws find new directions, then 2 (only where
    // the bound leaves a basis entry room for it).
    std::int64_t top = 1;
    while (out.size() < count) {
        std::vector<std::int64_t> c;
        bool fresh = false;
        for (int attempt = 0; attempt < 64 && !fresh; ++attempt) {
            c.assign(rank, 0);
            const std::size_t support = rank >= 3 && dice.Coin() ? 3 : 2;
            const std::vector<std::size_t> order = dice.Order(rank);
            for (std::size_t s = 0; s < support; ++s) {
                const std::int64_t v = dice.Between(1, top);
                c[order[s]] = dice.Coin() ? v : -v;
            }
            fresh = std::none_of(out.begin(), out.end(),
                                 [&c](const auto& d) { return Proportional(c, d); });
        }
        if (!fresh && top < std::min<std::int64_t>(m, 2)) {
            ++top;
            continue;
        }
        out.push_back(c); // fresh, or the directions within the bound ran out
    }
    return out;
}

// One column of R: entries uniform in the intervals that keep every
// partial sum of the dependent rows inside -m .. m.
std::vector<std::int64_t> BasisColumn(const Grid& coefficients, std::size_t rank, std::int64_t m,
                                      Dice& dice) {
    std::vector<std::int64_t> v(rank, 0);
    std::vector<std::int64_t> sums(coefficients.size(), 0);
    for (std::size_t i : dice.Order(rank)) {
        std::int64_t lo = -m;
        std::int64_t hi = m;
        for (std::size_t k = 0; k < coefficients.size(); ++k) {
            const std::int64_t c = coefficients[k][i];
            if (c == 0) {
                continue;
            }
            // |sums + c v| <= m: v between (-m - sums) / c and (m - sums) / c.
            std::int64_t a = -m - sums[k];
            std::int64_t b = m - sums[k];
            if (c < 0) {
                std::swap(a, b);
                a = -a;
                b = -b;
            }
            const std::int64_t ac = std::abs(c);
            // ceil(a / ac) and floor(b / ac); a <= 0 <= b.
            lo = std::max(lo, -((-a) / ac));
            hi = std::min(hi, b / ac);
        }
        v[i] = dice.Between(lo, hi);
        for (std::size_t k = 0; k < coefficients.size(); ++k) {
            sums[k] += coefficients[k][i] * v[i];
        }
    }
    return v;
}

Grid RankMatrix(std::size_t rows, std::size_t cols, std::size_t rank, std::int64_t m, Dice& dice) {
    if (rank == 0) {
        return Zeros(rows, cols);
    }
    const Grid c = DependentCoefficients(rows - rank, rank, m, dice);
    std::optional<Grid> plain; // of rank r, but its entries not spread
    for (int attempt = 0; attempt < 64; ++attempt) {
        Grid basisColumns; // R by columns
        for (std::size_t j = 0; j < cols; ++j) {
            // A fresh direction, or else the first nonzero column drawn.
            std::vector<std::int64_t> v;
            std::vector<std::int64_t> nonzero;
            for (int tries = 0; tries < 64; ++tries) {
                v = BasisColumn(c, rank, m, dice);
                if (IsZero(v)) {
                    continue;
                }
                if (nonzero.empty()) {
                    nonzero = v;
                }
                if (rank == 1 || std::none_of(basisColumns.begin(), basisColumns.end(),
                                              [&v](const auto& w) { return Proportional(v, w); })) {
                    nonzero = v;
                    break;
                }
            }
            basisColumns.push_back(nonzero.empty() ? v : nonzero);
        }
        Grid g = Zeros(rows, cols);
        for (std::size_t i = 0; i < rank; ++i) {
            for (std::size_t j = 0; j < cols; ++j) {
                g[i][j] = basisColumns[j][i];
            }
        }
        if (static_cast<std::size_t>(fmpz_mat_rank(ToInt(g).get())) != rank) {
            continue;
        }
        for (std::size_t k = 0; k < c.size(); ++k) {
            for (std::size_t j = 0; j < cols; ++j) {
                std::int64_t s = 0;
                for (std::size_t i = 0; i < rank; ++i) {
                    s += c[k][i] * basisColumns[j][i];
                }
                g[rank + k][j] = s;
            }
        }
        Grid shuffled;
        for (std::size_t i : dice.Order(rows)) {
            shuffled.push_back(g[i]);
        }
        if (Spread(shuffled, m)) {
            return shuffled;
        }
        plain = std::move(shuffled);
    }
    if (plain) {
        return *std::move(plain);
    }
    Grid g = RankStart(rows, cols, rank, m, dice);
    Mix(g, m, dice, 4);
    return g;
}

// ---------------------------------------------------------- determinant

// The digit block mixed until its entries spread: at least 4 rounds, at most
// 64 (fewer for large orders, where a round is long and spreads more).
Grid MixedDigitBlock(int n, std::int64_t det, std::int64_t m, Dice& dice) {
    Grid g = DigitBlock(n, det, m);
    Mix(g, m, dice, 4);
    const std::size_t most = std::max<std::size_t>(8, 64 / static_cast<std::size_t>(n));
    for (std::size_t round = 4; round < most && !Spread(g, m); ++round) {
        Mix(g, m, dice);
    }
    return g;
}

// The cofactors of an invertible a: adj(a)^T = det a (a^-1)^T.
void Cofactors(IntMatrix& out, Int& det, const IntMatrix& a) {
    const slong n = fmpz_mat_nrows(a.get());
    IntMatrix inv(n, n);
    Int den;
    fmpz_mat_det(det.get(), a.get());
    fmpz_mat_inv(inv.get(), den.get(), a.get());
    Int scale;
    fmpz_divexact(scale.get(), det.get(), den.get());
    for (slong i = 0; i < n; ++i) {
        for (slong j = 0; j < n; ++j) {
            fmpz_mul(out.at(i, j), inv.at(j, i), scale.get());
        }
    }
}

// A matrix of determinant target with entries in -m .. m, searched for: from
// a random invertible start, each step changes one entry a_ij to v, which
// moves det by (v - a_ij) C_ij. A step that lands on target ends the search;
// otherwise three steps in four take a random one of the changes that bring
// det nearer, the fourth a random change that keeps it nonzero; every 64
// steps without a landing start afresh. Gives up after `budget` steps.
std::optional<Grid> SearchDet(int n, std::int64_t target, std::int64_t m, Dice& dice) {
    const auto un = static_cast<std::size_t>(n);
    const std::size_t budget = std::max<std::size_t>(256, 250000 / (un * un * un));
    Int goal;
    fmpz_set_si(goal.get(), target);
    Grid g;
    IntMatrix a(n, n);
    IntMatrix cof(n, n);
    Int det;
    Int gap;
    Int q;
    Int r;
    Int after;
    struct Change {
        std::size_t i, j;
        std::int64_t v;
    };
    std::vector<Change> nearer;
    for (std::size_t step = 0; step < budget; ++step) {
        if (step % 256 == 0) {
            // Every other start at the corners of the bound, where the
            // large determinants are.
            const bool corners = (step / 256) % 2 == 1;
            do {
                g = Zeros(un, un);
                for (auto& row : g) {
                    for (auto& v : row) {
                        v = corners ? (dice.Coin() ? m : -m) : dice.Between(-m, m);
                    }
                }
                for (std::size_t i = 0; i < un; ++i) {
                    for (std::size_t j = 0; j < un; ++j) {
                        fmpz_set_si(a.at(static_cast<slong>(i), static_cast<slong>(j)), g[i][j]);
                    }
                }
                fmpz_mat_det(det.get(), a.get());
            } while (fmpz_is_zero(det.get()));
        }
        Cofactors(cof, det, a);
        fmpz_sub(gap.get(), goal.get(), det.get());
        nearer.clear();
        for (std::size_t i = 0; i < un; ++i) {
            for (std::size_t j = 0; j < un; ++j) {
                const fmpz* c = cof.at(static_cast<slong>(i), static_cast<slong>(j));
                if (fmpz_is_zero(c)) {
                    continue;
                }
                // The changes nearest gap / c, and the two ends of the
                // bound for a gap that no change inside it closes.
                fmpz_fdiv_qr(q.get(), r.get(), gap.get(), c);
                const std::int64_t a0 = g[i][j];
                std::int64_t ds[4] = {m - a0, -m - a0, 0, 0};
                std::size_t count = 2;
                if (fmpz_cmp_si(q.get(), -2 * m) >= 0 && fmpz_cmp_si(q.get(), 2 * m) <= 0) {
                    ds[count++] = fmpz_get_si(q.get());
                    ds[count++] = fmpz_get_si(q.get()) + 1;
                }
                for (std::size_t k = 0; k < count; ++k) {
                    const std::int64_t d = ds[k];
                    if (d == 0 || std::abs(a0 + d) > m) {
                        continue;
                    }
                    fmpz_set(after.get(), gap.get());
                    fmpz_submul_si(after.get(), c, d);
                    if (fmpz_is_zero(after.get())) {
                        g[i][j] = a0 + d;
                        return g;
                    }
                    if (fmpz_cmpabs(after.get(), gap.get()) < 0) {
                        nearer.push_back({i, j, a0 + d});
                    }
                }
            }
        }
        Change change{};
        if (!nearer.empty() && dice.Below(4) != 0) {
            change = nearer[static_cast<std::size_t>(dice.Below(nearer.size()))];
        } else {
            change = {static_cast<std::size_t>(dice.Below(un)),
                      static_cast<std::size_t>(dice.Below(un)), dice.Between(-m, m)};
        }
        const std::int64_t old = g[change.i][change.j];
        fmpz_set_si(a.at(static_cast<slong>(change.i), static_cast<slong>(change.j)), change.v);
        fmpz_mat_det(det.get(), a.get());
        if (fmpz_is_zero(det.get())) {
            fmpz_set_si(a.at(static_cast<slong>(change.i), static_cast<slong>(change.j)), old);
        } else {
            g[change.i][change.j] = change.v;
        }
    }
    return std::nullopt;
}

std::variant<Grid, GeneratorRefusal> DetMatrix(int n, std::int64_t det, std::int64_t m,
                                               Dice& dice) {
    if (det == 0) {
        if (n == 1) {
            return Zeros(1, 1);
        }
        const auto un = static_cast<std::size_t>(n);
        return RankMatrix(un, un, un - 1, m, dice);
    }
    const std::uint64_t magnitude = Magnitude(det);
    const std::uint64_t reach =
        Reach(n, static_cast<std::uint64_t>(m), static_cast<std::uint64_t>(m));
    if (magnitude <= reach) {
        return MixedDigitBlock(n, det, m, dice);
    }
    Int largest;
    Largest(largest, n, static_cast<int>(m));
    Int asked;
    fmpz_set_ui(asked.get(), magnitude);
    if (fmpz_cmp(asked.get(), largest.get()) > 0) {
        return GeneratorRefusal{GeneratorRefusal::Reason::DetAboveLargest,
                                detail::Text(largest.get()),
                                static_cast<std::size_t>(n) > std::size(LargestSignDet)};
    }
    // Past order 12 a step of the search costs too much: it runs at order 8,
    // then 12, where the determinant fits, and the block found goes into the
    // corner of an identity, mixed into the rest.
    const int largestSearched = static_cast<int>(std::size(LargestSignDet));
    std::optional<Grid> found;
    int k = n;
    if (n <= largestSearched) {
        found = SearchDet(n, det, m, dice);
    } else {
        for (k = 8; k <= largestSearched && !found; k += 4) {
            Largest(largest, k, static_cast<int>(m));
            if (fmpz_cmp(asked.get(), largest.get()) <= 0) {
                found = SearchDet(k, det, m, dice);
            }
        }
        k -= 4;
    }
    if (!found) {
        return GeneratorRefusal{GeneratorRefusal::Reason::DetNotFound, std::to_string(reach)};
    }
    if (k == n) {
        return *std::move(found);
    }
    const auto un = static_cast<std::size_t>(n);
    Grid g = Zeros(un, un);
    for (std::size_t i = 0; i < un; ++i) {
        g[i][i] = 1;
    }
    for (std::size_t i = 0; i < static_cast<std::size_t>(k); ++i) {
        std::copy((*found)[i].begin(), (*found)[i].end(), g[i].begin());
    }
    Mix(g, m, dice, 4);
    return g;
}

} // namespace

std::string RefusalText(const GeneratorRefusal& r) {
    using Reason = GeneratorRefusal::Reason;
    switch (r.reason) {
    case Reason::Size:
        return "Размер матрицы — от 1 до " + r.limit + ".";
    case Reason::Bound:
        return "Наибольший по модулю элемент — от 1 до " + r.limit + ".";
    case Reason::Rank:
        return "Ранг должен быть от 0 до " + r.limit + " — меньшего из размеров.";
    case Reason::Solution:
        return "Наибольшее |xᵢ| решения не может быть отрицательным.";
    case Reason::DetAboveLargest:
        return "Такого определителя нет: при этом порядке и таких элементах он по модулю не "
               "больше " +
               r.limit + (r.hadamard ? " (граница Адамара)." : ".");
    case Reason::DetNotFound:
        return "Такой определитель найти не удалось: любой до " + r.limit +
               " при таких элементах получается всегда, больший — только поиском.";
    }
    return {};
}

std::string LargestDet(int n, int maxAbs) {
    if (SizeRefusal(n) || maxAbs < 1) {
        throw std::invalid_argument("LargestDet: the order must lie in 1 .. 100, the bound >= 1");
    }
    Int largest;
    Largest(largest, n, maxAbs);
    return detail::Text(largest.get());
}

std::string AlwaysMadeDet(int n, int maxAbs) {
    if (SizeRefusal(n) || maxAbs < 1) {
        throw std::invalid_argument(
            "AlwaysMadeDet: the order must lie in 1 .. 100, the bound >= 1");
    }
    const auto m = static_cast<std::uint64_t>(maxAbs);
    return std::to_string(Reach(n, m, m));
}

std::variant<TMatrix, GeneratorRefusal> TryGenerateWithDet(int n, std::int64_t det, int maxAbs,
                                                           std::uint64_t seed) {
    detail::ReleaseCachesAtThreadExit();
    if (auto refusal = SizeRefusal(n)) {
        return *refusal;
    }
    if (auto refusal = BoundRefusal(maxAbs)) {
        return *refusal;
    }
    Dice dice(seed);
    auto made = DetMatrix(n, det, maxAbs, dice);
    if (auto* refusal = std::get_if<GeneratorRefusal>(&made)) {
        return *refusal;
    }
    return ToMatrix(std::get<Grid>(made));
}

std::variant<TMatrix, GeneratorRefusal> TryGenerateWithRank(int rows, int cols, int rank,
                                                            int maxAbs, std::uint64_t seed) {
    detail::ReleaseCachesAtThreadExit();
    if (auto refusal = SizeRefusal(rows) ? SizeRefusal(rows) : SizeRefusal(cols)) {
        return *refusal;
    }
    if (auto refusal = BoundRefusal(maxAbs)) {
        return *refusal;
    }
    if (rank < 0 || rank > std::min(rows, cols)) {
        return GeneratorRefusal{GeneratorRefusal::Reason::Rank,
                                std::to_string(std::min(rows, cols))};
    }
    Dice dice(seed);
    return ToMatrix(RankMatrix(static_cast<std::size_t>(rows), static_cast<std::size_t>(cols),
                               static_cast<std::size_t>(rank), maxAbs, dice));
}

std::variant<GeneratedSystem, GeneratorRefusal>
TryGenerateSystem(int n, int maxAbs, int maxSolution, std::uint64_t seed) {
    detail::ReleaseCachesAtThreadExit();
    if (auto refusal = SizeRefusal(n)) {
        return *refusal;
    }
    if (auto refusal = BoundRefusal(maxAbs)) {
        return *refusal;
    }
    if (maxSolution < 0) {
        return GeneratorRefusal{GeneratorRefusal::Reason::Solution, "0"};
    }
    Dice dice(seed);
    // The determinant first (1 .. maxAbs, either sign), then A, then x.
    std::int64_t det = dice.Between(1, maxAbs);
    if (dice.Coin()) {
        det = -det;
    }
    GeneratedSystem s;
    s.a = ToMatrix(std::get<Grid>(DetMatrix(n, det, maxAbs, dice)));
    // n maxAbs <= 100 * 32767, so even this bound is at least 655.
    const std::int64_t fits = std::numeric_limits<std::int32_t>::max() / (std::int64_t{n} * maxAbs);
    const std::int64_t bound = std::min<std::int64_t>(maxSolution, fits);
    s.x.resize(static_cast<std::size_t>(n));
    for (auto& v : s.x) {
        v = dice.Between(-bound, bound);
    }
    s.b.Rows = static_cast<std::uint8_t>(n);
    s.b.Cols = 1;
    for (std::size_t r = 0; r < static_cast<std::size_t>(n); ++r) {
        std::int64_t sum = 0;
        for (std::size_t c = 0; c < static_cast<std::size_t>(n); ++c) {
            sum += std::int64_t{s.a.Grid[r][c]} * s.x[c];
        }
        s.b.Grid[r][0] = static_cast<std::int32_t>(sum);
    }
    return s;
}

namespace {

template <class T>
T OrThrow(std::variant<T, GeneratorRefusal> made) {
    if (auto* refusal = std::get_if<GeneratorRefusal>(&made)) {
        throw std::invalid_argument(RefusalText(*refusal));
    }
    return std::get<T>(std::move(made));
}

} // namespace

TMatrix GenerateWithDet(int n, std::int64_t det, int maxAbs, std::uint64_t seed) {
    return OrThrow(TryGenerateWithDet(n, det, maxAbs, seed));
}

TMatrix GenerateWithRank(int rows, int cols, int rank, int maxAbs, std::uint64_t seed) {
    return OrThrow(TryGenerateWithRank(rows, cols, rank, maxAbs, seed));
}

std::pair<TMatrix, TMatrix> GenerateSystem(int n, int maxAbs, int maxSolution, std::uint64_t seed) {
    GeneratedSystem s = OrThrow(TryGenerateSystem(n, maxAbs, maxSolution, seed));
    return {s.a, s.b};
}

} // namespace kv
