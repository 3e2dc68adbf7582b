/*
 * Judges hand-written linear algebra exactly, with every comparison made on FLINT rationals
 * instead of floating point. Text fractions and integer matrices are first loaded into FLINT
 * matrices; the row tests, ranks and products then run on those, and the findings go back as text
 * fractions and verdicts. Chain checking compares each matrix with the one before it, first trying
 * to prove the step legal and, failing that, guessing the intended operation and listing the
 * entries that miss it. A separate path turns a typed row operation into tokens, then into a
 * RowOp, which can be applied to a matrix or written out again. Row indices count from 0 in these
 * structures and from 1 in the text.
 */
#include "exact/check.h"

#include "exact/flintwrap.h"
#include "exact/rowformula.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <utility>

namespace kv {

namespace {

using detail::Int;
using detail::IntMatrix;
using detail::Rat;
using detail::RatMatrix;
using detail::RatVector;

// The bounds are tested before the product, so the casts to size_t see positive values, and Load
// can then walk cells without a range check.
void RequireShape(const RationalMatrix& m) {
    if (m.rows < 1 || m.rows > MaxDim || m.cols < 1 || m.cols > MaxDim ||
        m.cells.size() != static_cast<std::size_t>(m.rows) * static_cast<std::size_t>(m.cols)) {
        throw std::invalid_argument("a rational matrix must be 1 x 1 to 100 x 100, row by row");
    }
}

// Cells are read in row order: in a 2 x 3 matrix, cells[3] is row 1, column 0.
RatMatrix Load(const RationalMatrix& m) {
    RequireShape(m);
    RatMatrix out(m.rows, m.cols);
    std::size_t i = 0;
    for (slong r = 0; r < m.rows; ++r) {
        for (slong c = 0; c < m.cols; ++c) {
            detail::SetFraction(out.at(r, c), m.cells[i++]);
        }
    }
    return out;
}

// Integer entries become fractions over 1, taken from just the Rows x Cols part of the grid.
RatMatrix Load(const TMatrix& m) {
    detail::RequireExists(m, "a matrix to check against");
    RatMatrix out(m.Rows, m.Cols);
    for (slong r = 0; r < m.Rows; ++r) {
        for (slong c = 0; c < m.Cols; ++c) {
            fmpq_set_si(out.at(r, c),
                        m.Grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)], 1);
        }
    }
    return out;
}

// The Vec helpers take a row as n consecutive fmpq entries, so v + j is column j.
void VecSet(fmpq* out, const fmpq* v, slong n) {
    for (slong j = 0; j < n; ++j) {
        fmpq_set(out + j, v + j);
    }
}

// out may be v itself, as in ApplyRowOp, but f must not be one of the entries written, or it would
// change halfway through the loop.
void VecScale(fmpq* out, const fmpq* v, slong n, const fmpq* f) {
    for (slong j = 0; j < n; ++j) {
        fmpq_mul(out + j, v + j, f);
    }
}

// out += f * v.
void VecAddMul(fmpq* out, const fmpq* v, slong n, const fmpq* f) {
    for (slong j = 0; j < n; ++j) {
        fmpq_addmul(out + j, v + j, f);
    }
}

// A column vector of the given entries.
RatMatrix LoadColumn(const RationalVector& v) {
    RatMatrix out(static_cast<slong>(v.size()), 1);
    for (std::size_t i = 0; i < v.size(); ++i) {
        detail::SetFraction(out.at(static_cast<slong>(i), 0), v[i]);
    }
    return out;
}

// fmpq_equal compares numerator with numerator and denominator with denominator, so both rows must
// hold reduced fractions.
bool RowsEqual(const fmpq* a, const fmpq* b, slong n) {
    for (slong j = 0; j < n; ++j) {
        if (!fmpq_equal(a + j, b + j)) {
            return false;
        }
    }
    return true;
}

bool IsZeroRow(const fmpq* a, slong n) {
    for (slong j = 0; j < n; ++j) {
        if (!fmpq_is_zero(a + j)) {
            return false;
        }
    }
    return true;
}

// The rank of the rows of every matrix in parts, stacked (all of one width).
slong StackedRank(std::initializer_list<const RatMatrix*> parts) {
    // The width is taken from the first part, so parts must not be empty. CheckStep passes two
    // matrices together to compare row spaces: they are equal exactly when each alone and the
    // stack of both have the same rank.
    slong rows = 0;
    const slong cols = (*parts.begin())->cols();
    for (const RatMatrix* p : parts) {
        rows += p->rows();
    }
    // Each row times the least common multiple of its denominators: the
    // same row space, and FLINT's fraction-free rank.
    IntMatrix whole(rows, cols);
    Int lcm;
    slong at = 0;
    for (const RatMatrix* p : parts) {
        for (slong r = 0; r < p->rows(); ++r, ++at) {
            const fmpq* row = p->row(r);
            // The row (1/2, 2/3) has the lcm 6 and becomes (3, 4). The lcm starts again at 1 for
            // each row, which keeps the integers small.
            fmpz_one(lcm.get());
            for (slong j = 0; j < cols; ++j) {
                fmpz_lcm(lcm.get(), lcm.get(), fmpq_denref(row + j));
            }
            for (slong j = 0; j < cols; ++j) {
                // Dividing before multiplying is exact, because the lcm is a multiple of this
                // denominator.
                fmpz_divexact(whole.at(at, j), lcm.get(), fmpq_denref(row + j));
                fmpz_mul(whole.at(at, j), whole.at(at, j), fmpq_numref(row + j));
            }
        }
    }
    return fmpz_mat_rank(whole.get());
}

// Work space for the row tests of a chain's step, n entries wide.
struct Scratch {
    explicit Scratch(slong width) : n(width), v(width), w(width), row(width) {}
    slong n;
    // Overwritten from test to test: v and w hold the reduced rows of IsCombination, while row
    // holds a candidate or a difference built by GuessRow or SingleOp. IsMultiple leaves row
    // alone, so row may be passed to it as an argument.
    RatVector v, w, row;
    // After IsMultiple returns true, a holds the factor it found; SingleOp reads it before running
    // another test.
    Rat a, b, c, t;
};

