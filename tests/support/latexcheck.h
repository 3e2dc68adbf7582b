#pragma once

#include <string>
#include <string_view>
#include <vector>

// Compiles a LaTeX fragment the way a user's document holds it, inside an
// article with the Cyrillic packages (T2A fonts, utf8 input, babel russian)
// and amsmath, with pdflatex, reports what the log says is wrong with it and
// reads the PDF's text back (pdftotext).
namespace kv::test {

// Whether pdflatex can be run (found on PATH).
bool HavePdflatex();

struct LatexLog {
    // Each error ("! ..." with the input line it stopped at), each warning
    // ("LaTeX Warning", "Package amsmath Warning", "LaTeX Font Warning" ...)
    // and each "Missing character" (a glyph the font does not have), one a
    // line as the log has it; a run that ends badly without one says so.
    // Empty when the fragment compiles cleanly.
    std::vector<std::string> problems;
    // "Overfull \hbox ..." lines: too wide for the page, which is no error
    // (a matrix of 100 columns is wider than any page) but tells a layout
    // that should fit and does not.
    std::vector<std::string> overfull;
    // Where the document and its log stay when there are problems, to look
    // at; removed otherwise.
    std::string folder;
    // The PDF's text as pdftotext reads it, when it compiled.
    std::string pdfText;
};

// Runs pdflatex -interaction=nonstopmode -halt-on-error on the fragment in a
// fresh temporary folder. Lost characters are traced into the log
// (\tracinglostchars), so a character the fonts lack is always reported.
LatexLog CompileLatex(std::string_view fragment);
// The same for a whole document, as it stands.
LatexLog CompileDocument(std::string_view document);

// The first line of a GoogleTest test that compiles LaTeX: skips it, saying
// why, where pdflatex is missing.
#define KV_SKIP_WITHOUT_PDFLATEX()                                                                 \
    do {                                                                                           \
        if (!kv::test::HavePdflatex()) {                                                           \
            GTEST_SKIP() << "pdflatex is not installed (scripts/setup.sh installs "                \
                            "texlive-latex-base and the Cyrillic packages)";                       \
        }                                                                                          \
    } while (false)

// The problems, one a line, and the folder: for a failure message.
std::string Describe(const LatexLog& log);

} // namespace kv::test
