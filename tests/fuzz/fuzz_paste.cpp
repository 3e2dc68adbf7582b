// The paste parser on any text: a block it reads is a proper matrix and every
// copy form of it (and the view's text of it) reads back the same; a refusal is an error with its
// row and column, and leaves the parser as it was (a block read before reads the same after it).
// Then the other way round: a matrix made from the input goes through each copy form and back.

#include "check.h"

#include "core/copyforms.h"
#include "core/layout.h"
#include "core/pastereader.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace {

using kv::TMatrix;

bool ValidUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        std::size_t n = b < 0x80   ? 1
                        : b < 0xC2 ? 0
                        : b < 0xE0 ? 2
                        : b < 0xF0 ? 3
                        : b < 0xF5 ? 4
                                   : 0;
        if (n == 0 || i + n > s.size()) {
            return false;
        }
        for (std::size_t k = 1; k < n; ++k) {
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        const auto b1 = static_cast<unsigned char>(n > 1 ? s[i + 1] : 0);
        if ((b == 0xE0 && b1 < 0xA0) || (b == 0xED && b1 > 0x9F) || (b == 0xF0 && b1 < 0x90) ||
            (b == 0xF4 && b1 > 0x8F)) {
            return false;
        }
        i += n;
    }
    return true;
}

bool ZeroOutside(const TMatrix& m) {
    for (std::size_t r = 0; r < 100; ++r) {
        for (std::size_t c = 0; c < 100; ++c) {
            if ((r >= m.Rows || c >= m.Cols) && m.Grid[r][c] != 0) {
                return false;
            }
        }
    }
    return true;
}

void CheckCopiesReadBack(const TMatrix& m) {
    for (auto form : {kv::MatrixPlainText, kv::MatrixHtml, kv::MatrixLatex, kv::LayoutText}) {
        const auto back = kv::ParseMatrixText(form(m));
        KV_CHECK(std::holds_alternative<TMatrix>(back));
        KV_CHECK(std::get<TMatrix>(back) == m);
    }
}

bool KnownRefusal(const std::string& text) {
    for (const char* start : {"Строка ", "Строки разной длины: в строке ", "Больше 100 строк",
                              "Больше 100 столбцов: в строке ", kv::EmptyPasteText}) {
        if (text.starts_with(start)) {
            return true;
        }
    }
    return false;
}

// A block read earlier, to show that no refusal leaves anything behind.
std::string lastGood = "1 2\n3 4";
TMatrix lastGoodMatrix = std::get<TMatrix>(kv::ParseMatrixText(lastGood));

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto read = kv::ParseMatrixText(text);
    if (const TMatrix* m = std::get_if<TMatrix>(&read)) {
        KV_CHECK(m->Rows >= 1 && m->Rows <= 100 && m->Cols >= 1 && m->Cols <= 100);
        KV_CHECK(ZeroOutside(*m));
        CheckCopiesReadBack(*m);
        if (size < 4096) {
            lastGood.assign(text);
            lastGoodMatrix = *m;
        }
    } else {
        const kv::Refusal& refusal = std::get<kv::Refusal>(read);
        KV_CHECK(refusal.kind == kv::MsgKind::Error);
        KV_CHECK(KnownRefusal(refusal.text));
        // The quoted cell is cut to 24 characters of any bytes and written
        // visibly: the message is short and valid UTF-8 whatever the input.
        KV_CHECK(ValidUtf8(refusal.text));
        KV_CHECK(refusal.text.size() < 300);
        KV_CHECK(kv::ParseMatrixText(text) == read);
        const auto again = kv::ParseMatrixText(lastGood);
        KV_CHECK(std::holds_alternative<TMatrix>(again));
        KV_CHECK(std::get<TMatrix>(again) == lastGoodMatrix);
    }

    // A matrix from the input, its elements the input's bytes four at a time.
    // Small: the shapes up to 100 x 100 are the table tests' round trip.
    if (size >= 2) {
        TMatrix m;
        m.Rows = static_cast<std::uint8_t>(1 + data[0] % 16);
        m.Cols = static_cast<std::uint8_t>(1 + data[1] % 16);
        std::size_t at = 2;
        for (std::size_t r = 0; r < m.Rows; ++r) {
            for (std::size_t c = 0; c < m.Cols; ++c) {
                std::uint32_t bits = 0;
                if (at + 4 <= size) {
                    std::memcpy(&bits, data + at, 4);
                    at += 4;
                }
                m.Grid[r][c] = static_cast<std::int32_t>(bits);
            }
        }
        CheckCopiesReadBack(m);
    }
    return 0;
}
