#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace kv {

inline constexpr int MaxDim = 100;

// Raised by every index check of the program: a grid position outside
// 1..100 or a storage cell outside 1..300. The window layer shows it in the
// application's error box.
class RangeError : public std::out_of_range {
public:
    RangeError() : std::out_of_range("Range check error") {}
};

// One matrix: the counts and the whole 100 x 100 grid. Copies take the whole
// record, positions outside Rows x Cols included; a change of size writes the
// counts only.
struct TMatrix {
    std::uint8_t Rows = 0;
    std::uint8_t Cols = 0;
    std::array<std::array<std::int32_t, 100>, 100> Grid{};

    // 1-based, checked against the grid (not against Rows and Cols).
    std::int32_t& at(int r, int c) {
        check(r, c);
        return Grid[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)];
    }
    std::int32_t at(int r, int c) const {
        check(r, c);
        return Grid[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)];
    }
    bool exists() const { return Rows != 0 && Cols != 0; }

    friend bool operator==(const TMatrix&, const TMatrix&) = default;

private:
    static void check(int r, int c) {
        if (r < 1 || r > MaxDim || c < 1 || c > MaxDim) {
            throw RangeError();
        }
    }
};

enum class MsgKind { Warning, Error };

// A command's refusal: the dialog kind and the text the user reads.
struct Refusal {
    MsgKind kind;
    std::string text;

    friend bool operator==(const Refusal&, const Refusal&) = default;
};

} // namespace kv
