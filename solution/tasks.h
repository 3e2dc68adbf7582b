#pragma once

#include "core/matrix.h"
#include "solution/mathdoc.h"
#include "solution/report.h"

#include <atomic>
#include <complex>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The tasks of the window "Точный расчёт", each with its answers and, when
// asked, its method written out (solution/methods.h). Safe from any thread.
namespace kv {

enum class ExactTask {
    DetGauss,
    DetLaplace,
    DetSarrus,
    Rank,
    InverseGaussJordan,
    InverseAdjugate,
    SystemGeneral,
    SystemCramer,
    SystemMatrix,
    Rref,
    Kernel,
    Polynomials,
    Eigen,
    Power,
    NormalForms,
};

// The list as the window offers it: each group's title, and its methods
// (a group of one task has none: the title is the task).
struct TaskEntry {
    ExactTask task;
    const char* method; // nullptr for a group of one
};
struct TaskGroup {
    const char* title;
    std::vector<TaskEntry> entries;
};
const std::vector<TaskGroup>& TaskGroups();

// The title of a task alone ("Определитель: методом Гаусса").
std::string TaskTitle(ExactTask task);

// Why the task cannot be done for A and B (k is the power of A^k), in
// Russian, as the window says it; nothing when it can. The steps are asked
// for with `steps`.
std::optional<std::string> TaskRefusal(ExactTask task, const TMatrix& a, const TMatrix& b,
                                       std::int64_t k, bool steps);

struct TaskResult {
    MathDoc doc;       // the answers, then, when asked, the method: what the page shows
    std::string text;  // the plain copy form of the whole
    std::string shown; // text, with the report's sections too large for a screen by their size
    std::string latex; // the LaTeX copy form of the whole
    // The method alone (the trace), in both copy forms; empty when not asked
    // or not offered.
    std::string methodText;
    std::string methodLatex;
    // The report of the first tasks, as BuildExactReport made it.
    std::optional<ExactReport> report;
    // The matrix answer of the task, for the buttons that copy it, and its
    // name ("обратную матрицу").
    std::optional<MathMatrix> answer;
    std::string answerName;
    // The eigenvalues, each with its multiplicity, for the complex plane.
    std::vector<std::pair<std::complex<double>, int>> eigenvalues;
    bool stopped = false;
};

// The determinant by Gauss, the rank and the inverse by Gauss-Jordan keep
// the text of BuildExactReport (and the system: its answers, then the
// general solution); the page shows it typeset. TaskRefusal must be empty
// (what is checked there throws std::invalid_argument here). stop is read
// between the parts; once set, only `stopped` is.
TaskResult BuildTask(ExactTask task, const TMatrix& a, const TMatrix& b, std::int64_t k, bool steps,
                     const std::atomic<bool>* stop = nullptr);

// The report of BuildExactReport as a page: its lines as they are, the
// inverse, the unknowns and the trace typeset. trace is the one the report
// was made with, when it shows one.
MathDoc ReportDoc(const ExactReport& report, const StepTrace* trace);

} // namespace kv
