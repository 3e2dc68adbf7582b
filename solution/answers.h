#pragma once

#include "core/matrix.h"
#include "exact/exact.h"
#include "solution/mathdoc.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The pieces of the page that the report of the first answers
// (solution/report.h) and the tasks (solution/tasks.h) both write, and what
// the screen keeps of a page too large for it.
namespace kv {

// "det A = D"; when the views' wrapped determinant differs, a line that
// gives it: "По модулю 2³² (так его показывают окна): W".
void DeterminantLines(MathDoc& doc, const std::string& det, std::int32_t wrapped);

// "A⁻¹ = (…)", or "Обратной матрицы нет: матрица A вырождена.".
void InverseLines(MathDoc& doc, int n, const std::optional<std::vector<Fraction>>& inverse);

// A rows x cols matrix of fractions (row order), and a column.
MathMatrix FractionGrid(int rows, int cols, std::vector<Fraction> cells);
MathMatrix FractionColumn(std::vector<Fraction> x);

// Why A·x = B cannot be set up: no B, or B not a column of A's rows; in
// Russian, ending "систему A·x = B не решить."; nothing when it can.
std::optional<std::string> SystemShapeRefusal(const TMatrix& a, const TMatrix& b);

// "12 КБ", "39,2 МБ": a size of text as the page says it.
std::string SizeText(std::size_t bytes);

// About how many bytes the plain form of the formula takes (within a few
// per cent for a page of numbers), without writing it.
std::size_t PlainSizeEstimate(const Formula& f);
std::size_t PlainSizeEstimate(const MathDoc& doc);

// The page as the screen shows it: each formula of more than limit bytes of
// plain text replaced by a line of its size, named by what stands before its
// first matrix ("A⁻¹: 39,2 МБ текста — слишком много для экрана. Весь текст
// копирует кнопка «Копировать».").
MathDoc ShownOnScreen(const MathDoc& whole, std::size_t limit);

} // namespace kv
