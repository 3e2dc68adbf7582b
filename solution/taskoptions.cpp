/*
 * Builds the list of choices beside a task from A's shape and zeros; the default goes first with
 * empty options, and a task without choices gets an empty list.
 */
#include "solution/taskoptions.h"

#include "solution/expansionwork.h"
#include "solution/tasks.h"

namespace kv {

TaskChoices ChoicesFor(ExactTask task, const TMatrix& a) {
    TaskChoices c;
    if (task == ExactTask::DetLaplace && a.exists() && a.Rows == a.Cols && a.Rows >= 2 &&
        a.Rows <= MaxExpandedOrder) {
        const ExpansionLine best = LaplaceLine(a);
        c.title = "Разложить:";
        c.items.push_back({"по лучшей линии — " + std::string(best.isRow ? "строке " : "столбцу ") +
                               std::to_string(best.index) + " (больше всего нулей)",
                           {}});
        // Rows first, then columns, numbered from 1. A is square here, so one bound serves both:
        // order 3 gives 1 + 3 + 3 = 7 entries.
        for (bool row : {true, false}) {
            for (int i = 1; i <= a.Rows; ++i) {
                c.items.push_back({"по " + LineWords(ExpansionLine{row, i}),
                                   TaskOptions{ExpansionLine{row, i}, InverseMethod::GaussJordan}});
            }
        }
    } else if (task == ExactTask::SystemMatrix) {
        c.title = "A⁻¹:";
        c.items.push_back({"методом Гаусса–Жордана", {}});
        c.items.push_back(
            {"через союзную матрицу", TaskOptions{std::nullopt, InverseMethod::Adjugate}});
    }
    return c;
}

} // namespace kv
