// Every LaTeX form the program copies compiles in an article with the
// Cyrillic packages and amsmath: no error, no warning, no character the
// fonts lack, and the words of the page are in the PDF.

#include "core/copyforms.h"
#include "exact/exact.h"
#include "solution/answercheck.h"
#include "solution/handpage.h"
#include "solution/tasks.h"
#include "support/core_matrices.h"
#include "support/latexcheck.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using kv::TMatrix;
using kv::test::CompileLatex;
using kv::test::Describe;
using kv::test::LatexLog;

// The check itself: it passes what compiles and reports each kind of fault.
TEST(LatexCheck, ReportsEachKindOfFault) {
    KV_SKIP_WITHOUT_PDFLATEX();
    struct Case {
        const char* name;
        std::string fragment;
        const char* says; // part of the one problem reported; nullptr: none
    };
    const Case cases[] = {
        {"clean", "\\[ \\begin{pmatrix} 1 & -2 \\end{pmatrix} \\cdot x_{1} \\]", nullptr},
        {"Russian words", "Система несовместна: \\[ x = \\text{любое} \\]", nullptr},
        {"outside math", "x_1", "Missing $ inserted"},
        {"unicode minus",
         "$\xE2\x88\x92"
         "1$",
         "Unicode character"},
        {"subscript digit", "$x\xE2\x82\x81$", "Unicode character"},
        {"glyph the font lacks", "{\\fontencoding{OT1}\\selectfont\\char128}", "Missing character"},
        {"warning", "see \\ref{nowhere}", "LaTeX Warning: Reference"},
        {"undefined command", "\\nosuchcommand", "Undefined control sequence"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LatexLog log = CompileLatex(c.fragment);
        if (c.says == nullptr) {
            EXPECT_TRUE(log.problems.empty()) << Describe(log);
            EXPECT_TRUE(log.folder.empty());
        } else {
            ASSERT_FALSE(log.problems.empty());
            EXPECT_NE(log.problems.front().find(c.says), std::string::npos) << Describe(log);
            EXPECT_FALSE(log.folder.empty());
        }
    }
}

TEST(LatexCheck, TellsOverfullApartFromProblems) {
    KV_SKIP_WITHOUT_PDFLATEX();
    const LatexLog log = CompileLatex("\\noindent\\hbox to 1cm{\\hbox to 5cm{x\\hfil}}\n");
    EXPECT_TRUE(log.problems.empty()) << Describe(log);
    EXPECT_EQ(log.overfull.size(), 1u);
}

// n x n, every entry set by f(r, c) (1-based).
TMatrix Square(int n, const std::function<std::int32_t(int, int)>& f) {
    TMatrix m;
    m.Rows = m.Cols = static_cast<std::uint8_t>(n);
    for (int r = 1; r <= n; ++r) {
        for (int c = 1; c <= n; ++c) {
            m.at(r, c) = f(r, c);
        }
    }
    return m;
}

TMatrix Column(int n, const std::function<std::int32_t(int)>& f) {
    TMatrix m;
    m.Rows = static_cast<std::uint8_t>(n);
    m.Cols = 1;
    for (int r = 1; r <= n; ++r) {
        m.at(r, 1) = f(r);
    }
    return m;
}

// A zero pivot first (a swap), fractions, negative factors; not singular.
const TMatrix kThree = kvtest::MatrixOf({{0, 2, -1}, {3, -1, 4}, {-2, 5, 7}});
const TMatrix kThreeB = kvtest::MatrixOf({{1}, {-2}, {3}});
// Order 12: rows with two-digit numbers, fractions everywhere.
const TMatrix kTwelve =
    Square(12, [](int r, int c) { return r == c ? 7 : (r * 3 + c * 5) % 4 - 1; });
const TMatrix kTwelveB = Column(12, [](int r) { return r % 5 - 2; });

// The Cyrillic words of the page's lines, three letters or more: what the
// PDF must hold.
std::vector<std::string> Words(const kv::MathDoc& doc) {
    std::vector<std::string> out;
    for (const kv::MathLine& l : doc.lines) {
        for (const kv::MathPiece& p : l.content.pieces) {
            if (p.kind != kv::MathPiece::Kind::Text) {
                continue;
            }
            std::string word;
            std::size_t letters = 0;
            const auto flush = [&] {
                if (letters >= 3) {
                    out.push_back(word);
                }
                word.clear();
                letters = 0;
            };
            for (std::size_t i = 0; i < p.text.size(); ++i) {
                const auto c = static_cast<unsigned char>(p.text[i]);
                if ((c == 0xD0 || c == 0xD1) && i + 1 < p.text.size()) {
                    word += p.text.substr(i, 2);
                    ++letters;
                    ++i;
                } else {
                    flush();
                }
            }
            flush();
        }
    }
    return out;
}

// The PDF's text with the lines joined and the hyphens of broken words
// taken out.
std::string Joined(const std::string& pdf) {
    std::string out;
    for (std::size_t i = 0; i < pdf.size(); ++i) {
        if (pdf[i] == '-' && i + 1 < pdf.size() && pdf[i + 1] == '\n') {
            ++i;
        } else {
            out += pdf[i] == '\n' ? ' ' : pdf[i];
        }
    }
    return out;
}

struct Copied {
    std::string latex;
    std::vector<std::string> words; // in the PDF
    bool document = false;          // a whole document, not a fragment
};

// n x n with 1 on the diagonal and above it: det 1, an inverse of 0 and ±1,
// small at every order (the largest the window allows too).
TMatrix Unipotent(int n) {
    return Square(n, [](int r, int c) { return c == r || c == r + 1 ? 1 : 0; });
}

// rows x cols of small entries and some fractions in the answers.
TMatrix Wide(int rows, int cols) {
    TMatrix m;
    m.Rows = static_cast<std::uint8_t>(rows);
    m.Cols = static_cast<std::uint8_t>(cols);
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= cols; ++c) {
            m.at(r, c) = (r * 3 + c * 5) % 7 - 3 + (r == c ? 5 : 0);
        }
    }
    return m;
}

