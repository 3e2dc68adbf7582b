#pragma once

#include "core/matrix.h"
#include "solution/mathdoc.h"

#include <atomic>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <memory>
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
// (a group of one task has none: the title is the task). Made from the
// table of tasks (solution/tasktable.h).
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

// An answer whose text would pass this many bytes is announced before the
// work (TaskBudget).
inline constexpr std::uint64_t LargeAnswerText = 50 * 1024 * 1024;

// When the task's answer would pass LargeAnswerText bytes of text, by the
// estimates of exact/estimate.h (the power and the inverse, as the tasks
// write them), what the window says before it starts, in Russian, with the
// estimate; nothing otherwise. TaskRefusal must be empty.
std::optional<std::string> TaskBudget(ExactTask task, const TMatrix& a, const TMatrix& b,
                                      std::int64_t k, bool steps);

// A copy form larger than this is made only when it is copied: the result
// leaves its text and latex empty and keeps the page to make them from.
inline constexpr std::size_t MaxPreparedCopy = 1'000'000;

struct TaskResult {
    MathDoc doc;       // the page as the screen shows it: the task's title, its answers, then,
                       // when asked, the method; a part too large for a screen by its size
    std::string text;  // the plain copy form of the whole (empty while larger than MaxPreparedCopy)
    std::string shown; // the plain form of doc: what the tab "Текст" shows
    std::string latex; // the LaTeX copy form of the whole (empty while larger than
                       // MaxPreparedCopy)
    // The method alone (the trace), in both copy forms; empty when not asked,
    // not offered or larger than MaxPreparedCopy (the screen then gives its
    // size in its place).
    std::string methodText;
    std::string methodLatex;
    // The whole page, from which the copies are made (CopyText and the
    // others below); null when there is nothing to copy. The method is its
    // lines from methodFrom on (0: no method).
    std::shared_ptr<const MathDoc> whole;
    std::size_t methodFrom = 0;
    // The matrix answer of the task, for the buttons that copy it, and its
    // name ("обратную матрицу").
    std::optional<MathMatrix> answer;
    std::string answerName;
    // The eigenvalues, each with its multiplicity, for the complex plane.
    std::vector<std::pair<std::complex<double>, int>> eigenvalues;
    bool stopped = false;
};

// The copy forms of a result: the prepared text when there is one, else made
// from the page now. Empty when there is nothing to copy.
std::string CopyText(const TaskResult& r);
std::string CopyLatex(const TaskResult& r);
// "Копировать как документ LaTeX": CopyLatex in a whole document
// (LatexDocument, solution/mathdoc.h).
std::string CopyLatexDocument(const TaskResult& r);
// Whether the result has its method written out, and the method alone as a
// page of its own (a copy of its lines).
bool HasMethod(const TaskResult& r);
MathDoc MethodPage(const TaskResult& r);
std::string CopyMethodText(const TaskResult& r);
std::string CopyMethodLatex(const TaskResult& r);

// The task, its answers and, with steps, its method, built straight from the
// values it computes (each once). TaskRefusal must be empty (what is checked
// there throws std::invalid_argument here). stop is read between the parts
// and, through a kv::StopScope (exact/stop.h), inside the exact layer's long
// calls; once set, only `stopped` is.
TaskResult BuildTask(ExactTask task, const TMatrix& a, const TMatrix& b, std::int64_t k, bool steps,
                     const std::atomic<bool>* stop = nullptr);

} // namespace kv
