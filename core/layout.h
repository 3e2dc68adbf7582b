#pragma once

#include "core/matrix.h"

#include <cstdint>
#include <string>

namespace kv {

// Largest / smallest element of Rows x Cols, or 0 when the matrix does not exist.
std::int32_t MaxElement(const TMatrix& m);
std::int32_t MinElement(const TMatrix& m);

// The whole text of a matrix text area: "Матрица не существует" for a matrix
// that does not exist, otherwise every row (cells right-aligned in W + 1
// characters) followed by one "\n".
std::string LayoutText(const TMatrix& m);

// "Max=<mx>,Min=<mn>".
std::string MaxMinText(const TMatrix& m);

inline constexpr const char* NoMatrixText = "Матрица не существует";

} // namespace kv
