#include "solution/tasks.h"

#include "exact/algebra.h"
#include "exact/steps.h"
#include "solution/methods.h"
#include "solution/steptext.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>

namespace kv {

namespace {

std::string Size(const TMatrix& m) {
    return std::to_string(m.Rows) + " × " + std::to_string(m.Cols);
}

// The tasks that BuildExactReport answers.
bool IsReportTask(ExactTask task) {
    return task == ExactTask::DetGauss || task == ExactTask::Rank ||
           task == ExactTask::InverseGaussJordan || task == ExactTask::SystemGeneral;
}

bool IsSquare(const TMatrix& a) {
    return a.exists() && a.Rows == a.Cols;
}

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        out.push_back(text.substr(at, end - at));
        at = end == std::string::npos ? text.size() : end + 1;
    }
    return out;
}

MathMatrix Fractions(int rows, int cols, const std::vector<Fraction>& cells, int bar = 0) {
    MathMatrix m;
    m.rows = rows;
    m.cols = cols;
    m.cells = cells;
    m.bar = bar;
    return m;
}

MathMatrix Integers(int rows, int cols, const std::vector<std::string>& cells) {
    std::vector<Fraction> f;
    for (const std::string& c : cells) {
        f.push_back({c, "1"});
    }
    return Fractions(rows, cols, f);
}

Formula Unknown(std::size_t i, const Fraction& x) {
    return Formula().indexed("x", std::to_string(i + 1)).t(" = ").frac(x);
}

// The pieces of one result, as it is put together: the page, its plain text
// (whole and as shown) and its LaTeX.
class Assembly {
public:
    explicit Assembly(TaskResult& r) : r_(r) {}

    void add(const MathDoc& d) {
        const std::string text = PlainText(d);
        add(d, text, text, LatexText(d));
    }
    void add(const MathDoc& d, const std::string& text, const std::string& shown,
             const std::string& latex) {
        if (!r_.text.empty()) {
            r_.doc.text("");
            r_.text += "\n";
            r_.shown += "\n";
            r_.latex += "\n";
        }
        r_.doc.append(d);
        r_.text += text;
        r_.shown += shown;
        r_.latex += latex;
    }
    // The method, under its heading; its copy forms apart as well.
    void method(const std::string& title, const MathDoc& d) {
        MathDoc page;
        page.heading("Ход решения: " + title);
        page.append(d);
        add(page);
        r_.methodText = PlainText(d);
        r_.methodLatex = LatexText(d);
    }

private:
    TaskResult& r_;
};

// The text before the trace's section of a report ("\nХод решения: …" to the
// end), and the section.
std::pair<std::string, std::string> SplitAtTrace(const std::string& text) {
    const std::size_t at = text.rfind("\nХод решения: ");
    if (at == std::string::npos) {
        return {text, {}};
    }
    return {text.substr(0, at), text.substr(at)};
}

MathDoc Heading(const std::string& title) {
    MathDoc d;
    d.heading(title);
    return d;
}

std::optional<StepTask> TraceTask(ExactTask task) {
    switch (task) {
    case ExactTask::DetGauss:
        return StepTask::Determinant;
    case ExactTask::InverseGaussJordan:
        return StepTask::Inverse;
    case ExactTask::SystemGeneral:
        return StepTask::Solve;
    default:
        return std::nullopt;
    }
}

} // namespace

const std::vector<TaskGroup>& TaskGroups() {
    static const std::vector<TaskGroup> groups = {
        {"Определитель",
         {{ExactTask::DetGauss, "методом Гаусса"},
          {ExactTask::DetLaplace, "разложением по строке или столбцу"},
          {ExactTask::DetSarrus, "по правилу Саррюса"}}},
        {"Ранг", {{ExactTask::Rank, nullptr}}},
        {"Обратная матрица",
         {{ExactTask::InverseGaussJordan, "методом Гаусса–Жордана"},
          {ExactTask::InverseAdjugate, "через союзную матрицу"}}},
        {"Система A·x = B",
         {{ExactTask::SystemGeneral, "общее решение и ФСР"},
          {ExactTask::SystemCramer, "по Крамеру"},
          {ExactTask::SystemMatrix, "матричным методом x = A⁻¹·B"}}},
        {"Ступенчатый вид (RREF)", {{ExactTask::Rref, nullptr}}},
        {"Ядро (ФСР системы A·x = 0)", {{ExactTask::Kernel, nullptr}}},
        {"Характеристический многочлен и минимальный многочлен",
         {{ExactTask::Polynomials, nullptr}}},
        {"Собственные значения и собственные векторы", {{ExactTask::Eigen, nullptr}}},
        {"Степень Aᵏ", {{ExactTask::Power, nullptr}}},
        {"Нормальные формы Эрмита и Смита", {{ExactTask::NormalForms, nullptr}}},
    };
    return groups;
}

