/*
 * Writes an elimination trace as a page of words, row notation and matrices, and lays fractions
 * out in aligned columns of plain text. TraceWork leads: it shows the starting matrix, then for
 * each step a line from StepWords and StepFormulaOf with the matrix after it, and draws its
 * closing words from the last matrix or from the steps. TraceText renders that one page in both
 * copy forms. The column layout stands apart from the trace and works in two passes, measuring
 * first and writing afterwards.
 */
#include "solution/steptext.h"

#include "exact/rowformula.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace kv {

namespace {

// The length of FractionText(f), without building it.
std::size_t textWidth(const Fraction& f) {
    // Must agree with what FractionColumns writes, since the padding there is the column's width
    // less this number. For -3/4 it is 2 + 1 + 1 = 4.
    return f.den == "1" ? f.num.size() : f.num.size() + 1 + f.den.size();
}

} // namespace

// Cells come row by row, so the index modulo the number of columns is the column. Widths only
// grow, and several matrices can be measured into one set: {1, 1} with the cells 5, -3/4, 12, 7
// becomes {2, 4}. The early return avoids a remainder by zero.
void WidenColumns(std::vector<std::size_t>& widths, std::span<const Fraction> cells) {
    if (widths.empty()) {
        return;
    }
    for (std::size_t i = 0; i < cells.size(); ++i) {
        std::size_t& w = widths[i % widths.size()];
        w = std::max(w, textWidth(cells[i]));
    }
}

