/*
 * Runs Gauss-Jordan on [A | B] and writes the page only as far as the first proof that there is no
 * solution. EliminationSteps computes the whole trace up front; the loop then prints a step and
 * searches the matrix after it, so an early end cuts the page, not the calculation. The
 * contradiction found both stops the loop and gives the closing lines their row number and
 * constant. A consistent system returns before those lines, with inconsistent still false.
 */
#include "solution/systemwork.h"

#include "exact/algebra.h"
#include "exact/steps.h"
#include "solution/workparts.h"

#include <optional>
#include <stdexcept>

namespace kv {

namespace {

// The first row (1-based) of the working matrix that reads 0 … 0 | c with
// c ≠ 0, and c.
struct Contradiction {
    int row;
    Fraction c;
};
std::optional<Contradiction> FirstContradiction(const StepTrace& t,
                                                const std::vector<Fraction>& cells) {
    const Fraction zero{"0", "1"};
    for (int r = 0; r < t.rows; ++r) {
        const auto at = [&](int c) -> const Fraction& {
            return cells[static_cast<std::size_t>(r) * static_cast<std::size_t>(t.cols) +
                         static_cast<std::size_t>(c)];
        };
        bool left = true;
        // The last column is B, so the scan covers the columns before it. A row 0 0 | 5 at r = 1
        // gives {2, 5}; a row 0 0 | 0 is consistent and passed over.
        for (int c = 0; c + 1 < t.cols && left; ++c) {
            left = at(c) == zero;
        }
        if (left && at(t.cols - 1) != zero) {
            return Contradiction{r + 1, at(t.cols - 1)};
        }
    }
    return std::nullopt;
}

MathMatrix Augmented(const StepTrace& t, const std::vector<Fraction>& cells) {
    MathMatrix m = CellsOf(t.rows, t.cols, cells);
    m.bar = t.cols - 1;
    return m;
}

} // namespace

SystemWork SystemEliminationWork(const TMatrix& a, const TMatrix& b) {
    if (!a.exists() || b.Rows != a.Rows || b.Cols != 1) {
        throw std::invalid_argument("SystemEliminationWork: the shapes do not fit");
    }
    const StepTrace t = EliminationSteps(StepTask::Solve, a, &b);
    SystemWork out;
    MathDoc& doc = out.doc;
    doc.text("Приводим [A | B] к упрощённому ступенчатому виду.");
    doc.text("Исходная матрица:");
    doc.formula(Formula().matrix(Augmented(t, t.start)));
    std::optional<Contradiction> found = FirstContradiction(t, t.start);
    for (std::size_t k = 0; k < t.steps.size() && !found; ++k) {
        const RowStep& s = t.steps[k];
        StepLines(doc, k + 1, s, Augmented(t, s.after));
        found = FirstContradiction(t, s.after);
    }
    if (!found) {
        if (t.steps.empty()) {
            doc.text("Матрица уже имеет упрощённый ступенчатый вид.");
        }
        return out;
    }
    out.inconsistent = true;
    // B is one column, so a contradictory row raises the rank by exactly one: rank A = 2 means
    // rank [A | B] = 3, and no second rank has to be computed.
    const int rank = ExactRank(a);
    Formula row = Formula("Строка " + std::to_string(found->row) + " означает уравнение 0·")
                      .indexed("x", "1")
                      .t(" + … + 0·")
                      .indexed("x", std::to_string(a.Cols))
                      .t(" = ")
                      .frac(found->c)
                      .t(", то есть ");
    doc.text(std::move(row).append(Formula("0 = ").frac(found->c)).t(": система несовместна."));
    doc.text("Дальше преобразовывать не нужно: по теореме Кронекера–Капелли система совместна, "
             "только когда ранги A и [A | B] равны, а здесь они различны:");
    doc.formula(Formula("rank A = " + std::to_string(rank) +
                        " ≠ rank [A | B] = " + std::to_string(rank + 1)));
    return out;
}

} // namespace kv