std::string TaskTitle(ExactTask task) {
    for (const TaskGroup& g : TaskGroups()) {
        for (const TaskEntry& e : g.entries) {
            if (e.task == task) {
                return e.method == nullptr ? g.title : std::string(g.title) + ": " + e.method;
            }
        }
    }
    return {};
}

std::optional<std::string> TaskRefusal(ExactTask task, const TMatrix& a, const TMatrix& b,
                                       std::int64_t k, bool steps) {
    if (IsReportTask(task)) {
        // The report says itself what does not fit.
        return std::nullopt;
    }
    if (!a.exists()) {
        return std::string("Матрица A не существует: считать нечего.");
    }
    const std::string square = "Для этой задачи нужна квадратная матрица A, а она " + Size(a) + ".";
    const auto column = [&]() -> std::optional<std::string> {
        if (!b.exists()) {
            return std::string("Матрица B не существует: систему A·x = B не решить.");
        }
        if (b.Cols != 1 || b.Rows != a.Rows) {
            return "Матрица B — " + Size(b) + ", а нужен столбец из " + std::to_string(a.Rows) +
                   " строк: систему A·x = B не решить.";
        }
        return std::nullopt;
    };
    const auto traced = [&]() -> std::optional<std::string> {
        if (steps && std::max(a.Rows, a.Cols) > MaxTraceOrder) {
            return std::string("Ход решения выписывается для матриц размером до 20 × 20; снимите "
                               "флажок «Показать ход решения», чтобы получить ответ.");
        }
        return std::nullopt;
    };
    switch (task) {
    case ExactTask::DetLaplace:
        if (!IsSquare(a)) {
            return square;
        }
        if (a.Rows < 2 || a.Rows > MaxLaplaceOrder) {
            return "Разложение по строке или столбцу выписывается для порядков от 2 до 4, а у A "
                   "порядок " +
                   std::to_string(a.Rows) + ": выберите «Определитель: методом Гаусса».";
        }
        return std::nullopt;
    case ExactTask::DetSarrus:
        if (a.Rows != 3 || a.Cols != 3) {
            return "Правило Саррюса — для матриц 3 × 3, а A — " + Size(a) +
                   ": выберите «Определитель: методом Гаусса».";
        }
        return std::nullopt;
    case ExactTask::InverseAdjugate:
        if (!IsSquare(a)) {
            return square;
        }
        if (a.Rows > MaxAdjugateOrder) {
            return "Через союзную матрицу обратная выписывается для порядков до 6, а у A порядок " +
                   std::to_string(a.Rows) +
                   ": выберите «Обратная матрица: методом Гаусса–Жордана».";
        }
        return std::nullopt;
    case ExactTask::SystemCramer:
    case ExactTask::SystemMatrix:
        if (!IsSquare(a)) {
            return "Этот метод — для квадратной системы, а A — " + Size(a) +
                   ": выберите «Система A·x = B: общее решение и ФСР».";
        }
        return column();
    case ExactTask::Rref:
    case ExactTask::Kernel:
        return traced();
    case ExactTask::NormalForms:
        return std::nullopt;
    case ExactTask::Polynomials:
    case ExactTask::Eigen:
        return IsSquare(a) ? std::nullopt : std::optional<std::string>(square);
    case ExactTask::Power:
        if (!IsSquare(a)) {
            return square;
        }
        if (k < 0) {
            return std::string("Показатель k должен быть целым числом не меньше 0.");
        }
        return std::nullopt;
    default: // the report's tasks, answered above
        return std::nullopt;
    }
}