// Whether w = a·u + b·v for some a != 0 and any b.
bool IsCombination(const fmpq* u, const fmpq* v, const fmpq* w, Scratch& s) {
    // Elimination in two steps: u is cleared from v and w at its first nonzero column j0, then
    // what is left of v fixes b at its own first nonzero column j1. That leaves one candidate pair
    // (a, b), which is verified on all columns.
    slong j0 = 0;
    while (j0 < s.n && fmpq_is_zero(u + j0)) {
        ++j0;
    }
    if (j0 == s.n) {
        // u = 0: any a will do, and w must be a multiple of v.
        slong j1 = 0;
        while (j1 < s.n && fmpq_is_zero(v + j1)) {
            ++j1;
        }
        // With u and v both zero, the zero row is the one row they can give.
        if (j1 == s.n) {
            return IsZeroRow(w, s.n);
        }
        // For v = (1, 2) and w = (2, 4) this gives b = 2. A zero w gives b = 0 and passes too,
        // since u is zero and a stays free.
        fmpq_div(s.b.get(), w + j1, v + j1);
        for (slong j = 0; j < s.n; ++j) {
            fmpq_mul(s.t.get(), s.b.get(), v + j);
            if (!fmpq_equal(s.t.get(), w + j)) {
                return false;
            }
        }
        return true;
    }
    // v' = v - c·u and w' = w - a0·u vanish at j0.
    fmpq_div(s.c.get(), v + j0, u + j0);
    // a0 is the coefficient of u if v took no part; it is corrected at the end by the share of u
    // that v brings in.
    fmpq_div(s.a.get(), w + j0, u + j0);
    slong j1 = -1;
    for (slong j = 0; j < s.n; ++j) {
        fmpq_mul(s.t.get(), s.c.get(), u + j);
        fmpq_sub(s.v[j], v + j, s.t.get());
        fmpq_mul(s.t.get(), s.a.get(), u + j);
        fmpq_sub(s.w[j], w + j, s.t.get());
        if (j1 < 0 && !fmpq_is_zero(s.v[j])) {
            j1 = j;
        }
    }
    if (j1 < 0) {
        // v is a multiple c·u: the span is u's line.
        if (!IsZeroRow(s.w.get(), s.n)) {
            return false;
        }
        // w = a0·u; with a0 = 0 (w = 0) only u + (-1/c)·v, when v != 0.
        return !fmpq_is_zero(s.a.get()) || !fmpq_is_zero(s.c.get());
    }
    // w' = b·v', so w = (a0 - b·c)·u + b·v.
    fmpq_div(s.b.get(), s.w[j1], s.v[j1]);
    for (slong j = 0; j < s.n; ++j) {
        fmpq_mul(s.t.get(), s.b.get(), s.v[j]);
        if (!fmpq_equal(s.t.get(), s.w[j])) {
            return false;
        }
    }
    // u and v are independent here, so a is unique and must not be 0. With u = (1, 0), v = (1, 1),
    // w = (3, 2): c = 1, a0 = 3, b = 2 and a = 3 - 2 = 1, accepted. With w = (2, 2), a0 = 2 and a
    // = 0: w is just 2·v, and the content of row u would be lost.
    fmpq_mul(s.t.get(), s.b.get(), s.c.get());
    return !fmpq_equal(s.a.get(), s.t.get());
}

// Whether w = a·u for some a != 0.
bool IsMultiple(const fmpq* u, const fmpq* w, Scratch& s) {
    // The first nonzero column of u fixes the factor, and the loop verifies it on the whole row. A
    // zero u gives false, even for a zero w, and so does a w that is 0 at that column, because the
    // factor would have to be 0.
    slong j0 = 0;
    while (j0 < s.n && fmpq_is_zero(u + j0)) {
        ++j0;
    }
    if (j0 == s.n || fmpq_is_zero(w + j0)) {
        return false;
    }
    fmpq_div(s.a.get(), w + j0, u + j0);
    for (slong j = 0; j < s.n; ++j) {
        fmpq_mul(s.t.get(), s.a.get(), u + j);
        if (!fmpq_equal(s.t.get(), w + j)) {
            return false;
        }
    }
    return true;
}

// Whether row t of n is a·m[t] + b·m[s] for another row s of m (a != 0).
bool IsExplained(const RatMatrix& m, const RatMatrix& n, slong t, Scratch& s) {
    // Sources come from m, the matrix before the step, so several rows changed at once are each
    // judged against the old rows. That alone does not prove the step reversible: replacing both
    // R1 and R2 by R1 + R2 explains each row, yet leaves two equal rows. CheckStep therefore
    // compares ranks as well.
    if (IsMultiple(m.row(t), n.row(t), s)) {
        return true;
    }
    for (slong src = 0; src < m.rows(); ++src) {
        if (src != t && IsCombination(m.row(t), m.row(src), n.row(t), s)) {
            return true;
        }
    }
    return false;
}

// Whether n's rows are m's rows in some order.
bool IsPermutation(const RatMatrix& m, const RatMatrix& n) {
    // Each row of m can be matched once, so repeated rows must occur equally often: rows p, p, q
    // against p, q, q fail at the second q. Both matrices must have the same shape.
    std::vector<bool> used(static_cast<std::size_t>(m.rows()), false);
    for (slong r = 0; r < n.rows(); ++r) {
        bool found = false;
        for (slong k = 0; k < m.rows() && !found; ++k) {
            if (!used[static_cast<std::size_t>(k)] && RowsEqual(m.row(k), n.row(r), m.cols())) {
                used[static_cast<std::size_t>(k)] = true;
                found = true;
            }
        }
        if (!found) {
            return false;
        }
    }
    return true;
}

// The value that the most of the given values take, a tie going to the one
// that comes first.
void MostCommon(fmpq* out, const std::vector<const fmpq*>& values) {
    // Quadratic in the number of values, which is at most the number of columns. An empty list
    // leaves out untouched, so callers test for that first.
    std::size_t best = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        std::size_t count = 0;
        for (const fmpq* v : values) {
            count += fmpq_equal(v, values[i]) ? 1 : 0;
        }
        // The strict comparison is what gives a tie to the earlier value: 2, 3, 3, 2 yields 2.
        if (count > best) {
            best = count;
            fmpq_set(out, values[i]);
        }
    }
}

