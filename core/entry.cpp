#include "core/entry.h"

#include "core/numtext.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace kv {

namespace {

Refusal Fail(const char* text) {
    return Refusal{MsgKind::Error, text};
}

} // namespace

std::optional<Refusal> EnterLine(TMatrix& m, bool column, std::string_view number,
                                 std::string_view elements) {
    const std::optional<std::int32_t> read = ReadInteger(number);
    // Refused before anything changes: a count above 100 would leave the grid.
    if (!read || *read > MaxDim) {
        return Fail("Номер записи указан не верно");
    }
    const auto n = static_cast<std::uint8_t>(*read < 1 ? 1 : *read);

    std::uint8_t& count = column ? m.Cols : m.Rows;
    if (count < n) {
        count = n;
    }

    // Every element is read up to the end of the text, so a malformed one
    // anywhere refuses the whole entry; only the first MaxDim are kept.
    std::array<std::int32_t, MaxDim> kept{};
    std::size_t keptCount = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (elements[i] != '.') {
            continue;
        }
        const std::optional<std::int32_t> value = ReadInteger(elements.substr(start, i - start));
        if (!value) {
            return Fail("Элемент записан не верно");
        }
        if (keptCount < kept.size()) {
            kept[keptCount++] = *value;
        }
        start = i + 1;
    }

    const std::size_t line = static_cast<std::size_t>(n) - 1;
    for (std::size_t k = 0; k < keptCount; ++k) {
        if (column) {
            m.Grid[k][line] = kept[k];
        } else {
            m.Grid[line][k] = kept[k];
        }
    }
    return std::nullopt;
}

} // namespace kv