// What the window copies of a task: "Копировать весь расчёт как LaTeX",
// "Копировать ход решения как LaTeX", "Копировать как документ LaTeX" and
// the answer's matrix "Копировать как LaTeX".
enum class Which { Whole, Method, Document, Answer };

Copied Task(kv::ExactTask task, const TMatrix& a, const TMatrix& b, bool steps, Which which,
            std::int64_t k = 3) {
    const kv::TaskResult r = kv::BuildTask(task, a, b, k, steps);
    switch (which) {
    case Which::Whole:
        return {kv::CopyLatex(r), Words(*r.whole)};
    case Which::Method:
        return {kv::CopyMethodLatex(r), Words(kv::MethodPage(r))};
    case Which::Document:
        return {kv::CopyLatexDocument(r), Words(*r.whole), true};
    case Which::Answer:
        if (!r.answer) {
            return {};
        }
        return {
            kv::FractionLatex(r.answer->rows, r.answer->cols, kv::FractionViews(r.answer->cells)),
            {}};
    }
    return {};
}

// "Проверка решения": the hand trace of (A | E) to the inverse with one step
// undone, as its copy gives it.
std::string HandLatex(const TMatrix& a) {
    kv::HandSession s(kv::HandStart::AugmentedE, a, {});
    while (const auto op = s.hint()) {
        s.apply(*op);
    }
    s.goTo(static_cast<int>(s.steps().size()) - 1);
    return kv::LatexText(kv::HandDoc(s).doc);
}

// Every right answer that "Показать ответ" shows, one after another.
std::string AnswersLatex(const TMatrix& a, const TMatrix& b) {
    kv::MathDoc doc;
    for (const kv::AnswerTaskInfo& t : kv::AnswerTasks()) {
        doc.append(kv::RightAnswer(t.task, a, b));
    }
    return kv::LatexText(doc);
}

const TMatrix kWide = kvtest::MatrixOf({{1, 2, 1, 1}, {2, 4, 0, 2}, {3, 6, 1, 3}});
const TMatrix kWideB = kvtest::MatrixOf({{2}, {2}, {4}});
const TMatrix kFour = kvtest::MatrixOf({{1, 0, 2, -1}, {3, 0, 0, 5}, {2, 1, 4, -3}, {1, 0, 5, 0}});
const TMatrix kComplex =
    kvtest::MatrixOf({{2, 1, 0, 0}, {0, 2, 0, 0}, {0, 0, 1, -2}, {0, 0, 1, 3}});

struct Form {
    std::string name;
    std::function<Copied()> make;
    bool fitsThePage; // small enough that an overfull box is a fault of the layout
};