// The columns where candidate differs from got, as misses of row `row`.
std::vector<EntryMiss> RowMisses(const fmpq* candidate, const fmpq* got, slong row, slong n) {
    // Each miss carries the expected value first and the written one second, with row and column
    // counted from 0.
    std::vector<EntryMiss> out;
    for (slong j = 0; j < n; ++j) {
        if (!fmpq_equal(candidate + j, got + j)) {
            out.push_back({static_cast<int>(row), static_cast<int>(j),
                           detail::ToFraction(candidate + j), detail::ToFraction(got + j)});
        }
    }
    return out;
}

slong CountDiffs(const fmpq* a, const fmpq* b, slong n) {
    slong d = 0;
    for (slong j = 0; j < n; ++j) {
        d += fmpq_equal(a + j, b + j) ? 0 : 1;
    }
    return d;
}

// The smaller index becomes the target, so a swap found from either side is reported in the same
// form.
RowOp SwapOp(slong a, slong b) {
    return {RowOp::Kind::Swap, static_cast<int>(std::min(a, b)), static_cast<int>(std::max(a, b)),
            Fraction{"1", "1"}};
}

// The operation on row t that the student most likely meant: t copied, its
// Scale, each AddMultiple onto it by increasing source; the factors those
// the most columns give. Sets step's op and misses when one is found.
void GuessRow(const RatMatrix& m, const RatMatrix& n, slong t, Scratch& s, StepCheck& step) {
    const slong cols = m.cols();
    const fmpq* mt = m.row(t);
    const fmpq* nt = n.row(t);
    // Copying the row unchanged is the first candidate and has no operation. If nothing beats it
    // and it misses by one or two entries, the misses are reported with op left empty.
    slong bestDiffs = CountDiffs(mt, nt, cols);
    std::optional<RowOp> bestOp;
    RatVector best(cols);
    VecSet(best.get(), mt, cols);

    // These pointers lead into quotients, so the list is cleared each time before quotients is
    // filled again.
    std::vector<const fmpq*> values;
    RatVector quotients(cols);
    Rat factor;
    // Judges the candidate currently in s.row. It must be strictly closer than the best so far, so
    // on a tie the copy wins over Scale, Scale over an addition, and a lower source over a higher
    // one.
    const auto consider = [&](const RowOp& op) {
        const slong d = CountDiffs(s.row.get(), nt, cols);
        if (d < bestDiffs) {
            bestDiffs = d;
            bestOp = op;
            VecSet(best.get(), s.row.get(), cols);
        }
    };

    // Each column with a nonzero old entry votes for a scale factor. From (1, 2, 3) to (2, 4, 7)
    // the votes are 2, 2, 7/3; factor 2 predicts (2, 4, 6), and one entry misses.
    values.clear();
    for (slong j = 0; j < cols; ++j) {
        if (!fmpq_is_zero(mt + j)) {
            fmpq_div(quotients[j], nt + j, mt + j);
            values.push_back(quotients[j]);
        }
    }
    if (!values.empty()) {
        MostCommon(factor.get(), values);
        // A factor of 0 is no row operation, and a factor of 1 is the copy already counted.
        if (!fmpq_is_zero(factor.get()) && !fmpq_is_one(factor.get())) {
            VecScale(s.row.get(), mt, cols, factor.get());
            consider(
                {RowOp::Kind::Scale, static_cast<int>(t), -1, detail::ToFraction(factor.get())});
        }
    }
    for (slong src = 0; src < m.rows(); ++src) {
        if (src == t) {
            continue;
        }
        const fmpq* ms = m.row(src);
        values.clear();
        for (slong j = 0; j < cols; ++j) {
            // A column where the source is 0 says nothing about the factor. With target (2, 5, 1),
            // source (1, 2, 3) and result (0, 1, -4), the votes are -2, -2, -5/3; factor -2
            // predicts (0, 1, -5), so only the last entry misses.
            if (!fmpq_is_zero(ms + j)) {
                fmpq_sub(quotients[j], nt + j, mt + j);
                fmpq_div(quotients[j], quotients[j], ms + j);
                values.push_back(quotients[j]);
            }
        }
        if (values.empty()) {
            continue;
        }
        MostCommon(factor.get(), values);
        if (fmpq_is_zero(factor.get())) {
            continue;
        }
        for (slong j = 0; j < cols; ++j) {
            fmpq_mul(s.t.get(), factor.get(), ms + j);
            fmpq_add(s.row[j], mt + j, s.t.get());
        }
        consider({RowOp::Kind::AddMultiple, static_cast<int>(t), static_cast<int>(src),
                  detail::ToFraction(factor.get())});
    }
    // With more than two entries off, the guess is too weak to show, and step keeps neither op nor
    // misses.
    if (bestDiffs >= 1 && bestDiffs <= 2) {
        step.op = bestOp;
        step.misses = RowMisses(best.get(), nt, t, cols);
    }
}

// The single elementary operation that gives n from m, where row t alone
// differs and is explained (IsExplained); nullopt when it takes a Scale and
// an addition at once.
std::optional<RowOp> SingleOp(const RatMatrix& m, const RatMatrix& n, slong t, Scratch& s) {
    const slong cols = m.cols();
    // The target row is known to have changed, so a factor found here cannot be 1.
    if (IsMultiple(m.row(t), n.row(t), s)) {
        return RowOp{RowOp::Kind::Scale, static_cast<int>(t), -1, detail::ToFraction(s.a.get())};
    }
    // An addition leaves the target's own coefficient at 1, so the difference of new and old row
    // must itself be a multiple of another row. If several sources fit, the lowest is reported.
    for (slong j = 0; j < cols; ++j) {
        fmpq_sub(s.row[j], n.row(t) + j, m.row(t) + j);
    }
    for (slong src = 0; src < m.rows(); ++src) {
        if (src != t && IsMultiple(m.row(src), s.row.get(), s)) {
            return RowOp{RowOp::Kind::AddMultiple, static_cast<int>(t), static_cast<int>(src),
                         detail::ToFraction(s.a.get())};
        }
    }
    // For rows (1, 0) and (0, 1), a second row of (1, 2) is 2·R2 + R1: the difference (1, 1) is a
    // multiple of neither row. The step still counts as valid, but has no single operation to
    // name.
    return std::nullopt;
}

