// Every LaTeX form the program copies compiles in a plain article with
// amsmath: no error, no warning, no character the fonts lack.

#include "core/copyforms.h"
#include "exact/exact.h"
#include "solution/report.h"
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

using kv::StepTask;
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
        {"outside math", "x_1", "Missing $ inserted"},
        {"unicode minus",
         "$\xE2\x88\x92"
         "1$",
         "Unicode character"},
        {"subscript digit", "$x\xE2\x82\x81$", "Unicode character"},
        {"glyph the font lacks", "\\char128", "Missing character"},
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

// What the windows put on the clipboard as LaTeX, each made by the very
// function the window calls.
std::string InverseLatex(const TMatrix& a) {
    const kv::ExactReport r = kv::BuildExactReport(a, TMatrix{});
    return kv::FractionLatex(r.order, r.order, kv::FractionViews(r.inverse.value()));
}

std::string SolutionLatex(const TMatrix& a, const TMatrix& b) {
    const kv::ExactReport r = kv::BuildExactReport(a, b);
    return kv::FractionLatex(static_cast<int>(r.solution.size()), 1, kv::FractionViews(r.solution));
}

std::string TraceLatex(StepTask task, const TMatrix& a, const TMatrix& b = {}) {
    return kv::BuildExactReport(a, b, nullptr, task).traceLatex;
}

// The whole calculation of a task of the window "Точный расчёт", its method
// included, as "Копировать весь расчёт как LaTeX" gives it; or the method
// alone, as "Копировать ход решения как LaTeX" does.
std::string TaskLatex(kv::ExactTask task, const TMatrix& a, const TMatrix& b = {}) {
    return kv::BuildTask(task, a, b, 3, true).latex;
}

std::string MethodLatex(kv::ExactTask task, const TMatrix& a, const TMatrix& b = {}) {
    return kv::BuildTask(task, a, b, 3, true).methodLatex;
}

const TMatrix kWide = kvtest::MatrixOf({{1, 2, 1, 1}, {2, 4, 0, 2}, {3, 6, 1, 3}});
const TMatrix kWideB = kvtest::MatrixOf({{2}, {2}, {4}});
const TMatrix kFour = kvtest::MatrixOf({{1, 0, 2, -1}, {3, 0, 0, 5}, {2, 1, 4, -3}, {1, 0, 5, 0}});
const TMatrix kComplex =
    kvtest::MatrixOf({{2, 1, 0, 0}, {0, 2, 0, 0}, {0, 0, 1, -2}, {0, 0, 1, 3}});

struct Form {
    const char* name;
    std::function<std::string()> latex;
    bool fitsThePage; // small enough that an overfull box is a fault of the layout
};

void PrintTo(const Form& f, std::ostream* os) {
    *os << f.name;
}

