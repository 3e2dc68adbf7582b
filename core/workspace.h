#pragma once

#include "core/matrix.h"

#include <array>
#include <cstdint>
#include <string>

// The process-wide state that the windows share: the matrix slots, the
// editors' storage cells and the hand-over values between the main window and
// a new editor. Only the window layer touches it; core functions work on their
// arguments.
namespace kv {

inline constexpr int CellCount = 300;

// The editors' storage cells, numbered 1 to 300; any other number is a
// RangeError.
class MatrixCells {
public:
    TMatrix& operator[](int k) {
        check(k);
        return cells_[static_cast<std::size_t>(k - 1)];
    }
    const TMatrix& operator[](int k) const {
        check(k);
        return cells_[static_cast<std::size_t>(k - 1)];
    }
    void clear() { cells_.fill(TMatrix{}); }

private:
    static void check(int k) {
        if (k < 1 || k > CellCount) {
            throw RangeError();
        }
    }
    std::array<TMatrix, CellCount> cells_{};
};

extern TMatrix MatA;
extern TMatrix MatB;
extern TMatrix MatC;
extern TMatrix MatWork;
extern MatrixCells MatCells;

extern std::int32_t EditorCount;  // editors created so far = the newest editor's cell
extern std::int32_t CellIndex;    // cell whose matrix MatWork holds
extern bool OpenOnCreate;         // the next editor opens OpenFileName while it is created
extern std::string OpenFileName;  // last name chosen in the main window's open dialog (its bytes)
extern std::uint8_t EditFontSize; // editors' text size in points, 7..20 once the main window exists

// Back to the state at start: every slot and cell empty, counters 0.
void ResetWorkspace();

} // namespace kv
