#include "exact/report.h"

#include "core/determinant.h"
#include "core/exchange.h"
#include "core/numtext.h"
#include "exact/inverse.h"
#include "exact/steptext.h"

#include <algorithm>
#include <cstdio>

namespace kv {

namespace {

constexpr std::size_t LargeReport = 1'000'000;

std::string CellText(const Fraction& f) {
    return f.den == "1" ? f.num : f.num + "/" + f.den;
}

std::string SizeText(std::size_t bytes) {
    char buf[32];
    if (bytes < 1'000'000) {
        std::snprintf(buf, sizeof buf, "%zu КБ", (bytes + 512) / 1024);
    } else {
        std::snprintf(buf, sizeof buf, "%.1f МБ", static_cast<double>(bytes) / (1024.0 * 1024.0));
        // The Russian decimal comma.
        for (char* p = buf; *p != '\0'; ++p) {
            if (*p == '.') {
                *p = ',';
            }
        }
    }
    return buf;
}

// The unknowns, one a line: names padded to one width, values right-aligned.
std::string UnknownLines(const std::vector<Fraction>& x) {
    std::vector<std::string> values;
    values.reserve(x.size());
    std::size_t width = 0;
    for (const Fraction& f : x) {
        values.push_back(CellText(f));
        width = std::max(width, values.back().size());
    }
    const std::size_t nameWidth = std::to_string(x.size()).size() + 1;
    std::string out;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::string number = std::to_string(i + 1);
        out += 'x';
        out += number;
        out.append(nameWidth - 1 - number.size(), ' ');
        out += " = ";
        out.append(width - values[i].size(), ' ');
        out += values[i];
        out += '\n';
    }
    return out;
}

// "шаг", "шага" or "шагов" after n.
const char* StepsEnding(std::size_t n) {
    const std::size_t last2 = n % 100;
    const std::size_t last = n % 10;
    if (last2 >= 11 && last2 <= 14) {
        return "ов";
    }
    if (last == 1) {
        return "";
    }
    return last >= 2 && last <= 4 ? "а" : "ов";
}

class Builder {
public:
    explicit Builder(ExactReport& r) : r_(r) {}

    void line(const std::string& s) {
        r_.text += s + "\n";
        r_.shown += s + "\n";
    }
    void blank() { line(""); }
    // A section's body: shown whole, or by its size when too large.
    // tooLarge says what is too large, in its grammatical gender.
    void body(const std::string& s, const char* tooLarge) {
        r_.text += s;
        if (s.size() > MaxShownSection) {
            r_.shown += std::string(tooLarge) + " для экрана: " + SizeText(s.size()) +
                        " текста. Весь текст копирует кнопка «Копировать».\n";
        } else {
            r_.shown += s;
        }
    }

private:
    ExactReport& r_;
};

} // namespace

std::string FractionColumns(int rows, int cols, std::span<const Fraction> cells, int bar) {
    // Sizes first and the text once: at order 100 the cells run to tens of
    // megabytes, and copies of them cost more than the layout.
    const auto width = [](const Fraction& f) {
        return f.den == "1" ? f.num.size() : f.num.size() + 1 + f.den.size();
    };
    std::vector<std::size_t> widths(static_cast<std::size_t>(cols), 0);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        std::size_t& w = widths[i % static_cast<std::size_t>(cols)];
        w = std::max(w, width(cells[i]));
    }
    std::size_t rowBytes = 1;
    for (std::size_t c = 0; c < widths.size(); ++c) {
        rowBytes += widths[c] + (c == 0                                          ? 0
                                 : bar > 0 && c == static_cast<std::size_t>(bar) ? 5
                                                                                 : 2);
    }
    std::string out;
    out.reserve(rowBytes * static_cast<std::size_t>(rows));
    std::size_t i = 0;
    for (int r = 0; r < rows; ++r) {
        for (std::size_t c = 0; c < widths.size(); ++c, ++i) {
            if (c > 0) {
                out += bar > 0 && c == static_cast<std::size_t>(bar) ? "  |  " : "  ";
            }
            const Fraction& f = cells[i];
            out.append(widths[c] - width(f), ' ');
            out += f.num;
            if (f.den != "1") {
                out += '/';
                out += f.den;
            }
        }
        out += '\n';
    }
    return out;
}

