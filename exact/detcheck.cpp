#include "exact/detcheck.h"

#include "core/determinant.h"
#include "core/numtext.h"
#include "core/wrapcount.h"
#include "exact/exact.h"
#include "exact/flintwrap.h"

#include <cstdint>
#include <limits>

namespace kv {

std::optional<DetCheck> CheckDet(const TMatrix& m) {
    detail::RequireWithinGrid(m, "CheckDet");
    if (!m.exists() || m.Rows != m.Cols) {
        return std::nullopt;
    }
    const std::int32_t wrapped = Get_Det(m);
    const std::string shown = NumberText(wrapped);
    if (DetBoundFits32(m)) {
        return DetCheck{wrapped, false, shown};
    }
    std::string exact = ExactDet(m);
    const bool differs = exact != shown;
    return DetCheck{wrapped, differs, std::move(exact)};
}

namespace {

// Get_Det is the true determinant modulo 2^32, so it is the true one exactly
// when that lies in the 32-bit range.
bool OutsideInt32(const fmpz* d) {
    return fmpz_cmp_si(d, std::numeric_limits<std::int32_t>::max()) > 0 ||
           fmpz_cmp_si(d, std::numeric_limits<std::int32_t>::min()) < 0;
}

// a with column `col` (0-based) replaced by b's column.
TMatrix WithColumn(const TMatrix& a, const TMatrix& b, int col) {
    TMatrix out = a;
    for (std::size_t r = 0; r < a.Rows; ++r) {
        out.Grid[r][static_cast<std::size_t>(col)] = b.Grid[r][0];
    }
    return out;
}

} // namespace

CramerCheck CramerDetsDiffer(const TMatrix& a, const TMatrix& b) {
    detail::ReleaseCachesAtThreadExit();
    detail::RequireWithinGrid(a, "CramerDetsDiffer");
    detail::RequireWithinGrid(b, "CramerDetsDiffer");
    if (!a.exists() || a.Rows != a.Cols || b.Rows != a.Rows || b.Cols != 1) {
        return CramerCheck::NothingToCheck;
    }
    const int n = a.Rows;
    bool bounded = DetBoundFits32(a);
    for (int i = 0; bounded && i < n; ++i) {
        bounded = DetBoundFits32(WithColumn(a, b, i));
    }
    if (bounded) {
        return CramerCheck::AllTrue;
    }
    detail::IntMatrix m(n, n);
    detail::Load(m, a);
    detail::Int d;
    fmpz_mat_det(d.get(), m.get());
    if (OutsideInt32(d.get())) {
        return CramerCheck::Differ;
    }
    detail::Int di;
    if (fmpz_is_zero(d.get())) {
        for (int i = 0; i < n; ++i) {
            detail::Load(m, WithColumn(a, b, i));
            fmpz_mat_det(di.get(), m.get());
            if (OutsideInt32(di.get())) {
                return CramerCheck::Differ;
            }
        }
        return CramerCheck::AllTrue;
    }
    // a X = den b with a non-zero den, so x_i = X_i / den and D_i = d x_i,
    // an integer: the division is exact.
    detail::IntMatrix rhs(n, 1);
    detail::Load(rhs, b);
    detail::IntMatrix x(n, 1);
    detail::Int den;
    fmpz_mat_solve(x.get(), den.get(), m.get(), rhs.get());
    for (int i = 0; i < n; ++i) {
        fmpz_mul(di.get(), d.get(), x.at(i, 0));
        fmpz_divexact(di.get(), di.get(), den.get());
        if (OutsideInt32(di.get())) {
            return CramerCheck::Differ;
        }
    }
    return CramerCheck::AllTrue;
}

} // namespace kv
