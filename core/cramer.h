#pragma once

#include "core/matrix.h"

#include <string>
#include <variant>

namespace kv {

// Solves A x = b by Cramer's rule, b being the single column of B. Either the
// refusal of the first failed check, in this order and of this kind:
//   A missing (Rows or Cols 0)        MsgKind::Error
//   A not square                      MsgKind::Warning
//   B missing                         MsgKind::Error
//   B wider than one column           MsgKind::Warning
//   row counts of A and B differ      MsgKind::Error
//   D = 0 (modulo 2^32)               MsgKind::Warning
// or the whole output text:
// "D=<D>" then, per unknown, "\nc<i>=<x_i>(Dc<i>=<D_i>)", no blank anywhere.
// D and every D_i are the exact determinants modulo 2^32; x_i = D_i / D is
// taken in long double and then rounded to double. O(n^3) for all of it.
std::variant<std::string, Refusal> CramerText(const TMatrix& A, const TMatrix& B);

// x with three decimals: '-' whenever the sign bit is set (also -0.000), the
// magnitude first rounded to nearest at 17 decimals (below 10) or 18
// significant digits (from 10 on), that figure rounded to three decimals with
// halves away from zero; '.' whatever the locale. 1/16 gives "0.063", the
// double of 9/2000 "0.005". Padded on the left to four characters, which no
// finite value needs; infinities and NaN give " INF", "-INF" and " NAN".
std::string FixedText(double x);

} // namespace kv
