// The LaTeX of every written-out method compiles in a plain article with
// amsmath: no error, no warning, no character the fonts lack.
#include "solution/charpolywork.h"
#include "solution/checkwork.h"
#include "solution/eigenwork.h"
#include "solution/expansionwork.h"
#include "solution/inversework.h"
#include "solution/normalformwork.h"
#include "solution/systemwork.h"

#include "exact/algebra.h"
#include "exact/quadratic.h"
#include "support/core_matrices.h"
#include "support/exactref.h"
#include "support/latexcheck.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using kv::MathDoc;
using kvtest::MatrixOf;

// Joins the answer and the full working into one document so that a single compilation covers
// both. The report comes first because the quadratic eigenvalues are computed from it, and both
// are then handed to the two writers.
MathDoc Eigen(const kv::TMatrix& a) {
    const kv::EigenReport e = kv::ExactEigen(a);
    const auto q = kv::ExactQuadraticEigen(a, e);
    MathDoc d = kv::EigenAnswer(a, e, q);
    d.append(kv::EigenFullWork(a, e, q));
    return d;
}

TEST(WrittenLatex, EveryPageCompiles) {
    KV_SKIP_WITHOUT_PDFLATEX();
    // Used by several pages, which capture them by reference; both outlive the loop that calls the
    // pages.
    const kv::TMatrix three = MatrixOf({{2, 0, 0}, {0, 3, 4}, {0, 4, 9}});
    const kv::TMatrix four = MatrixOf({{1, 0, 2, -1}, {3, 0, 0, 5}, {2, 1, 4, -3}, {1, 0, 5, 0}});
    // Holds a function rather than a finished document, so a page is built inside the trace that
    // names it and a failure while building is reported under that name too.
    struct Page {
        const char* name;
        std::function<MathDoc()> make;
    };
    const Page pages[] = {
        {"char poly 3", [&] { return kv::CharPolyWork(three); }},
        {"char poly 4", [&] { return kv::CharPolyWork(four); }},
        {"min poly",
         [] {
             return kv::MinPolyWork(MatrixOf({{1, 1, 0}, {0, 1, 0}, {0, 0, 2}}));
         }},
        {"eigen 2 ± 3i",
         [] {
             // Trace 4 and determinant 13 give the discriminant 16 − 52 = −36, hence complex
             // values without a radical.
             return Eigen(MatrixOf({{2, -3}, {3, 2}}));
         }},
        {"eigen golden",
         [] {
             return Eigen(MatrixOf({{0, 1}, {1, 1}}));
         }},
        {"eigen i√3 and 2",
         [] {
             // The upper block has λ² + 3 and the last row adds 2, so one page mixes imaginary
             // radicals with a rational value.
             return Eigen(MatrixOf({{0, -1, 0}, {3, 0, 0}, {0, 0, 2}}));
         }},
        {"expansion", [&] { return kv::ExpansionWork(four, kv::Formula("det A")); }},
        {"adjugate 3", [&] { return kv::AdjugateFullWork(three); }},
        {"matrix method",
         [] {
             return kv::MatrixMethodFullWork(MatrixOf({{2, 1}, {7, 4}}), kvtest::Column({1, 2}),
                                             kv::InverseMethod::GaussJordan);
         }},
        {"cramer",
         [] {
             // The determinant is 25 and the solution (7/5, 8/5, 17/5), so the page has fractions
             // to typeset.
             return kv::CramerFullWork(MatrixOf({{2, 1, -1}, {1, 3, 2}, {3, -1, 1}}),
                                       kvtest::Column({1, 13, 6}));
         }},
        {"inconsistent",
         [] {
             // The second equation contradicts the first, which takes the writer through its
             // inconsistent ending; the result also carries a flag, so the document is picked out.
             return kv::SystemEliminationWork(MatrixOf({{1, 1}, {1, 1}}), kvtest::Column({1, 4}))
                 .doc;
         }},
        {"hermite",
         [] {
             return kv::HermiteWork(MatrixOf({{2, 4}, {3, 5}}));
         }},
        {"smith",
         [] {
             return kv::SmithWork(MatrixOf({{2, 4, 4}, {-6, 6, 12}, {10, -4, -16}}));
         }},
        {"power check",
         [] {
             return kv::PowerCheck(MatrixOf({{1, 1}, {0, 1}}), 3, {"1", "3", "0", "1"});
         }},
    };
    for (const Page& p : pages) {
        SCOPED_TRACE(p.name);
        // Compiles one page at a time, so a problem in the log belongs to the page named in the
        // trace.
        const kv::test::LatexLog log = kv::test::CompileLatex(kv::LatexText(p.make()));
        EXPECT_TRUE(log.problems.empty()) << kv::test::Describe(log);
    }
}

} // namespace
