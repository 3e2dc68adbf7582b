/*
 * Turns the exact check of a chain of matrices into one sentence per step and a summary.
 * CheckChain judges all the neighbouring pairs first; then each step is either judged again by the
 * operation the student wrote, or worded by Judged from the verdict already found. Each step
 * starts from the student's own previous matrix, so one mistake does not spoil the steps after it.
 * Failed step numbers are gathered along the way for the summary.
 */
#include "solution/chainreport.h"

#include "solution/steptext.h"

#include "core/plural.h"

#include <algorithm>
#include <utility>

namespace kv {

namespace {

// Every miss begins with "; ", so the result can be appended straight to a sentence, and no misses
// add nothing. Rows and columns count from 0 inside and from 1 in the text.
std::string Misses(const std::vector<EntryMiss>& misses) {
    std::string out;
    for (const EntryMiss& m : misses) {
        out += "; строка " + std::to_string(m.row + 1) + ", столбец " + std::to_string(m.col + 1) +
               ": у вас " + FactorText(m.got) + ", должно быть " + FactorText(m.want);
    }
    return out;
}

std::string RowsText(int n) {
    return std::to_string(n) + " " + RussianPlural(n, "строка", "строки", "строк");
}

std::string Judged(const RationalMatrix& m, const RationalMatrix& n, const StepCheck& c) {
    switch (c.verdict) {
    case StepCheck::Verdict::ColumnsChanged:
        return "✗ другое число столбцов: было " + std::to_string(m.cols) + ", стало " +
               std::to_string(n.cols);
    case StepCheck::Verdict::Valid:
        // The order of these tests matters: a recognised single operation is named first, then a
        // change in the number of rows is reported, and only matrices of equal height are compared
        // for equality. What is left is a valid step with no single operation to name.
        if (c.op) {
            return "✓ " + RowOpText(*c.op);
        }
        if (n.rows < m.rows) {
            return "✓ отброшены нулевые или зависимые строки (было " + RowsText(m.rows) +
                   ", стало " + std::to_string(n.rows) + ")";
        }
        if (n.rows > m.rows) {
            return "✓ добавлены строки — комбинации прежних";
        }
        if (n == m) {
            return "✓ без изменений";
        }
        return "✓ несколько преобразований сразу";
    case StepCheck::Verdict::Wrong:
        // With an operation, the misses are measured against what that operation should have
        // given. Without one, misses point to a row that had to stay as it was, and the first of
        // them names it.
        if (c.op) {
            return "✗ похоже на " + RowOpText(*c.op) + Misses(c.misses);
        }
        if (!c.misses.empty()) {
            return "✗ строка " + std::to_string(c.misses.front().row + 1) +
                   " не должна была меняться" + Misses(c.misses);
        }
        return "✗ эту матрицу нельзя получить из предыдущей элементарными преобразованиями строк";
    }
    return {};
}

} // namespace

ChainReport CheckChainReport(const std::vector<ChainEntry>& chain) {
    std::vector<RationalMatrix> matrices;
    for (const ChainEntry& e : chain) {
        matrices.push_back(e.matrix);
    }
    const std::vector<StepCheck> checks = CheckChain(matrices);
    ChainReport report;
    std::string wrong;
    // Check k concerns matrices k and k + 1, and the operation that led to matrix k + 1 is stored
    // with that later entry. Step numbers in the text are k + 1.
    for (std::size_t k = 0; k < checks.size(); ++k) {
        const RationalMatrix& m = matrices[k];
        const RationalMatrix& n = matrices[k + 1];
        const std::string& written = chain[k + 1].operation;
        const auto op = written.empty() ? std::nullopt : ParseRowOp(written, m.rows);
        std::string text;
        bool ok = false;
        // A written operation decides the step only if it was read and both sizes agree. It then
        // overrides CheckChain: a step valid in itself still fails when the named operation gives
        // another matrix.
        if (op && m.rows == n.rows && m.cols == n.cols) {
            const auto misses = CompareMatrices(ApplyRowOp(m, *op), n);
            ok = misses.empty();
            text = ok ? "✓ " + RowOpText(*op)
                      : "✗ " + RowOpText(*op) + " даёт другое" + Misses(misses);
        } else {
            text = Judged(m, n, checks[k]);
            ok = checks[k].verdict == StepCheck::Verdict::Valid;
            if (!written.empty() && !op) {
                text += " (строку «" + written + "» не прочитать как преобразование)";
            }
        }
        if (!ok) {
            // The list also serves as the flag for the summary: while it is empty, no step has
            // failed.
            wrong += (wrong.empty() ? "" : ", ") + std::to_string(k + 1);
        }
        report.steps.push_back({ok, "Шаг " + std::to_string(k + 1) + ": " + text});
    }
    const int n = static_cast<int>(checks.size());
    report.summary = wrong.empty() ? "Все шаги верны (" + std::to_string(n) + " " +
                                         RussianPlural(n, "шаг", "шага", "шагов") + ")"
                                   : "Ошибки в шагах: " + wrong;
    return report;
}

} // namespace kv
