#include "core/determinant.h"

#include "core/elimination.h"
#include "core/numtext.h"
#include "core/wrap.h"

#include <cstddef>

namespace kv {

namespace {

// The result grid of an order-n adjugate from its words; everything outside
// n x n stays 0.
template <class Entry>
TMatrix FromWords(const detail::Square& words, int n, Entry entry) {
    TMatrix r;
    r.Rows = static_cast<std::uint8_t>(n);
    r.Cols = static_cast<std::uint8_t>(n);
    for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
        for (std::size_t j = 0; j < static_cast<std::size_t>(n); ++j) {
            r.Grid[i][j] = entry(S(words[i * detail::Stride + j]));
        }
    }
    return r;
}

} // namespace

std::int32_t Get_Det(const TMatrix& m) {
    return S(detail::DetWord(m, m.Rows));
}

void Get_Minor(const TMatrix& m, std::int32_t i, std::int32_t j, TMatrix& r) {
    if (i < 1 || i > m.Rows || j < 1 || j > m.Cols) {
        throw RangeError();
    }
    TMatrix t;
    t.Rows = static_cast<std::uint8_t>(m.Rows - 1);
    t.Cols = static_cast<std::uint8_t>(m.Cols - 1);
    const auto skipRow = static_cast<std::size_t>(i - 1);
    const auto skipCol = static_cast<std::size_t>(j - 1);
    for (std::size_t rr = 0; rr < m.Rows; ++rr) {
        if (rr == skipRow) {
            continue;
        }
        const std::size_t tr = rr < skipRow ? rr : rr - 1;
        for (std::size_t c = 0; c < m.Cols; ++c) {
            if (c != skipCol) {
                t.Grid[tr][c < skipCol ? c : c - 1] = m.Grid[rr][c];
            }
        }
    }
    r = t;
}

void Get_Trans(const TMatrix& m, TMatrix& r) {
    TMatrix t;
    t.Rows = m.Cols;
    t.Cols = m.Rows;
    for (std::size_t rr = 0; rr < m.Rows; ++rr) {
        for (std::size_t c = 0; c < m.Cols; ++c) {
            t.Grid[c][rr] = m.Grid[rr][c];
        }
    }
    r = t;
}

TMatrix Adjugate(const TMatrix& m) {
    const int n = m.Rows;
    detail::FullPivotLDU f;
    detail::Factor(m, n, f);
    detail::Square words;
    detail::AdjugateWords(f, words);
    return FromWords(words, n, [](std::int32_t e) { return e; });
}

TMatrix WholeInverse(const TMatrix& m) {
    const int n = m.Rows;
    detail::FullPivotLDU f;
    detail::Factor(m, n, f);
    const std::int32_t d = S(detail::FactorDet(f));
    detail::Square words;
    detail::AdjugateWords(f, words);
    if (d == 0) {
        return FromWords(words, n, [](std::int32_t) { return 0; });
    }
    return FromWords(words, n, [d](std::int32_t e) { return WrapDiv(e, d); });
}

std::optional<Refusal> InverseRefusal(const TMatrix& m) {
    if (m.Rows * m.Cols == 0) {
        return Refusal{MsgKind::Error, "Матрица не существует"};
    }
    if (m.Rows != m.Cols) {
        return Refusal{MsgKind::Error, "Матрица должна быть квадратная"};
    }
    if (Get_Det(m) == 0) {
        return Refusal{MsgKind::Error, "Определитель матрицы не должен быть равен нулю"};
    }
    return std::nullopt;
}

std::string DivisorText(std::int32_t d) {
    return NumberText(d) + ", 1/" + NumberText(d);
}

} // namespace kv