// Runs from proof to guesswork: shape, equality, reordering, then rows explained one by one with a
// rank test, and last the likely intention behind a wrong step. The verdict starts as Wrong, so
// each branch has to set a better one only where it has proved it.
StepCheck CheckStep(const RatMatrix& m, const RatMatrix& n) {
    StepCheck step{StepCheck::Verdict::Wrong, std::nullopt, {}};
    if (m.cols() != n.cols()) {
        step.verdict = StepCheck::Verdict::ColumnsChanged;
        return step;
    }
    // A different number of rows, as when zero rows are dropped, is accepted if the row spaces
    // agree. Rows cannot be paired here, so no operation or misses are given.
    if (m.rows() != n.rows()) {
        const slong rank = StackedRank({&m});
        if (StackedRank({&n}) == rank && StackedRank({&m, &n}) == rank) {
            step.verdict = StepCheck::Verdict::Valid;
        }
        return step;
    }
    const slong cols = m.cols();
    std::vector<slong> changed;
    for (slong r = 0; r < m.rows(); ++r) {
        if (!RowsEqual(m.row(r), n.row(r), cols)) {
            changed.push_back(r);
        }
    }
    if (changed.empty()) {
        step.verdict = StepCheck::Verdict::Valid;
        return step;
    }
    // Reordering is tested before IsExplained, because a row that was swapped away is in general
    // not a nonzero multiple of its old self plus something.
    const bool twoChanged = changed.size() == 2;
    if (IsPermutation(m, n)) {
        step.verdict = StepCheck::Verdict::Valid;
        // A reordering of three or more rows is valid too, but no single swap describes it, so op
        // stays empty.
        if (twoChanged && RowsEqual(m.row(changed[0]), n.row(changed[1]), cols) &&
            RowsEqual(m.row(changed[1]), n.row(changed[0]), cols)) {
            step.op = SwapOp(changed[0], changed[1]);
        }
        return step;
    }
    Scratch s(cols);
    std::vector<slong> unexplained;
    for (slong t : changed) {
        if (!IsExplained(m, n, t, s)) {
            unexplained.push_back(t);
            // The guess further down needs exactly one unexplained row, so a second one settles
            // the matter and the search stops.
            if (unexplained.size() > 1) {
                break;
            }
        }
    }
    // Explained rows are combinations of m's rows, so n's row space lies inside m's; equal rank
    // then makes the two spaces equal, and the step can be undone.
    if (unexplained.empty() && StackedRank({&n}) == StackedRank({&m})) {
        step.verdict = StepCheck::Verdict::Valid;
        if (changed.size() == 1) {
            step.op = SingleOp(m, n, changed[0], s);
        }
        return step;
    }
    // Tries a swap with copying slips: new row a is held against old row b and the reverse. Zero
    // differences cannot get here, since IsPermutation would have taken them.
    if (twoChanged) {
        const slong a = changed[0];
        const slong b = changed[1];
        const slong diffs =
            CountDiffs(m.row(a), n.row(b), cols) + CountDiffs(m.row(b), n.row(a), cols);
        if (diffs >= 1 && diffs <= 2) {
            step.op = SwapOp(a, b);
            step.misses = RowMisses(m.row(b), n.row(a), a, cols);
            for (EntryMiss& miss : RowMisses(m.row(a), n.row(b), b, cols)) {
                step.misses.push_back(std::move(miss));
            }
            return step;
        }
    }
    // With two or more unexplained rows no guess is made, and the plain Wrong verdict is returned.
    if (unexplained.size() == 1) {
        GuessRow(m, n, unexplained.front(), s, step);
    }
    return step;
}

// One piece of a written row operation.
struct Token {
    // Different spellings share one type, so the parser never sees them: "=", ":=" and "<-" are
    // all Arrow, and "<->" and "<=>" are both SwapSign.
    enum class Type {
        Row,
        Number,
        Plus,
        Minus,
        Times,
        Div,
        Open,
        Close,
        Arrow,
        SwapSign,
        PlusEq,
        MinusEq,
        TimesEq,
        DivEq,
    };
    Type type;
    int row = 0;          // Row: from 1, or a value past any bound
    std::string_view num; // Number: the digits
    std::string_view den; // Number: the digits after '/', or empty
};

// The ASCII hyphen, the Unicode minus sign and the en dash. The text is handled as UTF-8, so a
// sign may be several bytes long and is matched as a string.
constexpr std::string_view MinusSigns[] = {"-", "\u2212", "\u2013"};
constexpr std::string_view TimesSigns[] = {"\u00B7", "*", "\u22C5", "\u00D7"};
// The first two are the Cyrillic letters that look like Latin C and c.
constexpr std::string_view RowLetters[] = {"\u0421", "\u0441", "C", "c", "R", "r"};
// Longer first: "<->" before "<-".
constexpr std::pair<std::string_view, Token::Type> Signs[] = {
    {"<->", Token::Type::SwapSign},    {"<=>", Token::Type::SwapSign},
    {"\u2194", Token::Type::SwapSign}, {"<-", Token::Type::Arrow},
    {":=", Token::Type::Arrow},        {"\u2190", Token::Type::Arrow},
    {"=", Token::Type::Arrow},         {"(", Token::Type::Open},
    {")", Token::Type::Close},
};

bool IsDigit(char ch) {
    return ch >= '0' && ch <= '9';
}

// A subscript digit (U+2080..U+2089) at the front of s: its value, or -1.
int SubscriptDigit(std::string_view s) {
    // In UTF-8 these digits are the three bytes E2 82 80 to E2 82 89, so a subscript 3 ends in 83
    // and gives 3. The last byte is compared as unsigned because char may be signed.
    if (s.size() >= 3 && s[0] == '\xE2' && s[1] == '\x82') {
        const auto d = static_cast<unsigned char>(s[2]);
        if (d >= 0x80 && d <= 0x89) {
            return d - 0x80;
        }
    }
    return -1;
}

// The length of whichever of options s starts with, or 0.
template <std::size_t N>
std::size_t StartsWithAny(std::string_view s, const std::string_view (&options)[N]) {
    // No option is empty, so a length of 0 can stand for no match.
    for (std::string_view o : options) {
        if (s.starts_with(o)) {
            return o.size();
        }
    }
    return 0;
}

