#include "exact/detcheck.h"

#include "core/determinant.h"
#include "core/numtext.h"
#include "core/wrapcount.h"
#include "exact/exact.h"

#include <stdexcept>

namespace kv {

DetCheck CheckDet(const TMatrix& m) {
    if (!m.exists() || m.Rows != m.Cols) {
        throw std::invalid_argument("CheckDet: the matrix must be square");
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

} // namespace kv
