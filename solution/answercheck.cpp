/*
 * Checks a typed answer to a linear-algebra task on the integer matrices A and B, and builds the
 * right answer for display. CheckAnswer first asks AnswerRefusal whether the matrices fit the
 * task, then turns the text into fractions with ReadNumber, ReadVectors or ReadPolynomial, and
 * compares them with the results of the exact routines or puts them into the equations. The
 * outcome is a verdict with a Russian text: Refused for unfit matrices, Unread for text of the
 * wrong form, Wrong with a reason, or Right. RightAnswer passes the same refusal test and typesets
 * the exact result into a MathDoc. Numbers stay fractions of decimal strings throughout, so
 * equality is exact and needs no tolerance.
 */
#include "solution/answercheck.h"

#include "exact/algebra.h"
#include "exact/rational.h"
#include "solution/steptext.h"

#include "core/numtext.h"
#include "exact/fractionpaste.h"

#include "core/plural.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <map>
#include <stdexcept>
#include <utility>

namespace kv {

namespace {

// s with every occurrence of each `from` replaced by `to`.
std::string Replaced(std::string s,
                     std::initializer_list<std::pair<std::string_view, std::string_view>> pairs) {
    // The pairs are applied in the order given, each to the result of the one before. No `from`
    // may be empty: an empty one is found again at each position and the loop would not end.
    for (const auto& [from, to] : pairs) {
        // The search goes on behind the inserted text, so a `to` that contains its own `from` is
        // not replaced again.
        for (std::size_t at = s.find(from); at != std::string::npos;
             at = s.find(from, at + to.size())) {
            s.replace(at, from.size(), to);
        }
    }
    return s;
}

// The string goes in as it is, with any minus in front, since a Fraction here carries its sign in
// `num`.
Fraction Whole(const std::string& integer) {
    return {integer, "1"};
}

Fraction Sum(const Fraction& a, const Fraction& b) {
    const Fraction terms[] = {a, b};
    return FractionSum(terms);
}

// Zero is returned unchanged because "-0" would not match the "0" that the zero tests in this code
// compare with. Otherwise the sign is a character put on or taken off: -3/2 gives 3/2, and 5 gives
// -5.
Fraction Negated(const Fraction& a) {
    if (a.num == "0") {
        return a;
    }
    return {a.num.front() == '-' ? a.num.substr(1) : "-" + a.num, a.den};
}

// A·x, one entry a row.
std::vector<Fraction> Times(const TMatrix& a, const RationalVector& x) {
    // x needs at least a.Cols entries, as it is indexed by column without a check; the callers
    // make sure of the length with OneVector or VectorsOf. `terms` is shared by the rows, and each
    // row overwrites all of it before the sum is taken.
    std::vector<Fraction> out;
    std::vector<Fraction> terms(static_cast<std::size_t>(a.Cols));
    for (int i = 1; i <= a.Rows; ++i) {
        for (int j = 1; j <= a.Cols; ++j) {
            const Fraction pair[] = {Whole(std::to_string(a.at(i, j))),
                                     x[static_cast<std::size_t>(j - 1)]};
            terms[static_cast<std::size_t>(j - 1)] = FractionProduct(pair);
        }
        out.push_back(FractionSum(terms));
    }
    return out;
}

// The first row (from 0) where A·x differs from rhs (rhs[i], or 0 when rhs
// is empty); -1 when none.
int FirstUnsatisfied(const TMatrix& a, const RationalVector& x, const std::vector<Fraction>& rhs) {
    // The index counts from 0 while the messages count equations from 1, so callers add 1. A
    // non-empty rhs needs an entry for each row of A. For A = (1 2; 3 4), x = (1, 1) and rhs = (3,
    // 8), A·x is (3, 7) and the result is 1, shown as equation 2.
    const std::vector<Fraction> ax = Times(a, x);
    for (std::size_t i = 0; i < ax.size(); ++i) {
        const Fraction want = rhs.empty() ? Whole("0") : rhs[i];
        if (!(ax[i] == want)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Takes column 1 and no other; AnswerRefusal has already made sure that B is a single column with
// as many rows as A.
std::vector<Fraction> Column(const TMatrix& b) {
    std::vector<Fraction> out;
    for (int i = 1; i <= b.Rows; ++i) {
        out.push_back(Whole(std::to_string(b.at(i, 1))));
    }
    return out;
}

// Tells whether the text says that there is no answer. Lowering Н and Р and dropping "." and "!"
// lets «Нет.» and «Решений нет!» match the lower-case forms. Callers ask this before they read
// numbers, since a word would otherwise come back as unreadable text.
bool SaysNone(std::string_view text) {
    std::string t(TrimBlanks(text));
    t = Replaced(std::move(t), {{"Н", "н"}, {"Р", "р"}, {".", ""}, {"!", ""}});
    return t == "нет" || t == "не существует" || t == "решений нет" || t == "нет решений" ||
           t == "∅" || t == "{}";
}

AnswerVerdict Right(std::string text = "Верно") {
    return {AnswerVerdict::Kind::Right, std::move(text)};
}
AnswerVerdict Wrong(const std::string& why) {
    return {AnswerVerdict::Kind::Wrong, "Неверно: " + why};
}
// For text that cannot be taken as an answer to the task: no number where one is needed, or the
// wrong count of numbers. A value that was read but does not hold gets Wrong instead.
AnswerVerdict Unread(const std::string& why) {
    return {AnswerVerdict::Kind::Unread, "Не прочитано: " + why};
}

// The three word forms come from the caller, in the case its sentence needs: after «нужно» they
// are число, числа, чисел, but after «из» they are вектора, векторов, векторов, so that 1 gives
// «из 1 вектора» and 2 gives «из 2 векторов».
std::string Count(int n, const char* one, const char* few, const char* many) {
    return std::to_string(n) + " " + RussianPlural(n, one, few, many);
}

// One vector of n entries: one line of them, or a column typed one entry a
// line; else what is wrong.
std::variant<RationalVector, std::string> OneVector(std::string_view text, int n,
                                                    const std::string& name) {
    // For n = 3 both "1 2 3" on one line and 1, 2 and 3 on lines of their own give the same
    // vector. Any other shape, such as two lines of three numbers, ends in a message.
    auto read = ReadVectors(text);
    if (auto* why = std::get_if<std::string>(&read)) {
        return *why;
    }
    auto& vs = std::get<std::vector<RationalVector>>(read);
    if (vs.size() == 1 && static_cast<int>(vs[0].size()) == n) {
        return vs[0];
    }
    // A column is accepted when there are exactly n lines of one number each; a single longer line
    // among them makes the input ambiguous, so it is turned down.
    if (static_cast<int>(vs.size()) == n &&
        std::all_of(vs.begin(), vs.end(), [](const RationalVector& v) { return v.size() == 1; })) {
        RationalVector column;
        for (const auto& v : vs) {
            column.push_back(v[0]);
        }
        return column;
    }
    if (vs.empty()) {
        return name + " не введён";
    }
    return name + ": нужно " + Count(n, "число", "числа", "чисел") +
           " (столько, сколько столбцов у A)";
}

// Vectors of n entries each, or what is wrong.
std::variant<std::vector<RationalVector>, std::string> VectorsOf(std::string_view text, int n) {
    // A word such as «нет» stands for the empty list, and so does empty text, for which
    // ReadVectors finds no vectors. The caller then judges whether an empty basis is the right
    // one.
    if (SaysNone(text)) {
        return std::vector<RationalVector>{};
    }
    auto read = ReadVectors(text);
    if (auto* vs = std::get_if<std::vector<RationalVector>>(&read)) {
        // The number in the message counts vectors, not lines: blank lines give no vector, so the
        // two can differ.
        for (std::size_t k = 0; k < vs->size(); ++k) {
            if (static_cast<int>((*vs)[k].size()) != n) {
                return "вектор " + std::to_string(k + 1) + ": нужно " +
                       Count(n, "число", "числа", "чисел") + ", а не " +
                       std::to_string((*vs)[k].size());
            }
        }
    }
    // Reached with vectors that all have n entries, or with the message of ReadVectors, passed on
    // as it came.
    return read;
}

// Puts the verdict of a basis check into words, and gives an empty text for Right. `vs` must be
// the very list that was checked, because c.index points into it. More vectors than n − rang A
// need no case of their own: that many solutions are bound to be dependent.
std::string BasisReason(const BasisCheck& c, const TMatrix& a,
                        const std::vector<RationalVector>& vs, const char* what) {
    switch (c.verdict) {
    case BasisCheck::Verdict::Right:
        return {};
    case BasisCheck::Verdict::NotSolution: {
        // The check names only the vector, so the equation it breaks is found here, with an empty
        // rhs standing for zeros.
        const int row = FirstUnsatisfied(a, vs[static_cast<std::size_t>(c.index)], {});
        return "вектор " + std::to_string(c.index + 1) + " — не решение A·x = 0: уравнение " +
               std::to_string(row + 1) + " не выполнено";
    }
    case BasisCheck::Verdict::Dependent: {
        const auto& v = vs[static_cast<std::size_t>(c.index)];
        // A zero vector also counts as dependent, but calling it a combination of the previous
        // ones would puzzle the reader, above all when it is the first, so it gets its own text.
        const bool zero =
            std::all_of(v.begin(), v.end(), [](const Fraction& f) { return f.num == "0"; });
        if (zero) {
            return "вектор " + std::to_string(c.index + 1) + " нулевой";
        }
        return "вектор " + std::to_string(c.index + 1) + " — линейная комбинация предыдущих";
    }
    // With n = 4 and rang A = 2, two vectors are wanted; one good vector gives have = 1 and the
    // text ends in «не хватает 1 вектора».
    case BasisCheck::Verdict::TooFew: {
        const int have = static_cast<int>(vs.size());
        return std::string(what) + ": векторы — независимые решения, но их " +
               std::to_string(have) + ", а нужно " + std::to_string(c.want) +
               " (n − rang A): не хватает " +
               Count(c.want - have, "вектора", "векторов", "векторов");
    }
    }
    return {};
}

MathMatrix ColumnOf(const std::vector<Fraction>& x) {
    return {static_cast<int>(x.size()), 1, x, 0, MathMatrix::Fence::Round};
}

// Integers given as strings become fractions with denominator 1, and the other overload builds the
// one-column matrix.
MathMatrix ColumnOf(const std::vector<std::string>& x) {
    std::vector<Fraction> f;
    for (const auto& s : x) {
        f.push_back(Whole(s));
    }
    return ColumnOf(f);
}

// "λ³ − 6λ² + 11λ − 6" as pieces; coefficients highest first.
Formula PolynomialFormula(const std::vector<std::string>& coeffs) {
    // Entry k belongs to the power n − k, so four coefficients start at λ³. The sign is taken off
    // the number and written as a piece of its own, with blanks around it between terms and
    // without them at the start.
    Formula f;
    const int n = static_cast<int>(coeffs.size()) - 1;
    bool first = true;
    for (int k = 0; k <= n; ++k) {
        std::string c = coeffs[static_cast<std::size_t>(k)];
        const int power = n - k;
        if (c == "0") {
            continue;
        }
        const bool negative = c.front() == '-';
        if (negative) {
            c = c.substr(1);
        }
        f.t(first ? (negative ? "−" : "") : (negative ? " − " : " + "));
        // A coefficient of 1 is left out before λ but must be written as the free term: "1", "-1",
        // "1" give λ² − λ + 1.
        if (c != "1" || power == 0) {
            f.t(c);
        }
        if (power > 0) {
            f.t("λ");
            if (power > 1) {
                f.sup(std::to_string(power));
            }
        }
        first = false;
    }
    // Still true when each coefficient was zero and skipped, or when there was none; without this
    // the formula would come out blank.
    if (first) {
        f.t("0");
    }
    return f;
}

void GeneralDoc(MathDoc& doc, const GeneralSolution& g) {
    // Without solutions there is no particular one to print, so the document ends with this
    // sentence.
    if (g.kind == ExactSolution::Kind::None) {
        doc.text("Система несовместна: решений нет.");
        return;
    }
    Formula f("x = ");
    f.matrix(ColumnOf(g.particular));
    // Adds a term tₖ·(column) for each basis vector. A unique solution has an empty basis, so the
    // formula stays x = particular and the line about free numbers is left out.
    for (std::size_t k = 0; k < g.basis.size(); ++k) {
        f.t(" + ").indexed("t", std::to_string(k + 1)).t("·").matrix(ColumnOf(g.basis[k]));
    }
    doc.formula(std::move(f));
    if (!g.basis.empty()) {
        doc.text("t₁, …, tₖ — любые числа.");
    }
}

} // namespace

// Reads one number by handing it to the matrix parser and accepting nothing but a 1 × 1 result.
// Empty text, text with a blank inside and whatever the parser turns down give nullopt.
std::optional<Fraction> ReadNumber(std::string_view text) {
    const std::string_view cell = TrimBlanks(text);
    // One cell of a paste: a blank inside would part it into two.
    if (cell.empty() || cell.find_first_of(" \t\n") != std::string_view::npos) {
        return std::nullopt;
    }
    // Alone, a comma cannot part cells: it is the decimal comma ("0,25").
    std::string number(cell);
    std::replace(number.begin(), number.end(), ',', '.');
    const auto read = ParseFractionMatrixText(number);
    const auto* m = std::get_if<RationalMatrix>(&read);
    if (m == nullptr || m->rows != 1 || m->cols != 1) {
        return std::nullopt;
    }
    return m->cells.front();
}

// Each line that holds numbers becomes one vector; the vectors may differ in length, and callers
// check that. Text without numbers gives an empty list, not an error. The first bad entry stops
// the reading with a message that names its line.
std::variant<std::vector<RationalVector>, std::string> ReadVectors(std::string_view text) {
    std::vector<RationalVector> out;
    int lineNo = 0;
    std::size_t from = 0;
    while (from <= text.size()) {
        // The end is clamped to the text size, so a last line without a newline is read too, and
        // `from` then steps past the size and ends the loop. Blank lines are counted in lineNo,
        // which keeps the messages in step with what the user sees.
        const std::size_t end = std::min(text.find('\n', from), text.size());
        std::string_view raw = text.substr(from, end - from);
        from = end + 1;
        ++lineNo;
        // Drops a label such as "v₁ =" by keeping what follows the last "=" of the line.
        if (const auto eq = raw.rfind('='); eq != std::string_view::npos) {
            raw = raw.substr(eq + 1);
        }
        // Brackets and transpose marks turn into blanks instead of vanishing, so that "(1)(2)"
        // stays two numbers and does not join into 12.
        const std::string line = Replaced(std::string(raw), {{"(", " "},
                                                             {")", " "},
                                                             {"[", " "},
                                                             {"]", " "},
                                                             {"{", " "},
                                                             {"}", " "},
                                                             {"ᵀ", " "},
                                                             {"^T", " "},
                                                             {"\t", " "}});
        // `body` and the tokens cut from it are views into `line`, which has to live as long as
        // they do. Trimming comes before the separator is chosen: the blanks left by the outer
        // brackets of "(1,2)" would otherwise count as separators.
        const std::string_view body = TrimBlanks(line);
        if (body.empty()) {
            continue;
        }
        // One separator is chosen for the whole line: ";" if there is one, else a blank, else a
        // comma. So "1,5; 2" and "1,5 2" both give 1.5 and 2, with a decimal comma, while "1,2,3"
        // has no blank and gives three numbers.
        char part = ' ';
        if (body.find(';') != std::string_view::npos) {
            part = ';';
        } else if (body.find(' ') == std::string_view::npos) {
            part = ',';
        }
        RationalVector v;
        std::size_t at = 0;
        // `<=` lets the loop see the empty piece behind a trailing separator, so "1;2;" is
        // reported as having an empty place and not quietly read as two numbers.
        while (at <= body.size()) {
            const std::size_t stop = std::min(body.find(part, at), body.size());
            std::string_view token = TrimBlanks(body.substr(at, stop - at));
            at = stop + 1;
            // In a line parted by blanks a comma at the end of a token is punctuation: "1, 2,5"
            // gives 1 and 2.5. A token that was just a comma becomes empty and is skipped below.
            if (part == ' ' && !token.empty() && token.back() == ',') {
                token.remove_suffix(1);
            }
            if (token.empty()) {
                // Several blanks in a row are one gap, but nothing between two semicolons or
                // commas is a missing number.
                if (part == ' ') {
                    continue;
                }
                return "строка " + std::to_string(lineNo) + ": пустое место между «" + part + "»";
            }
            const auto number = ReadNumber(token);
            if (!number) {
                return "строка " + std::to_string(lineNo) + ": «" + std::string(token) +
                       "» — не число";
            }
            v.push_back(*number);
        }
        // Only brackets and commas: nothing to read, as an empty line.
        if (!v.empty()) {
            out.push_back(std::move(v));
        }
    }
    return out;
}

// Returns the coefficients, highest power first and with the gaps filled by zeros, or nullopt.
// With a variable in the text it is parsed term by term; without one it must be a single line of
// coefficients. Thus "λ² − 3λ + 2" and "1 -3 2" both give 1, −3, 2.
std::optional<std::vector<Fraction>> ReadPolynomial(std::string_view text) {
    std::string s = Replaced(std::string(text), {{"−", "-"},
                                                 {"–", "-"},
                                                 {"·", ""},
                                                 {"*", ""},
                                                 {"λ", "L"},
                                                 {"⁰", "^0"},
                                                 {"¹", "^1"},
                                                 {"²", "^2"},
                                                 {"³", "^3"},
                                                 {"⁴", "^4"},
                                                 {"⁵", "^5"},
                                                 {"⁶", "^6"},
                                                 {"⁷", "^7"},
                                                 {"⁸", "^8"},
                                                 {"⁹", "^9"}});
    // Going byte by byte is enough for these letters: in UTF-8 an ASCII byte is never part of a
    // longer character.
    for (char& c : s) {
        if (c == 'x' || c == 't' || c == 'l' || c == 'X') {
            c = 'L';
        }
    }
    std::vector<Fraction> out;
    if (s.find('L') == std::string::npos) {
        // Reads the original text, not `s`, so the line is parted and its numbers are understood
        // just as in a vector answer.
        auto read = ReadVectors(text);
        const auto* vs = std::get_if<std::vector<RationalVector>>(&read);
        if (vs == nullptr || vs->size() != 1) {
            return std::nullopt;
        }
        out = (*vs)[0];
    } else {
        // Blanks go only in this branch; in a plain list of coefficients they part the numbers.
        // The term loop below relies on their absence, as it takes a sign to stand right before
        // its number or variable.
        s.erase(std::remove_if(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\t'; }),
                s.end());
        // "λ²³" became "L^2^3": the power 23.
        for (std::size_t at = s.find('^'); at != std::string::npos; at = s.find('^', at + 1)) {
            std::size_t next = at + 1;
            // Swallows the digits behind "^" and erases each further "^" that has a digit after
            // it, so the power becomes one run of digits. An erased character moves the rest up,
            // so `next` stays where it is.
            while (next < s.size()) {
                if (s[next] >= '0' && s[next] <= '9') {
                    ++next;
                } else if (s[next] == '^' && next + 1 < s.size() && s[next + 1] >= '0' &&
                           s[next + 1] <= '9') {
                    s.erase(next, 1);
                } else {
                    break;
                }
            }
        }
        // Sorted by falling power, which makes the first entry the degree.
        std::map<int, Fraction, std::greater<>> terms;
        std::size_t i = 0;
        if (s.empty()) {
            return std::nullopt;
        }
        while (i < s.size()) {
            bool negative = false;
            // The first term may go without a sign, but each later one needs it. This also turns
            // down whatever the previous term left unread, such as the 3 in "L3".
            if (s[i] == '+' || s[i] == '-') {
                negative = s[i] == '-';
                ++i;
            } else if (i > 0) {
                return std::nullopt;
            }
            const std::size_t numFrom = i;
            // Collects the characters a number may have and leaves it to ReadNumber to say whether
            // they form one.
            while (i < s.size() &&
                   ((s[i] >= '0' && s[i] <= '9') || s[i] == '/' || s[i] == '.' || s[i] == ',')) {
                ++i;
            }
            // Stands when no digits were typed, so "L^2" has the coefficient 1 and "-L" has −1.
            Fraction c = Whole("1");
            if (i > numFrom) {
                const auto read = ReadNumber(std::string_view(s).substr(numFrom, i - numFrom));
                if (!read) {
                    return std::nullopt;
                }
                c = *read;
            }
            int power = 0;
            if (i < s.size() && s[i] == 'L') {
                ++i;
                power = 1;
                if (i < s.size() && s[i] == '^') {
                    const std::size_t p = ++i;
                    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
                        ++i;
                    }
                    // At least one digit must follow "^". The limit of three keeps std::stoi in
                    // range and the list built below at no more than 1000 coefficients.
                    if (i == p || i - p > 3) {
                        return std::nullopt;
                    }
                    power = std::stoi(s.substr(p, i - p));
                }
            } else if (i == numFrom) {
                return std::nullopt;
            }
            // An existing entry is kept and added to, so like terms are collected: "L+2L" leaves 3
            // at power 1.
            auto& slot = terms.try_emplace(power, Whole("0")).first->second;
            slot = Sum(slot, negative ? Negated(c) : c);
        }
        const int top = terms.begin()->first;
        // Powers that were not typed get a zero: "L^3-1" becomes 1, 0, 0, −1. CheckAnswer compares
        // by position and needs the list without gaps.
        for (int p = top; p >= 0; --p) {
            const auto it = terms.find(p);
            out.push_back(it == terms.end() ? Whole("0") : it->second);
        }
    }
    // Leading zeros go, so that the length tells the degree: 0, 1, −3, 2 becomes 1, −3, 2. When
    // all are zero the last one is kept, and the zero polynomial is a single 0.
    const auto lead =
        std::find_if(out.begin(), out.end(), [](const Fraction& f) { return f.num != "0"; });
    out.erase(out.begin(), lead == out.end() ? out.end() - 1 : lead);
    if (out.empty()) {
        return std::nullopt;
    }
    return out;
}

// The table is built on the first call and lives to the end of the program, so references into it
// stay valid. The fourth field is filled in just for GeneralSolution and Eigenpair, the two tasks
// whose check reads the `second` text.
const std::vector<AnswerTaskInfo>& AnswerTasks() {
    static const std::vector<AnswerTaskInfo> tasks{
        {AnswerTask::Determinant, "Определитель det A", "det A =", "", false, "−12"},
        {AnswerTask::Rank, "Ранг rang A", "rang A =", "", false, "2"},
        {AnswerTask::Inverse, "Обратная матрица A⁻¹", "A⁻¹ (строка на строке):", "", true,
         "1/2  0\n−3/2  1"},
        {AnswerTask::Solution, "Решение системы A·x = B", "x =", "", false, "1  −1/2  3"},
        {AnswerTask::KernelBasis, "Базис ядра (A·x = 0)",
         "Векторы базиса (по одному в строке):", "", true, "1  −2  1\n0  1  −1"},
        {AnswerTask::GeneralSolution, "Общее решение A·x = B", "Частное решение x₀ =",
         "Фундаментальная система (по вектору в строке):", false, "2  0  1"},
        {AnswerTask::Eigenpair, "Собственная пара (λ, v)", "λ =", "v =", false, "3"},
        {AnswerTask::CharPoly, "Характеристический многочлен", "det(λE − A) =", "", false,
         "λ³ − 6λ² + 11λ − 6"},
    };
    return tasks;
}

// A task without a row in the table ends in the exception, so a new task needs its row there.
const AnswerTaskInfo& AnswerTaskOf(AnswerTask task) {
    for (const auto& t : AnswerTasks()) {
        if (t.task == task) {
            return t;
        }
    }
    throw std::invalid_argument("AnswerTaskOf: no such task");
}

// Gives the reason why the task cannot be set for these matrices, or nullopt when it can.
// CheckAnswer and RightAnswer both ask it first, and their later steps count on it for a square A
// or a fitting column B.
std::optional<std::string> AnswerRefusal(AnswerTask task, const TMatrix& a, const TMatrix& b) {
    if (!a.exists()) {
        return "Матрица A не существует";
    }
    const bool square = a.Rows == a.Cols;
    switch (task) {
    case AnswerTask::Determinant:
    case AnswerTask::Inverse:
    case AnswerTask::Eigenpair:
    case AnswerTask::CharPoly:
        if (!square) {
            return "Матрица A должна быть квадратной";
        }
        return std::nullopt;
    // These two tasks are the ones that look at B; for the others it may be missing or of any
    // size.
    case AnswerTask::Solution:
    case AnswerTask::GeneralSolution:
        if (!b.exists()) {
            return "Матрица B (правая часть) не существует";
        }
        if (b.Rows != a.Rows || b.Cols != 1) {
            return "B должна быть столбцом из " + std::to_string(a.Rows) +
                   " чисел (столько, сколько строк у A)";
        }
        return std::nullopt;
    case AnswerTask::Rank:
    case AnswerTask::KernelBasis:
        return std::nullopt;
    }
    return std::nullopt;
}

// Wrong form is reported before wrong value: except where the answer says «нет», the text must
// first be read in the shape the task needs. `second` matters to GeneralSolution and Eigenpair
// alone.
AnswerVerdict CheckAnswer(AnswerTask task, const TMatrix& a, const TMatrix& b,
                          std::string_view first, std::string_view second) {
    if (const auto refusal = AnswerRefusal(task, a, b)) {
        return {AnswerVerdict::Kind::Refused, *refusal};
    }
    const int n = a.Cols;
    switch (task) {
    case AnswerTask::Determinant: {
        const auto got = ReadNumber(first);
        if (!got) {
            return Unread("введите одно число, например −12 или 7/2");
        }
        const Fraction want = Whole(ExactDet(a));
        if (*got == want) {
            return Right();
        }
        // The reasons go from the most telling to the plainest: a fraction can be ruled out
        // without knowing the value, then a slip of the sign, then any other number. The test
        // relies on a whole value having the denominator "1".
        if (got->den != "1") {
            return Wrong("определитель матрицы из целых чисел — целое число");
        }
        if (Negated(*got) == want) {
            return Wrong("по модулю верно, но знак не тот");
        }
        return Wrong("определитель другой");
    }
    case AnswerTask::Rank: {
        const auto got = ReadNumber(first);
        // A fraction or a negative number is no possible rank, so it counts as unread and not as
        // wrong.
        if (!got || got->den != "1" || got->num.front() == '-') {
            return Unread("ранг — целое число от 0");
        }
        const int want = ExactRank(a);
        const std::string bound = std::to_string(std::min(a.Rows, a.Cols));
        if (got->num == std::to_string(want)) {
            return Right();
        }
        // The length is tested first, so std::stoi gets at most three digits however long the
        // typed number is. For a 3 × 4 matrix of rank 2, 5 is over the bound of 3, 3 is answered
        // with «ранг A меньше» and 1 with «ранг A больше».
        if (got->num.size() > 3 || std::stoi(got->num) > std::min(a.Rows, a.Cols)) {
            return Wrong("ранг не больше min(строк, столбцов) = " + bound);
        }
        return Wrong(std::stoi(got->num) < want ? "ранг A больше" : "ранг A меньше");
    }
    case AnswerTask::Inverse: {
        const auto inverse = ExactInverse(a);
        // Saying that there is no inverse is an answer too, right exactly when A is singular.
        if (SaysNone(first)) {
            return inverse ? Wrong("A невырождена (det A ≠ 0): обратная матрица есть")
                           : Right("Верно: A вырождена, обратной нет");
        }
        auto read = ReadVectors(first);
        if (auto* why = std::get_if<std::string>(&read)) {
            return Unread(*why);
        }
        const auto& rows = std::get<std::vector<RationalVector>>(read);
        // The shape is settled before the cells are joined into one row-by-row list, where lines
        // of unequal length would shift the entries that follow.
        if (static_cast<int>(rows.size()) != n ||
            std::any_of(rows.begin(), rows.end(),
                        [n](const RationalVector& r) { return static_cast<int>(r.size()) != n; })) {
            return Unread("нужна матрица " + std::to_string(n) + " × " + std::to_string(n) + ": " +
                          std::to_string(n) + " строк по " + std::to_string(n) + " чисел");
        }
        if (!inverse) {
            return Wrong("A вырождена (det A = 0): обратной матрицы нет");
        }
        RationalMatrix got{n, n, {}};
        for (const auto& r : rows) {
            got.cells.insert(got.cells.end(), r.begin(), r.end());
        }
        // The inverse of A is unique, so comparing entry by entry decides the answer and also
        // tells where it went wrong.
        const auto misses = CompareMatrices(RationalMatrix{n, n, *inverse}, got);
        if (misses.empty()) {
            return Right();
        }
        std::string where;
        // Names the first four wrong places at most, counted from 1; the total given in the
        // message covers all of them.
        for (std::size_t k = 0; k < misses.size() && k < 4; ++k) {
            where += (k == 0 ? "" : "; ") + std::string("строка ") +
                     std::to_string(misses[k].row + 1) + ", столбец " +
                     std::to_string(misses[k].col + 1);
        }
        if (misses.size() > 4) {
            where += "; …";
        }
        const int count = static_cast<int>(misses.size());
        return Wrong("A·X ≠ E; " +
                     Count(count, "элемент неверен", "элемента неверны", "элементов неверны") +
                     ": " + where);
    }
    case AnswerTask::Solution: {
        // Solved first because the verdict depends on whether there are none, one or many
        // solutions. The typed x itself is put into the equations and not compared with the found
        // solution, so each of infinitely many solutions is accepted.
        const ExactSolution s = ExactSolve(a, b);
        if (SaysNone(first)) {
            return s.kind == ExactSolution::Kind::None ? Right("Верно: система несовместна")
                                                       : Wrong("решения есть");
        }
        auto x = OneVector(first, n, "x");
        if (auto* why = std::get_if<std::string>(&x)) {
            return Unread(*why);
        }
        if (s.kind == ExactSolution::Kind::None) {
            return Wrong("система несовместна: решений нет");
        }
        const int row = FirstUnsatisfied(a, std::get<RationalVector>(x), Column(b));
        if (row >= 0) {
            return Wrong("уравнение " + std::to_string(row + 1) + " не выполнено");
        }
        return s.kind == ExactSolution::Kind::Many
                   ? Right("Верно: это одно из решений (их бесконечно много)")
                   : Right();
    }
    case AnswerTask::KernelBasis: {
        auto vs = VectorsOf(first, n);
        if (auto* why = std::get_if<std::string>(&vs)) {
            return Unread(*why);
        }
        const auto& vectors = std::get<std::vector<RationalVector>>(vs);
        // A kernel has many bases, so the vectors are tested for being one and not compared with a
        // fixed basis. The `want` of the result is the number of vectors needed, and 0 makes the
        // empty list the right answer.
        const BasisCheck c = CheckKernelBasis(a, vectors);
        if (c.verdict == BasisCheck::Verdict::Right) {
            return Right(c.want == 0 ? "Верно: ядро {0}, базис пуст"
                                     : "Верно: базис ядра из " +
                                           Count(c.want, "вектора", "векторов", "векторов"));
        }
        return Wrong(BasisReason(c, a, vectors, "базис"));
    }
    case AnswerTask::GeneralSolution: {
        if (SaysNone(first)) {
            return ExactSolve(a, b).kind == ExactSolution::Kind::None
                       ? Right("Верно: система несовместна")
                       : Wrong("решения есть");
        }
        auto x0 = OneVector(first, n, "x₀");
        if (auto* why = std::get_if<std::string>(&x0)) {
            return Unread(*why);
        }
        // An empty second text or «нет» gives no vectors, which is what a system with a single
        // solution calls for.
        auto vs = VectorsOf(second, n);
        if (auto* why = std::get_if<std::string>(&vs)) {
            return Unread("фундаментальная система: " + *why);
        }
        const auto& vectors = std::get<std::vector<RationalVector>>(vs);
        const GeneralCheck c = CheckGeneralSolution(a, b, std::get<RationalVector>(x0), vectors);
        switch (c.verdict) {
        case GeneralCheck::Verdict::Right:
            return Right();
        case GeneralCheck::Verdict::NoSolutions:
            return Wrong("система несовместна: решений нет");
        case GeneralCheck::Verdict::ParticularWrong:
            // The row counts from 0, the equation in the text from 1.
            return Wrong("x₀ не решение: уравнение " + std::to_string(c.row + 1) + " не выполнено");
        case GeneralCheck::Verdict::BasisWrong:
            return Wrong("x₀ верно, но " +
                         BasisReason(c.basis, a, vectors, "фундаментальная система"));
        }
        return Wrong("");
    }
    case AnswerTask::Eigenpair: {
        const auto lambda = ReadNumber(first);
        if (!lambda) {
            return Unread("λ — одно число, например 3 или −1/2");
        }
        auto v = OneVector(second, n, "v");
        if (auto* why = std::get_if<std::string>(&v)) {
            return Unread(*why);
        }
        switch (CheckEigenpair(a, *lambda, std::get<RationalVector>(v))) {
        case EigenCheck::Right:
            return Right();
        case EigenCheck::ZeroVector:
            return Wrong("v = 0, а собственный вектор не бывает нулевым");
        case EigenCheck::NotEigenvalue:
            return Wrong("λ = " + FactorText(*lambda) +
                         " — не собственное значение: det(A − λE) ≠ 0");
        case EigenCheck::NotEigenvector:
            return Wrong("λ — собственное значение, но A·v ≠ λ·v");
        }
        return Wrong("");
    }
    case AnswerTask::CharPoly: {
        const auto got = ReadPolynomial(first);
        if (!got) {
            return Unread("напишите многочлен, например λ³ − 6λ² + 11λ − 6, или его "
                          "коэффициенты через пробел");
        }
        // The exact coefficients are integers in strings, highest power first; as fractions they
        // can be compared directly with the typed ones, which need not be whole.
        std::vector<Fraction> want;
        for (const auto& c : ExactCharPoly(a)) {
            want.push_back(Whole(c));
        }
        if (*got == want) {
            return Right("Верно: det(λE − A)");
        }
        std::vector<Fraction> other;
        for (const auto& c : want) {
            other.push_back(Negated(c));
        }
        if (*got == other) {
            return Right("Верно: это det(A − λE) = −det(λE − A)");
        }
        // Both lists must have the same length before the loop below indexes them together.
        // Leading zeros are already gone, so the size less one is the typed degree.
        if (got->size() != want.size()) {
            return Wrong("степень должна быть " + std::to_string(n) + " (порядок A), а у вас " +
                         std::to_string(got->size() - 1));
        }
        // Compared with the form of the same leading sign.
        const auto& like = got->front() == want.front() ? want : other;
        std::string where;
        // Position k stands for the power size − 1 − k: of four coefficients, k = 1 is named «при
        // λ^2» and k = 3 «свободный член». At least one place differs here, since equality with
        // either form has already returned.
        for (std::size_t k = 0; k < like.size(); ++k) {
            if (!((*got)[k] == like[k])) {
                const std::size_t power = like.size() - 1 - k;
                where += (where.empty() ? "" : ", ") +
                         (power == 0 ? std::string("свободный член")
                                     : "при λ" + (power == 1 ? std::string()
                                                             : "^" + std::to_string(power)));
            }
        }
        return Wrong("неверные коэффициенты: " + where);
    }
    }
    return Wrong("");
}

// Needs no typed answer. A refusal becomes the whole document, so the caller has something to show
// in each case.
MathDoc RightAnswer(AnswerTask task, const TMatrix& a, const TMatrix& b) {
    MathDoc doc;
    if (const auto refusal = AnswerRefusal(task, a, b)) {
        doc.text(*refusal);
        return doc;
    }
    switch (task) {
    case AnswerTask::Determinant:
        doc.formula(Formula("det A = ").num(ExactDet(a)));
        break;
    case AnswerTask::Rank:
        doc.formula(Formula("rang A = " + std::to_string(ExactRank(a))));
        break;
    case AnswerTask::Inverse:
        if (const auto inverse = ExactInverse(a)) {
            doc.formula(Formula("A").sup("−1").t(" = ").matrix(
                {a.Rows, a.Rows, *inverse, 0, MathMatrix::Fence::Round}));
        } else {
            doc.text("det A = 0: A вырождена, обратной матрицы нет.");
        }
        break;
    // Both tasks show the general solution, since it covers no solution, one and infinitely many.
    case AnswerTask::Solution:
    case AnswerTask::GeneralSolution:
        GeneralDoc(doc, ExactGeneralSolve(a, b));
        break;
    case AnswerTask::KernelBasis: {
        const auto basis = ExactNullSpace(a);
        // The loop below adds nothing for an empty basis, so this sentence is what the reader
        // sees.
        if (basis.empty()) {
            doc.text("Ядро {0}: базис пуст (rang A = n).");
        }
        for (std::size_t k = 0; k < basis.size(); ++k) {
            doc.formula(
                Formula().indexed("v", std::to_string(k + 1)).t(" = ").matrix(ColumnOf(basis[k])));
        }
        break;
    }
    case AnswerTask::Eigenpair: {
        // Shows the rational eigenvalues alone, one formula for each with its vectors side by
        // side; when there are none, a sentence says so.
        const EigenReport e = ExactEigen(a);
        if (e.rational.empty()) {
            doc.text("Рациональных собственных значений нет: λ с дробью не записать.");
        }
        for (const auto& ev : e.rational) {
            Formula f("λ = ");
            f.num(ev.value).t(":   v = ");
            for (std::size_t k = 0; k < ev.vectors.size(); ++k) {
                f.t(k == 0 ? "" : ", ").matrix(ColumnOf(ev.vectors[k]));
            }
            doc.formula(std::move(f));
        }
        break;
    }
    case AnswerTask::CharPoly:
        doc.formula(Formula("det(λE − A) = ").append(PolynomialFormula(ExactCharPoly(a))));
        break;
    }
    return doc;
}

} // namespace kv
