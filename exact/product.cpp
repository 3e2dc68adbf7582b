/*
 * Multiplies matrices of exact fractions and converts between integer and fraction lists. A matrix
 * is a flat list in row order, with its sizes passed separately; the helpers that build such lists
 * from integers give each entry the denominator 1. ExactProduct does the arithmetic in FLINT
 * rationals, and WholeTexts leads back to integers when every denominator is 1.
 */
#include "exact/product.h"

#include "exact/flintwrap.h"
#include "exact/stop.h"

#include <algorithm>
#include <stdexcept>

namespace kv {

namespace {

void SetRat(fmpq* x, const Fraction& f) {
    fmpz_set_str(fmpq_numref(x), f.num.c_str(), 10);
    fmpz_set_str(fmpq_denref(x), f.den.c_str(), 10);
    // The test must come before fmpq_canonicalise, which needs a nonzero denominator to bring the
    // fraction to lowest terms with a positive denominator: 6/−4 becomes −3/2.
    if (fmpz_is_zero(fmpq_denref(x))) {
        throw std::invalid_argument("ExactProduct: a denominator 0");
    }
    fmpq_canonicalise(x);
}

} // namespace

std::vector<Fraction> FractionsOf(const TMatrix& a) {
    std::vector<Fraction> out;
    for (std::size_t r = 0; r < a.Rows; ++r) {
        for (std::size_t c = 0; c < a.Cols; ++c) {
            out.push_back({std::to_string(a.Grid[r][c]), "1"});
        }
    }
    return out;
}

std::vector<Fraction> ExactProduct(int rows, int inner, int cols, const std::vector<Fraction>& x,
                                   const std::vector<Fraction>& y) {
    detail::ReleaseCachesAtThreadExit();
    // Negative sizes are refused first, since the casts would turn them into huge values. The
    // products are formed in size_t so that they do not overflow int.
    if (rows < 0 || inner < 0 || cols < 0 ||
        x.size() != static_cast<std::size_t>(rows) * static_cast<std::size_t>(inner) ||
        y.size() != static_cast<std::size_t>(inner) * static_cast<std::size_t>(cols)) {
        throw std::invalid_argument("ExactProduct: the sizes do not match");
    }
    detail::RatMatrix b(inner, cols);
    for (int r = 0; r < inner; ++r) {
        for (int c = 0; c < cols; ++c) {
            SetRat(fmpq_mat_entry(b.get(), r, c),
                   y[static_cast<std::size_t>(r) * static_cast<std::size_t>(cols) +
                     static_cast<std::size_t>(c)]);
        }
    }
    // A few rows at a time, so that a stop request is seen between blocks:
    // at order 100 a product of an inverse takes a few hundred milliseconds.
    constexpr int Block = 8;
    std::vector<Fraction> out;
    out.reserve(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols));
    // For 20 rows the blocks start at 0, 8 and 16 and hold 8, 8 and 4 rows. They run in ascending
    // order, so appending their entries keeps out in row order.
    for (int r0 = 0; r0 < rows; r0 += Block) {
        ThrowIfStopped();
        const int h = std::min(Block, rows - r0);
        detail::RatMatrix a(h, inner), p(h, cols);
        for (int r = 0; r < h; ++r) {
            for (int c = 0; c < inner; ++c) {
                SetRat(fmpq_mat_entry(a.get(), r, c),
                       x[static_cast<std::size_t>(r0 + r) * static_cast<std::size_t>(inner) +
                         static_cast<std::size_t>(c)]);
            }
        }
        fmpq_mat_mul(p.get(), a.get(), b.get());
        for (int r = 0; r < h; ++r) {
            for (int c = 0; c < cols; ++c) {
                out.push_back(detail::ToFraction(fmpq_mat_entry(p.get(), r, c)));
            }
        }
    }
    return out;
}

std::vector<Fraction> WholeFractions(const std::vector<std::string>& integers) {
    std::vector<Fraction> out;
    for (const std::string& s : integers) {
        out.push_back({s, "1"});
    }
    return out;
}

std::vector<std::string> WholeTexts(const std::vector<Fraction>& fractions) {
    std::vector<std::string> out;
    for (const Fraction& f : fractions) {
        // The comparison is on the text, so 4/2 is refused although its value is whole; fractions
        // must come in lowest terms.
        if (f.den != "1") {
            throw std::invalid_argument("WholeTexts: " + f.num + "/" + f.den + " is not whole");
        }
        out.push_back(f.num);
    }
    return out;
}

std::vector<Fraction> IdentityFractions(int n) {
    std::vector<Fraction> out;
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            out.push_back({r == c ? "1" : "0", "1"});
        }
    }
    return out;
}

} // namespace kv
