#pragma once

#include "core/matrix.h"

#include <optional>
#include <string>
#include <vector>

// True answers for the stored integers, as the wrapping 32-bit arithmetic of
// the rest of the program cannot give them: determinants of any size, ranks,
// inverses and solutions as reduced fractions. Every function reads only the
// Rows x Cols part of its matrices and is safe to call from any thread (no
// shared state). A violated precondition throws std::invalid_argument; the
// windows check the shapes before they call.
namespace kv {

// A rational number in lowest terms, in decimal text: den > 0, "1" for a whole
// number (zero is "0"/"1"), a '-' only in front of num.
struct Fraction {
    std::string num;
    std::string den;

    friend bool operator==(const Fraction&, const Fraction&) = default;
};

// Rows == Cols >= 1: the true determinant of the stored integers. At order
// 100 of 32-bit entries that is about a thousand digits.
std::string ExactDet(const TMatrix& m);

// The rank of the Rows x Cols part, any shape; 0 when the matrix does not
// exist.
int ExactRank(const TMatrix& m);

// Rows == Cols >= 1: the inverse, n * n reduced fractions in row order;
// nullopt when m is singular. At order 100 of 32-bit entries the text runs to
// tens of megabytes.
std::optional<std::vector<Fraction>> ExactInverse(const TMatrix& m);

struct ExactSolution {
    enum class Kind { Unique, None, Many } kind;
    int rank;                // rank of a
    std::vector<Fraction> x; // Unique: the n unknowns; Many: the solution whose free unknowns are
                             // all 0; None: empty
};

// a is m x n (any shape, m, n >= 1), b is m x 1 (b.Rows == a.Rows, b.Cols ==
// 1). The free unknowns are the columns of a without a pivot in its reduced
// row echelon form, the pivots taken leftmost.
ExactSolution ExactSolve(const TMatrix& a, const TMatrix& b);

// Gives back to the system what finished work has freed: this thread's FLINT
// caches and the free pages of every thread's malloc arena, which glibc keeps
// otherwise (a dropped report of tens of megabytes would stay resident). For
// a window that has just replaced a large result; it takes a few
// milliseconds.
void ReturnFreedMemory();

} // namespace kv
