#pragma once

#include "core/matrix.h"

#include <array>
#include <cstdint>
#include <optional>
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

// The refusal of one more editor: each editor keeps its storage cell for the
// whole run, so there are no more than CellCount of them.
inline constexpr char TooManyEditorsText[] =
    "Создано уже 300 окон редактора матриц — больше в этом сеансе создать нельзя. "
    "Чтобы открыть новую матрицу, перезапустите программу.";

// The warning TooManyEditorsText once EditorCount has reached CellCount;
// nullopt while another editor may be created.
std::optional<Refusal> EditorLimitRefusal();

// The hand-over from the main window's new and open commands to the editor
// they create next: refused as EditorLimitRefusal, changing nothing; otherwise
// EditorCount rises by one (the new editor's cell) and OpenOnCreate tells
// whether the editor opens `file`, which then becomes OpenFileName (without a
// file OpenFileName keeps the last name chosen).
std::optional<Refusal> ReserveEditor(const std::optional<std::string>& file);

// Back to the state at start: every slot and cell empty, counters 0.
void ResetWorkspace();

} // namespace kv