// cells must hold at least rows * cols fractions in row order. bar is the index of the column that
// has the bar before it, and 0 or less means no bar.
std::string FractionColumns(int rows, int cols, std::span<const Fraction> cells, int bar,
                            std::span<const std::size_t> least) {
    // Sizes first and the text once: at order 100 the cells run to tens of
    // megabytes, and copies of them cost more than the layout.
    std::vector<std::size_t> widths(static_cast<std::size_t>(cols), 0);
    // least may be shorter or longer than the row: columns it does not reach start at 0, and extra
    // entries are ignored.
    for (std::size_t c = 0; c < least.size() && c < widths.size(); ++c) {
        widths[c] = least[c];
    }
    WidenColumns(widths, cells);
    // Starts at 1 for the line break. The 5 and the 2 are the lengths of the separators written
    // below and must change with them: widths 2 and 4 with bar = 1 give 1 + 2 + 5 + 4 = 12 bytes a
    // row.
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
            // Pads on the left, so numbers line up at their right edge. The difference cannot fall
            // below zero, because WidenColumns has measured this same cell.
            out.append(widths[c] - textWidth(f), ' ');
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

std::string FractionText(const Fraction& f) {
    return f.den == "1" ? f.num : f.num + "/" + f.den;
}

std::string FactorText(const Fraction& f) {
    return FactorFormulaText(f);
}

std::string StepWords(const RowStep& step) {
    const std::string t = std::to_string(step.target);
    const std::string s = std::to_string(step.source);
    switch (step.op) {
    case RowStep::Op::Swap:
        return "Поменяем местами строки " + t + " и " + s;
    case RowStep::Op::Scale:
        return "Строку " + t + " умножим на " + FactorText(step.factor);
    case RowStep::Op::AddMultiple: {
        std::string words = "К строке " + t + " прибавим строку " + s;
        // A factor of 1 is left unsaid, so the sentence ends at the source row.
        if (step.factor != Fraction{"1", "1"}) {
            words += ", умноженную на " + FactorText(step.factor);
        }
        return words;
    }
    }
    return {};
}

std::string StepFormula(const RowStep& step) {
    switch (step.op) {
    case RowStep::Op::Swap:
        return SwapFormula(step.target, step.source);
    case RowStep::Op::Scale:
        return ScaleFormula(step.target, step.factor);
    case RowStep::Op::AddMultiple:
        return AddMultipleFormula(step.target, step.source, step.factor);
    }
    return {};
}

// The notation's subscripts are Unicode digits; the writers set them as
// indices (the LaTeX form as _{…}).
Formula StepFormulaOf(const RowStep& step) {
    return Formula(StepFormula(step));
}

namespace {

// A working matrix of the trace, with the augmented bar (none for the
// determinant); `drop` leaves out the last column (the zero right-hand side
// of a trace on A alone).
MathMatrix TraceMatrix(const StepTrace& t, const std::vector<Fraction>& cells, bool drop) {
    MathMatrix m;
    m.rows = t.rows;
    if (!drop) {
        m.cols = t.cols;
        m.cells = cells;
        // The bar stands after this many columns: 0 is none, a system sets its last column apart,
        // and an inverse of order 3 has 6 columns with the bar after the third.
        m.bar = t.task == StepTask::Determinant ? 0
                : t.task == StepTask::Solve     ? t.cols - 1
                                                : t.rows;
        return m;
    }
    m.cols = t.cols - 1;
    for (int r = 0; r < t.rows; ++r) {
        for (int c = 0; c + 1 < t.cols; ++c) {
            // The index still steps by the full t.cols, because cells keeps the column being left
            // out. With 2 rows and 4 columns the cells taken are 0, 1, 2 and 4, 5, 6.
            m.cells.push_back(cells[static_cast<std::size_t>(r * t.cols + c)]);
        }
    }
    return m;
}

} // namespace

MathDoc TraceWork(const StepTrace& t, const std::string& exactDet, bool drop,
                  const std::atomic<bool>* stop) {
    const int n = t.task == StepTask::Solve ? t.cols - 1 : t.rows;
    MathDoc doc;
    switch (t.task) {
    case StepTask::Determinant:
        doc.text("Приводим A к треугольному виду.");
        break;
    case StepTask::Inverse:
        doc.text("Приводим [A | E] к виду [E | A⁻¹].");
        break;
    case StepTask::Solve:
        doc.text(drop ? "Приводим A к упрощённому ступенчатому виду."
                      : "Приводим [A | B] к упрощённому ступенчатому виду.");
        break;
    }
    doc.text("Исходная матрица:");
    doc.formula(Formula().matrix(TraceMatrix(t, t.start, drop)));
    int swaps = 0;
    for (std::size_t k = 0; k < t.steps.size(); ++k) {
        // Relaxed order is enough, as no other data is read on the strength of the flag. The page
        // returned here breaks off without its closing words, so the caller must read the flag
        // again and drop it.
        if (stop != nullptr && stop->load(std::memory_order_relaxed)) {
            return doc;
        }
        const RowStep& step = t.steps[k];
        swaps += step.op == RowStep::Op::Swap ? 1 : 0;
        doc.text(Formula("Шаг " + std::to_string(k + 1) + ". " + StepWords(step) + "    ")
                     .append(StepFormulaOf(step)));
        doc.formula(Formula().matrix(TraceMatrix(t, step.after, drop)));
    }
    // Without steps the starting matrix is also the final one, as when A is already the identity.
    const std::vector<Fraction>& last = t.steps.empty() ? t.start : t.steps.back().after;
    switch (t.task) {
    case StepTask::Determinant:
        // Each swap turns the sign of the determinant, so an odd count, such as 3, adds the words
        // about the opposite sign. The value itself is exactDet from the caller and is not
        // multiplied out here.
        doc.text("Перестановок строк: " + std::to_string(swaps) +
                 ". Определитель равен произведению чисел на диагонали" +
                 (swaps % 2 != 0 ? ", взятому с обратным знаком" : "") + ":");
        doc.formula(Formula("det A = ").num(exactDet));
        break;
    case StepTask::Inverse: {
        // Looks only at the left n × n block, stepping by t.cols because each row also carries the
        // right-hand half. If that block is not the identity, the elimination found no pivot for
        // some column and A is singular.
        bool identity = true;
        for (int r = 0; r < n && identity; ++r) {
            for (int c = 0; c < n && identity; ++c) {
                const Fraction& f = last[static_cast<std::size_t>(r * t.cols + c)];
                identity = f == Fraction{r == c ? "1" : "0", "1"};
            }
        }
        doc.text(identity ? "Слева получилась единичная матрица, справа — обратная матрица A⁻¹."
                          : "Ведущего элемента в столбце не нашлось: матрица A вырождена, "
                            "обратной матрицы нет.");
        break;
    }
    case StepTask::Solve:
        doc.text(t.steps.empty() ? "Матрица уже имеет упрощённый ступенчатый вид."
                                 : "Матрица приведена к упрощённому ступенчатому виду.");
        break;
    }
    return doc;
}

TraceTexts TraceText(const StepTrace& t, const std::string& exactDet,
                     const std::atomic<bool>* stop) {
    // Both forms come from one page and so cannot differ in content. After a stop they hold only
    // the part written so far, and it is for the caller to check the flag.
    const MathDoc doc = TraceWork(t, exactDet, false, stop);
    return {PlainText(doc), LatexText(doc)};
}

} // namespace kv