// The row number after a row letter: ASCII or subscript digits, one kind.
std::optional<int> RowNumber(std::string_view& s) {
    // Takes the digits off the front of s. The first digit fixes the kind: after "R1" a subscript
    // 2 ends the number, and Tokens then refuses the leftover.
    int value = 0;
    std::size_t digits = 0;
    const bool subscript = SubscriptDigit(s) >= 0;
    for (;;) {
        int d = -1;
        if (subscript) {
            d = SubscriptDigit(s);
        } else if (!s.empty() && IsDigit(s.front())) {
            d = s.front() - '0';
        }
        if (d < 0) {
            break;
        }
        s.remove_prefix(subscript ? 3 : 1);
        // Past four digits no bound holds it: 10000 stands for all of them.
        value = ++digits > 4 ? 10000 : value * 10 + d;
    }
    if (digits == 0) {
        return std::nullopt;
    }
    return value;
}

// The tokens of s, which must hold no blanks; they point into s.
std::optional<std::vector<Token>> Tokens(std::string_view s) {
    // Each pass strips one token from the front, so the loop ends; an unknown character, or a row
    // letter without a number, fails the whole text.
    std::vector<Token> out;
    using T = Token::Type;
    while (!s.empty()) {
        if (std::size_t n = StartsWithAny(s, RowLetters); n != 0) {
            s.remove_prefix(n);
            const std::optional<int> row = RowNumber(s);
            if (!row) {
                return std::nullopt;
            }
            out.push_back({T::Row, *row, {}, {}});
            continue;
        }
        if (IsDigit(s.front())) {
            std::size_t i = 0;
            while (i < s.size() && IsDigit(s[i])) {
                ++i;
            }
            Token t{T::Number, 0, s.substr(0, i), {}};
            // The slash joins the number only when a digit follows, so "1/2R1" starts with the
            // single number 1/2. In "3/R1" it stays a Div token, which the parser refuses at that
            // place.
            if (i + 1 < s.size() && s[i] == '/' && IsDigit(s[i + 1])) {
                std::size_t e = i + 1;
                while (e < s.size() && IsDigit(s[e])) {
                    ++e;
                }
                t.den = s.substr(i + 1, e - i - 1);
                i = e;
            }
            out.push_back(t);
            s.remove_prefix(i);
            continue;
        }
        // A sign followed by '=' is a compound assignment.
        const auto signOrAssign = [&](std::size_t n, T sign, T assign) {
            // The length returned for the sign tells where to look for '=', as a sign may take
            // one, two or three bytes.
            const bool eq = s.size() > n && s[n] == '=';
            out.push_back({eq ? assign : sign, 0, {}, {}});
            s.remove_prefix(eq ? n + 1 : n);
        };
        if (std::size_t n = StartsWithAny(s, MinusSigns); n != 0) {
            signOrAssign(n, T::Minus, T::MinusEq);
            continue;
        }
        if (std::size_t n = StartsWithAny(s, TimesSigns); n != 0) {
            signOrAssign(n, T::Times, T::TimesEq);
            continue;
        }
        if (s.starts_with("+")) {
            signOrAssign(1, T::Plus, T::PlusEq);
            continue;
        }
        if (s.starts_with("/")) {
            signOrAssign(1, T::Div, T::DivEq);
            continue;
        }
        bool found = false;
        for (auto [text, type] : Signs) {
            if (s.starts_with(text)) {
                out.push_back({type, 0, {}, {}});
                s.remove_prefix(text.size());
                found = true;
                break;
            }
        }
        if (!found) {
            return std::nullopt;
        }
    }
    return out;
}

// Reads the tokens from left to right with one token of lookahead and never steps back. Accepted
// are a swap, a compound assignment with a term or a number, and an arrow followed by one or two
// terms. Each form must use up all tokens. The token vector is held by reference and must outlive
// the parser, and at_ is not reset, so one parser serves one parse() call.
class OpParser {
public:
    OpParser(const std::vector<Token>& tokens, int rows) : t_(tokens), rows_(rows) {}

    std::optional<RowOp> parse() {
        using T = Token::Type;
        // i, j and k hold row numbers from 1, as written, until a RowOp is built.
        int i = 0;
        if (!row(i)) {
            return std::nullopt;
        }
        if (accept(T::SwapSign)) {
            int j = 0;
            // Swapping a row with itself is refused. The written order is kept: "R3 <-> R1" gives
            // target 2 and source 0.
            if (!row(j) || !atEnd() || i == j) {
                return std::nullopt;
            }
            return RowOp{RowOp::Kind::Swap, i - 1, j - 1, Fraction{"1", "1"}};
        }
        if (peek(T::PlusEq) || peek(T::MinusEq)) {
            const bool minus = peek(T::MinusEq);
            ++at_;
            int j = 0;
            Rat v;
            if (!term(j, v.get()) || !atEnd() || j == i) {
                return std::nullopt;
            }
            // "R2 -= 3R1" becomes an AddMultiple with target 1, source 0 and factor -3.
            if (minus) {
                fmpq_neg(v.get(), v.get());
            }
            return made(RowOp::Kind::AddMultiple, i, j, v.get());
        }
        if (peek(T::TimesEq) || peek(T::DivEq)) {
            const bool div = peek(T::DivEq);
            ++at_;
            Rat v;
            // Zero is refused before the inversion below, which needs a nonzero value; "R1 /= 2"
            // then becomes a Scale by 1/2.
            if (!factor(v.get(), true) || !atEnd() || fmpq_is_zero(v.get())) {
                return std::nullopt;
            }
            if (div) {
                fmpq_inv(v.get(), v.get());
            }
            return made(RowOp::Kind::Scale, i, -1, v.get());
        }
        if (!accept(T::Arrow)) {
            return std::nullopt;
        }
        int j = 0;
        Rat v;
        if (!term(j, v.get())) {
            return std::nullopt;
        }
        if (atEnd()) {
            // A lone term must be the target itself: "R2 <- 3R2" is a Scale, while "R2 <- 3R1"
            // would discard row 2 and is refused.
            return j == i ? made(RowOp::Kind::Scale, i, -1, v.get()) : std::nullopt;
        }
        // The sign has to be noted before accept moves past it; it is folded into the second
        // term's coefficient below.
        const bool minus = peek(T::Minus);
        if (!accept(T::Plus) && !accept(T::Minus)) {
            return std::nullopt;
        }
        int k = 0;
        Rat w;
        if (!term(k, w.get()) || !atEnd()) {
            return std::nullopt;
        }
        if (minus) {
            fmpq_neg(w.get(), w.get());
        }
        // One of the two is the target itself, unscaled.
        if (j == i && k != i && fmpq_is_one(v.get())) {
            return made(RowOp::Kind::AddMultiple, i, k, w.get());
        }
        // The target may come second, as in "R2 <- 3R1 + R2", but its coefficient must be exactly
        // 1, so "R2 <- 3R1 - R2" is refused.
        if (k == i && j != i && fmpq_is_one(w.get())) {
            return made(RowOp::Kind::AddMultiple, i, j, v.get());
        }
        // "R2 <- 2R2 + R1" ends here, since it scales and adds in one go.
        return std::nullopt;
    }

private:
    // False once the tokens are used up, so after a true peek the caller may read t_[at_]
    // directly.
    bool peek(Token::Type type) const { return at_ < t_.size() && t_[at_].type == type; }
    bool accept(Token::Type type) {
        if (!peek(type)) {
            return false;
        }
        ++at_;
        return true;
    }
    bool atEnd() const { return at_ == t_.size(); }

