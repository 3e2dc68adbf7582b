#pragma once

#include "core/matrix.h"
#include "exact/algebra.h"
#include "solution/mathdoc.h"

#include <optional>
#include <string>

// Determinants written out as a textbook does, up to order
// MaxExpandedOrder: order 1 its entry, order 2 by ad − bc, order 3 by the
// rule of Sarrus, orders 4 and 5 along a line (Laplace), each minor in turn
// written out the same way. Safe from any thread; a shape that does not fit
// throws std::invalid_argument.
namespace kv {

inline constexpr int MaxExpandedOrder = 5;

// "строке 2", "столбцу 3": the line as the words "разложим по …" need it.
std::string LineWords(const ExpansionLine& line);

// The expansion along `line` (orders 2 .. MaxExpandedOrder), or along
// LaplaceLine (the most zeros) when none is given; the page says which line
// and that LaplaceLine's is the best one. `name` is what the determinant is
// called ("det A", "D₁"). The terms (−1)ⁱ⁺ʲ·aᵢⱼ·Mᵢⱼ, the zero ones named
// and skipped, each minor written out, the sum with a negative factor in
// parentheses: (−1)·4 − 5·46. `minorLetter` names the minors ("M"; an
// expansion inside a minor's uses another letter so the two sets stay apart).
MathDoc ExpansionWork(const TMatrix& a, const Formula& name,
                      std::optional<ExpansionLine> line = std::nullopt,
                      const std::string& minorLetter = "M");

// The determinant of a (orders 1 .. MaxExpandedOrder) written out into doc
// the textbook way for its order, under `name`; returns its value.
std::string DeterminantLines(const TMatrix& a, const Formula& name, MathDoc& doc,
                             const std::string& minorLetter = "M");

// a without row r and column c (1-based).
TMatrix WithoutLine(const TMatrix& a, int r, int c);

} // namespace kv
