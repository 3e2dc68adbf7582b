#pragma once

#include "core/matrix.h"

#include <optional>
#include <string_view>

namespace kv {

// Row (column == false) or column entry into m: the number text names the
// row or column (below 1 counts as 1, above 100 is refused), the elements text
// holds integers each ended by '.'. Grows the matching count to the number,
// then places at most 100 elements. A refusal is an error-kind message:
// "Номер записи указан не верно" (nothing changed) or "Элемент записан не
// верно" (only the growth happened).
std::optional<Refusal> EnterLine(TMatrix& m, bool column, std::string_view number,
                                 std::string_view elements);

} // namespace kv
