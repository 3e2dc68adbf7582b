#pragma once

#include "core/matrix.h"
#include "exact/exact.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Checking a student's own work exactly: one row operation read as it is
// written, a chain of matrices copied from a notebook, and the answers whose
// right form is not unique (a basis, a general solution, an eigenpair).
// Every function is safe from any thread and allocates no more than a few
// copies of its inputs.
namespace kv {

// A matrix of rational numbers in row order; every entry a Fraction in lowest
// terms (den > 0, "1" for a whole number, "0"/"1" for zero). 1 x 1 to
// 100 x 100.
struct RationalMatrix {
    int rows = 0;
    int cols = 0;
    std::vector<Fraction> cells; // rows * cols

    friend bool operator==(const RationalMatrix&, const RationalMatrix&) = default;
};

// The Rows x Cols integers of m.
RationalMatrix ToRational(const TMatrix& m);

// One elementary row operation; rows are numbered from 0 here and from 1 in
// every text.
struct RowOp {
    enum class Kind { Swap, Scale, AddMultiple };
    Kind kind;
    int target; // the row that changes; Swap: the first row named
    int source; // Swap: the second row named; AddMultiple: the row whose multiple is added; Scale:
                // -1
    Fraction factor; // Scale: target <- factor * target; AddMultiple: target <- target + factor *
                     // source; Swap: "1"/"1". Never zero.

    friend bool operator==(const RowOp&, const RowOp&) = default;
};

// Reads one row operation as students and this program write it; nullopt
// when the text is not one of the forms below.
// - Blanks (space, tab) anywhere are ignored.
// - A row is one of the letters С с (Cyrillic) C c R r, then its number, 1..rows,
//   in ASCII digits or in subscript digits ₀..₉.
// - A number is digits, optionally followed by "/" and digits (a fraction,
//   denominator not 0); it may carry a sign in front and may be put in
//   parentheses with its sign inside: "(−3/2)". Its value is reduced.
// - Minus is "-", "−" (U+2212) or "–" (U+2013); times is "·", "*", "⋅"
//   (U+22C5), "×" or nothing ("3R1", "3 R1", "3/2R1").
// - An arrow is "←", "<-", ":=" or "=". A swap sign is "↔", "<->" or "<=>".
// The forms (i, j rows, c a number, ± a plus or a minus):
//   Ri ↔ Rj                                   Swap, i != j
//   Ri ← c·Ri   Ri ← Ri·c   Ri ← −Ri   Ri ← Ri/c   Scale, value not 0 (Ri/c: factor 1/c)
//   Ri ← Ri ± c·Rj   Ri ← Ri ± Rj   Ri ← Ri ± Rj·c   Ri ← Ri ± Rj/c
//   Ri ← c·Rj + Ri   Ri ← Rj + Ri   Ri ← −Rj + Ri    AddMultiple, i != j, factor not 0
//                                   (c with its sign, or none)
//   Ri += c·Rj   Ri -= c·Rj   Ri += Rj   Ri -= Rj    AddMultiple
//   Ri *= c   Ri /= c                               Scale
// "Ri ← Ri + (−2)·Rj" and "Ri ← Ri − −2·Rj" are accepted as written (+ −2 and
// − −2). Anything else is nullopt: several operations at once, a target
// scaled while another row is added (Ri ← 2·Ri + Rj), a factor of 0, a row
// outside 1..rows, i == j where two rows are needed, trailing text.
std::optional<RowOp> ParseRowOp(std::string_view text, int rows);

// op as the elimination steps write it ("С₂ ← С₂ − 3·С₁"); ParseRowOp reads
// it back as op.
std::string RowOpText(const RowOp& op);

// m after op. A row of op outside 0..m.rows-1 throws std::out_of_range; a
// factor of 0 throws std::invalid_argument.
RationalMatrix ApplyRowOp(const RationalMatrix& m, const RowOp& op);

// An entry where a student's matrix differs from what it should be; row and
// col from 0.
struct EntryMiss {
    int row;
    int col;
    Fraction want;
    Fraction got;

