#pragma once

#include "core/matrix.h"

#include <cstdint>
#include <string_view>
#include <variant>

// The rules by which the windows read a number from one of their fields: the
// text in, the number or the refusal the window shows out. Every refusal here
// is of the kind MsgKind::Error.
namespace kv {

// Which editor field an index names: a row (rows and element-row fields) or a
// column (columns and element-column fields).
enum class IndexField { Row, Column };

// An index of the editor: by the integer rule of ReadInteger, then within
// 1..MaxDim. The refusals, checked in this order, with "Значение i (строка)"
// for a row and "Значение j (столбец)" for a column:
//   "<name> введено с ошибкой"          the text breaks the integer rule;
//   "<name> должно быть больше 0"       the number is below 1;
//   "<name> не должно превосходить 100" the number is above 100.
std::variant<int, Refusal> ReadIndex(std::string_view text, IndexField field);

// The value of an element: any number of the integer rule, otherwise
// "Значение элемента задано с ошибкой".
std::variant<std::int32_t, Refusal> ReadElement(std::string_view text);

// The scalar k of the scalar dialog: any number of the integer rule,
// otherwise "Число k записано с ошибкой".
std::variant<std::int32_t, Refusal> ReadScalar(std::string_view text);

} // namespace kv
