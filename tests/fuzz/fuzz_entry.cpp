// Row and column entry on any number and elements text, into a matrix of any
// size, against a plain reading of the entry's rules; the whole grid, the
// counts and the refusal must agree.
//
// Input: byte 0 bit 0 = column entry, byte 1 and 2 = rows and columns (each
// modulo 101), byte 3 = the grid's fill; then the number text up to the first
// '\n' and the elements text after it.

#include "check.h"

#include "core/entry.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace {

std::optional<kv::Refusal> Refused(const char* text) {
    return kv::Refusal{kv::MsgKind::Error, text};
}

std::optional<kv::Refusal> PlainEntry(kv::TMatrix& m, bool column, std::string_view number,
                                      std::string_view elements) {
    const auto n = kvfuzz::SlowReadInteger(number);
    if (!n || *n > 100) {
        return Refused("Номер записи указан не верно");
    }
    const int line = std::max(*n, 1);
    std::uint8_t& count = column ? m.Cols : m.Rows;
    count = static_cast<std::uint8_t>(std::max<int>(count, line));

    // Every piece that a full stop ends; the text after the last one is
    // never read.
    std::vector<std::int32_t> values;
    for (std::size_t stop = elements.find('.'); stop != std::string_view::npos;
         stop = elements.find('.')) {
        const auto v = kvfuzz::SlowReadInteger(elements.substr(0, stop));
        if (!v) {
            return Refused("Элемент записан не верно");
        }
        values.push_back(*v);
        elements.remove_prefix(stop + 1);
    }
    for (std::size_t k = 0; k < values.size() && k < 100; ++k) {
        if (column) {
            m.at(static_cast<int>(k) + 1, line) = values[k];
        } else {
            m.at(line, static_cast<int>(k) + 1) = values[k];
        }
    }
    return std::nullopt;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) {
        return 0;
    }
    const bool column = (data[0] & 1) != 0;
    kv::TMatrix m;
    m.Rows = static_cast<std::uint8_t>(data[1] % 101);
    m.Cols = static_cast<std::uint8_t>(data[2] % 101);
    for (std::size_t r = 0; r < 100; ++r) {
        for (std::size_t c = 0; c < 100; ++c) {
            m.Grid[r][c] = static_cast<std::int32_t>(data[3] * 100000 + r * 100 + c);
        }
    }
    const std::string_view text(reinterpret_cast<const char*>(data + 4), size - 4);
    const std::size_t split = text.find('\n');
    const std::string_view number = text.substr(0, split);
    const std::string_view elements =
        split == std::string_view::npos ? std::string_view() : text.substr(split + 1);

    kv::TMatrix entered = m;
    kv::TMatrix expected = m;
    const auto refusal = kv::EnterLine(entered, column, number, elements);
    KV_CHECK(refusal == PlainEntry(expected, column, number, elements));
    KV_CHECK(entered == expected);
    KV_CHECK(entered.Rows <= 100 && entered.Cols <= 100);
    return 0;
}