    friend bool operator==(const EntryMiss&, const EntryMiss&) = default;
};

// Every entry where got differs from want, in row order. Shapes must agree
// (std::invalid_argument).
std::vector<EntryMiss> CompareMatrices(const RationalMatrix& want, const RationalMatrix& got);

// One step M -> N of a chain.
struct StepCheck {
    enum class Verdict {
        Valid,          // what a student may write as one step (the rule at CheckChain)
        Wrong,          // anything else
        ColumnsChanged, // N has another number of columns
    };
    Verdict verdict;
    // Valid, same shape: the elementary operation that gives N from M
    // exactly, when there is one (when several do, the first of: the Swap,
    // a Scale, an AddMultiple from the smallest source row); nullopt when
    // N == M, when several operations were done at once, or when rows were
    // dropped or added.
    // Wrong: the operation the student most likely meant (the rule below),
    // when there is one; nullopt with misses when the row was meant to be
    // copied unchanged.
    std::optional<RowOp> op;
    // Wrong, when a meaning was found: the entries where it differs from N
    // (want: what it gives; got: N), in row order; one or two of them.
    // Empty otherwise.
    std::vector<EntryMiss> misses;
};

// Checks each step of a chain of matrices (at least one; each 1 x 1 to
// 100 x 100): chain.size() - 1 results, the k-th for chain[k] -> chain[k+1].
// A step M -> N is Valid when
// - M and N have the same shape and either N's rows are M's rows in another
//   order, or every row t of N that differs from M is a·M[t], or
//   a·M[t] + b·M[s] for one other row s (a != 0), and N has the same row
//   space as M
//   (several operations at once, each row combined with at most one other);
// - or they have another number of rows and the same row space (rows dropped
//   or added as combinations of the others: a zero row, a repeated row).
// The rule is stronger than the same row space: for a square invertible M
// every invertible N has M's row space, but a slip is not a combination of
// two of M's rows (from order 3 on; at order 2 two rows span every row).
// Swaps found by this function name the smaller row as target.
// The meaning of a Wrong step whose M and N have the same shape:
// - when exactly two rows differ and their Swap differs from N in one or two
//   entries: that Swap;
// - otherwise, set aside the rows of N that are a·M[t] + b·M[s] as above; when
//   exactly one changed row t is left, its candidates are, in this order: t
//   copied unchanged; every Scale of t; every AddMultiple onto t from another
//   row s, by increasing s. The factor of a Scale or an AddMultiple is the
//   value that the most columns give, a tie going to the value of the
//   leftmost of the tied columns (Scale: N[t][j] / M[t][j] over the columns
//   where M[t][j] != 0; AddMultiple: (N[t][j] - M[t][j]) / M[s][j] over the
//   columns where M[s][j] != 0); a factor of 0, or of 1 for a Scale, drops the
//   candidate. The candidate whose row differs from N[t] in the fewest entries
//   is the one meant (ties: the first in that order), when that is one or two
//   entries;
// - otherwise, none.
std::vector<StepCheck> CheckChain(const std::vector<RationalMatrix>& chain);

// A vector of a.Cols entries, read as a column.
using RationalVector = std::vector<Fraction>;

struct BasisCheck {
    enum class Verdict {
        Right,
        NotSolution, // vectors[index]: A·v != 0
        Dependent,   // vectors[index] is a combination of those before it (a zero vector too)
        TooFew,      // independent solutions, but fewer than want
    };
    Verdict verdict;
    int index = -1; // NotSolution, Dependent: the first such vector, from 0
    int want = 0;   // always: the dimension of the kernel, a.Cols - rank
};

// A student's basis of the solutions of A·x = 0 (A: any shape). The first
// vector that is no solution is named before any dependence. Every vector
// must have a.Cols entries (std::invalid_argument). An empty list is Right
// exactly when the kernel is {0}.
BasisCheck CheckKernelBasis(const TMatrix& a, const std::vector<RationalVector>& vectors);

struct GeneralCheck {
    enum class Verdict {
        Right,
        NoSolutions,     // A·x = b has none (the values of x0 and the basis are not looked at)
        ParticularWrong, // A·x0 != b
        BasisWrong,      // x0 solves it, the basis does not hold (see basis)
    };
    Verdict verdict;
    int row = -1;     // ParticularWrong: the first equation (from 0) that x0 does not satisfy
    BasisCheck basis; // BasisWrong: why; Right: Right with its want; otherwise not looked at
};

// A student's general solution x = x0 + t1·v1 + ... of A·x = b (b: a.Rows x
// 1). x0 and every vector must have a.Cols entries (std::invalid_argument,
// checked before anything else).
GeneralCheck CheckGeneralSolution(const TMatrix& a, const TMatrix& b, const RationalVector& x0,
                                  const std::vector<RationalVector>& basis);

enum class EigenCheck {
    Right,
    ZeroVector,     // v = 0
    NotEigenvalue,  // det(A − λE) != 0
    NotEigenvector, // λ is an eigenvalue, but A·v != λ·v
};

// A square A, a rational λ and v of a.Rows entries (std::invalid_argument
// otherwise); checked in the order of the verdicts.
EigenCheck CheckEigenpair(const TMatrix& a, const Fraction& lambda, const RationalVector& v);

} // namespace kv
