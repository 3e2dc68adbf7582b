// Every LaTeX form the program copies compiles in a plain article with
// amsmath: no error, no warning, no character the fonts lack.

#include "support/latexcheck.h"

#include <gtest/gtest.h>

#include <string>

namespace {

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
    // The minus is split into two literals because a hex escape swallows every hex digit after it:
    // "\x921" would be read as one oversized escape. The subscript digit needs no split, since $
    // is not a hex digit. A glyph the font lacks does not stop TeX, which merely notes it in the
    // log, so that row shows that the log is read and not just the outcome of the run.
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
            // front() on an empty vector is undefined, so this has to be an ASSERT. Only the first
            // problem is compared, because one fault can make TeX report further errors after it.
            ASSERT_FALSE(log.problems.empty());
            EXPECT_NE(log.problems.front().find(c.says), std::string::npos) << Describe(log);
            EXPECT_FALSE(log.folder.empty());
        }
    }
}

TEST(LatexCheck, TellsOverfullApartFromProblems) {
    KV_SKIP_WITHOUT_PDFLATEX();
    // The outer box is 4 cm too narrow for its content, which gives one overfull report. The \hfil
    // fills the inner box, so that one adds no underfull warning of its own.
    const LatexLog log = CompileLatex("\\noindent\\hbox to 1cm{\\hbox to 5cm{x\\hfil}}\n");
    EXPECT_TRUE(log.problems.empty()) << Describe(log);
    EXPECT_EQ(log.overfull.size(), 1u);
}

} // namespace
