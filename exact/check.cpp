#include "exact/check.h"

#include <stdexcept>

namespace kv {

// The first cut: the contract is fixed in the header, the exact work follows.

RationalMatrix ToRational(const TMatrix& m) {
    RationalMatrix r;
    r.rows = m.Rows;
    r.cols = m.Cols;
    r.cells.reserve(static_cast<std::size_t>(r.rows) * static_cast<std::size_t>(r.cols));
    for (int i = 1; i <= r.rows; ++i) {
        for (int j = 1; j <= r.cols; ++j) {
            r.cells.push_back({std::to_string(m.at(i, j)), "1"});
        }
    }
    return r;
}

std::optional<RowOp> ParseRowOp(std::string_view, int) {
    return std::nullopt;
}

std::string RowOpText(const RowOp&) {
    return {};
}

RationalMatrix ApplyRowOp(const RationalMatrix&, const RowOp&) {
    throw std::logic_error("ApplyRowOp: not yet");
}

std::vector<EntryMiss> CompareMatrices(const RationalMatrix&, const RationalMatrix&) {
    throw std::logic_error("CompareMatrices: not yet");
}

std::vector<StepCheck> CheckChain(const std::vector<RationalMatrix>&) {
    throw std::logic_error("CheckChain: not yet");
}

BasisCheck CheckKernelBasis(const TMatrix&, const std::vector<RationalVector>&) {
    throw std::logic_error("CheckKernelBasis: not yet");
}

GeneralCheck CheckGeneralSolution(const TMatrix&, const TMatrix&, const RationalVector&,
                                  const std::vector<RationalVector>&) {
    throw std::logic_error("CheckGeneralSolution: not yet");
}

EigenCheck CheckEigenpair(const TMatrix&, const Fraction&, const RationalVector&) {
    throw std::logic_error("CheckEigenpair: not yet");
}

} // namespace kv