void PrintTo(const Form& f, std::ostream* os) {
    *os << f.name;
}

using kv::ExactTask;

// Each task at the orders that matter: a small exercise, 11 and 12 columns
// (where pmatrix would stop) and the largest order the task allows, with
// and without its method; every form the window copies of it.
std::vector<Form> Forms() {
    std::vector<Form> out = {
        {"MatrixWithLimits",
         [] {
             return Copied{
                 kv::MatrixLatex(kvtest::MatrixOf({{1, -20, INT32_MIN}, {INT32_MAX, 0, 7}})), {}};
         },
         true},
        {"MatrixOfElevenColumns",
         [] {
             return Copied{kv::MatrixLatex(Square(11, [](int r, int c) { return r - c; })), {}};
         },
         true},
        // Words inside a formula, in \text: math mode has no Cyrillic.
        {"FormulaWithWords",
         [] {
             kv::MathDoc d;
             d.formula(kv::Formula("λ = 2: алгебраическая кратность 2, ").t("геометрическая 1"));
             return Copied{kv::LatexText(d), Words(d)};
         },
         true},
        // "Проверка решения": the student's own trace and the right answers.
        {"HandTrace",
         [] {
             return Copied{HandLatex(kThree), {}};
         },
         true},
        {"RightAnswers",
         [] {
             return Copied{AnswersLatex(kThree, kThreeB), {}};
         },
         true},
        {"MatrixHundredByHundred",
         [] {
             return Copied{kv::MatrixLatex(Square(
                               100, [](int r, int c) { return (r + c) % 2 ? INT32_MIN : r * c; })),
                           {}};
         },
         false},
    };
    struct Run {
        const char* name;
        ExactTask task;
        TMatrix a, b;
        bool steps;
        bool fits;
        bool noAnswer = false; // a singular case of a task with a matrix answer
        std::int64_t k = 3;
    };
    const auto givesMatrix = [](ExactTask t) {
        return t != ExactTask::DetGauss && t != ExactTask::DetLaplace &&
               t != ExactTask::DetSarrus && t != ExactTask::Rank && t != ExactTask::Polynomials &&
               t != ExactTask::Eigen;
    };
    const TMatrix eleven = Wide(11, 11);
    const TMatrix elevenB = Column(11, [](int r) { return r % 5 - 2; });
    const TMatrix twelveB = Column(12, [](int r) { return r % 5 - 2; });
    const TMatrix hundredB = Column(100, [](int r) { return r % 3 - 1; });
    const TMatrix twentyB = Column(20, [](int r) { return r % 3 - 1; });
    const Run runs[] = {
        {"DetGauss", ExactTask::DetGauss, kThree, kThreeB, true, true},
        {"DetGaussTwelve", ExactTask::DetGauss, kTwelve, {}, true, false},
        {"DetGaussTwenty", ExactTask::DetGauss, Unipotent(20), {}, true, false},
        {"DetGaussHundred", ExactTask::DetGauss, Unipotent(100), {}, false, true},
        {"DetLaplace", ExactTask::DetLaplace, kFour, {}, true, true},
        {"DetSarrus", ExactTask::DetSarrus, kThree, {}, true, true},
        {"Rank", ExactTask::Rank, kWide, kWideB, true, true},
        {"RankElevenColumns", ExactTask::Rank, Wide(2, 11), {}, true, false},
        {"RankHundred", ExactTask::Rank, Unipotent(100), {}, false, true},
        {"RankTwentySteps", ExactTask::Rank, Wide(20, 20), {}, true, false},
        {"InverseGaussJordan", ExactTask::InverseGaussJordan, kThree, {}, true, true},
        {"InverseSingular",
         ExactTask::InverseGaussJordan,
         kvtest::MatrixOf({{1, 2}, {2, 4}}),
         {},
         true,
         true,
         true},
        {"InverseEleven", ExactTask::InverseGaussJordan, eleven, {}, false, false},
        {"InverseTwelveSteps", ExactTask::InverseGaussJordan, kTwelve, {}, true, false},
        {"InverseHundred", ExactTask::InverseGaussJordan, Unipotent(100), {}, false, false},
        {"InverseAdjugate", ExactTask::InverseAdjugate, kThree, {}, true, true},
        {"InverseAdjugateSix", ExactTask::InverseAdjugate, Wide(6, 6), {}, true, false},
        {"SystemGeneral", ExactTask::SystemGeneral, kWide, kWideB, true, false},
        {"SystemGeneralEleven", ExactTask::SystemGeneral, Wide(3, 11),
         Column(3, [](int r) { return r; }), true, false},
        {"SystemGeneralTwenty", ExactTask::SystemGeneral, Unipotent(20), twentyB, true, false},
        {"SystemGeneralHundred", ExactTask::SystemGeneral, Unipotent(100), hundredB, false, false},
        {"SystemCramer", ExactTask::SystemCramer, kThree, kThreeB, true, true},
        {"SystemCramerZero", ExactTask::SystemCramer, kvtest::MatrixOf({{1, 2}, {2, 4}}),
         kvtest::MatrixOf({{3}, {6}}), true, true, true},
        {"SystemCramerEleven", ExactTask::SystemCramer, eleven, elevenB, true, false},
        {"SystemCramerHundred", ExactTask::SystemCramer, Unipotent(100), hundredB, true, false},
        {"SystemMatrix", ExactTask::SystemMatrix, kThree, kThreeB, true, true},
        {"SystemMatrixTwelve", ExactTask::SystemMatrix, kTwelve, twelveB, true, false},
        {"Rref", ExactTask::Rref, kWide, {}, true, true},
        {"RrefTwoByEleven", ExactTask::Rref, Wide(2, 11), {}, true, false},
        {"RrefTwenty", ExactTask::Rref, Wide(20, 20), {}, true, false},
        {"Kernel", ExactTask::Kernel, kWide, {}, true, true},
        {"KernelTwoByTwelve", ExactTask::Kernel, Wide(2, 12), {}, true, false},
        {"Polynomials", ExactTask::Polynomials, kComplex, {}, true, true},
        {"PolynomialsHundred", ExactTask::Polynomials, Unipotent(100), {}, true, false},
        {"Eigen", ExactTask::Eigen, kComplex, {}, true, true},
        {"EigenTwelve", ExactTask::Eigen, kTwelve, {}, true, false},
        {"EigenHundred", ExactTask::Eigen, Unipotent(100), {}, true, false},
        {"Power", ExactTask::Power, kThree, {}, true, true},
        {"PowerEleven", ExactTask::Power, eleven, {}, true, false},
        {"PowerHundred", ExactTask::Power, Unipotent(100), {}, true, false},
        {"NormalForms", ExactTask::NormalForms, kWide, {}, true, true},
        {"NormalFormsTwelve", ExactTask::NormalForms, kTwelve, {}, true, false},
        {"NormalFormsHundred", ExactTask::NormalForms, Unipotent(100), {}, true, false},
    };
    for (const Run& run : runs) {
        const auto add = [&](const char* form, Which which) {
            out.push_back(
                {std::string(run.name) + form,
                 [run, which] { return Task(run.task, run.a, run.b, run.steps, which, run.k); },
                 run.fits && which != Which::Answer});
        };
        add("Whole", Which::Whole);
        add("Document", Which::Document);
        if (run.steps) {
            add("Method", Which::Method);
        }
        if (givesMatrix(run.task) && !run.noAnswer) {
            add("Answer", Which::Answer);
        }
    }
    return out;
}

class LatexForms : public testing::TestWithParam<Form> {};

// Every form compiles with the Cyrillic packages, no character missing, and
// the page's words are in the PDF.
TEST_P(LatexForms, CompileWithTheirWords) {
    KV_SKIP_WITHOUT_PDFLATEX();
    const Copied c = GetParam().make();
    ASSERT_FALSE(c.latex.empty());
    const kv::test::LatexLog log =
        c.document ? kv::test::CompileDocument(c.latex) : CompileLatex(c.latex);
    ASSERT_TRUE(log.problems.empty()) << Describe(log);
    if (GetParam().fitsThePage) {
        EXPECT_TRUE(log.overfull.empty()) << log.overfull.front();
    }
    const std::string pdf = Joined(log.pdfText);
    for (const std::string& w : c.words) {
        EXPECT_NE(pdf.find(w), std::string::npos) << "«" << w << "» is not in the PDF:\n"
                                                  << log.pdfText.substr(0, 2000);
    }
}

INSTANTIATE_TEST_SUITE_P(Copied, LatexForms, testing::ValuesIn(Forms()),
                         [](const auto& info) { return info.param.name; });

} // namespace
