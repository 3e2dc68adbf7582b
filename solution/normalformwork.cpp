/*
 * Turns the recorded integer operations of the Hermite and Smith reductions into a worked solution
 * in Russian. HermiteSteps or SmithSteps does the arithmetic; the code here formats what they
 * return, printing the start matrix, then each step with the matrix it leaves, then the result.
 * Row steps are converted to the elimination code's step type so that its wording is reused, while
 * column steps have their own wording here. The Smith part also derives the diagonal a second way,
 * from the determinantal divisors of the input, and prints whether the two agree.
 */
#include "solution/normalformwork.h"

#include "exact/normalsteps.h"
#include "solution/steptext.h"
#include "solution/workparts.h"

namespace kv {

namespace {

// Maps each decimal digit to its subscript, so 12 becomes "₁₂". The index must not be negative: a
// minus sign would index outside the table.
std::string Lowered(int i) {
    static const char* digits[] = {"₀", "₁", "₂", "₃", "₄", "₅", "₆", "₇", "₈", "₉"};
    std::string out;
    for (char c : std::to_string(i)) {
        out += digits[c - '0'];
    }
    return out;
}

// A column step in words and in the blackboard's notation, as StepWords and
// StepFormula write a row step.
std::string ColumnWords(const IntegerStep& s) {
    const std::string t = std::to_string(s.target);
    const std::string o = std::to_string(s.source);
    switch (s.op) {
    case IntegerStep::Op::Swap:
        return "Поменяем местами столбцы " + t + " и " + o;
    case IntegerStep::Op::Negate:
        return "Столбец " + t + " умножим на −1";
    case IntegerStep::Op::AddMultiple:
        // A factor of 1 is left unsaid, so the sentence ends after the source column.
        return "К столбцу " + t + " прибавим столбец " + o +
               (s.factor == "1" ? "" : ", умноженный на " + SignedText(s.factor));
    }
    return {};
}

// The sign of the factor becomes the operator and only its magnitude is written: target 2, source
// 1, factor "-3" gives "Ст₂ ← Ст₂ − 3·Ст₁", and factor "-1" gives "Ст₂ ← Ст₂ − Ст₁".
std::string ColumnFormula(const IntegerStep& s) {
    const std::string t = "Ст" + Lowered(s.target);
    const std::string o = "Ст" + Lowered(s.source);
    switch (s.op) {
    case IntegerStep::Op::Swap:
        return t + " ↔ " + o;
    case IntegerStep::Op::Negate:
        return t + " ← −" + t;
    case IntegerStep::Op::AddMultiple: {
        const std::string m = Magnitude(s.factor);
        return t + " ← " + t + (IsNegativeText(s.factor) ? " − " : " + ") +
               (m == "1" ? "" : m + "·") + o;
    }
    }
    return {};
}

// Recasts an integer row step as a RowStep, so StepWords and StepFormula can describe it. A swap
// is the starting value and needs no further change; a negation becomes scaling by −1 with no
// source row; an integer multiple becomes a fraction with denominator 1.
RowStep AsRowStep(const IntegerStep& s) {
    RowStep r{RowStep::Op::Swap, s.target, s.source, Fraction{"1", "1"}, {}};
    if (s.op == IntegerStep::Op::Negate) {
        r.op = RowStep::Op::Scale;
        r.source = 0;
        r.factor = Fraction{"-1", "1"};
    } else if (s.op == IntegerStep::Op::AddMultiple) {
        r.op = RowStep::Op::AddMultiple;
        r.factor = Fraction{s.factor, "1"};
    }
    return r;
}

// Writes the part shared by both forms. Each step carries the whole matrix as it stands
// afterwards, so nothing is recomputed here, and the columns flag picks which pair of functions
// describes it.
void Steps(const NormalFormSteps& s, MathDoc& doc) {
    doc.text("Исходная матрица:");
    doc.formula(Formula().matrix(CellsOf(s.rows, s.cols, s.start)));
    for (std::size_t k = 0; k < s.steps.size(); ++k) {
        const IntegerStep& st = s.steps[k];
        const std::string words = st.columns ? ColumnWords(st) : StepWords(AsRowStep(st));
        const std::string formula = st.columns ? ColumnFormula(st) : StepFormula(AsRowStep(st));
        doc.text("Шаг " + std::to_string(k + 1) + ". " + words + "    " + formula);
        doc.formula(Formula().matrix(CellsOf(s.rows, s.cols, st.after)));
    }
    // Without steps the start matrix is already the answer; this sentence keeps the solution from
    // jumping to the result unexplained.
    if (s.steps.empty()) {
        doc.text("Матрица уже имеет нужный вид.");
    }
}

} // namespace

MathDoc HermiteWork(const TMatrix& a) {
    const NormalFormSteps s = HermiteSteps(a);
    MathDoc doc;
    doc.text("Форма Эрмита по строкам: в каждом столбце алгоритм Евклида — строку с наименьшим "
             "по модулю элементом поднимаем вверх и вычитаем её целые кратные из строк ниже, "
             "пока под ведущим элементом не останутся нули; ведущий элемент делаем "
             "положительным, элементы над ним — от 0 до ведущего минус 1. Допустимы только "
             "перестановка строк, умножение строки на −1 и прибавление целого кратного другой "
             "строки: каждое такое преобразование обратимо над целыми числами.");
    Steps(s, doc);
    // Taken from s.result rather than the last step, so it is also right when there were no steps.
    doc.formula(Formula("H = ").matrix(CellsOf(s.rows, s.cols, s.result)));
    return doc;
}

MathDoc SmithWork(const TMatrix& a) {
    const NormalFormSteps s = SmithSteps(a);
    MathDoc doc;
    doc.text("Форма Смита: преобразования строк и столбцов. Наименьший по модулю элемент ставим "
             "в угол, делением с остатком обнуляем его столбец и строку (остаток меньше угла "
             "снова идёт в угол); если какой-то элемент остальной части не делится на угловой, "
             "прибавляем его строку к строке угла.");
    Steps(s, doc);
    doc.formula(Formula("S = ").matrix(CellsOf(s.rows, s.cols, s.result)));
    std::vector<std::string> diagonal;
    // The matrix is stored row by row, so entry (i, i) sits at i * cols + i. For a 2×3 matrix the
    // loop stops after two entries, at positions 0 and 4.
    for (int i = 0; i < std::min(s.rows, s.cols); ++i) {
        diagonal.push_back(s.result[static_cast<std::size_t>(i * s.cols + i)]);
    }
    Formula factors("Инвариантные множители: ");
    for (std::size_t i = 0; i < diagonal.size(); ++i) {
        factors.t(i == 0 ? "" : ", ").indexed("d", std::to_string(i + 1)).t(" = ").num(diagonal[i]);
    }
    doc.text(std::move(factors));
    // Computed from the input matrix and not from the steps, which is what makes the comparison
    // below a real check. For the diagonal matrix with 2 and 4, D₁ = 2 and D₂ = 8, so d₁ = 2 and
    // d₂ = 8/2 = 4.
    const std::vector<std::string> divisors = DeterminantalDivisors(a);
    const std::vector<std::string> quotients = InvariantFactorsOf(divisors);
    doc.text(Formula("Проверка через определительные делители: D")
                 .sub("k")
                 .t(" — наибольший общий делитель всех миноров порядка k, d")
                 .sub("k")
                 .t(" = D")
                 .sub("k")
                 .t("/D")
                 .sub("k−1")
                 .t(":"));
    Formula d;
    for (std::size_t i = 0; i < divisors.size(); ++i) {
        d.t(i == 0 ? "" : ",   ").indexed("D", std::to_string(i + 1)).t(" = ").num(divisors[i]);
    }
    doc.formula(std::move(d));
    Formula q;
    for (std::size_t i = 0; i < quotients.size(); ++i) {
        const std::string k = std::to_string(i + 1);
        q.t(i == 0 ? "" : ",   ").indexed("d", k).t(" = ");
        // The first factor has no earlier divisor to divide by, so it is shown as D₁ itself; later
        // ones show D with index k over D with index k−1, which is i here.
        if (i == 0) {
            q.indexed("D", "1");
        } else {
            q.indexed("D", k).t("/").indexed("D", std::to_string(i));
        }
        q.t(" = ").num(quotients[i]);
    }
    doc.formula(std::move(q));
    // The vectors are compared as text, so they must have the same length and spell each number
    // the same way. A mismatch is reported in the document instead of being thrown.
    doc.text(quotients == diagonal ? "Совпадает с диагональю S — верно."
                                   : "Не совпадает с диагональю S — ошибка!");
    return doc;
}

} // namespace kv