const Form kForms[] = {
    {"MatrixWithLimits",
     [] {
         return kv::MatrixLatex(kvtest::MatrixOf({{1, -20, INT32_MIN}, {INT32_MAX, 0, 7}}));
     },
     true},
    {"MatrixOneByOne", [] { return kv::MatrixLatex(kvtest::MatrixOf({{-5}})); }, true},
    // pmatrix allows 10 columns at most.
    {"MatrixOfElevenColumns",
     [] { return kv::MatrixLatex(Square(11, [](int r, int c) { return r - c; })); }, true},
    {"MatrixHundredByHundred",
     [] {
         return kv::MatrixLatex(
             Square(100, [](int r, int c) { return (r + c) % 2 ? INT32_MIN : r * c; }));
     },
     false},
    {"InverseWithFractions", [] { return InverseLatex(kThree); }, true},
    {"InverseWhole",
     [] {
         return InverseLatex(kvtest::MatrixOf({{2, 1}, {1, 1}}));
     },
     true},
    {"InverseOrderTwelve", [] { return InverseLatex(kTwelve); }, false},
    {"Solution", [] { return SolutionLatex(kThree, kThreeB); }, true},
    {"SolutionOfMany",
     [] {
         return SolutionLatex(kvtest::MatrixOf({{1, 2}, {2, 4}}), kvtest::MatrixOf({{3}, {6}}));
     },
     true},
    {"TraceDeterminant", [] { return TraceLatex(StepTask::Determinant, kThree); }, true},
    {"TraceInverse", [] { return TraceLatex(StepTask::Inverse, kThree); }, true},
    {"TraceInverseSingular",
     [] {
         return TraceLatex(StepTask::Inverse, kvtest::MatrixOf({{1, 2}, {2, 4}}));
     },
     true},
    {"TraceSolve", [] { return TraceLatex(StepTask::Solve, kThree, kThreeB); }, true},
    {"TraceSolveNonSquare",
     [] {
         return TraceLatex(StepTask::Solve, kvtest::MatrixOf({{1, 2, 3}, {-4, 5, 6}}),
                           kvtest::MatrixOf({{7}, {-8}}));
     },
     true},
    {"TraceDeterminantOrderTwelve", [] { return TraceLatex(StepTask::Determinant, kTwelve); },
     false},
    {"TraceSolveOrderTwelve", [] { return TraceLatex(StepTask::Solve, kTwelve, kTwelveB); }, false},
    {"TaskDetGauss", [] { return TaskLatex(kv::ExactTask::DetGauss, kThree, kThreeB); }, true},
    {"TaskDetLaplace", [] { return TaskLatex(kv::ExactTask::DetLaplace, kFour); }, true},
    {"TaskDetSarrus", [] { return TaskLatex(kv::ExactTask::DetSarrus, kThree); }, true},
    {"TaskRank", [] { return TaskLatex(kv::ExactTask::Rank, kWide, kWideB); }, true},
    {"TaskInverseGaussJordan", [] { return TaskLatex(kv::ExactTask::InverseGaussJordan, kThree); },
     true},
    {"TaskInverseAdjugate", [] { return TaskLatex(kv::ExactTask::InverseAdjugate, kThree); }, true},
    {"TaskInverseAdjugateSingular",
     [] {
         return TaskLatex(kv::ExactTask::InverseAdjugate, kvtest::MatrixOf({{1, 2}, {2, 4}}));
     },
     true},
    {"TaskSystemGeneral", [] { return TaskLatex(kv::ExactTask::SystemGeneral, kWide, kWideB); },
     false},
    {"TaskSystemCramer", [] { return TaskLatex(kv::ExactTask::SystemCramer, kThree, kThreeB); },
     true},
    {"TaskSystemCramerZero",
     [] {
         return TaskLatex(kv::ExactTask::SystemCramer, kvtest::MatrixOf({{1, 2}, {2, 4}}),
                          kvtest::MatrixOf({{3}, {6}}));
     },
     true},
    {"TaskSystemMatrix", [] { return TaskLatex(kv::ExactTask::SystemMatrix, kThree, kThreeB); },
     true},
    {"TaskRref", [] { return TaskLatex(kv::ExactTask::Rref, kWide); }, true},
    {"TaskKernel", [] { return TaskLatex(kv::ExactTask::Kernel, kWide); }, true},
    {"TaskPolynomials", [] { return TaskLatex(kv::ExactTask::Polynomials, kComplex); }, true},
    {"TaskEigen", [] { return TaskLatex(kv::ExactTask::Eigen, kComplex); }, true},
    {"TaskPower", [] { return TaskLatex(kv::ExactTask::Power, kThree); }, true},
    {"TaskNormalForms", [] { return TaskLatex(kv::ExactTask::NormalForms, kWide); }, true},
    {"MethodLaplace", [] { return MethodLatex(kv::ExactTask::DetLaplace, kFour); }, true},
    {"MethodGeneralSolution",
     [] { return MethodLatex(kv::ExactTask::SystemGeneral, kWide, kWideB); }, true},
    {"MethodEigenvectors", [] { return MethodLatex(kv::ExactTask::Eigen, kComplex); }, true},
};

class LatexForms : public testing::TestWithParam<Form> {};

// Outside the comments' words the fragment is ASCII: no typographic minus,
// subscript digit or superscript that pdflatex would stop at (this holds
// where pdflatex is missing too).
TEST_P(LatexForms, AreAsciiOutsideComments) {
    const std::string latex = GetParam().latex();
    ASSERT_FALSE(latex.empty());
    std::size_t start = 0;
    for (int line = 1; start < latex.size(); ++line) {
        const std::size_t end = std::min(latex.find('\n', start), latex.size());
        const std::string_view text = std::string_view(latex).substr(start, end - start);
        if (!text.starts_with("%")) {
            for (char ch : text) {
                ASSERT_LT(static_cast<unsigned char>(ch), 0x80) << "line " << line << ": " << text;
            }
        }
        for (std::string_view bad : {"\u2212", "\u207B", "\u2081", "\u2082"}) {
            ASSERT_EQ(text.find(bad), std::string_view::npos) << "line " << line << ": " << text;
        }
        start = end + 1;
    }
}

TEST_P(LatexForms, CompileInAnArticleWithAmsmath) {
    KV_SKIP_WITHOUT_PDFLATEX();
    const kv::test::LatexLog log = CompileLatex(GetParam().latex());
    EXPECT_TRUE(log.problems.empty()) << Describe(log);
    if (GetParam().fitsThePage) {
        EXPECT_TRUE(log.overfull.empty()) << log.overfull.front();
    }
}

INSTANTIATE_TEST_SUITE_P(Copied, LatexForms, testing::ValuesIn(kForms),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