    // Checks the row number against the matrix height; on failure neither r nor the position
    // changes.
    bool row(int& r) {
        if (!peek(Token::Type::Row) || t_[at_].row < 1 || t_[at_].row > rows_) {
            return false;
        }
        r = t_[at_++].row;
        return true;
    }

    // A number, its sign in front when `signed_`; reduced.
    bool number(fmpq* v, bool signed_) {
        bool negative = false;
        if (signed_ && (peek(Token::Type::Plus) || peek(Token::Type::Minus))) {
            negative = peek(Token::Type::Minus);
            ++at_;
        }
        if (!peek(Token::Type::Number)) {
            return false;
        }
        // The digits go straight into numerator and denominator, so the fraction is not valid
        // until it is reduced below: 6/4 becomes 3/2.
        const Token& t = t_[at_++];
        if (!detail::SetDigits(fmpq_numref(v), t.num)) {
            return false;
        }
        if (t.den.empty()) {
            fmpz_one(fmpq_denref(v));
        } else if (!detail::SetDigits(fmpq_denref(v), t.den) || fmpz_is_zero(fmpq_denref(v))) {
            // Leaves a proper 0 in v in place of a fraction with denominator 0.
            fmpq_zero(v);
            return false;
        }
        fmpq_canonicalise(v);
        if (negative) {
            fmpq_neg(v, v);
        }
        return true;
    }

    // A number, or a signed number in parentheses; a bare one may carry a
    // sign when `signed_`.
    bool factor(fmpq* v, bool signed_) {
        // Inside parentheses a sign is allowed whatever signed_ says, so "3(-1/2)" is still no
        // factor but "(-1/2)" is.
        if (accept(Token::Type::Open)) {
            return number(v, true) && accept(Token::Type::Close);
        }
        return number(v, signed_);
    }

    // [sign] [c [times]] row [(times | /) c]: the row and its coefficient.
    bool term(int& r, fmpq* v) {
        using T = Token::Type;
        bool negative = false;
        if (peek(T::Plus) || peek(T::Minus)) {
            negative = peek(T::Minus);
            ++at_;
        }
        // A bare row such as "R1" has the coefficient 1.
        fmpq_one(v);
        bool scaled = false;
        if (peek(T::Number) || peek(T::Open)) {
            // The leading sign has been consumed already, so a second one without parentheses is
            // refused here.
            if (!factor(v, false)) {
                return false;
            }
            // The multiplication sign is optional: "3R1" and "3*R1" read alike.
            accept(T::Times);
            scaled = true;
        }
        if (!row(r)) {
            return false;
        }
        const bool times = peek(T::Times);
        if (times || peek(T::Div)) {
            ++at_;
            Rat c;
            // The coefficient may stand on one side of the row only, so "2R1*3" is refused. A zero
            // is refused too, which also protects the inversion for "R1/c".
            if (scaled || !factor(c.get(), true) || fmpq_is_zero(c.get())) {
                return false;
            }
            if (times) {
                fmpq_set(v, c.get());
            } else {
                fmpq_inv(v, c.get());
            }
        }
        // The sign is applied last so that it covers both notations: "-R1/2" gives -1/2.
        if (negative) {
            fmpq_neg(v, v);
        }
        return true;
    }

    // Turns row numbers into indices from 0, keeps -1 for no source, and refuses a zero factor, as
    // in "R2 += 0R1".
    static std::optional<RowOp> made(RowOp::Kind kind, int target, int source, const fmpq* f) {
        if (fmpq_is_zero(f)) {
            return std::nullopt;
        }
        return RowOp{kind, target - 1, source < 0 ? -1 : source - 1, detail::ToFraction(f)};
    }

    const std::vector<Token>& t_;
    int rows_;
    std::size_t at_ = 0;
};

// Must run before LoadColumns, which reads n entries of each vector without checking its length.
void RequireEntries(std::size_t size, slong want, const char* what) {
    if (size != static_cast<std::size_t>(want)) {
        throw std::invalid_argument(std::string(what) + ": wrong number of entries");
    }
}

// The vectors as the columns of one matrix (n rows).
RatMatrix LoadColumns(const std::vector<RationalVector>& vectors, slong n) {
    RatMatrix out(n, static_cast<slong>(vectors.size()));
    for (std::size_t k = 0; k < vectors.size(); ++k) {
        for (slong i = 0; i < n; ++i) {
            detail::SetFraction(out.at(i, static_cast<slong>(k)),
                                vectors[k][static_cast<std::size_t>(i)]);
        }
    }
    return out;
}

