/*
 * Turns a task and its matrices into an answer, a worked method when steps are asked for, and the
 * texts to copy. One table drives it: a row pairs a refusal check with a builder, and BuildTask
 * runs the check before the builder, so a builder may rely on the shapes its check let through.
 * The builder fills a TaskPage, which BuildTask lays out twice, as the whole document for copying
 * and as a shortened one for the screen. A stop flag is read between the long calls, and a stopped
 * run gives a result with nothing set but stopped.
 */
#include "solution/tasks.h"

#include "core/determinant.h"
#include "core/plural.h"
#include "exact/algebra.h"
#include "exact/estimate.h"
#include "exact/factor.h"
#include "exact/inverse.h"
#include "exact/normalsteps.h"
#include "exact/quadratic.h"
#include "exact/rational.h"
#include "exact/steps.h"
#include "exact/stop.h"
#include "solution/answers.h"
#include "solution/charpolywork.h"
#include "solution/checkwork.h"
#include "solution/eigenwork.h"
#include "solution/expansionwork.h"
#include "solution/inversework.h"
#include "solution/methods.h"
#include "solution/normalformwork.h"
#include "solution/report.h"
#include "solution/steptext.h"
#include "solution/systemwork.h"
#include "solution/tasktable.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <stdexcept>

namespace kv {

namespace {

// The rule of Sarrus is for this order only.
constexpr int SarrusOrder = 3;

// The inverse through the adjugate is offered to this order: every minor up
// to MaxFullAdjugateOrder, the cofactors' values above.
constexpr int MaxAdjugateTaskOrder = 6;

const TaskOptions& OptionsOf(const TaskInput& in) {
    // Static, so the reference returned for an input without options stays valid after the call.
    static const TaskOptions none;
    return in.options != nullptr ? *in.options : none;
}

std::string Size(const TMatrix& m) {
    return std::to_string(m.Rows) + " × " + std::to_string(m.Cols);
}

std::string Order(int n) {
    return std::to_string(n) + " × " + std::to_string(n);
}

bool IsSquare(const TMatrix& a) {
    return a.exists() && a.Rows == a.Cols;
}

} // namespace

std::optional<std::string> NeedSquare(const TaskInput& in) {
    if (IsSquare(in.a)) {
        return std::nullopt;
    }
    return "Для этой задачи нужна квадратная матрица A, а она " + Size(in.a) + ".";
}

std::optional<std::string> TraceFits(const TaskInput& in) {
    // The limit is on writing the steps out, so without steps nothing is refused here. The longer
    // side of A decides: a matrix of 2 rows and MaxTraceOrder + 1 columns is refused too.
    if (in.steps && std::max(in.a.Rows, in.a.Cols) > MaxTraceOrder) {
        return "Ход решения выписывается для матриц размером до " + Order(MaxTraceOrder) +
               "; снимите флажок «Показать ход решения», чтобы получить ответ.";
    }
    return std::nullopt;
}

namespace {

MathMatrix Integers(int rows, int cols, const std::vector<std::string>& cells) {
    std::vector<Fraction> f;
    f.reserve(cells.size());
    for (const std::string& c : cells) {
        f.push_back({c, "1"});
    }
    return FractionGrid(rows, cols, std::move(f));
}

// ------------------------------------------------------------ refusals

std::optional<std::string> Anything(const TaskInput&) {
    return std::nullopt;
}

std::optional<std::string> SquareTraced(const TaskInput& in) {
    // The shape is checked before the size, so a large non-square A is told that it must be square
    // and not to clear the checkbox, which would not help it.
    if (auto r = NeedSquare(in)) {
        return r;
    }
    return TraceFits(in);
}

std::optional<std::string> SystemTraced(const TaskInput& in) {
    if (auto r = SystemShapeRefusal(in.a, in.b)) {
        return r;
    }
    return TraceFits(in);
}

std::optional<std::string> LaplaceFits(const TaskInput& in) {
    if (auto r = NeedSquare(in)) {
        return r;
    }
    // Unlike TraceFits, these bounds hold without steps as well: a 1 × 1 matrix is refused even
    // when just the value is wanted.
    if (in.a.Rows < 2 || in.a.Rows > MaxExpandedOrder) {
        return "Разложение по строке или столбцу выписывается для порядков от 2 до " +
               std::to_string(MaxExpandedOrder) + ", а у A порядок " + std::to_string(in.a.Rows) +
               ": выберите «" + TaskTitle(ExactTask::DetGauss) + "».";
    }
    return std::nullopt;
}

std::optional<std::string> SarrusFits(const TaskInput& in) {
    if (in.a.Rows != SarrusOrder || in.a.Cols != SarrusOrder) {
        return "Правило Саррюса — для матриц " + Order(SarrusOrder) + ", а A — " + Size(in.a) +
               ": выберите «" + TaskTitle(ExactTask::DetGauss) + "».";
    }
    return std::nullopt;
}

std::optional<std::string> AdjugateFits(const TaskInput& in) {
    if (auto r = NeedSquare(in)) {
        return r;
    }
    if (in.a.Rows > MaxAdjugateTaskOrder) {
        return "Через союзную матрицу обратная выписывается для порядков до " +
               std::to_string(MaxAdjugateTaskOrder) + ", а у A порядок " +
               std::to_string(in.a.Rows) + ": выберите «" +
               TaskTitle(ExactTask::InverseGaussJordan) + "».";
    }
    return std::nullopt;
}

std::optional<std::string> SquareSystem(const TaskInput& in) {
    // A is looked at before the pair A and B, so a non-square A is sent to the general method
    // whatever B is.
    if (!IsSquare(in.a)) {
        return "Этот метод — для квадратной системы, а A — " + Size(in.a) + ": выберите «" +
               TaskTitle(ExactTask::SystemGeneral) + "».";
    }
    return SystemShapeRefusal(in.a, in.b);
}

std::optional<std::string> PowerFits(const TaskInput& in) {
    if (auto r = NeedSquare(in)) {
        return r;
    }
    // k = 0 passes; Power has a line of its own for it.
    if (in.k < 0) {
        return std::string("Показатель k должен быть целым числом не меньше 0.");
    }
    return std::nullopt;
}

// ------------------------------------------------------------- methods

// The trace of task under its answer: on screen up to MaxShownTraceOrder,
// beyond it for copying only.
void Trace(const TaskInput& in, StepTask task, const std::string& det, TaskPage& out) {
    const StepTrace trace = EliminationSteps(task, in.a, &in.b, in.stop);
    // A builder may return with a half-filled page when stopped: BuildTask reads the flag after it
    // and drops the page.
    if (in.stopped()) {
        return;
    }
    out.method = TraceWork(trace, det, false, in.stop);
    // Beyond the shown order the method is still built in full. Clearing methodOnScreen makes
    // BuildTask put the note on the screen in its place, while the steps themselves go into the
    // whole document, from which they are copied.
    if (TraceOrder(task, in.a) > MaxShownTraceOrder) {
        const auto count = static_cast<long long>(trace.steps.size());
        out.methodOnScreen = false;
        out.methodNote = std::to_string(count) + " " +
                         RussianPlural(count, "шаг", "шага", "шагов") +
                         ": слишком длинно для экрана (он выписывается до порядка " +
                         std::to_string(MaxShownTraceOrder) +
                         "). Ход решения копирует кнопка «Копировать ход решения».";
    }
}

void DetGauss(const TaskInput& in, TaskPage& out) {
    // The exact value is computed once and used twice: in the answer, next to the result of
    // Get_Det, and as the closing value of the trace.
    const std::string det = ExactDet(in.a);
    DeterminantLines(out.answer, det, Get_Det(in.a));
    if (in.steps) {
        Trace(in, StepTask::Determinant, det, out);
    }
}

void DetLaplace(const TaskInput& in, TaskPage& out) {
    out.answer.formula(Formula("det A = ").num(ExactDet(in.a)));
    if (in.steps) {
        std::optional<ExpansionLine> line = OptionsOf(in).line;
        if (line && (line->index < 1 || line->index > in.a.Rows)) {
            line.reset();
        }
        out.method = ExpansionWork(in.a, Formula("det A"), line);
    }
}

void DetSarrus(const TaskInput& in, TaskPage& out) {
    out.answer.formula(Formula("det A = ").num(ExactDet(in.a)));
    if (in.steps) {
        out.method = SarrusWork(in.a, Formula("det A"));
    }
}

void Rank(const TaskInput& in, TaskPage& out) {
    const int rank = ExactRank(in.a);
    out.answer.formula(Formula("rank A = " + std::to_string(rank)));
    if (in.steps) {
        out.method = EliminationWork(in.a, nullptr);
        out.method.text("Ненулевых строк в ступенчатом виде " + std::to_string(rank) +
                        " — это и есть ранг.");
    }
}

void InverseAnswer(TaskPage& out, int n, const std::optional<std::vector<Fraction>>& inverse) {
    InverseLines(out.answer, n, inverse);
    // For a matrix without an inverse, InverseLines still writes the answer, but answerMatrix and
    // answerName stay empty and the result carries no matrix.
    if (inverse) {
        out.answerMatrix = FractionGrid(n, n, *inverse);
        out.answerName = "обратную матрицу";
    }
}

void InverseGaussJordan(const TaskInput& in, TaskPage& out) {
    // The determinant is found first because both InverseGivenDet and the closing line of the
    // trace take it. The flag is read after each of the two calls, before their results are used.
    const std::string det = ExactDet(in.a);
    if (in.stopped()) {
        return;
    }
    const auto inverse = detail::InverseGivenDet(in.a, det, in.stop);
    if (in.stopped()) {
        return;
    }
    InverseAnswer(out, in.a.Rows, inverse);
    if (in.steps) {
        Trace(in, StepTask::Inverse, det, out);
        // The check needs an inverse to multiply by, so a singular A gets the trace alone. A
        // stopped run skips it, since its page is dropped anyway.
        if (inverse && !in.stopped()) {
            out.method.append(InverseCheck(in.a, *inverse));
        }
    }
}

void InverseAdjugate(const TaskInput& in, TaskPage& out) {
    InverseAnswer(out, in.a.Rows, ExactInverse(in.a));
    if (in.steps) {
        out.method = AdjugateFullWork(in.a);
    }
}

void SolutionAnswer(TaskPage& out, const std::vector<Fraction>& x) {
    out.answerMatrix = FractionColumn(x);
    out.answerName = "решение (столбец x)";
}

void SystemGeneral(const TaskInput& in, TaskPage& out) {
    const GeneralSolution g = ExactGeneralSolve(in.a, in.b);
    out.answer = GeneralSolutionAnswer(in.a, false, g);
    if (!g.particular.empty()) {
        SolutionAnswer(out, g.particular);
    }
    if (!in.steps) {
        return;
    }
    // The short page is used just for the orders shown on screen. Above them Trace takes over even
    // for an inconsistent system, because it is Trace that sets methodOnScreen and the note.
    if (g.kind == ExactSolution::Kind::None &&
        TraceOrder(StepTask::Solve, in.a) <= MaxShownTraceOrder) {
        // A textbook stops at the first row 0 … 0 | c.
        out.method = SystemEliminationWork(in.a, in.b).doc;
        return;
    }
    Trace(in, StepTask::Solve, "", out);
    // The check substitutes the particular solution and the basis into the system, so it is left
    // out when there is no solution to substitute.
    if (g.kind != ExactSolution::Kind::None && !in.stopped()) {
        out.method.append(GeneralSolutionCheck(in.a, &in.b, g.particular, g.basis));
    }
}

void NoUniqueSolution(TaskPage& out) {
    out.answer.text("det A = 0: у системы нет единственного решения, этот метод неприменим.");
}

void SystemCramer(const TaskInput& in, TaskPage& out) {
    // Without steps the determinants of the rule are not needed, and a single ExactSolve gives the
    // answer. Its kind has to be tested, because a square system may still have no solution or
    // infinitely many.
    if (!in.steps) {
        const ExactSolution s = ExactSolve(in.a, in.b);
        if (s.kind != ExactSolution::Kind::Unique) {
            NoUniqueSolution(out);
            return;
        }
        out.answer.formula(Formula("x = ").matrix(FractionColumn(s.x)));
        SolutionAnswer(out, s.x);
        return;
    }
    // The determinants of the rule give the answer too.
    const CramerWork w = ExactCramer(in.a, in.b);
    // The test compares text, so it relies on a zero determinant being written as "0".
    // SystemMatrix and Rref compare with "0" in the same way.
    if (w.d == "0") {
        NoUniqueSolution(out);
    } else {
        std::vector<Fraction> x;
        // Cramer's rule: each unknown is its own determinant over that of A, which is nonzero in
        // this branch. With d = 2 and di = {6, 1} the solution is 3 and 1/2.
        for (const std::string& di : w.di) {
            x.push_back(Reduced(di, w.d));
        }
        out.answer.formula(Formula("x = ").matrix(FractionColumn(x)));
        SolutionAnswer(out, x);
    }
    // Reached for d = 0 as well, so the method is written even when the answer says that the rule
    // does not apply.
    out.method = CramerFullWork(in.a, in.b, w);
}

void SystemMatrix(const TaskInput& in, TaskPage& out) {
    const std::string det = ExactDet(in.a);
    if (det == "0") {
        NoUniqueSolution(out);
        if (in.steps) {
            out.method = MatrixMethodFullWork(in.a, in.b, OptionsOf(in).inverse, det);
        }
        return;
    }
    // A is square and det is nonzero here, so there is exactly one solution and s.x is used
    // without looking at s.kind.
    const ExactSolution s = ExactSolve(in.a, in.b);
    out.answer.formula(Formula("x = ").matrix(FractionColumn(s.x)));
    SolutionAnswer(out, s.x);
    if (in.steps) {
        out.method = MatrixMethodFullWork(in.a, in.b, OptionsOf(in).inverse, det);
    }
}

void Rref(const TaskInput& in, TaskPage& out) {
    const auto rref = ExactRref(in.a);
    // The rank is the number of nonzero rows of the form.
    int rank = 0;
    // Row r takes the Cols cells from r·Cols on, and counts when one of them is not "0". For 1 0 2
    // / 0 1 3 / 0 0 0 the first two rows count and the rank is 2.
    for (int r = 0; r < in.a.Rows; ++r) {
        const auto row = rref.begin() + static_cast<std::ptrdiff_t>(r) * in.a.Cols;
        rank += std::any_of(row, row + in.a.Cols, [](const Fraction& f) { return f.num != "0"; })
                    ? 1
                    : 0;
    }
    out.answer.formula(Formula("RREF(A) = ").matrix(FractionGrid(in.a.Rows, in.a.Cols, rref)));
    out.answer.formula(Formula("rank A = " + std::to_string(rank)));
    out.answerMatrix = FractionGrid(in.a.Rows, in.a.Cols, rref);
    out.answerName = "ступенчатый вид";
    if (in.steps) {
        out.method = EliminationWork(in.a, nullptr);
    }
}

void Kernel(const TaskInput& in, TaskPage& out) {
    // The right-hand side of A·x = 0: a column as high as A. Its elements are left as TMatrix
    // makes them, and the answer is the kernel only as long as those are zeros.
    TMatrix zero;
    zero.Rows = in.a.Rows;
    zero.Cols = 1;
    const GeneralSolution g = ExactGeneralSolve(in.a, zero);
    out.answer = GeneralSolutionAnswer(in.a, true, g);
    if (!g.basis.empty()) {
        std::vector<std::string> cells;
        // The basis is a list of vectors while the grid is filled row by row, so the outer loop
        // runs over the components and the inner one over the vectors. (1, 2, 0) and (3, 0, 1)
        // give the rows 1 3, 2 0 and 0 1. An empty basis, where x = 0 is the only solution, was
        // ruled out above, so basis[0] exists.
        for (std::size_t r = 0; r < g.basis[0].size(); ++r) {
            for (const auto& v : g.basis) {
                cells.push_back(v[r]);
            }
        }
        out.answerMatrix = Integers(in.a.Cols, static_cast<int>(g.basis.size()), cells);
        out.answerName = "ФСР (векторы по столбцам)";
    }
    if (in.steps) {
        out.method = EliminationWork(in.a, nullptr);
        if (!g.basis.empty()) {
            out.method.append(GeneralSolutionCheck(in.a, nullptr, {}, g.basis));
        }
    }
}

// "name(λ) = p(λ)" and, when it factors, " = " its factors.
Formula Polynomial(Formula name, const std::vector<std::string>& coeffs,
                   const std::vector<RationalFactor>& factors) {
    // Both forms are built before name grows, so that they can be compared with each other piece
    // by piece. λ² − 1 differs from its product of factors, and both get written.
    const Formula written = PolynomialFormula(coeffs);
    const Formula factored = FactoredFormula(factors);
    name.append(written);
    // λ² factors as λ²: the same written twice says nothing.
    if (factored.pieces != written.pieces) {
        name.t(" = ").append(factored);
    }
    return name;
}

void Polynomials(const TaskInput& in, TaskPage& out) {
    const auto p = ExactCharPoly(in.a);
    out.answer.text("Характеристический многочлен:");
    out.answer.formula(Polynomial(Formula("p(λ) = det(λE − A) = "), p, FactorOverQ(p)));
    if (in.stopped()) {
        return;
    }
    const auto m = ExactMinPoly(in.a);
    out.answer.text("Минимальный многочлен:");
    out.answer.formula(Polynomial(Formula("m(λ) = "), m, FactorOverQ(m)));
    if (in.steps) {
        out.method = CharPolyWork(in.a);
        if (in.stopped()) {
            return;
        }
        out.method.text("m(λ) — многочлен наименьшей степени со старшим коэффициентом 1, для "
                        "которого m(A) = 0.");
        out.method.append(MinPolyWork(in.a));
    }
}

void Eigen(const TaskInput& in, TaskPage& out) {
    const EigenReport e = ExactEigen(in.a);
    if (in.stopped()) {
        return;
    }
    const std::vector<QuadraticEigenvalue> quadratic = ExactQuadraticEigen(in.a, e);
    if (in.stopped()) {
        return;
    }
    out.answer = EigenAnswer(in.a, e, quadratic);
    for (const auto& z : e.approximate) {
        // Groups equal values and counts them, in order of first appearance: 2, 2, 3 becomes (2, 2
        // times) and (3, once). The comparison is plain ==, so values that differ at all stay
        // separate entries.
        auto same = std::find_if(out.eigenvalues.begin(), out.eigenvalues.end(),
                                 [&](const auto& p0) { return p0.first == z; });
        if (same != out.eigenvalues.end()) {
            ++same->second;
        } else {
            out.eigenvalues.emplace_back(z, 1);
        }
    }
    if (in.steps) {
        out.method = EigenFullWork(in.a, e, quadratic);
    }
}

// The powers the method writes out, A² … A^PowersWrittenOut.
constexpr std::int64_t PowersWrittenOut = 6;

void Power(const TaskInput& in, TaskPage& out) {
    const int n = in.a.Rows;
    const std::int64_t k = in.k;
    // ExactPower reports a result that is too large by std::length_error. The handler tests the
    // size of the entries first, so that reason is named when both bounds are passed; the other
    // limit is turned from bits into megabytes, 8388608 bits being 1. It then returns, and such a
    // power gets no method.
    try {
        const auto p = ExactPower(in.a, k);
        out.answer.formula(Formula("A").sup(std::to_string(k)).t(" = ").matrix(Integers(n, n, p)));
        out.answerMatrix = Integers(n, n, p);
        out.answerName = "степень A";
    } catch (const std::length_error&) {
        // ExactPower refuses on one of its two bounds; say which.
        const std::string why =
            PowerEntryBits(in.a, k) > PowerEntryBitsLimit
                ? "её элементы превысили бы " + std::to_string(PowerEntryBitsLimit) +
                      " двоичных разрядов."
                : "все её элементы вместе заняли бы больше " +
                      std::to_string(PowerAnswerBitsLimit / 8 / (1024 * 1024)) + " МБ.";
        out.answer.text("A в степени " + std::to_string(k) + " слишком велика: " + why);
        return;
    }
    if (!in.steps) {
        return;
    }
    // PowerFits has refused negative k, so this is 0 or 1, where there is no multiplication to
    // write out.
    if (k <= 1) {
        out.method.text(k == 0 ? "A⁰ = E — единичная матрица по определению." : "A¹ = A.");
        return;
    }
    out.method.text("Каждая степень — предыдущая, умноженная на A:");
    // k = 4 writes A², A³ and A⁴; k = 10 stops at A⁶ and adds the remark about squaring. Each
    // power is computed from A anew, so the flag is read on every pass.
    const std::int64_t shown = std::min(k, PowersWrittenOut);
    for (std::int64_t j = 2; j <= shown; ++j) {
        if (in.stopped()) {
            return;
        }
        out.method.formula(Formula("A")
                               .sup(std::to_string(j))
                               .t(" = A")
                               .sup(std::to_string(j - 1))
                               .t("·A = ")
                               .matrix(Integers(n, n, ExactPower(in.a, j))));
    }
    if (k > shown) {
        out.method.text("Дальше так же; большие степени быстрее возводить в квадрат: "
                        "A²ᵐ = Aᵐ·Aᵐ.");
    }
    if (!in.stopped()) {
        out.method.append(PowerCheck(in.a, k, ExactPower(in.a, k)));
    }
}

void NormalForms(const TaskInput& in, TaskPage& out) {
    const auto h = ExactHermite(in.a);
    out.answer.text("Нормальная форма Эрмита (по строкам, H = U·A, det U = ±1):");
    out.answer.formula(Formula("H = ").matrix(Integers(in.a.Rows, in.a.Cols, h)));
    out.answerMatrix = Integers(in.a.Rows, in.a.Cols, h);
    out.answerName = "форму Эрмита";
    if (in.stopped()) {
        return;
    }
    const auto d = ExactSmith(in.a);
    out.answer.text("Нормальная форма Смита: инвариантные множители, каждый делит следующий:");
    Formula df;
    // S has the shape of A, zeros with d on the diagonal. For a 2 × 3 matrix and d = {1, 4} the
    // cells 0 and 1·3 + 1 = 4 are set, which gives 1 0 0 / 0 4 0. This needs d to be no longer
    // than the shorter side of A.
    std::vector<std::string> s(static_cast<std::size_t>(in.a.Rows * in.a.Cols), "0");
    for (std::size_t i = 0; i < d.size(); ++i) {
        df.t(i > 0 ? ",   " : "").indexed("d", std::to_string(i + 1)).t(" = ").num(d[i]);
        s[i * static_cast<std::size_t>(in.a.Cols) + i] = d[i];
    }
    out.answer.formula(std::move(df));
    out.answer.formula(Formula("S = ").matrix(Integers(in.a.Rows, in.a.Cols, s)));
    // Both sides of A must be within the limit. Otherwise general remarks take the place of the
    // steps, so the method is not empty and still gets its heading.
    if (in.steps && in.a.Rows <= MaxNormalStepsOrder && in.a.Cols <= MaxNormalStepsOrder) {
        out.method.heading("Форма Эрмита");
        out.method.append(HermiteWork(in.a));
        if (in.stopped()) {
            return;
        }
        out.method.heading("Форма Смита");
        out.method.append(SmithWork(in.a));
    } else if (in.steps) {
        out.method.text("Преобразования выписываются для матриц размером до " +
                        std::to_string(MaxNormalStepsOrder) + " × " +
                        std::to_string(MaxNormalStepsOrder) + ".");
        out.method.text(Formula("Произведение d")
                            .sub("1")
                            .t("·…·d")
                            .sub("k")
                            .t(" равно наибольшему общему делителю всех миноров порядка k."));
        out.method.text("Форму Эрмита дают целочисленные преобразования строк: перестановка, "
                        "умножение на −1, прибавление целого кратного другой строки.");
    }
}

// The groups' titles, each written once.
constexpr const char* Determinant = "Определитель";
constexpr const char* Inverse = "Обратная матрица";
constexpr const char* System = "Система A·x = B";

// Rows of one group must stand together: TaskGroups starts a new group whenever the title changes,
// so a group split in two would be listed twice. A null method means that the group's title names
// the task by itself. The check in a row states what its builder needs, so loosening one means
// looking at the other.
constexpr TaskRow Table[] = {
    {ExactTask::DetGauss, Determinant, "методом Гаусса", SquareTraced, DetGauss},
    {ExactTask::DetLaplace, Determinant, "разложением по строке или столбцу", LaplaceFits,
     DetLaplace},
    {ExactTask::DetSarrus, Determinant, "по правилу Саррюса", SarrusFits, DetSarrus},
    {ExactTask::Rank, "Ранг", nullptr, TraceFits, Rank},
    {ExactTask::InverseGaussJordan, Inverse, "методом Гаусса–Жордана", SquareTraced,
     InverseGaussJordan},
    {ExactTask::InverseAdjugate, Inverse, "через союзную матрицу", AdjugateFits, InverseAdjugate},
    {ExactTask::SystemGeneral, System, "общее решение и ФСР", SystemTraced, SystemGeneral},
    {ExactTask::SystemCramer, System, "по Крамеру", SquareSystem, SystemCramer},
    {ExactTask::SystemMatrix, System, "матричным методом x = A⁻¹·B", SquareSystem, SystemMatrix},
    {ExactTask::Rref, "Ступенчатый вид (RREF)", nullptr, TraceFits, Rref},
    {ExactTask::Kernel, "Ядро (ФСР системы A·x = 0)", nullptr, TraceFits, Kernel},
    {ExactTask::Polynomials, "Характеристический многочлен и минимальный многочлен", nullptr,
     NeedSquare, Polynomials},
    {ExactTask::Eigen, "Собственные значения и собственные векторы", nullptr, NeedSquare, Eigen},
    {ExactTask::Power, "Степень Aᵏ", nullptr, PowerFits, Power},
    {ExactTask::NormalForms, "Нормальные формы Эрмита и Смита", nullptr, Anything, NormalForms},
};

const TaskRow& RowOf(ExactTask task) {
    const auto it = std::find_if(std::begin(Table), std::end(Table),
                                 [&](const TaskRow& s) { return s.task == task; });
    // A value of ExactTask without a row in Table ends here, so a new task needs its row before
    // its title, refusal or page can be asked for.
    if (it == std::end(Table)) {
        throw std::invalid_argument("no such task");
    }
    return *it;
}

std::string Plain(const std::shared_ptr<const MathDoc>& doc, const std::string& prepared) {
    // A text prepared by BuildTask is returned as it is; an empty one is rendered from the
    // document now. Without a document, as after a stop, the result is the empty string.
    return !prepared.empty() || doc == nullptr ? prepared : PlainText(*doc);
}

std::string Latex(const std::shared_ptr<const MathDoc>& doc, const std::string& prepared) {
    return !prepared.empty() || doc == nullptr ? prepared : LatexText(*doc);
}

} // namespace

std::span<const TaskRow> TaskTable() {
    return Table;
}

const std::vector<TaskGroup>& TaskGroups() {
    // Built on the first call and kept, so the reference stays valid; C++ makes this
    // initialization safe when several threads arrive at once.
    static const std::vector<TaskGroup> groups = [] {
        std::vector<TaskGroup> out;
        for (const TaskRow& s : Table) {
            // Only the last group is compared, and by its text. The three rows of the determinant
            // give one group with three entries.
            if (out.empty() || std::string_view(out.back().title) != s.group) {
                out.push_back({s.group, {}});
            }
            out.back().entries.push_back({s.task, s.method});
        }
        return out;
    }();
    return groups;
}

std::string TaskTitle(ExactTask task) {
    const TaskRow& s = RowOf(task);
    // DetGauss gives "Определитель: методом Гаусса", while Rank, which has no method, gives just
    // "Ранг".
    return s.method == nullptr ? s.group : std::string(s.group) + ": " + s.method;
}

std::optional<std::string> TaskRefusal(ExactTask task, const TMatrix& a, const TMatrix& b,
                                       std::int64_t k, bool steps) {
    // Tested before the row's own check for every task, so those checks can read the sizes of A
    // without asking whether it exists.
    if (!a.exists()) {
        return std::string("Матрица A не существует: считать нечего.");
    }
    return RowOf(task).refusal(TaskInput{a, b, k, steps, nullptr});
}

std::optional<std::string> TaskBudget(ExactTask task, const TMatrix& a, const TMatrix&,
                                      std::int64_t k, bool steps) {
    // Stays 0 for a task without an estimate, which ends below with no question asked. What is
    // returned otherwise is a question to the user, not a refusal: BuildTask does not look at it.
    std::uint64_t bytes = 0;
    switch (task) {
    case ExactTask::Power:
        bytes = PowerTextBytes(a, k);
        break;
    case ExactTask::InverseGaussJordan:
    case ExactTask::InverseAdjugate:
        bytes = InverseTextBytes(a);
        break;
    case ExactTask::SystemMatrix:
        // The method writes A⁻¹ twice: alone and in the product.
        bytes = steps ? 2 * InverseTextBytes(a) : 0;
        break;
    default:
        break;
    }
    if (bytes <= LargeAnswerText) {
        return std::nullopt;
    }
    // From 2 to the 40th bytes on, the size is put in words instead of a number. The shift needs
    // the 64-bit type, as 40 places are more than a 32-bit int has.
    const std::string size = bytes >= (std::uint64_t{1} << 40)
                                 ? std::string("больше терабайта")
                                 : "до " + SizeText(static_cast<std::size_t>(bytes));
    return "Ответ займёт " + size +
           " текста (оценка по элементам A; предел, после которого "
           "окно спрашивает, — " +
           SizeText(static_cast<std::size_t>(LargeAnswerText)) +
           "). На экране будет только его размер, весь текст — по кнопке «Копировать». "
           "Считать?";
}

std::string CopyText(const TaskResult& r) {
    return Plain(r.whole, r.text);
}

std::string CopyLatex(const TaskResult& r) {
    return Latex(r.whole, r.latex);
}

std::string CopyLatexDocument(const TaskResult& r) {
    const std::string fragment = CopyLatex(r);
    // Nothing to copy stays an empty string and is not wrapped into a document without content.
    return fragment.empty() ? fragment : LatexDocument(fragment);
}

bool HasMethod(const TaskResult& r) {
    // methodFrom is the index of the first method line in whole. Zero can stand for "no method"
    // because the title and the headings come before any method.
    return r.whole != nullptr && r.methodFrom > 0;
}

MathDoc MethodPage(const TaskResult& r) {
    MathDoc m;
    if (HasMethod(r)) {
        // The copy starts after the heading of the method, since BuildTask takes methodFrom once
        // that heading is in place.
        m.lines.assign(r.whole->lines.begin() + static_cast<std::ptrdiff_t>(r.methodFrom),
                       r.whole->lines.end());
    }
    return m;
}

std::string CopyMethodText(const TaskResult& r) {
    // Empty prepared text with a method present means that the method was not put on the screen,
    // for its order or its size; it is then rendered from the whole document at the moment of
    // copying.
    return !r.methodText.empty() || !HasMethod(r) ? r.methodText : PlainText(MethodPage(r));
}

std::string CopyMethodLatex(const TaskResult& r) {
    return !r.methodLatex.empty() || !HasMethod(r) ? r.methodLatex : LatexText(MethodPage(r));
}

TaskResult BuildTask(ExactTask task, const TMatrix& a, const TMatrix& b, std::int64_t k, bool steps,
                     const std::atomic<bool>* stop) {
    // The temporary options live until this call returns, which is long enough for the pointer to
    // them that the other overload keeps in its TaskInput.
    return BuildTask(task, a, b, k, steps, TaskOptions{}, stop);
}

TaskResult BuildTask(ExactTask task, const TMatrix& a, const TMatrix& b, std::int64_t k, bool steps,
                     const TaskOptions& options, const std::atomic<bool>* stop) {
    // Checked again even if the caller has asked TaskRefusal already, because the builders do not
    // repeat the tests they depend on.
    if (const auto refusal = TaskRefusal(task, a, b, k, steps)) {
        throw std::invalid_argument("BuildTask: " + *refusal);
    }
    const std::string title = TaskTitle(task);
    const TaskInput in{a, b, k, steps, stop, &options};
    TaskPage page;
    TaskResult r;
    try {
        // The exact layer's long calls read the same flag; a caller that
        // already set a scope of its own keeps it when stop is null.
        const StopScope scope(stop != nullptr ? stop : StopScope::Current());
        // A stop shows up in two ways: as Stopped thrown from a long call, or as a builder that
        // returned early, which the test after the try catches. Other exceptions go on to the
        // caller.
        RowOf(task).build(in, page);
    } catch (const Stopped&) {
        r.stopped = true;
        return r;
    }
    if (in.stopped()) {
        r.stopped = true;
        return r;
    }
    auto whole = std::make_shared<MathDoc>();
    whole->heading(title);
    whole->append(page.answer);
    // Taken while whole holds just the title and the answer. The method is shortened separately
    // below, so a long answer does not use up the method's share of the screen.
    MathDoc shown = ShownOnScreen(*whole, MaxShownSection);
    if (!page.method.empty()) {
        const std::string heading = "Ход решения: " + title;
        const std::size_t bytes = PlainSizeEstimate(page.method);
        shown.heading(heading);
        // The prepared method texts are made only for a method that goes on the screen. In the
        // other case the screen gets one line, with the size or with the builder's note, and the
        // copy functions render the method when asked.
        if (page.methodOnScreen && bytes <= MaxPreparedCopy) {
            MathDoc onScreen = ShownOnScreen(page.method, MaxShownSection);
            std::move(onScreen.lines.begin(), onScreen.lines.end(),
                      std::back_inserter(shown.lines));
            r.methodText = PlainText(page.method);
            r.methodLatex = LatexText(page.method);
        } else {
            shown.text(page.methodOnScreen
                           ? "Ход решения: " + SizeText(bytes) +
                                 " текста — слишком много для экрана. Его копирует кнопка "
                                 "«Копировать ход решения»."
                           : page.methodNote);
        }
        whole->heading(heading);
        // Taken after the heading and before the lines arrive, so it points at the first of them.
        // The lines are moved out of page.method next, so its size, screen form and texts have to
        // be made above.
        r.methodFrom = whole->lines.size();
        std::move(page.method.lines.begin(), page.method.lines.end(),
                  std::back_inserter(whole->lines));
    }
    // Over the limit both texts stay empty, and CopyText and CopyLatex render them from whole on
    // demand. This has to come before whole is moved into the result.
    if (PlainSizeEstimate(*whole) <= MaxPreparedCopy) {
        r.text = PlainText(*whole);
        r.latex = LatexText(*whole);
    }
    r.whole = std::move(whole);
    // The text is made before the next line moves shown away; in the other order it would be read
    // from an emptied document.
    r.shown = PlainText(shown);
    r.doc = std::move(shown);
    r.answer = std::move(page.answerMatrix);
    r.answerName = std::move(page.answerName);
    r.eigenvalues = std::move(page.eigenvalues);
    // Laying out and rendering can take long too, so the flag is read once more. The result is
    // cleared as a whole, and a caller that finds stopped set meets no half of a page beside it.
    if (in.stopped()) {
        r = TaskResult{};
        r.stopped = true;
    }
    return r;
}

} // namespace kv
