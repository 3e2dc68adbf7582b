#pragma once

#include "core/matrix.h"
#include "exact/exact.h"
#include "exact/steps.h"
#include "solution/mathdoc.h"

#include <atomic>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// The text of the window "Точный расчёт": the true answers for A, with B as
// the right-hand side, laid out for a fixed-pitch text area.
namespace kv {

// A section whose text runs over this many bytes (the inverse of order 100
// is some 40 MB) is not shown: one line gives its size instead, and the
// whole text stays available for copying.
inline constexpr std::size_t MaxShownSection = 100'000;

// The step-by-step trace is made up to MaxTraceOrder (exact/steps.h) and
// shown on screen up to MaxShownTraceOrder; between the two it is kept for
// copying only.
inline constexpr int MaxShownTraceOrder = 10;

struct ExactReport {
    MathDoc page;      // the report as a page of the window: text is its PlainText
    std::string text;  // the whole report, every section in full
    std::string shown; // text, with each section over MaxShownSection replaced by its size line
    // A's inverse (n * n in row order) when A is square and not singular.
    std::optional<std::vector<Fraction>> inverse;
    int order = 0; // n of the inverse
    // The unknowns of A x = B when the system has a solution (unique, or the
    // particular one); empty otherwise.
    std::vector<Fraction> solution;
    // The trace, when asked for and offered, in both copy forms of its page
    // (TraceWork, solution/steptext.h).
    std::string trace;
    std::string traceLatex;
    bool stopped = false; // the work was abandoned on request; nothing else is filled
};

// The page, line by line (text and shown are its PlainText, whole and as
// ShownOnScreen keeps it, solution/answers.h):
//   "Матрица A: R × C"; or, for a matrix that does not exist, only the
//   line "Матрица A не существует: считать нечего.";
//   square A: "det A = D" and, when Get_Det differs, the line of the wrapped
//   one (DeterminantLines); otherwise "Определителя нет: матрица A не
//   квадратная.";
//   "rank A = r";
//   square A: "A⁻¹ = (…)", or "Обратной матрицы нет: матрица A вырождена.";
//   then the system A·x = B: why it cannot be set up (SystemShapeRefusal);
//   or "Решение A·x = B:" and "x = (…)"; or "Система несовместна."; or
//   "Бесконечно много решений: ранг A = r при N неизвестных.", "Частное
//   решение (свободные неизвестные равны 0):" and "x₀ = (…)";
//   with steps given, the heading "Ход решения: <task>" and the trace
//   (TraceWork), shown on screen as one line of its size when the order
//   (TraceOrder) is above MaxShownTraceOrder; or the line "Ход решения:
//   <task>: " and why it cannot be made (A not square, no column B of A's
//   rows, an order above MaxTraceOrder).
// Parts are parted by an empty line. stop, when given, is read between
// the steps; once it is set the function returns a report with only
// `stopped` set. Safe from any thread.
ExactReport BuildExactReport(const TMatrix& a, const TMatrix& b,
                             const std::atomic<bool>* stop = nullptr,
                             std::optional<StepTask> steps = std::nullopt);

// The order by which the trace of task is offered: n of a square A, the
// larger of A's sizes for a system.
int TraceOrder(StepTask task, const TMatrix& a);

} // namespace kv
