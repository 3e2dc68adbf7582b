#pragma once

#include "core/matrix.h"
#include "exact/algebra.h"
#include "solution/inversework.h"

#include <optional>
#include <string>
#include <vector>

// The choices a teacher asks for beside a task: the line of a Laplace
// expansion ("разложите по 2-й строке"), the way to A⁻¹ in the matrix method.
// Plain values, so that the window only shows them. Safe from any thread.
namespace kv {

enum class ExactTask;

struct TaskOptions {
    // The determinant by expansion: along this line; nothing: the best one
    // (LaplaceLine, the most zeros).
    std::optional<ExpansionLine> line;
    // x = A⁻¹·B: how A⁻¹ is found.
    InverseMethod inverse = InverseMethod::GaussJordan;
};

struct TaskChoice {
    std::string label; // as the list shows it
    TaskOptions options;
};
struct TaskChoices {
    std::string title;             // the label before the list ("Линия:"); empty: no choice
    std::vector<TaskChoice> items; // the default first
};

// What the task offers for A: the expansion of the determinant (A square, of
// an order it is written for) every row and every column, the best first and
// marked as such ("лучшая — строка 2 (больше всего нулей)"); the matrix
// method its two ways to A⁻¹. Nothing for the other tasks, or when A does not
// fit.
TaskChoices ChoicesFor(ExactTask task, const TMatrix& a);

} // namespace kv
