// Typed answers read and checked: numbers, vectors and polynomials as
// students write them; each task's verdict and reason; the right answer kept
// back, and agreeing with the Boost references; a notebook's chain in words.

#include "solution/answercheck.h"
#include "solution/chainreport.h"

#include "support/algebraref.h"
#include "support/bigref.h"
#include "support/core_matrices.h"
#include "support/exactref.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

namespace {

using kv::AnswerTask;
using kv::AnswerVerdict;
using kv::Fraction;
using kvtest::MatrixOf;

// Builds an expected value from decimal strings. With the denominator left out the value is whole,
// and the sign goes on the numerator. The expectations below are written in lowest terms, so "
// −3/6 " is met by F("-1", "2").
Fraction F(const char* num, const char* den = "1") {
    return {num, den};
}

TEST(ReadAnswer, Numbers) {
    struct Case {
        const char* text;
        std::optional<Fraction> want;
    };
    // Minus may be the typographic sign, an en dash or a hyphen, and outer blanks are ignored.
    // Comma and point both start a decimal part: 0,25 is 25/100, which is 1/4. Leading zeros are
    // harmless, and ".5" needs no digit before the point. Unread are a zero or absent denominator,
    // an empty text, two numbers in one field, a trailing letter and a doubled sign.
    const Case cases[] = {
        {"12", F("12")},       {" −3/6 ", F("-1", "2")}, {"–4", F("-4")},     {"+5", F("5")},
        {"0,25", F("1", "4")}, {"1.5", F("3", "2")},     {"-0", F("0")},      {"007", F("7")},
        {"1/0", std::nullopt}, {"1/", std::nullopt},     {"", std::nullopt},  {"1 2", std::nullopt},
        {"2x", std::nullopt},  {"--1", std::nullopt},    {".5", F("1", "2")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kv::ReadNumber(c.text), c.want) << c.text;
    }
}

TEST(ReadAnswer, Vectors) {
    using V = std::vector<kv::RationalVector>;
    struct Case {
        const char* text;
        V want;
    };
    // A comma has two roles here. In "(1, −2, 1/2)" and "(1,2,3)ᵀ" it separates entries. In "(0,5;
    // 1; 0)" the semicolons separate and in "[1  1,5]" the blanks do, so the comma is a decimal
    // one: 1/2 and 3/2. A label such as "v₁ =" adds no entry, the blank line between two vectors
    // adds no vector, and an empty text is a valid list of none.
    const Case cases[] = {
        {"1 2 3", {{F("1"), F("2"), F("3")}}},
        {"v₁ = (1, −2, 1/2)\n\nv₂ = (0,5; 1; 0)",
         {{F("1"), F("-2"), F("1", "2")}, {F("1", "2"), F("1"), F("0")}}},
        {"(1,2,3)ᵀ", {{F("1"), F("2"), F("3")}}},
        {"[1  1,5]", {{F("1"), F("3", "2")}}},
        {"", {}},
    };
    for (const Case& c : cases) {
        const auto got = kv::ReadVectors(c.text);
        // The reader returns either the vectors or a message. The assertion stops the test before
        // std::get, which would throw on the other alternative.
        ASSERT_TRUE(std::holds_alternative<V>(got)) << c.text;
        EXPECT_EQ(std::get<V>(got), c.want) << c.text;
    }
    // One bad token rejects the whole text, the good first line included. The message counts lines
    // from 1 and quotes the token as typed.
    const auto bad = kv::ReadVectors("1 2\n3 x");
    ASSERT_TRUE(std::holds_alternative<std::string>(bad));
    EXPECT_EQ(std::get<std::string>(bad), "строка 2: «x» — не число");
}

TEST(ReadAnswer, Polynomials) {
    using P = std::vector<Fraction>;
    struct Case {
        const char* text;
        std::optional<P> want;
    };
    // Coefficients run from the highest power down, with zeros for the powers not written: −λ³ +
    // 2λ is −1, 0, 2, 0. Terms may come in any order, so 1/2 λ² + λ¹⁰ gives eleven coefficients,
    // with 1/2 at index 8. Like terms are added and a leading zero is dropped: 1 + 1 − 2 cancels λ
    // and leaves the constant 3. A bare list of numbers is read as coefficients. An absent
    // exponent, a product of brackets and an empty text are not read.
    const Case cases[] = {
        {"λ³ − 6λ² + 11λ − 6", P{F("1"), F("-6"), F("11"), F("-6")}},
        {"x^2-5x+6", P{F("1"), F("-5"), F("6")}},
        {"-λ^3 + 2*λ", P{F("-1"), F("0"), F("2"), F("0")}},
        {"1 -6 11 -6", P{F("1"), F("-6"), F("11"), F("-6")}},
        {"λ + λ - 2λ + 3", P{F("3")}},
        {"1/2 λ² + λ¹⁰", P{F("1"), F("0"), F("0"), F("0"), F("0"), F("0"), F("0"), F("0"),
                           F("1", "2"), F("0"), F("0")}},
        {"λ^", std::nullopt},
        {"(λ-1)(λ-2)", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kv::ReadPolynomial(c.text), c.want) << c.text;
    }
}

// One typed answer and the verdict it must get. The text is compared by a fragment, so its wording
// may change around the part that carries the reason.
struct VerdictCase {
    const char* name;
    AnswerTask task;
    kv::TMatrix a;
    kv::TMatrix b;
    const char* first;
    // The second answer field: the basis for a general solution, the vector for an eigenpair. The
    // other tasks leave it empty.
    const char* second;
    AnswerVerdict::Kind kind;
    const char* says; // part of the verdict's text
};

TEST(CheckAnswer, EachTaskWithItsReason) {
    const kv::TMatrix a = MatrixOf({{2, 1}, {1, 1}});       // det 1, inverse (1 −1; −1 2)
    const kv::TMatrix s = MatrixOf({{1, 2, 3}, {2, 4, 6}}); // rank 1, kernel of dimension 2
    // Diagonal, so the eigenvalues 2 and 3 can be read off, and the characteristic polynomial is
    // (λ − 2)(λ − 3) = λ² − 5λ + 6.
    const kv::TMatrix e = MatrixOf({{2, 0}, {0, 3}});
    // Equals a·(1, 1), so the one solution of a·x = b is (1, 1).
    const kv::TMatrix b = kvtest::Column({3, 2});
    // The first column of s, so s·x = sb is consistent and (1, 0, 0) is one of its solutions. The
    // column (1, 3) used further down is not a multiple of (1, 2) and makes the system
    // inconsistent.
    const kv::TMatrix sb = kvtest::Column({1, 2});
    using K = AnswerVerdict::Kind;
    // Wrong means the answer was read but is false; Unread, that it has not the form the task
    // needs; Refused, that the task does not apply to the matrix. Reasons can be traced by hand:
    // (1, 2) gives 2·1 + 1·2 = 4 instead of 3, so equation 1 is named. For the kernel of s, 1 + 2
    // + 3 = 6 rules out (1, 1, 1), and (4, −2, 0) is twice (2, −1, 0). For odd order det(A − λE) =
    // −det(λE − A), so the cubic with the opposite sign is right too.
    const VerdictCase cases[] = {
        {"det right", AnswerTask::Determinant, a, {}, "1", "", K::Right, "Верно"},
        {"det sign", AnswerTask::Determinant, a, {}, "−1", "", K::Wrong, "знак"},
        {"det fraction", AnswerTask::Determinant, a, {}, "1/2", "", K::Wrong, "целое"},
        {"det unread", AnswerTask::Determinant, a, {}, "один", "", K::Unread, "одно число"},
        {"det of a non-square", AnswerTask::Determinant, s, {}, "0", "", K::Refused, "квадратной"},
        {"rank right", AnswerTask::Rank, s, {}, "1", "", K::Right, "Верно"},
        {"rank too large", AnswerTask::Rank, s, {}, "3", "", K::Wrong, "не больше"},
        {"rank smaller", AnswerTask::Rank, a, {}, "1", "", K::Wrong, "больше"},
        {"inverse right", AnswerTask::Inverse, a, {}, "1 −1\n−1 2", "", K::Right, "Верно"},
        {"inverse one entry",
         AnswerTask::Inverse,
         a,
         {},
         "1 −1\n1 2",
         "",
         K::Wrong,
         "1 элемент неверен: строка 2, столбец 1"},
        {"inverse of a singular",
         AnswerTask::Inverse,
         MatrixOf({{1, 2}, {2, 4}}),
         {},
         "нет",
         "",
         K::Right,
         "вырождена"},
        {"inverse said none", AnswerTask::Inverse, a, {}, "Нет", "", K::Wrong, "есть"},
        {"inverse wrong shape", AnswerTask::Inverse, a, {}, "1 2 3", "", K::Unread, "2 × 2"},
        {"solution right", AnswerTask::Solution, a, b, "1 1", "", K::Right, "Верно"},
        {"solution as a column", AnswerTask::Solution, a, b, "1\n1", "", K::Right, "Верно"},
        {"solution second equation", AnswerTask::Solution, a, b, "1 2", "", K::Wrong,
         "уравнение 1 не выполнено"},
        {"one of many", AnswerTask::Solution, s, sb, "1 0 0", "", K::Right, "одно из решений"},
        {"kernel right",
         AnswerTask::KernelBasis,
         s,
         {},
         "2 −1 0\n3 0 −1",
         "",
         K::Right,
         "2 векторов"},
        {"kernel not a solution",
         AnswerTask::KernelBasis,
         s,
         {},
         "2 −1 0\n1 1 1",
         "",
         K::Wrong,
         "вектор 2 — не решение A·x = 0: уравнение 1"},
        {"kernel dependent",
         AnswerTask::KernelBasis,
         s,
         {},
         "2 −1 0\n4 −2 0",
         "",
         K::Wrong,
         "вектор 2 — линейная комбинация"},
        {"kernel zero vector", AnswerTask::KernelBasis, s, {}, "0 0 0", "", K::Wrong, "нулевой"},
        {"kernel too few",
         AnswerTask::KernelBasis,
         s,
         {},
         "2 −1 0",
         "",
         K::Wrong,
         "не хватает 1 вектора"},
        {"kernel of an invertible", AnswerTask::KernelBasis, a, {}, "", "", K::Right, "{0}"},
        {"kernel wrong length", AnswerTask::KernelBasis, s, {}, "1 2", "", K::Unread, "3 числа"},
        {"general right", AnswerTask::GeneralSolution, s, sb, "1 0 0", "2 −1 0\n3 0 −1", K::Right,
         "Верно"},
        {"general x0 wrong", AnswerTask::GeneralSolution, s, sb, "0 1 0", "2 −1 0\n3 0 −1",
         K::Wrong, "x₀ не решение"},
        {"general basis short", AnswerTask::GeneralSolution, s, sb, "1 0 0", "2 −1 0", K::Wrong,
         "x₀ верно, но"},
        {"general none", AnswerTask::GeneralSolution, s, kvtest::Column({1, 3}), "нет", "",
         K::Right, "несовместна"},
        {"eigenpair right", AnswerTask::Eigenpair, e, {}, "3", "0 5", K::Right, "Верно"},
        {"not an eigenvalue",
         AnswerTask::Eigenpair,
         e,
         {},
         "1",
         "1 0",
         K::Wrong,
         "не собственное значение"},
        {"not an eigenvector", AnswerTask::Eigenpair, e, {}, "2", "1 1", K::Wrong, "A·v ≠ λ·v"},
        {"zero vector", AnswerTask::Eigenpair, e, {}, "2", "0 0", K::Wrong, "нулевым"},
        {"charpoly right", AnswerTask::CharPoly, e, {}, "λ² − 5λ + 6", "", K::Right, "λE − A"},
        {"charpoly other sign",
         AnswerTask::CharPoly,
         MatrixOf({{1, 0, 0}, {0, 2, 0}, {0, 0, 3}}),
         {},
         "−λ³ + 6λ² − 11λ + 6",
         "",
         K::Right,
         "A − λE"},
        {"charpoly one coefficient",
         AnswerTask::CharPoly,
         e,
         {},
         "λ² + 5λ + 6",
         "",
         K::Wrong,
         "при λ"},
        {"charpoly degree",
         AnswerTask::CharPoly,
         e,
         {},
         "λ − 5",
         "",
         K::Wrong,
         "степень должна быть 2"},
    };
    for (const VerdictCase& c : cases) {
        const AnswerVerdict v = kv::CheckAnswer(c.task, c.a, c.b, c.first, c.second);
        EXPECT_EQ(v.kind, c.kind) << c.name << ": " << v.text;
        // The case name and the full verdict are printed on failure, since the table shares this
        // one check.
        EXPECT_NE(v.text.find(c.says), std::string::npos) << c.name << ": " << v.text;
    }
}

// On matrices the references work out independently (Bareiss, a Boost
// Gauss-Jordan), the right answer is taken and one entry off is not; no
// verdict of a wrong answer holds the right value.
TEST(CheckAnswer, AgreesWithTheReferences) {
    // Their determinants are 244 and 254, so the wrong answers tried below are 245 and 255.
    const kv::TMatrix mats[] = {
        MatrixOf({{3, -1, 4}, {1, 5, -9}, {2, 6, 5}}),
        MatrixOf({{7, 2, -3, 1}, {0, 4, 1, -2}, {5, -6, 2, 3}, {1, 1, 1, 1}}),
    };
    for (const kv::TMatrix& m : mats) {
        const std::string det = kvtest::BareissDet(kvtest::BigPart(m)).str();
        EXPECT_EQ(kv::CheckAnswer(AnswerTask::Determinant, m, {}, det, "").kind,
                  AnswerVerdict::Kind::Right);
        // One more than the reference value: a whole number, so it is not turned down merely for
        // being a fraction.
        const std::string off = (kvtest::BareissDet(kvtest::BigPart(m)) + 1).str();
        const auto wrong = kv::CheckAnswer(AnswerTask::Determinant, m, {}, off, "");
        EXPECT_EQ(wrong.kind, AnswerVerdict::Kind::Wrong);
        // The search is for the digits of the right determinant anywhere in the verdict, so a hint
        // that quotes the value would fail here.
        EXPECT_EQ(wrong.text.find(det), std::string::npos);
        const kv::MathDoc shown = kv::RightAnswer(AnswerTask::Determinant, m, {});
        // The page prints the typographic minus while the reference string has an ASCII hyphen, so
        // a negative value has its sign replaced before the search.
        EXPECT_NE(kv::PlainText(shown).find(det.front() == '-' ? "−" + det.substr(1) : det),
                  std::string::npos);
        // The inverse from the Boost reference, typed back as text.
        const kv::MathDoc inv = kv::RightAnswer(AnswerTask::Inverse, m, {});
        // The matrix is the last piece of the first line of the answer. This is a reference into
        // inv, which must stay alive while x is used.
        const kv::MathMatrix& x = inv.lines.front().content.pieces.back().matrix;
        // The matrix comes from RightAnswer, so it is first confirmed to be an inverse of m.
        // Otherwise typing it back would only show that the code agrees with itself.
        ASSERT_TRUE(kvtest::IsInverse(m, x.cells));
        std::string typed;
        for (int r = 0; r < x.rows; ++r) {
            for (int c = 0; c < x.cols; ++c) {
                // Cells are stored row by row: entry (r, c) is at r·cols + c.
                const Fraction& f = x.cells[static_cast<std::size_t>(r * x.cols + c)];
                // A denominator of 1 is left out, as a student would write a whole number. Blanks
                // separate entries and a line end closes each row.
                typed += f.num + (f.den == "1" ? "" : "/" + f.den) + " ";
            }
            typed += "\n";
        }
        EXPECT_EQ(kv::CheckAnswer(AnswerTask::Inverse, m, {}, typed, "").kind,
                  AnswerVerdict::Kind::Right)
            << typed;
    }
}

TEST(ChainReport, EachKindOfStepInWords) {
    // Four matrices joined in three ways: a line with a written operation, a blank line and a bare
    // arrow. Step 1 is right: (1, 3, 2) − 1/2·(2, 1, 1) = (0, 5/2, 3/2). In step 2 the last entry
    // should be 0 − 1/2 = −1/2. Step 3 adds 1/5 of row 2 to row 3: −3/2 + 3/10 = −6/5, right for
    // the matrix the student had.
    const std::string text = "2 1 1\n1 3 2\n1 0 0\n"
                             "~ С2 ← С2 − 1/2·С1\n"
                             "2 1 1\n0 5/2 3/2\n1 0 0\n"
                             "\n"
                             "2 1 1\n0 5/2 3/2\n0 −1/2 −3/2\n" // С3 − 1/2·С1, but one entry off
                             "→\n"
                             "2 1 1\n0 5/2 3/2\n0 0 −6/5\n"; // against the student's own matrix
    const auto read = kv::ReadChainText(text);
    // The streamed message is evaluated only when the assertion fails, which is when the result
    // holds the Refusal being read.
    ASSERT_TRUE(std::holds_alternative<std::vector<kv::ChainEntry>>(read))
        << std::get<kv::Refusal>(read).text;
    const auto& chain = std::get<std::vector<kv::ChainEntry>>(read);
    ASSERT_EQ(chain.size(), 4u);
    // An operation is kept with the matrix it leads to, as typed; the subscripts appear later, in
    // the report.
    EXPECT_EQ(chain[1].operation, "С2 ← С2 − 1/2·С1");
    const kv::ChainReport r = kv::CheckChainReport(chain);
    // A step lies between two neighbouring matrices, so there is one fewer than there are entries.
    ASSERT_EQ(r.steps.size(), 3u);
    EXPECT_TRUE(r.steps[0].ok) << r.steps[0].text;
    EXPECT_EQ(r.steps[0].text, "Шаг 1: ✓ С₂ ← С₂ − 1/2·С₁");
    EXPECT_FALSE(r.steps[1].ok);
    EXPECT_NE(r.steps[1].text.find("строка 3, столбец 3: у вас −3/2, должно быть −1/2"),
              std::string::npos)
        << r.steps[1].text;
    // Each step is judged from the matrix before it, so the slip in step 2 does not make step 3
    // wrong.
    EXPECT_TRUE(r.steps[2].ok) << r.steps[2].text;
    // The 2 is the number of the wrong step, not a count of errors.
    EXPECT_EQ(r.summary, "Ошибки в шагах: 2");
    // A dependent row dropped, and two operations at once, are accepted as such.
    const auto more = kv::ReadChainText("1 2 3\n2 4 6\n0 1 1\n⇒\n1 2 3\n0 1 1\n~\n1 0 1\n0 2 2\n");
    // The dropped row (2, 4, 6) is twice the first, so nothing is lost. The next step does two
    // things: row 1 minus twice row 2 gives (1, 0, 1), and row 2 doubled gives (0, 2, 2).
    const kv::ChainReport m = kv::CheckChainReport(std::get<std::vector<kv::ChainEntry>>(more));
    ASSERT_EQ(m.steps.size(), 2u);
    EXPECT_TRUE(m.steps[0].ok);
    EXPECT_NE(m.steps[0].text.find("отброшены"), std::string::npos) << m.steps[0].text;
    EXPECT_TRUE(m.steps[1].ok);
    EXPECT_NE(m.steps[1].text.find("несколько преобразований сразу"), std::string::npos)
        << m.steps[1].text;
    EXPECT_EQ(m.summary, "Все шаги верны (2 шага)");

    const auto bad = kv::ReadChainText("1 2\n3 4\n\n1 2\n3 x\n");
    // One unreadable entry refuses the whole chain, even though its first matrix is good.
    ASSERT_TRUE(std::holds_alternative<kv::Refusal>(bad));
    EXPECT_NE(std::get<kv::Refusal>(bad).text.find("«x» — не число"), std::string::npos);
    // A written operation that gives another matrix is said with its entries.
    const auto wrote = kv::ReadChainText("1 2\n3 4\nС2 ← С2 − 3·С1\n1 2\n0 −3\n");
    // The written operation sets the expected matrix: (3, 4) − 3·(1, 2) = (0, −2), so the typed −3
    // is reported against −2.
    const kv::ChainReport w = kv::CheckChainReport(std::get<std::vector<kv::ChainEntry>>(wrote));
    EXPECT_EQ(w.steps[0].text,
              "Шаг 1: ✗ С₂ ← С₂ − 3·С₁ даёт другое; строка 2, столбец 2: у вас −3, должно быть −2");
}

} // namespace
