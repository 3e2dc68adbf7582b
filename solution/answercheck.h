#pragma once

#include "core/matrix.h"
#include "exact/check.h"
#include "exact/exact.h"
#include "solution/mathdoc.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// A student's typed answer for A (and B) checked exactly, with the reason
// when it is wrong and the right answer kept back until it is asked for.
// Qt-free; safe from any thread.
namespace kv {

// One number as students write it: one cell as ParseFractionMatrixText
// (exact/fractionpaste.h) reads it ("−3/4", "0,25" as 1/4 exactly, "7");
// blanks around it are ignored. nullopt for anything else, a denominator of
// 0 among them.
std::optional<Fraction> ReadNumber(std::string_view text);

// Vectors, one a line, empty lines skipped. A line may start with a name and
// "=" ("v₁ = …", "x0 = …"), the text after the last "=" being read; brackets
// ( ) [ ] { } and a transpose mark (ᵀ, ^T) are dropped. The entries are
// parted by ";" when the line holds one (then "1,5" is a decimal), else by
// blanks (a comma at a number's end is dropped: "1, 2, 3"), else by ","
// ("1,2,3"). Every entry is a ReadNumber. A line that cannot be read gives
// its text and number (from 1): "строка 2: «1/0» — не число".
std::variant<std::vector<RationalVector>, std::string> ReadVectors(std::string_view text);

// A polynomial in one letter (λ, x, t or l; powers as "^k" or superscripts,
// "·" or "*" before the letter allowed, blanks ignored), or its coefficients
// alone parted by blanks, the highest power first. The coefficients from the
// highest power down to the constant (leading zeros dropped; "0" alone for
// the zero polynomial); nullopt when the text is neither.
std::optional<std::vector<Fraction>> ReadPolynomial(std::string_view text);

enum class AnswerTask {
    Determinant,
    Rank,
    Inverse,
    Solution,        // A·x = B, B a column
    KernelBasis,     // a basis of A·x = 0
    GeneralSolution, // x0 and a fundamental system of A·x = B
    Eigenpair,       // λ and v
    CharPoly,        // det(λE − A), or det(A − λE)
};

struct AnswerTaskInfo {
    AnswerTask task;
    std::string title;   // "Определитель det A"
    std::string first;   // the label of the first field
    std::string second;  // the label of the second field; empty when there is one field
    bool firstLines;     // the first field takes several lines (a matrix, vectors)
    std::string example; // a sample answer, for the fields' placeholder
};

// Every task, in the order of the window's list.
const std::vector<AnswerTaskInfo>& AnswerTasks();
const AnswerTaskInfo& AnswerTaskOf(AnswerTask task);

// Why the task does not fit A and B ("Матрица A должна быть квадратной");
// nullopt when it does.
std::optional<std::string> AnswerRefusal(AnswerTask task, const TMatrix& a, const TMatrix& b);

struct AnswerVerdict {
    enum class Kind {
        Right,
        Wrong,
        Unread,  // the answer could not be read (the text says where)
        Refused, // the task does not fit A and B
    } kind;
    // One line, as a screen reader reads it: "Верно", or "Неверно: …" with
    // the reason, or what could not be read. Never gives the right answer
    // away.
    std::string text;
};

// first and second are the texts of the two fields (second is ignored by a
// task of one field). For the inverse and the system, a student who finds
// none writes "нет" (or "не существует", "решений нет"). A matrix answer is
// ReadVectors's rows.
AnswerVerdict CheckAnswer(AnswerTask task, const TMatrix& a, const TMatrix& b,
                          std::string_view first, std::string_view second);

// «Показать ответ»: the right answer, typeset (a refusal as its text).
MathDoc RightAnswer(AnswerTask task, const TMatrix& a, const TMatrix& b);

} // namespace kv
