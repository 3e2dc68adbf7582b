#include "support/latexcheck.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include <sys/wait.h>
#include <unistd.h>

namespace kv::test {

namespace {

namespace fs = std::filesystem;

// The document a user pastes a fragment into: the program's own document
// form has the same packages (LatexDocument, solution/mathdoc.h).
constexpr char Preamble[] = "\\documentclass[a4paper]{article}\n"
                            "\\usepackage[T2A]{fontenc}\n"
                            "\\usepackage[utf8]{inputenc}\n"
                            "\\usepackage[russian]{babel}\n"
                            "\\usepackage{amsmath}\n"
                            "\\tracinglostchars=2\n"
                            "\\begin{document}\n";
constexpr char Closing[] = "\n\\end{document}\n";

fs::path FreshFolder() {
    std::string pattern = (fs::temp_directory_path() / "kv-latex-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        return {};
    }
    return pattern;
}

bool Contains(const std::string& s, std::string_view part) {
    return s.find(part) != std::string::npos;
}

} // namespace

bool HavePdflatex() {
    return std::system("command -v pdflatex >/dev/null 2>&1") == 0;
}

LatexLog CompileLatex(std::string_view fragment) {
    std::string document = Preamble;
    document += fragment;
    document += Closing;
    return CompileDocument(document);
}

LatexLog CompileDocument(std::string_view document) {
    LatexLog out;
    const fs::path folder = FreshFolder();
    if (folder.empty()) {
        out.problems.push_back("no temporary folder for the document");
        return out;
    }
    out.folder = folder.string();
    {
        // Lost characters are traced into the log wherever the document
        // begins.
        std::string traced(document);
        const std::size_t begin = traced.find("\\begin{document}");
        if (begin != std::string::npos && traced.find("\\tracinglostchars") == std::string::npos) {
            traced.insert(begin, "\\tracinglostchars=2\n");
        }
        std::ofstream tex(folder / "fragment.tex", std::ios::binary);
        tex << traced;
    }
    // max_print_line: one log line per message, not wrapped at 79 columns.
    const std::string command = "cd '" + folder.string() +
                                "' && max_print_line=100000 pdflatex -interaction=nonstopmode "
                                "-halt-on-error -no-shell-escape fragment.tex "
                                "</dev/null >/dev/null 2>&1";
    const int status = std::system(command.c_str());

    std::ifstream log(folder / "fragment.log", std::ios::binary);
    if (!log) {
        out.problems.push_back("pdflatex left no log");
        return out;
    }
    bool error = false;
    for (std::string line; std::getline(log, line);) {
        if (line.starts_with("! ")) {
            error = true;
            out.problems.push_back(line);
        } else if (error && line.starts_with("l.")) {
            // The input line the error stopped at, for the message above it.
            out.problems.back() += " [" + line + "]";
        } else if (Contains(line, "Warning:") || Contains(line, "Missing character:")) {
            out.problems.push_back(line);
        } else if (line.starts_with("Overfull \\")) {
            out.overfull.push_back(line);
        }
    }
    if (out.problems.empty() && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
        out.problems.push_back("pdflatex ended with status " + std::to_string(status));
    }
    if (out.problems.empty() &&
        std::system(("cd '" + folder.string() +
                     "' && pdftotext -enc UTF-8 fragment.pdf fragment.txt >/dev/null 2>&1")
                        .c_str()) == 0) {
        std::ifstream text(folder / "fragment.txt", std::ios::binary);
        std::ostringstream all;
        all << text.rdbuf();
        out.pdfText = all.str();
    }
    if (out.problems.empty()) {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
        out.folder.clear();
    }
    return out;
}

std::string Describe(const LatexLog& log) {
    std::ostringstream s;
    for (const std::string& p : log.problems) {
        s << p << "\n";
    }
    if (!log.folder.empty()) {
        s << "(the document and its log are in " << log.folder << ")\n";
    }
    return s.str();
}

} // namespace kv::test
