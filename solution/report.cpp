/*
 * Computes the exact determinant, rank, inverse and solution of A·x = B and lays them out as one
 * page, with an elimination trace at the end when steps is given. Build works in that order
 * because the determinant found first also settles the rank of a nonsingular matrix, goes into the
 * inverse and is printed by the determinant's trace. The page for the screen is split off before
 * the trace, and from there the two pages grow side by side. BuildExactReport wraps Build and
 * hands freed memory back after a large result.
 */
#include "solution/report.h"

#include "core/determinant.h"
#include "core/numtext.h"
#include "core/plural.h"
#include "exact/inverse.h"
#include "solution/answers.h"
#include "solution/steptext.h"

#include <algorithm>

namespace kv {

namespace {

constexpr std::size_t LargeReport = 1'000'000;

const char* TaskName(StepTask task) {
    switch (task) {
    case StepTask::Determinant:
        return "определитель";
    case StepTask::Inverse:
        return "обратная матрица";
    case StepTask::Solve:
        return "решение системы";
    }
    return "";
}

// Why the trace of task cannot be made for a and b, or nothing when it can.
std::optional<std::string> TraceRefusal(StepTask task, const TMatrix& a, const TMatrix& b) {
    // A system may have a rectangular A, so only the shape of B is tested before the size: a 3 × 5
    // matrix needs a B of 3 × 1 and counts as order 5.
    if (task == StepTask::Solve) {
        if (!b.exists() || b.Cols != 1 || b.Rows != a.Rows) {
            return "нужен столбец B из " + std::to_string(a.Rows) + " строк.";
        }
        if (TraceOrder(task, a) > MaxTraceOrder) {
            return "он показывается для систем размером до " + std::to_string(MaxTraceOrder) +
                   " × " + std::to_string(MaxTraceOrder) + ".";
        }
        return std::nullopt;
    }
    // Squareness is tested first because TraceOrder reads only Rows for these two tasks.
    if (a.Rows != a.Cols) {
        return std::string("нужна квадратная матрица A.");
    }
    if (TraceOrder(task, a) > MaxTraceOrder) {
        return "он показывается для матриц порядка до " + std::to_string(MaxTraceOrder) + ".";
    }
    return std::nullopt;
}

ExactReport Build(const TMatrix& a, const TMatrix& b, const std::atomic<bool>* stop,
                  std::optional<StepTask> steps) {
    ExactReport r;
    MathDoc& page = r.page;
    // page refers into r, so this reset empties the page as well. Callers must return r at once
    // when the answer is true; going on would add lines to a report meant to hold only the flag.
    const auto stopped = [&] {
        if (stop != nullptr && stop->load()) {
            r = ExactReport{};
            r.stopped = true;
            return true;
        }
        return false;
    };
    if (!a.exists()) {
        page.text("Матрица A не существует: считать нечего.");
        r.text = r.shown = PlainText(page);
        return r;
    }
    const int n = a.Cols;
    page.text("Матрица A: " + std::to_string(a.Rows) + " × " + std::to_string(n));
    const bool square = a.Rows == a.Cols;
    // Stays empty when A is not square. The only trace still possible then is that of a system,
    // and TraceWork does not print the determinant for it.
    std::string det;
    if (square) {
        det = ExactDet(a);
        DeterminantLines(page, det, Get_Det(a));
    } else {
        page.text("Определителя нет: матрица A не квадратная.");
    }
    if (stopped()) {
        return r;
    }
    // A determinant other than 0 already says the rank.
    page.formula(Formula("rank A = " + std::to_string(square && det != "0" ? n : ExactRank(a))));
    if (square) {
        if (stopped()) {
            return r;
        }
        page.text("");
        // stop goes into this call, so the flag is read again before the result is used: an empty
        // result may reach the page only when it means that A has no inverse.
        r.inverse = detail::InverseGivenDet(a, det, stop);
        if (stopped()) {
            return r;
        }
        r.order = r.inverse ? n : 0;
        InverseLines(page, n, r.inverse);
    }
    page.text("");
    if (const auto refusal = SystemShapeRefusal(a, b)) {
        page.text(*refusal);
    } else {
        if (stopped()) {
            return r;
        }
        // ExactSolve takes no stop flag, so the flag is read right before and right after it.
        ExactSolution s = ExactSolve(a, b);
        if (stopped()) {
            return r;
        }
        switch (s.kind) {
        case ExactSolution::Kind::None:
            page.text("Система несовместна.");
            break;
        case ExactSolution::Kind::Unique:
            page.text("Решение A·x = B:");
            page.formula(Formula("x = ").matrix(FractionColumn(s.x)));
            break;
        case ExactSolution::Kind::Many:
            page.text("Бесконечно много решений: ранг A = " + std::to_string(s.rank) + " при " +
                      std::to_string(n) + " " +
                      RussianPlural(n, "неизвестном", "неизвестных", "неизвестных") + ".");
            page.text("Частное решение (свободные неизвестные равны 0):");
            page.formula(Formula().indexed("x", "0").t(" = ").matrix(FractionColumn(s.x)));
            break;
        }
        // Moved only here, since the switch above still lays s.x out on the page.
        r.solution = std::move(s.x);
    }
    // Taken before the trace is added, so MaxShownSection cuts only the answers; the trace has its
    // own limit, by order, further down.
    MathDoc shown = ShownOnScreen(page, MaxShownSection);
    if (steps) {
        const std::string heading = std::string("Ход решения: ") + TaskName(*steps);
        if (const auto refusal = TraceRefusal(*steps, a, b)) {
            page.text("");
            page.text(heading + ": " + *refusal);
            shown.text("");
            shown.text(heading + ": " + *refusal);
        } else {
            if (stopped()) {
                return r;
            }
            const StepTrace trace = EliminationSteps(*steps, a, &b, stop);
            if (stopped()) {
                return r;
            }
            // A stopped TraceWork returns a page that breaks off in the middle; the check that
            // follows keeps it out of the report.
            const MathDoc work = TraceWork(trace, det, false, stop);
            if (stopped()) {
                return r;
            }
            r.trace = PlainText(work);
            r.traceLatex = LatexText(work);
            page.heading(heading);
            page.append(work);
            shown.heading(heading);
            // Order 10 is still written out on screen, while 11 gets one line with the number of
            // steps and the size. The whole trace is in r.trace and page either way.
            if (TraceOrder(*steps, a) <= MaxShownTraceOrder) {
                shown.append(work);
            } else {
                const auto count = static_cast<long long>(trace.steps.size());
                shown.text(std::to_string(count) + " " +
                           RussianPlural(count, "шаг", "шага", "шагов") + ", " +
                           SizeText(r.trace.size()) +
                           " текста: слишком длинно для экрана. Ход решения копирует кнопка "
                           "«Копировать ход решения».");
            }
        }
    }
    r.text = PlainText(page);
    r.shown = PlainText(shown);
    return r;
}

} // namespace

int TraceOrder(StepTask task, const TMatrix& a) {
    return task == StepTask::Solve ? std::max<int>(a.Rows, a.Cols) : a.Rows;
}

ExactReport BuildExactReport(const TMatrix& a, const TMatrix& b, const std::atomic<bool>* stop,
                             std::optional<StepTask> steps) {
    ExactReport r = Build(a, b, stop, steps);
    // The work that made a large report freed several times its size.
    if (r.text.size() + r.trace.size() > LargeReport) {
        ReturnFreedMemory();
    }
    return r;
}

} // namespace kv
