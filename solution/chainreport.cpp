#include "solution/chainreport.h"

#include "solution/answercheck.h"
#include "solution/steptext.h"

#include "core/plural.h"

#include <algorithm>
#include <utility>

namespace kv {

namespace {

constexpr std::string_view Blanks = " \t\r";

std::string_view Trim(std::string_view s) {
    const auto from = s.find_first_not_of(Blanks);
    if (from == std::string_view::npos) {
        return {};
    }
    return s.substr(from, s.find_last_not_of(Blanks) - from + 1);
}

// The rest of a line that parts two matrices, when it is one.
std::optional<std::string_view> Separator(std::string_view line) {
    for (std::string_view mark : {"~", "→", "⇒", "=>", "->"}) {
        if (line.starts_with(mark)) {
            return Trim(line.substr(mark.size()));
        }
    }
    return std::nullopt;
}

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

std::variant<std::vector<ChainEntry>, std::string> ReadChain(std::string_view text) {
    struct Block {
        std::string op;
        std::string rows;
        int firstLine = 0;
    };
    std::vector<Block> blocks(1);
    int lineNo = 0;
    std::size_t from = 0;
    while (from <= text.size()) {
        const std::size_t end = std::min(text.find('\n', from), text.size());
        const std::string_view line = Trim(text.substr(from, end - from));
        from = end + 1;
        ++lineNo;
        const auto sep = Separator(line);
        const bool op = !sep && !line.empty() && ParseRowOp(line, 100).has_value();
        if (line.empty() || sep || op) {
            if (!blocks.back().rows.empty()) {
                blocks.emplace_back();
            }
            if (sep && !sep->empty()) {
                blocks.back().op = std::string(*sep);
            } else if (op) {
                blocks.back().op = std::string(line);
            }
            continue;
        }
        if (blocks.back().rows.empty()) {
            blocks.back().firstLine = lineNo;
        }
        blocks.back().rows += std::string(line) + "\n";
    }
    if (blocks.back().rows.empty()) {
        blocks.pop_back();
    }
    std::vector<ChainEntry> out;
    for (std::size_t k = 0; k < blocks.size(); ++k) {
        const std::string where = "матрица " + std::to_string(k + 1) + " (строка " +
                                  std::to_string(blocks[k].firstLine) + ")";
        auto read = ReadVectors(blocks[k].rows);
        if (auto* why = std::get_if<std::string>(&read)) {
            return where + ": " + *why;
        }
        const auto& rows = std::get<std::vector<RationalVector>>(read);
        RationalMatrix m{static_cast<int>(rows.size()), static_cast<int>(rows.front().size()), {}};
        for (const auto& r : rows) {
            if (static_cast<int>(r.size()) != m.cols) {
                return where + ": в строках разное число чисел";
            }
            m.cells.insert(m.cells.end(), r.begin(), r.end());
        }
        if (m.rows > 100 || m.cols > 100) {
            return where + ": больше 100 строк или столбцов";
        }
        out.push_back({blocks[k].op, std::move(m)});
    }
    if (out.size() < 2) {
        return "нужны хотя бы две матрицы";
    }
    return out;
}

ChainReport CheckChainReport(const std::vector<ChainEntry>& chain) {
    std::vector<RationalMatrix> matrices;
    for (const ChainEntry& e : chain) {
        matrices.push_back(e.matrix);
    }
    const std::vector<StepCheck> checks = CheckChain(matrices);
    ChainReport report;
    std::string wrong;
    for (std::size_t k = 0; k < checks.size(); ++k) {
        const RationalMatrix& m = matrices[k];
        const RationalMatrix& n = matrices[k + 1];
        const std::string& written = chain[k + 1].opText;
        const auto op = written.empty() ? std::nullopt : ParseRowOp(written, m.rows);
        std::string text;
        bool ok = false;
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