MathDoc ReportDoc(const ExactReport& r, const StepTrace* trace) {
    MathDoc doc;
    const std::vector<std::string> lines = Lines(r.shown);
    const auto tooLarge = [&](std::size_t i) {
        return i < lines.size() && lines[i].find(" для экрана: ") != std::string::npos;
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        doc.text(line);
        if (line == "Обратная матрица:" && r.inverse && !tooLarge(i + 1)) {
            doc.formula(
                Formula("A").sup("−1").t(" = ").matrix(Fractions(r.order, r.order, *r.inverse)));
            i += static_cast<std::size_t>(r.order);
        } else if ((line == "Решение A·x = B:" || StartsWith(line, "Частное решение")) &&
                   !r.solution.empty() && !tooLarge(i + 1)) {
            for (std::size_t k = 0; k < r.solution.size(); ++k) {
                doc.formula(Unknown(k, r.solution[k]));
            }
            i += r.solution.size();
        } else if (StartsWith(line, "Ход решения: ") && trace != nullptr) {
            // The trace runs to the end of the report: its matrices typeset,
            // its lines of words as the text has them.
            const int bar = trace->task == StepTask::Determinant
                                ? 0
                                : (trace->task == StepTask::Solve ? trace->cols - 1 : trace->rows);
            std::size_t step = 0;
            for (std::size_t j = i + 1; j < lines.size(); ++j) {
                doc.text(lines[j]);
                if (lines[j] == "Исходная матрица:" || StartsWith(lines[j], "Шаг ")) {
                    const auto& cells =
                        lines[j] == "Исходная матрица:" ? trace->start : trace->steps[step++].after;
                    doc.formula(Formula().matrix(Fractions(trace->rows, trace->cols, cells, bar)));
                    j += static_cast<std::size_t>(trace->rows);
                }
            }
            break;
        }
    }
    return doc;
}