namespace {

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
    if (task == StepTask::Solve) {
        if (!b.exists() || b.Cols != 1 || b.Rows != a.Rows) {
            return "нужен столбец B из " + std::to_string(a.Rows) + " строк.";
        }
        if (TraceOrder(task, a) > MaxTraceOrder) {
            return "он показывается для систем размером до 20 × 20.";
        }
        return std::nullopt;
    }
    if (a.Rows != a.Cols) {
        return std::string("нужна квадратная матрица A.");
    }
    if (TraceOrder(task, a) > MaxTraceOrder) {
        return std::string("он показывается для матриц порядка до 20.");
    }
    return std::nullopt;
}

} // namespace

int TraceOrder(StepTask task, const TMatrix& a) {
    return task == StepTask::Solve ? std::max<int>(a.Rows, a.Cols) : a.Rows;
}

TraceTexts TraceText(const StepTrace& t, const std::string& exactDet,
                     const std::atomic<bool>* stop) {
    const int n = t.task == StepTask::Solve ? t.cols - 1 : t.rows;
    const int bar = t.task == StepTask::Determinant ? 0 : n;
    TraceTexts out;
    const auto para = [&](const std::string& s) {
        out.text += s + "\n";
        out.latex += s + "\n";
    };
    const auto matrix = [&](const std::vector<Fraction>& cells) {
        out.text += FractionColumns(t.rows, t.cols, cells, bar);
        const auto views = FractionViews(cells);
        out.latex += FractionLatex(t.rows, t.cols, views);
    };
    switch (t.task) {
    case StepTask::Determinant:
        para("Приводим A к треугольному виду.");
        break;
    case StepTask::Inverse:
        para("Приводим [A | E] к виду [E | A⁻¹].");
        break;
    case StepTask::Solve:
        para("Приводим [A | B] к упрощённому ступенчатому виду.");
        break;
    }
    para("");
    para("Исходная матрица:");
    matrix(t.start);
    int swaps = 0;
    for (std::size_t k = 0; k < t.steps.size(); ++k) {
        if (stop != nullptr && stop->load(std::memory_order_relaxed)) {
            return out;
        }
        const RowStep& step = t.steps[k];
        swaps += step.op == RowStep::Op::Swap ? 1 : 0;
        para("");
        para("Шаг " + std::to_string(k + 1) + ". " + StepWords(step) + "    " + StepFormula(step));
        matrix(step.after);
    }
    para("");
    const std::vector<Fraction>& last = t.steps.empty() ? t.start : t.steps.back().after;
    switch (t.task) {
    case StepTask::Determinant:
        para("Перестановок строк: " + std::to_string(swaps) +
             ". Определитель равен произведению чисел на диагонали" +
             (swaps % 2 != 0 ? ", взятому с обратным знаком" : "") + ": " + exactDet + ".");
        break;
    case StepTask::Inverse: {
        bool identity = true;
        for (int r = 0; r < n && identity; ++r) {
            for (int c = 0; c < n && identity; ++c) {
                const Fraction& f = last[static_cast<std::size_t>(r * t.cols + c)];
                identity = f == Fraction{r == c ? "1" : "0", "1"};
            }
        }
        para(identity ? "Слева получилась единичная матрица, справа — обратная матрица A⁻¹."
                      : "Ведущего элемента в столбце не нашлось: матрица A вырождена, "
                        "обратной матрицы нет.");
        break;
    }
    case StepTask::Solve:
        para("Матрица приведена к упрощённому ступенчатому виду; ответ выписан выше.");
        break;
    }
    return out;
}

