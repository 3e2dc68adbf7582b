#pragma once

#include "core/matrix.h"

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

// The exercise generators of exact/algebra.h with their refusals as values, for the windows and
// the sheets of variants: GenerateWithDet, GenerateWithRank and GenerateSystem are these, throwing
// std::invalid_argument with the refusal's text where these return it. The same arguments give
// the same matrix on every machine (std::mt19937_64 used only through its own output).
//
// What a generated matrix looks like: no zero row or column, no two proportional rows or columns
// (unless the rank is 0 or 1, where that is forced, or the entries leave too few directions: more
// rows than the rank's row space has lines within the bound), and its entries spread over the range
// asked for: the largest |entry| is at least half the bound, and for bounds from 4 up fewer than
// half of the entries are -1, 0 or 1.
namespace kv {

inline constexpr int MaxGeneratedEntry = 32767; // the bound on |entry| a request may ask for

struct GeneratorRefusal {
    enum class Reason {
        Size,            // a size outside 1 .. MaxDim
        Bound,           // maxAbs outside 1 .. MaxGeneratedEntry
        Rank,            // the rank outside 0 .. limit (the lesser size)
        Solution,        // maxSolution below 0
        DetAboveLargest, // |det| above limit, the largest any matrix of the order and entries has
        DetNotFound, // |det| within the largest, not found; every |det| up to limit is always made
    };
    Reason reason;
    std::string limit;     // decimal; see the reasons
    bool hadamard = false; // DetAboveLargest: limit is Hadamard's bound (the true largest is
                           // known here only up to order 12)

    friend bool operator==(const GeneratorRefusal&, const GeneratorRefusal&) = default;
};

// The refusal in Russian, UTF-8, one sentence, as the dialog shows it.
std::string RefusalText(const GeneratorRefusal& r);

// The largest |det| of an n x n matrix with entries in -maxAbs .. maxAbs: maxAbs^n times the
// largest determinant of a +-1 matrix for n <= 12, Hadamard's bound floor(n^(n/2) maxAbs^n) above.
// Decimal. n in 1 .. MaxDim, maxAbs >= 1.
std::string LargestDet(int n, int maxAbs);
// The |det| up to which every determinant is made without a search (decimal, saturated at
// 2^64 - 1).
std::string AlwaysMadeDet(int n, int maxAbs);

// det exact; a |det| beyond AlwaysMadeDet is searched for, with a fixed amount of work.
std::variant<TMatrix, GeneratorRefusal> TryGenerateWithDet(int n, std::int64_t det, int maxAbs,
                                                           std::uint64_t seed);
// rank exact.
std::variant<TMatrix, GeneratorRefusal> TryGenerateWithRank(int rows, int cols, int rank,
                                                            int maxAbs, std::uint64_t seed);

struct GeneratedSystem {
    TMatrix a;                   // n x n, det != 0
    TMatrix b;                   // n x 1, b = A x, every entry within 32 bits
    std::vector<std::int64_t> x; // the unique solution
};
// |x_i| <= the lesser of maxSolution and (2^31 - 1) / (n maxAbs), so that b fits the grid: the
// bound on x is a bound, not a target. Refused only for a size, bound or maxSolution outside its
// range.
std::variant<GeneratedSystem, GeneratorRefusal>
TryGenerateSystem(int n, int maxAbs, int maxSolution, std::uint64_t seed);

} // namespace kv
