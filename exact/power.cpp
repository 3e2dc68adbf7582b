#include "exact/algebra.h"
#include "exact/estimate.h"
#include "exact/flintwrap.h"
#include "exact/stop.h"

#include <algorithm>
#include <bit>
#include <stdexcept>
#include <string>

namespace kv {

namespace {

using detail::IntMatrix;

// out = x * y (out apart from both), a block of rows at a time with the stop
// flag read between blocks. One block's product costs about rows * n^2
// multiplications of entries of `bits` bits; blocks of some 2^20 entry-bits
// of output keep that under 50 ms at order 100.
void Multiply(IntMatrix& out, const IntMatrix& x, const IntMatrix& y, std::uint64_t bits) {
    const slong n = fmpz_mat_nrows(x.get());
    const std::uint64_t rowBits = std::max<std::uint64_t>(1, bits) * static_cast<std::uint64_t>(n);
    const slong block =
        std::clamp<slong>(static_cast<slong>((std::uint64_t{1} << 20) / rowBits), 1, n);
    for (slong r = 0; r < n; r += block) {
        ThrowIfStopped();
        const slong end = std::min(n, r + block);
        fmpz_mat_t xs;
        fmpz_mat_t outs;
        fmpz_mat_window_init(xs, x.get(), r, 0, end, n);
        fmpz_mat_window_init(outs, out.get(), r, 0, end, n);
        fmpz_mat_mul(outs, xs, y.get());
        fmpz_mat_window_clear(outs);
        fmpz_mat_window_clear(xs);
    }
}

} // namespace

std::vector<std::string> ExactPower(const TMatrix& a, std::int64_t k) {
    detail::ReleaseCachesAtThreadExit();
    detail::RequireSquare(a, "ExactPower");
    if (k < 0) {
        throw std::invalid_argument("ExactPower: the exponent must not be negative");
    }
    const slong n = a.Rows;
    const auto entries = static_cast<std::uint64_t>(n * n);
    const std::uint64_t finalBits = PowerEntryBits(a, k);
    if (finalBits > PowerEntryBitsLimit) {
        throw std::length_error("ExactPower: an entry of the power could pass " +
                                std::to_string(PowerEntryBitsLimit) + " bits");
    }
    if (finalBits > PowerAnswerBitsLimit / entries) {
        throw std::length_error("ExactPower: the power would pass " +
                                std::to_string(PowerAnswerBitsLimit / (8u << 20)) +
                                " MiB of integers");
    }
    IntMatrix base(n, n);
    detail::Load(base, a);
    IntMatrix p(n, n);
    IntMatrix scratch(n, n);
    fmpz_mat_one(p.get());
    if (k == 0) {
        return detail::Entries(p);
    }
    // Left to right over the bits of k: square, then multiply by A where the
    // bit is 1. Each step is its own set of blocks, so a stop request waits
    // for one block at most.
    const auto uk = static_cast<std::uint64_t>(k);
    fmpz_mat_set(p.get(), base.get());
    std::int64_t done = 1; // p = A^done
    for (int bit = std::bit_width(uk) - 2; bit >= 0; --bit) {
        Multiply(scratch, p, p, PowerEntryBits(a, done));
        fmpz_mat_swap(scratch.get(), p.get());
        done *= 2;
        if (((uk >> bit) & 1u) != 0) {
            Multiply(scratch, p, base, PowerEntryBits(a, done));
            fmpz_mat_swap(scratch.get(), p.get());
            done += 1;
        }
    }
    return detail::Entries(p);
}

} // namespace kv