// Tests in order that the vectors solve a·x = 0, that they are independent, and that there are
// enough of them. The kernel has dimension n minus the rank, and that is want. Independent
// solutions cannot outnumber it, so a surplus shows up as Dependent. index is the first offending
// vector, counted from 0.
BasisCheck CheckBasis(const RatMatrix& a, const std::vector<RationalVector>& vectors) {
    const slong n = a.cols();
    BasisCheck out{BasisCheck::Verdict::Right, -1, static_cast<int>(n - StackedRank({&a}))};
    // No vectors at all is the right answer when the kernel holds nothing but zero.
    if (vectors.empty()) {
        if (out.want > 0) {
            out.verdict = BasisCheck::Verdict::TooFew;
        }
        return out;
    }
    const RatMatrix v = LoadColumns(vectors, n);
    RatMatrix av(a.rows(), v.cols());
    // Column k of the product is a times vector k; scanning column by column makes the lowest
    // failing k the one reported.
    fmpq_mat_mul(av.get(), a.get(), v.get());
    for (slong k = 0; k < av.cols(); ++k) {
        for (slong i = 0; i < av.rows(); ++i) {
            if (!fmpq_is_zero(av.at(i, k))) {
                out.verdict = BasisCheck::Verdict::NotSolution;
                out.index = static_cast<int>(k);
                return out;
            }
        }
    }
    // Each vector reduced by the echelon rows of those before it: nothing
    // left means it is their combination.
    RatMatrix echelon(v.cols(), n);
    std::vector<slong> pivots;
    Rat f, t;
    for (slong k = 0; k < v.cols(); ++k) {
        // Every earlier vector has added a pivot or ended the check, so this is the next unused
        // row of echelon.
        fmpq* row = echelon.row(static_cast<slong>(pivots.size()));
        for (slong i = 0; i < n; ++i) {
            fmpq_set(row + i, v.at(i, k));
        }
        // The order matters: each echelon row is 0 at the pivots of the rows before it, so
        // subtracting it does not disturb the columns already cleared. For (1, 2) and then (2, 4),
        // f = 2 leaves (0, 0), and vector 1 is dependent.
        for (std::size_t e = 0; e < pivots.size(); ++e) {
            const fmpq* prior = echelon.row(static_cast<slong>(e));
            const slong p = pivots[e];
            if (fmpq_is_zero(row + p)) {
                continue;
            }
            fmpq_div(f.get(), row + p, prior + p);
            for (slong i = 0; i < n; ++i) {
                fmpq_mul(t.get(), f.get(), prior + i);
                fmpq_sub(row + i, row + i, t.get());
            }
        }
        slong p = 0;
        while (p < n && fmpq_is_zero(row + p)) {
            ++p;
        }
        if (p == n) {
            out.verdict = BasisCheck::Verdict::Dependent;
            out.index = static_cast<int>(k);
            return out;
        }
        pivots.push_back(p);
    }
    if (static_cast<int>(pivots.size()) < out.want) {
        out.verdict = BasisCheck::Verdict::TooFew;
    }
    return out;
}

} // namespace

// Whole numbers get the denominator "1", and the cells are laid down row by row, the order in
// which Load reads them.
RationalMatrix ToRational(const TMatrix& m) {
    detail::RequireWithinGrid(m, "ToRational");
    RationalMatrix r;
    r.rows = m.Rows;
    r.cols = m.Cols;
    r.cells.reserve(static_cast<std::size_t>(r.rows) * static_cast<std::size_t>(r.cols));
    for (std::size_t i = 0; i < m.Rows; ++i) {
        for (std::size_t j = 0; j < m.Cols; ++j) {
            r.cells.push_back({std::to_string(m.Grid[i][j]), "1"});
        }
    }
    return r;
}

std::optional<RowOp> ParseRowOp(std::string_view text, int rows) {
    detail::ReleaseCachesAtThreadExit();
    // Blanks go first, wherever they stand: "R2 - = 3R1" is "R2 -= 3R1".
    std::string compact;
    compact.reserve(text.size());
    for (char ch : text) {
        if (ch != ' ' && ch != '\t') {
            compact += ch;
        }
    }
    // The tokens point into compact, which therefore has to live until parse() has returned.
    const std::optional<std::vector<Token>> tokens = Tokens(compact);
    if (!tokens || rows < 1) {
        return std::nullopt;
    }
    return OpParser(*tokens, rows).parse();
}

// The formula functions are given row numbers from 1, hence the + 1 on each index.
std::string RowOpText(const RowOp& op) {
    switch (op.kind) {
    case RowOp::Kind::Swap:
        return SwapFormula(op.target + 1, op.source + 1);
    case RowOp::Kind::Scale:
        return ScaleFormula(op.target + 1, op.factor);
    case RowOp::Kind::AddMultiple:
        return AddMultipleFormula(op.target + 1, op.source + 1, op.factor);
    }
    return {};
}

// Only the target row is recomputed and written back as new fractions; the other cells keep the
// text they came with. A swap moves the texts and never reads the factor.
RationalMatrix ApplyRowOp(const RationalMatrix& m, const RowOp& op) {
    detail::ReleaseCachesAtThreadExit();
    RequireShape(m);
    const auto inRange = [&m](int r) { return r >= 0 && r < m.rows; };
    // Scale has no source, and the parser sets it to -1 there, so the source is checked for the
    // other kinds alone.
    if (!inRange(op.target) || (op.kind != RowOp::Kind::Scale && !inRange(op.source))) {
        throw std::out_of_range("ApplyRowOp: a row outside the matrix");
    }
    if (op.kind == RowOp::Kind::Swap) {
        RationalMatrix out = m;
        // swap_ranges needs two ranges that do not overlap, so a row swapped with itself is
        // returned as it is.
        if (op.target == op.source) {
            return out;
        }
        const auto cols = static_cast<std::ptrdiff_t>(m.cols);
        // With 3 columns, target 0 and source 2, cells 0 to 2 trade places with cells 6 to 8.
        std::swap_ranges(out.cells.begin() + op.target * cols,
                         out.cells.begin() + (op.target + 1) * cols,
                         out.cells.begin() + op.source * cols);
        return out;
    }
    Rat f;
    detail::SetFraction(f.get(), op.factor);
    // Multiplying by 0 would wipe out the row or add nothing, and neither counts as a row
    // operation here.
    if (fmpq_is_zero(f.get())) {
        throw std::invalid_argument("ApplyRowOp: a factor of 0");
    }
    // Adding f times a row to itself is really a scaling by 1 + f, and f = -1 would erase the row.
    if (op.kind == RowOp::Kind::AddMultiple && op.source == op.target) {
        throw std::invalid_argument("ApplyRowOp: a row added to itself");
    }
    RatMatrix w = Load(m);
    // Points into w, so the two branches below change the matrix in place.
    fmpq* t = w.row(op.target);
    if (op.kind == RowOp::Kind::Scale) {
        VecScale(t, t, w.cols(), f.get());
    } else {
        VecAddMul(t, w.row(op.source), w.cols(), f.get());
    }
    RationalMatrix out = m;
    for (slong j = 0; j < w.cols(); ++j) {
        out.cells[static_cast<std::size_t>(op.target * m.cols + j)] = detail::ToFraction(t + j);
    }
    return out;
}

