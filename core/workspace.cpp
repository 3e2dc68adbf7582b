#include "core/workspace.h"

namespace kv {

TMatrix MatA;
TMatrix MatB;
TMatrix MatC;
TMatrix MatWork;
MatrixCells MatCells;

std::int32_t EditorCount = 0;
std::int32_t CellIndex = 0;
bool OpenOnCreate = false;
std::string OpenFileName;
std::uint8_t EditFontSize = 0;

void ResetWorkspace() {
    MatA = TMatrix{};
    MatB = TMatrix{};
    MatC = TMatrix{};
    MatWork = TMatrix{};
    MatCells.clear();
    EditorCount = 0;
    CellIndex = 0;
    OpenOnCreate = false;
    OpenFileName.clear();
    EditFontSize = 0;
}

} // namespace kv