TaskResult BuildTask(ExactTask task, const TMatrix& a, const TMatrix& b, std::int64_t k, bool steps,
                     const std::atomic<bool>* stop) {
    TaskResult r;
    Assembly out(r);
    const std::string title = TaskTitle(task);
    const auto stopped = [&] {
        if (stop != nullptr && stop->load()) {
            r = TaskResult{};
            r.stopped = true;
            return true;
        }
        return false;
    };
    if (const auto refusal = TaskRefusal(task, a, b, k, steps)) {
        throw std::invalid_argument("BuildTask: " + *refusal);
    }
    switch (task) {
    case ExactTask::DetGauss:
    case ExactTask::Rank:
    case ExactTask::InverseGaussJordan:
    case ExactTask::SystemGeneral: {
        const std::optional<StepTask> traced = steps ? TraceTask(task) : std::nullopt;
        ExactReport report = BuildExactReport(a, b, stop, traced);
        if (report.stopped || stopped()) {
            r = TaskResult{};
            r.stopped = true;
            return r;
        }
        std::optional<StepTrace> trace;
        if (traced && !report.trace.empty() && TraceOrder(*traced, a) <= MaxShownTraceOrder) {
            trace = EliminationSteps(*traced, a, &b);
        }
        MathDoc page = ReportDoc(report, trace ? &*trace : nullptr);
        // The general solution goes between the answers and the trace.
        MathDoc general;
        if (task == ExactTask::SystemGeneral && b.exists() && b.Cols == 1 && b.Rows == a.Rows) {
            if (stopped()) {
                return r;
            }
            general.heading("Общее решение и ФСР");
            general.append(GeneralSolutionAnswer(a, &b));
        }
        const auto [text, traceText] = SplitAtTrace(report.text);
        const auto [shown, traceShown] = SplitAtTrace(report.shown);
        const auto heading =
            std::find_if(page.lines.begin(), page.lines.end(), [](const MathLine& l) {
                return !l.content.pieces.empty() &&
                       StartsWith(l.content.pieces.front().text, "Ход решения: ");
            });
        MathDoc before;
        before.lines.assign(page.lines.begin(), heading);
        MathDoc after;
        after.lines.assign(heading, page.lines.end());
        // The blank line before the trace is the separator of the next part.
        if (!after.empty() && !before.lines.empty() &&
            before.lines.back().content.pieces.size() == 1 &&
            before.lines.back().content.pieces[0].text.empty()) {
            before.lines.pop_back();
        }
        out.add(before, text, shown, LatexText(before));
        if (!general.empty()) {
            const std::string generalText = PlainText(general);
            out.add(general, generalText, generalText, LatexText(general));
        }
        if (!after.empty()) {
            r.doc.text("");
            r.doc.append(after);
            r.text += traceText;
            r.shown += traceShown;
            // The trace in LaTeX is the report's own, under its heading.
            MathDoc title;
            title.lines.push_back(after.lines.front());
            r.latex += "\n" + (report.traceLatex.empty() ? LatexText(after)
                                                         : LatexText(title) + report.traceLatex);
        }
        r.methodText = report.trace;
        r.methodLatex = report.traceLatex;
        if (report.inverse && task == ExactTask::InverseGaussJordan) {
            r.answer = Fractions(report.order, report.order, *report.inverse);
            r.answerName = "обратную матрицу";
        } else if (!report.solution.empty() && task == ExactTask::SystemGeneral) {
            r.answer = Fractions(static_cast<int>(report.solution.size()), 1, report.solution);
            r.answerName = "решение (столбец x)";
        }
        if (task == ExactTask::Rank && steps && a.Rows <= MaxTraceOrder &&
            a.Cols <= MaxTraceOrder) {
            MathDoc m = EliminationWork(a, nullptr);
            m.text("Ненулевых строк в ступенчатом виде " + std::to_string(ExactRank(a)) +
                   " — это и есть ранг.");
            out.method(title, m);
        }
        r.report = std::move(report);
        break;
    }
    case ExactTask::DetLaplace:
    case ExactTask::DetSarrus: {
        MathDoc answer = Heading(TaskTitle(task));
        answer.formula(Formula("det A = ").num(ExactDet(a)));
        out.add(answer);
        if (steps) {
            out.method(title, task == ExactTask::DetLaplace ? LaplaceWork(a)
                                                            : SarrusWork(a, Formula("det A")));
        }
        break;
    }
    case ExactTask::InverseAdjugate: {
        MathDoc answer = Heading(TaskTitle(task));
        const auto inv = ExactInverse(a);
        if (inv) {
            answer.formula(Formula("A").sup("−1").t(" = ").matrix(Fractions(a.Rows, a.Rows, *inv)));
            r.answer = Fractions(a.Rows, a.Rows, *inv);
            r.answerName = "обратную матрицу";
        } else {
            answer.text("Обратной матрицы нет: матрица A вырождена.");
        }
        out.add(answer);
        if (steps) {
            out.method(title, AdjugateWork(a));
        }
        break;
    }
    case ExactTask::SystemCramer:
    case ExactTask::SystemMatrix: {
        MathDoc answer = Heading(TaskTitle(task));
        const ExactSolution s = ExactSolve(a, b);
        if (s.kind == ExactSolution::Kind::Unique) {
            answer.formula(Formula("x = ").matrix(Fractions(a.Rows, 1, s.x)));
            r.answer = Fractions(a.Rows, 1, s.x);
            r.answerName = "решение (столбец x)";
        } else {
            answer.text("det A = 0: у системы нет единственного решения, этот метод "
                        "неприменим.");
        }
        out.add(answer);
        if (steps) {
            out.method(title, task == ExactTask::SystemCramer ? CramerMethodWork(a, b)
                                                              : MatrixMethodWork(a, b));
        }
        break;
    }
    case ExactTask::Rref: {
        MathDoc answer = Heading(TaskTitle(task));
        const auto rref = ExactRref(a);
        answer.formula(Formula("RREF(A) = ").matrix(Fractions(a.Rows, a.Cols, rref)));
        answer.formula(Formula("rank A = " + std::to_string(ExactRank(a))));
        r.answer = Fractions(a.Rows, a.Cols, rref);
        r.answerName = "ступенчатый вид";
        out.add(answer);
        if (steps) {
            out.method(title, EliminationWork(a, nullptr));
        }
        break;
    }
    case ExactTask::Kernel: {
        MathDoc answer = Heading(TaskTitle(task));
        answer.append(GeneralSolutionAnswer(a, nullptr));
        const auto basis = ExactNullSpace(a);
        if (!basis.empty()) {
            std::vector<std::string> cells;
            for (std::size_t r0 = 0; r0 < basis[0].size(); ++r0) {
                for (const auto& v : basis) {
                    cells.push_back(v[r0]);
                }
            }
            r.answer = Integers(a.Cols, static_cast<int>(basis.size()), cells);
            r.answerName = "ФСР (векторы по столбцам)";
        }
        out.add(answer);
        if (steps) {
            out.method(title, EliminationWork(a, nullptr));
        }
        break;
    }
    case ExactTask::Polynomials: {
        MathDoc answer = Heading(TaskTitle(task));
        const auto p = ExactCharPoly(a);
        answer.text("Характеристический многочлен:");
        Formula pf = Formula("p(λ) = det(λE − A) = ").append(PolynomialFormula(p));
        const Formula pfac = FactoredFormula(p);
        if (pfac.pieces != PolynomialFormula(p).pieces) {
            pf.t(" = ").append(pfac);
        }
        answer.formula(std::move(pf));
        if (stopped()) {
            return r;
        }
        const auto m = ExactMinPoly(a);
        answer.text("Минимальный многочлен:");
        Formula mf = Formula("m(λ) = ").append(PolynomialFormula(m));
        const Formula mfac = FactoredFormula(m);
        if (mfac.pieces != PolynomialFormula(m).pieces) {
            mf.t(" = ").append(mfac);
        }
        answer.formula(std::move(mf));
        out.add(answer);
        if (steps) {
            MathDoc method;
            method.text("p(λ) — определитель матрицы λE − A; его корни — собственные значения A.");
            method.text("m(λ) — многочлен наименьшей степени со старшим коэффициентом 1, для "
                        "которого m(A) = 0; он делит p(λ), и корни у них те же.");
            out.method(title, method);
        }
        break;
    }
    case ExactTask::Eigen: {
        const EigenReport e = ExactEigen(a);
        if (stopped()) {
            return r;
        }
        MathDoc answer = Heading(TaskTitle(task));
        const auto p = ExactCharPoly(a);
        Formula pf = Formula("p(λ) = det(λE − A) = ").append(PolynomialFormula(p));
        const Formula pfac = FactoredFormula(p);
        if (pfac.pieces != PolynomialFormula(p).pieces) {
            pf.t(" = ").append(pfac);
        }
        answer.formula(std::move(pf));
        std::vector<std::complex<double>> rest = e.approximate;
        int index = 0;
        if (!e.rational.empty()) {
            answer.text("Собственные значения (корни p(λ)):");
            for (const RationalEigenvalue& v : e.rational) {
                answer.text(Formula()
                                .indexed("λ", std::to_string(++index))
                                .t(" = ")
                                .num(v.value)
                                .t(": алгебраическая кратность " + std::to_string(v.algebraic) +
                                   ", геометрическая " + std::to_string(v.vectors.size())));
                const double value = std::stod(v.value);
                for (int m = 0; m < v.algebraic && !rest.empty(); ++m) {
                    const auto nearest =
                        std::min_element(rest.begin(), rest.end(),
                                         [&](std::complex<double> x, std::complex<double> y) {
                                             return std::abs(x - value) < std::abs(y - value);
                                         });
                    rest.erase(nearest);
                }
            }
        }
        if (!rest.empty()) {
            answer.text(e.rational.empty() ? "Собственные значения (приближённо):"
                                           : "Остальные собственные значения (приближённо):");
            Formula f;
            for (std::size_t i = 0; i < rest.size(); ++i) {
                if (i > 0) {
                    f.t(",   ");
                }
                f.indexed("λ", std::to_string(++index)).t(" ≈ ").t(ComplexText(rest[i]));
            }
            answer.formula(std::move(f));
        }
        if (!e.rational.empty()) {
            answer.text("Собственные векторы:");
            for (const RationalEigenvalue& v : e.rational) {
                Formula f = Formula("λ = ").num(v.value).t(":   ");
                for (std::size_t i = 0; i < v.vectors.size(); ++i) {
                    if (i > 0) {
                        f.t(",   ");
                    }
                    f.matrix(Integers(a.Rows, 1, v.vectors[i]));
                }
                answer.formula(std::move(f));
            }
        }
        for (const auto& z : e.approximate) {
            auto same = std::find_if(r.eigenvalues.begin(), r.eigenvalues.end(),
                                     [&](const auto& p0) { return p0.first == z; });
            if (same != r.eigenvalues.end()) {
                ++same->second;
            } else {
                r.eigenvalues.emplace_back(z, 1);
            }
        }
        out.add(answer);
        if (steps) {
            out.method(title, EigenvectorWork(a, e));
        }
        break;
    }
    case ExactTask::Power: {
        MathDoc answer = Heading(TaskTitle(task));
        const int n = a.Rows;
        try {
            const auto p = ExactPower(a, k);
            answer.formula(Formula("A").sup(std::to_string(k)).t(" = ").matrix(Integers(n, n, p)));
            r.answer = Integers(n, n, p);
            r.answerName = "степень A";
        } catch (const std::length_error&) {
            answer.text("A в степени " + std::to_string(k) +
                        " слишком велика: её элементы превысили бы миллион двоичных разрядов.");
            out.add(answer);
            break;
        }
        out.add(answer);
        if (steps) {
            MathDoc method;
            if (k <= 1) {
                method.text(k == 0 ? "A⁰ = E — единичная матрица по определению." : "A¹ = A.");
            } else {
                method.text("Каждая степень — предыдущая, умноженная на A:");
                const std::int64_t shown = std::min<std::int64_t>(k, 6);
                for (std::int64_t j = 2; j <= shown; ++j) {
                    if (stopped()) {
                        return r;
                    }
                    method.formula(Formula("A")
                                       .sup(std::to_string(j))
                                       .t(" = A")
                                       .sup(std::to_string(j - 1))
                                       .t("·A = ")
                                       .matrix(Integers(n, n, ExactPower(a, j))));
                }
                if (k > shown) {
                    method.text("Дальше так же; большие степени быстрее возводить в квадрат: "
                                "A²ᵐ = Aᵐ·Aᵐ.");
                }
            }
            out.method(title, method);
        }
        break;
    }
    case ExactTask::NormalForms: {
        MathDoc answer = Heading(TaskTitle(task));
        const auto h = ExactHermite(a);
        answer.text("Нормальная форма Эрмита (по строкам, H = U·A, det U = ±1):");
        answer.formula(Formula("H = ").matrix(Integers(a.Rows, a.Cols, h)));
        r.answer = Integers(a.Rows, a.Cols, h);
        r.answerName = "форму Эрмита";
        if (stopped()) {
            return r;
        }
        const auto d = ExactSmith(a);
        answer.text("Нормальная форма Смита: инвариантные множители, каждый делит следующий:");
        Formula df;
        std::vector<std::string> s(static_cast<std::size_t>(a.Rows * a.Cols), "0");
        for (std::size_t i = 0; i < d.size(); ++i) {
            df.t(i > 0 ? ",   " : "").indexed("d", std::to_string(i + 1)).t(" = ").num(d[i]);
            s[i * static_cast<std::size_t>(a.Cols) + i] = d[i];
        }
        answer.formula(std::move(df));
        answer.formula(Formula("S = ").matrix(Integers(a.Rows, a.Cols, s)));
        out.add(answer);
        if (steps) {
            MathDoc method;
            method.text(Formula("Произведение d")
                            .sub("1")
                            .t("·…·d")
                            .sub("k")
                            .t(" равно наибольшему общему делителю всех миноров порядка k."));
            method.text("Форму Эрмита дают целочисленные преобразования строк: перестановка, "
                        "умножение на −1, прибавление целого кратного другой строки.");
            out.method(title, method);
        }
        break;
    }
    }
    // A page of megabytes helps nobody on screen: its size instead, the
    // whole text still copied.
    if (!r.report && r.text.size() > MaxShownSection) {
        const std::string line =
            "Ответ слишком велик для экрана: " + std::to_string((r.text.size() + 512) / 1024) +
            " КБ текста. Весь текст копирует кнопка «Копировать».";
        r.doc = MathDoc{};
        r.doc.heading(title);
        r.doc.text(line);
        r.shown = title + "\n" + line + "\n";
    }
    return r;
}

} // namespace kv