// Misses come out by row, then by column, with the wanted value ahead of the given one.
std::vector<EntryMiss> CompareMatrices(const RationalMatrix& want, const RationalMatrix& got) {
    detail::ReleaseCachesAtThreadExit();
    if (want.rows != got.rows || want.cols != got.cols) {
        throw std::invalid_argument("CompareMatrices: the shapes differ");
    }
    const RatMatrix w = Load(want);
    const RatMatrix g = Load(got);
    std::vector<EntryMiss> out;
    for (slong r = 0; r < w.rows(); ++r) {
        for (const EntryMiss& miss : RowMisses(w.row(r), g.row(r), r, w.cols())) {
            out.push_back(miss);
        }
    }
    return out;
}

// Gives one verdict for each neighbouring pair, so a single matrix yields an empty result. A step
// is judged against the matrix as written before it, so an early mistake does not make later steps
// wrong.
std::vector<StepCheck> CheckChain(const std::vector<RationalMatrix>& chain) {
    detail::ReleaseCachesAtThreadExit();
    if (chain.empty()) {
        throw std::invalid_argument("CheckChain: an empty chain");
    }
    // All matrices are loaded first, so a malformed one anywhere throws before a step is judged.
    std::vector<RatMatrix> loaded;
    loaded.reserve(chain.size());
    for (const RationalMatrix& m : chain) {
        loaded.push_back(Load(m));
    }
    std::vector<StepCheck> out;
    out.reserve(chain.size() - 1);
    for (std::size_t k = 0; k + 1 < loaded.size(); ++k) {
        out.push_back(CheckStep(loaded[k], loaded[k + 1]));
    }
    return out;
}

BasisCheck CheckKernelBasis(const TMatrix& a, const std::vector<RationalVector>& vectors) {
    detail::ReleaseCachesAtThreadExit();
    const RatMatrix m = Load(a);
    for (const RationalVector& v : vectors) {
        RequireEntries(v.size(), m.cols(), "CheckKernelBasis");
    }
    return CheckBasis(m, vectors);
}

// Stops at the first failure: whether the system has solutions, then x0, then the basis. Any
// solution is accepted as x0, not just the one with the free unknowns at 0.
GeneralCheck CheckGeneralSolution(const TMatrix& a, const TMatrix& b, const RationalVector& x0,
                                  const std::vector<RationalVector>& basis) {
    detail::ReleaseCachesAtThreadExit();
    if (!a.exists() || b.Rows != a.Rows || b.Cols != 1) {
        throw std::invalid_argument("CheckGeneralSolution: b must be one column of a.Rows");
    }
    RequireEntries(x0.size(), a.Cols, "CheckGeneralSolution");
    for (const RationalVector& v : basis) {
        RequireEntries(v.size(), a.Cols, "CheckGeneralSolution");
    }
    const RatMatrix m = Load(a);
    const RatMatrix rhs = Load(b);
    GeneralCheck out{GeneralCheck::Verdict::Right, -1, {}};
    // The system is solvable exactly when appending b leaves the rank unchanged. For x + y = 1 and
    // x + y = 2, the rank of a is 1 and the augmented rank is 2, so there is no solution.
    RatMatrix augmented(m.rows(), m.cols() + 1);
    for (slong r = 0; r < m.rows(); ++r) {
        VecSet(augmented.row(r), m.row(r), m.cols());
        fmpq_set(augmented.at(r, m.cols()), rhs.at(r, 0));
    }
    if (StackedRank({&augmented}) != StackedRank({&m})) {
        out.verdict = GeneralCheck::Verdict::NoSolutions;
        return out;
    }
    const RatMatrix x = LoadColumn(x0);
    RatMatrix ax(m.rows(), 1);
    fmpq_mat_mul(ax.get(), m.get(), x.get());
    for (slong r = 0; r < m.rows(); ++r) {
        // The first equation that x0 fails is reported, counted from 0.
        if (!fmpq_equal(ax.at(r, 0), rhs.at(r, 0))) {
            out.verdict = GeneralCheck::Verdict::ParticularWrong;
            out.row = static_cast<int>(r);
            return out;
        }
    }
    // The detailed basis finding is kept in out.basis; after an earlier return it holds only its
    // initial value.
    out.basis = CheckBasis(m, basis);
    if (out.basis.verdict != BasisCheck::Verdict::Right) {
        out.verdict = GeneralCheck::Verdict::BasisWrong;
    }
    return out;
}

// Tests whether (A - lambda·I)·v is zero, but separates the reasons for failure. The zero vector
// goes first because it satisfies the equation for any lambda without being an eigenvector.
EigenCheck CheckEigenpair(const TMatrix& a, const Fraction& lambda, const RationalVector& v) {
    detail::ReleaseCachesAtThreadExit();
    detail::RequireSquare(a, "CheckEigenpair");
    RequireEntries(v.size(), a.Rows, "CheckEigenpair");
    Rat l;
    detail::SetFraction(l.get(), lambda);
    const RatMatrix x = LoadColumn(v);
    if (fmpq_mat_is_zero(x.get())) {
        return EigenCheck::ZeroVector;
    }
    RatMatrix shifted = Load(a);
    for (slong i = 0; i < shifted.rows(); ++i) {
        fmpq_sub(shifted.at(i, i), shifted.at(i, i), l.get());
    }
    Rat det;
    fmpq_mat_det(det.get(), shifted.get());
    // A nonzero determinant means that no nonzero vector can fit, so lambda itself is at fault,
    // not v.
    if (!fmpq_is_zero(det.get())) {
        return EigenCheck::NotEigenvalue;
    }
    RatMatrix product(shifted.rows(), 1);
    // For A with diagonal 2, 3, lambda = 2 and v = (0, 1), the determinant is 0 but the product is
    // (0, 1): the eigenvalue is right and the vector is not.
    fmpq_mat_mul(product.get(), shifted.get(), x.get());
    return fmpq_mat_is_zero(product.get()) ? EigenCheck::Right : EigenCheck::NotEigenvector;
}

} // namespace kv
