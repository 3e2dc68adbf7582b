// The square algorithms at orders 1 to 8 against the exact big-integer
// reference: the determinant, every cofactor of the adjugate, the whole parts
// of the inverse and the whole text of Cramer's rule.
//
// Input: byte 0 gives the order (1 + byte % 8) and byte 1 the kind of
// elements: any 32-bit value, small values (many singular matrices) or the
// values at the limits; then four bytes per element, A row by row, then b.

#include "check.h"

#include "core/cramer.h"
#include "core/determinant.h"
#include "core/numtext.h"
#include "support/bigref.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <variant>

namespace {

using kv::TMatrix;

std::int32_t Element(std::uint32_t bits, std::uint8_t kind) {
    switch (kind % 3) {
    case 0:
        return static_cast<std::int32_t>(bits);
    case 1:
        return static_cast<std::int32_t>(bits % 7) - 3;
    default: {
        constexpr std::int32_t limits[] = {INT32_MIN, INT32_MIN + 1, -1,        0,
                                           1,         INT32_MAX - 1, INT32_MAX, 65536};
        return limits[bits % 8];
    }
    }
}

// Each cofactor over the determinant, truncated; -2147483648 / -1 wraps.
TMatrix ExpectedWholeInverse(const TMatrix& adj, std::int32_t d, int n) {
    TMatrix w;
    w.Rows = static_cast<std::uint8_t>(n);
    w.Cols = static_cast<std::uint8_t>(n);
    for (std::size_t r = 0; r < static_cast<std::size_t>(n); ++r) {
        for (std::size_t c = 0; c < static_cast<std::size_t>(n); ++c) {
            const std::int64_t a = adj.Grid[r][c];
            w.Grid[r][c] =
                d == 0 ? 0 : static_cast<std::int32_t>(static_cast<std::uint32_t>(a / d));
        }
    }
    return w;
}

std::string ExpectedCramer(const TMatrix& a, const TMatrix& b, std::int32_t d) {
    std::string text = "D=" + kv::NumberText(d);
    for (std::size_t j = 0; j < a.Rows; ++j) {
        const std::int32_t dj = kvtest::RefCramerNumerator(a, b, j);
        const double x = static_cast<double>(static_cast<long double>(dj) / d);
        const std::string i = std::to_string(j + 1);
        text += "\nc" + i + "=" + kv::FixedText(x) + "(Dc" + i + "=" + std::to_string(dj) + ")";
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const int n = 1 + data[0] % 8;
    const std::uint8_t kind = data[1];
    std::size_t at = 2;
    auto next = [&] {
        std::uint32_t bits = 0;
        if (at + 4 <= size) {
            std::memcpy(&bits, data + at, 4);
            at += 4;
        }
        return Element(bits, kind);
    };
    TMatrix a;
    a.Rows = static_cast<std::uint8_t>(n);
    a.Cols = static_cast<std::uint8_t>(n);
    for (int r = 1; r <= n; ++r) {
        for (int c = 1; c <= n; ++c) {
            a.at(r, c) = next();
        }
    }
    TMatrix b;
    b.Rows = static_cast<std::uint8_t>(n);
    b.Cols = 1;
    for (int r = 1; r <= n; ++r) {
        b.at(r, 1) = next();
    }

    const std::int32_t d = kvtest::RefDet(a);
    KV_CHECK(kv::Get_Det(a) == d);
    const TMatrix adj = kvtest::RefAdjugate(a);
    KV_CHECK(kv::Adjugate(a) == adj);
    KV_CHECK(kv::WholeInverse(a) == ExpectedWholeInverse(adj, d, n));

    const auto solved = kv::CramerText(a, b);
    if (d == 0) {
        KV_CHECK(std::holds_alternative<kv::Refusal>(solved));
        KV_CHECK(std::get<kv::Refusal>(solved).kind == kv::MsgKind::Warning);
    } else {
        KV_CHECK(std::holds_alternative<std::string>(solved));
        KV_CHECK(std::get<std::string>(solved) == ExpectedCramer(a, b, d));
    }
    return 0;
}