namespace {

ExactReport Build(const TMatrix& a, const TMatrix& b, const std::atomic<bool>* stop,
                  std::optional<StepTask> steps) {
    ExactReport r;
    Builder out(r);
    const auto stopped = [&] {
        if (stop != nullptr && stop->load()) {
            r = ExactReport{};
            r.stopped = true;
            return true;
        }
        return false;
    };
    if (!a.exists()) {
        out.line("Матрица A не существует: считать нечего.");
        return r;
    }
    const int n = a.Cols;
    out.line("Матрица A: " + std::to_string(a.Rows) + " × " + std::to_string(n));
    const bool square = a.Rows == a.Cols;
    std::string det;
    if (square) {
        det = ExactDet(a);
        const std::string wrapped = NumberText(Get_Det(a));
        if (det == wrapped) {
            out.line("Определитель: " + det);
        } else {
            out.line("Определитель (точно): " + det);
            out.line("Определитель по модулю 2³² (его показывают окна): " + wrapped);
        }
    } else {
        out.line("Определителя нет: матрица A не квадратная.");
    }
    if (stopped()) {
        return r;
    }
    // A determinant other than 0 already says the rank.
    out.line("Ранг: " + std::to_string(square && det != "0" ? n : ExactRank(a)));
    if (square) {
        if (stopped()) {
            return r;
        }
        out.blank();
        r.inverse = detail::InverseGivenDet(a, det, stop);
        if (stopped()) {
            return r;
        }
        if (r.inverse) {
            r.order = n;
            out.line("Обратная матрица:");
            out.body(FractionColumns(n, n, *r.inverse), "Обратная матрица слишком велика");
        } else {
            out.line("Обратной матрицы нет: матрица A вырождена.");
        }
    }
    out.blank();
    if (!b.exists()) {
        out.line("Матрица B не существует: систему A·x = B не решить.");
    } else if (b.Cols != 1 || b.Rows != a.Rows) {
        out.line("Матрица B — " + std::to_string(b.Rows) + " × " + std::to_string(b.Cols) +
                 ", а нужен столбец из " + std::to_string(a.Rows) +
                 " строк: систему A·x = B не решить.");
    } else {
        if (stopped()) {
            return r;
        }
        ExactSolution s = ExactSolve(a, b);
        if (stopped()) {
            return r;
        }
        switch (s.kind) {
        case ExactSolution::Kind::None:
            out.line("Система несовместна.");
            break;
        case ExactSolution::Kind::Unique:
            out.line("Решение A·x = B:");
            break;
        case ExactSolution::Kind::Many:
            out.line("Бесконечно много решений: ранг A = " + std::to_string(s.rank) + " при " +
                     std::to_string(n) +
                     (n % 10 == 1 && n % 100 != 11 ? " неизвестном." : " неизвестных."));
            out.line("Частное решение (свободные неизвестные равны 0):");
            break;
        }
        if (s.kind != ExactSolution::Kind::None) {
            r.solution = std::move(s.x);
            out.body(UnknownLines(r.solution), "Решение слишком велико");
        }
    }
    if (!steps) {
        return r;
    }
    out.blank();
    const std::string heading = std::string("Ход решения: ") + TaskName(*steps);
    if (const auto refusal = TraceRefusal(*steps, a, b)) {
        out.line(heading + ": " + *refusal);
        return r;
    }
    if (stopped()) {
        return r;
    }
    const StepTrace trace = EliminationSteps(*steps, a, &b, stop);
    if (stopped()) {
        return r;
    }
    TraceTexts texts = TraceText(trace, det, stop);
    if (stopped()) {
        return r;
    }
    out.line(heading + ".");
    r.text += texts.text;
    if (TraceOrder(*steps, a) <= MaxShownTraceOrder) {
        r.shown += texts.text;
    } else {
        r.shown += std::to_string(trace.steps.size()) + " шаг" + StepsEnding(trace.steps.size()) +
                   ", " + SizeText(texts.text.size()) +
                   " текста: слишком длинно для экрана. Ход решения копирует кнопка "
                   "«Копировать ход решения».\n";
    }
    r.trace = std::move(texts.text);
    r.traceLatex = std::move(texts.latex);
    return r;
}

} // namespace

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
