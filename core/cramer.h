#pragma once

#include "core/matrix.h"

#include <string>
#include <variant>

namespace kv {

// Solves A x = b by Cramer's rule, b being the single column of B. Either the
// refusal of the first failed check, or the whole output text:
// "D=<D>" then, per unknown, "\nc<i>=<x_i>(Dc<i>=<D_i>)".
std::variant<std::string, Refusal> CramerText(const TMatrix& A, const TMatrix& B);

// x with three decimals, '.' whatever the locale, '-' whenever the sign bit is set.
std::string FixedText(double x);

} // namespace kv
