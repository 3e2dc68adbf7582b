#pragma once

#include "core/matrix.h"
#include "solution/mathdoc.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// A teacher's sheet of variants and its key: N variants of the same kinds of exercise, each
// variant from its own seed, derived from the sheet's seed and the variant's number, so that a
// variant can be made again alone. The sheet holds the tasks in words and matrices, the key each
// variant's answers and, when asked, the methods written out (solution/tasks.h). Safe from any
// thread; no Qt.
namespace kv {

enum class SheetKind { Det, Inverse, System, Rank, General, Eigen };

// The kinds, in the order a variant lists them: the name on the command line, and what the
// dialog's check box says.
struct SheetKindEntry {
    SheetKind kind;
    const char* name;  // "det"
    const char* label; // "Определитель"
};
const std::vector<SheetKindEntry>& SheetKinds();

inline constexpr int MaxVariants = 60;
inline constexpr int MaxSheetOrder = 8; // a matrix of 8 columns still fits a page's width
inline constexpr int MaxSheetEntry = 99;

struct SheetOptions {
    std::vector<SheetKind> kinds; // each at most once; listed in SheetKinds' order
    int order = 3;                // 1 .. MaxSheetOrder (2 .. for rank and the general solution)
    int maxAbs = 9;               // 1 .. MaxSheetEntry, the bound on the matrices' entries
    int variants = 1;             // 1 .. MaxVariants
    std::uint64_t seed = 0;
    bool withSolution = false; // the key writes the methods out
};

// "det,inverse" to the kinds, in SheetKinds' order, each once; the reason in Russian when a
// name is unknown or the list is empty.
std::variant<std::vector<SheetKind>, std::string> ParseSheetKinds(std::string_view list);

// Why the options make no sheet, in Russian; nothing when they do.
std::optional<std::string> SheetRefusal(const SheetOptions& options);

// The seed of one exercise: of the sheet's seed, the variant (1-based) and the kind, mixed so
// that neighbouring variants share nothing.
std::uint64_t ExerciseSeed(std::uint64_t sheetSeed, int variant, SheetKind kind);

struct SheetExercise {
    SheetKind kind;
    TMatrix a;
    TMatrix b;                   // System, General: the right-hand side; otherwise empty
    std::vector<std::int64_t> x; // System: the solution; Eigen: the eigenvalues, ascending
};

// One exercise of a kind: Det a matrix of small nonzero determinant, Inverse one of
// determinant +-1 (a whole inverse), System a square system with a whole solution, Rank an
// n x (n + 1) matrix of rank 1 .. n - 1, General a consistent n x (n + 1) system of rank n - 1,
// Eigen P D P^-1 with P of determinant +-1 and D whole and diagonal.
SheetExercise MakeExercise(SheetKind kind, int order, int maxAbs, std::uint64_t seed);

// The exercises of variant v (1-based), one a kind, in the options' order.
std::vector<SheetExercise> MakeVariant(const SheetOptions& options, int variant);

struct SheetDocs {
    MathDoc sheet; // "Вариант 1", the tasks; then the next variant
    MathDoc key;   // "Вариант 1", each task's answers (and method); ...
};
// Both documents; SheetRefusal must be empty.
SheetDocs BuildSheet(const SheetOptions& options);

// A whole LaTeX document of the page under its title, for pdflatex: LatexDocument of LatexText
// (the Cyrillic packages, the words as text).
std::string SheetLatexDocument(const MathDoc& doc, const std::string& title);

} // namespace kv
