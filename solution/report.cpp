#include "solution/report.h"

#include "core/determinant.h"
#include "core/numtext.h"
#include "core/plural.h"
#include "exact/inverse.h"
#include "solution/steptext.h"

#include <algorithm>
#include <cstdio>

namespace kv {

namespace {

constexpr std::size_t LargeReport = 1'000'000;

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
        values.push_back(FractionText(f));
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
                     std::to_string(n) + " " +
                     RussianPlural(n, "неизвестном", "неизвестных", "неизвестных") + ".");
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
        const auto count = static_cast<long long>(trace.steps.size());
        r.shown += std::to_string(count) + " " + RussianPlural(count, "шаг", "шага", "шагов") +
                   ", " + SizeText(texts.text.size()) +
                   " текста: слишком длинно для экрана. Ход решения копирует кнопка "
                   "«Копировать ход решения».\n";
    }
    r.trace = std::move(texts.text);
    r.traceLatex = std::move(texts.latex);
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
