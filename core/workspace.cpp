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

std::optional<Refusal> EditorLimitRefusal() {
    if (EditorCount < CellCount) {
        return std::nullopt;
    }
    return Refusal{MsgKind::Warning, TooManyEditorsText};
}

std::optional<Refusal> ReserveEditor(const std::optional<std::string>& file) {
    if (auto refusal = EditorLimitRefusal()) {
        return refusal;
    }
    OpenOnCreate = file.has_value();
    if (file) {
        OpenFileName = *file;
    }
    ++EditorCount;
    return std::nullopt;
}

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
