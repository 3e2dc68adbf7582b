/*
 * Makes linear algebra exercises from a seed and writes them out twice, as a sheet of tasks and as
 * a key of answers. BuildSheet checks the options, MakeVariant gives each exercise its own seed,
 * MakeExercise builds the matrices so that the answer has the wanted form, and Task and Answer
 * write the two documents. No generator state is carried from one exercise to the next: the small
 * choices are hashes of the seed and a choice number. Changing those numbers, or the order of
 * SheetKinds, therefore changes the exercises that a given seed yields.
 */
#include "solution/sheet.h"

#include "exact/algebra.h"
#include "exact/exact.h"
#include "exact/generate.h"
#include "solution/methods.h"
#include "solution/tasks.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace kv {

namespace {

// splitmix64: the seeds of the exercises and their small choices, the same
// on every machine.
std::uint64_t Mixed(std::uint64_t x) {
    // Unsigned arithmetic wraps modulo 2^64, which the mixing relies on. Each step can be undone,
    // so two different inputs never give the same result.
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

// The choice number `which` of an exercise, in lo .. hi (a range of a few
// dozen at most: the remainder's bias is below 2^-58).
std::int64_t Choice(std::uint64_t seed, std::uint64_t which, std::int64_t lo, std::int64_t hi) {
    // Both ends count: for -3 .. 3 the span is 7, the remainder 0 .. 6 and the result -3 .. 3. hi
    // must not be below lo, since hi = lo - 1 makes the span 0 and the remainder a division by
    // zero.
    const auto span = static_cast<std::uint64_t>(hi - lo) + 1;
    return lo + static_cast<std::int64_t>(Mixed(seed ^ Mixed(which)) % span);
}

// The place of a kind in SheetKinds, used both for its label and as part of its seed. A kind that
// is not in the table gets 0.
std::size_t KindIndex(SheetKind kind) {
    const auto& kinds = SheetKinds();
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        if (kinds[i].kind == kind) {
            return i;
        }
    }
    return 0;
}

// The sizes are narrowed to one byte, so n must not be above 255.
TMatrix Square(int n) {
    TMatrix m;
    m.Rows = static_cast<std::uint8_t>(n);
    m.Cols = static_cast<std::uint8_t>(n);
    return m;
}

// P D P^-1 with P of determinant +-1 (entries within 1 or 2, so that A stays
// readable) and D the eigenvalues on the diagonal, distinct where the order
// leaves room in -5 .. 5. P^-1 = adj P / det P is whole.
SheetExercise EigenExercise(int n, std::uint64_t seed) {
    SheetExercise e{SheetKind::Eigen, {}, {}, {}};
    // This is 5 up to order 10, and -5 .. 5 holds 11 values, enough for distinct eigenvalues at
    // any order a sheet allows.
    const std::int64_t top = std::max(5, (n + 1) / 2);
    // i counts the draws and not the values kept: for n = 3 the draws 3, -1, 3, 0 give 3, -1, 0.
    // Once i is past 64 repeated values are taken too, so the loop is sure to end.
    for (std::int64_t i = 0; static_cast<int>(e.x.size()) < n; ++i) {
        const std::int64_t v = Choice(seed, 100 + static_cast<std::uint64_t>(i), -top, top);
        if (std::find(e.x.begin(), e.x.end(), v) == e.x.end() || i > 64) {
            e.x.push_back(v);
        }
    }
    for (std::uint64_t attempt = 0;; ++attempt) {
        // The eigenvalues stay as drawn and only P changes between attempts. From attempt 16 on P
        // is held to entries within 1, which makes the products smaller.
        const int bound = attempt < 16 ? 2 : 1;
        const TMatrix p = GenerateWithDet(n, Choice(seed, 200 + attempt, 0, 1) == 0 ? 1 : -1, bound,
                                          Mixed(seed + attempt));
        // The determinant is 1 or -1, so dividing by it is the same as multiplying by it. The
        // inverse below uses this: a cofactor 4 with determinant -1 gives the entry -4, with no
        // fractions.
        const std::int64_t det = std::stoll(ExactDet(p));
        const std::vector<std::string> cof = ExactCofactors(p);
        // A_ij = sum_k P_ik d_k (P^-1)_kj, (P^-1)_kj = C_jk / det.
        TMatrix a = Square(n);
        bool small = true;
        for (int i = 0; i < n && small; ++i) {
            for (int j = 0; j < n && small; ++j) {
                long long s = 0;
                for (int k = 0; k < n; ++k) {
                    const long long inv =
                        std::stoll(cof[static_cast<std::size_t>(j * n + k)]) * det;
                    s += static_cast<long long>(p.Grid[i][k]) * e.x[static_cast<std::size_t>(k)] *
                         inv;
                }
                small = std::llabs(s) <= 999;
                a.Grid[i][j] = static_cast<std::int32_t>(s);
            }
        }
        if (small || attempt > 64) {
            e.a = a;
            break;
        }
    }
    // Sorted only now, because while A is being built the value at place k belongs to column k of
    // P.
    std::sort(e.x.begin(), e.x.end());
    return e;
}

// The task of "Точный расчёт" whose trace is the method of a kind, when
// there is one.
std::optional<ExactTask> TracedTask(SheetKind kind) {
    // System and General share one task. Rank and Eigen have none, as Answer writes their methods
    // out by calls of its own.
    switch (kind) {
    case SheetKind::Det:
        return ExactTask::DetGauss;
    case SheetKind::Inverse:
        return ExactTask::InverseGaussJordan;
    case SheetKind::System:
    case SheetKind::General:
        return ExactTask::SystemGeneral;
    case SheetKind::Rank:
    case SheetKind::Eigen:
        return std::nullopt;
    }
    return std::nullopt;
}

// The part of a task's page from its method's heading on, as the window
// shows it under "Ход решения: …".
MathDoc MethodPart(const MathDoc& page) {
    MathDoc out;
    // Stays true from the first line that begins with the method's heading, so that line and all
    // after it are kept. A page without such a heading gives an empty result.
    bool in = false;
    for (const MathLine& l : page.lines) {
        in = in || (!l.content.pieces.empty() &&
                    l.content.pieces.front().text.rfind("Ход решения: ", 0) == 0);
        if (in) {
            out.lines.push_back(l);
        }
    }
    return out;
}

// Cells go in row by row as whole numbers over 1. TMatrix::at counts rows and columns from 1 here,
// while Grid elsewhere in these functions counts from 0.
MathMatrix Shown(const TMatrix& a) {
    MathMatrix m;
    m.rows = a.Rows;
    m.cols = a.Cols;
    for (int r = 1; r <= a.Rows; ++r) {
        for (int c = 1; c <= a.Cols; ++c) {
            m.cells.push_back(Fraction{std::to_string(a.at(r, c)), "1"});
        }
    }
    return m;
}

// The task in words, and its matrices.
void Task(MathDoc& doc, int number, const SheetExercise& e) {
    const std::string n = std::to_string(number) + ". ";
    switch (e.kind) {
    case SheetKind::Det:
        doc.text(n + "Вычислите определитель матрицы A.");
        break;
    case SheetKind::Inverse:
        doc.text(n + "Найдите матрицу, обратную к A, и сделайте проверку.");
        break;
    case SheetKind::System:
        doc.text(n + "Решите систему A·x = b.");
        break;
    case SheetKind::Rank:
        doc.text(n + "Найдите ранг матрицы A.");
        break;
    case SheetKind::General:
        doc.text(n + "Найдите общее решение системы A·x = b и фундаментальную систему решений.");
        break;
    case SheetKind::Eigen:
        doc.text(n + "Найдите собственные значения и собственные векторы матрицы A.");
        break;
    }
    Formula f;
    f.t("A = ").matrix(Shown(e.a));
    // Only the two kinds with a system fill b; for the others the line ends after A.
    if (e.b.exists()) {
        f.t(",   b = ").matrix(Shown(e.b));
    }
    doc.formula(f);
}

// Each string becomes a numerator over 1, so the values passed in should be whole numbers.
MathMatrix ColumnOf(const std::vector<std::string>& x) {
    MathMatrix m;
    m.rows = static_cast<int>(x.size());
    m.cols = 1;
    for (const std::string& v : x) {
        m.cells.push_back(Fraction{v, "1"});
    }
    return m;
}

std::vector<std::string> Texts(const std::vector<std::int64_t>& x) {
    std::vector<std::string> out;
    for (std::int64_t v : x) {
        out.push_back(std::to_string(v));
    }
    return out;
}

// The answers of an exercise, and its method when asked.
void Answer(MathDoc& doc, const SheetExercise& e, bool withSolution) {
    // The switch writes the short answer, and the code after it adds the method. Eigen returns
    // from inside the switch, because its method takes the place of the short list of eigenvectors
    // instead of following it.
    switch (e.kind) {
    case SheetKind::Det:
        doc.formula(Formula("det A = ").num(ExactDet(e.a)));
        break;
    case SheetKind::Inverse: {
        MathMatrix inv;
        inv.rows = e.a.Rows;
        inv.cols = e.a.Cols;
        // Taken without a test for an empty result: MakeExercise asks for determinant 1 or -1 for
        // this kind, so the inverse exists. An exercise built by hand with a singular matrix must
        // not come here.
        inv.cells = *ExactInverse(e.a);
        doc.formula(Formula("A").sup("−1").t(" = ").matrix(inv));
        break;
    }
    case SheetKind::System:
        // The solution is the one the exercise was built from; the system is not solved again.
        doc.formula(Formula("x = ").matrix(ColumnOf(Texts(e.x))));
        break;
    case SheetKind::Rank:
        doc.formula(Formula("rank A = ").num(std::to_string(ExactRank(e.a))));
        break;
    case SheetKind::General:
        doc.append(GeneralSolutionAnswer(e.a, &e.b));
        break;
    case SheetKind::Eigen: {
        Formula values("λ = ");
        for (std::size_t i = 0; i < e.x.size(); ++i) {
            values.t(i == 0 ? "" : ", ").num(std::to_string(e.x[i]));
        }
        doc.formula(values);
        const EigenReport eigen = ExactEigen(e.a);
        if (withSolution) {
            doc.formula(Formula("det(A − λE) = ").append(FactoredFormula(ExactCharPoly(e.a))));
            doc.append(EigenvectorWork(e.a, eigen));
            return;
        }
        // Each eigenvalue with the basis of its eigenvectors, four to a line.
        Formula f;
        // Counts the eigenvalues already in f. A full line is written only when a fifth value
        // arrives, so the last line, full or not, is left for the code after the loop: five values
        // give a line of four and a line of one.
        int onLine = 0;
        for (const RationalEigenvalue& r : eigen.rational) {
            if (onLine == 4) {
                doc.formula(f);
                f = Formula();
                onLine = 0;
            }
            f.t(onLine == 0 ? "λ = " : ";    λ = ").num(r.value).t(": ");
            for (std::size_t i = 0; i < r.vectors.size(); ++i) {
                f.t(i == 0 ? "" : ", ").matrix(ColumnOf(r.vectors[i]));
            }
            ++onLine;
        }
        if (!f.empty()) {
            doc.formula(f);
        }
        return;
    }
    }
    if (!withSolution) {
        return;
    }
    if (e.kind == SheetKind::Rank) {
        doc.append(EliminationWork(e.a, nullptr));
        return;
    }
    const auto task = TracedTask(e.kind);
    // The refusal is asked for before the task is built. If there is one, the method is left out
    // and the key keeps the answer alone.
    if (task && !TaskRefusal(*task, e.a, e.b, 0, true)) {
        doc.append(MethodPart(BuildTask(*task, e.a, e.b, 0, true).doc));
    }
}

} // namespace

const std::vector<SheetKindEntry>& SheetKinds() {
    // Built once, on the first call, and the reference stays valid until the program ends. The
    // order is also the order of ParseSheetKinds' result and goes into ExerciseSeed, so a new kind
    // belongs at the end if existing seeds are to keep their exercises.
    static const std::vector<SheetKindEntry> kinds = {
        {SheetKind::Det, "det", "Определитель"},
        {SheetKind::Inverse, "inverse", "Обратная матрица"},
        {SheetKind::System, "system", "Система с целым решением"},
        {SheetKind::Rank, "rank", "Ранг"},
        {SheetKind::General, "general", "Общее решение системы"},
        {SheetKind::Eigen, "eigen", "Собственные значения"},
    };
    return kinds;
}

std::variant<std::vector<SheetKind>, std::string> ParseSheetKinds(std::string_view list) {
    // One flag for each kind makes repeats collapse and puts the result in table order:
    // "inverse,det,det" gives Det, Inverse.
    std::vector<bool> chosen(SheetKinds().size(), false);
    std::size_t start = 0;
    // The bound includes the end of the list, so that an empty list and a trailing comma both
    // produce an empty name, which is refused. With "det," the second pass starts at 4, the size
    // of the list, and finds nothing there.
    while (start <= list.size()) {
        const std::size_t comma = std::min(list.find(',', start), list.size());
        const std::string_view name = list.substr(start, comma - start);
        bool known = false;
        for (std::size_t i = 0; i < SheetKinds().size(); ++i) {
            if (name == SheetKinds()[i].name) {
                chosen[i] = true;
                known = true;
            }
        }
        if (!known) {
            std::string names;
            for (const auto& k : SheetKinds()) {
                names += (names.empty() ? "" : ", ") + std::string(k.name);
            }
            return name.empty()
                       ? "в списке видов заданий пустое место; виды: " + names
                       : "неизвестный вид задания «" + std::string(name) + "»; виды: " + names;
        }
        start = comma + 1;
    }
    std::vector<SheetKind> out;
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        if (chosen[i]) {
            out.push_back(SheetKinds()[i].kind);
        }
    }
    return out;
}

std::optional<std::string> SheetRefusal(const SheetOptions& o) {
    if (o.kinds.empty()) {
        return "Выберите хотя бы один вид задания.";
    }
    if (o.variants < 1 || o.variants > MaxVariants) {
        return "Число вариантов — от 1 до " + std::to_string(MaxVariants) + ".";
    }
    // These two kinds ask for a rank between 1 and n - 1, which does not exist at order 1.
    // MakeExercise would then call Choice with the range 1 .. 0, whose span is 0.
    const bool needsTwo = std::any_of(o.kinds.begin(), o.kinds.end(), [](SheetKind k) {
        return k == SheetKind::Rank || k == SheetKind::General;
    });
    const int least = needsTwo ? 2 : 1;
    if (o.order < least || o.order > MaxSheetOrder) {
        return "Порядок — от " + std::to_string(least) + " до " + std::to_string(MaxSheetOrder) +
               (needsTwo ? " (ранг и общее решение — от 2)." : ".");
    }
    if (o.maxAbs < 1 || o.maxAbs > MaxSheetEntry) {
        return "Наибольший по модулю элемент — от 1 до " + std::to_string(MaxSheetEntry) + ".";
    }
    return std::nullopt;
}

std::uint64_t ExerciseSeed(std::uint64_t sheetSeed, int variant, SheetKind kind) {
    // Variant 2 with Inverse, at index 1, gives 2 * 16 + 1 = 33. The pairs stay distinct while the
    // table has at most 16 kinds. The other kinds chosen play no part, so adding one to a sheet
    // leaves the rest of its exercises as they were.
    const auto which = static_cast<std::uint64_t>(variant) * 16 + KindIndex(kind);
    return Mixed(sheetSeed ^ Mixed(which));
}

// The limits of SheetRefusal are taken as met and are not tested again here; Rank and General need
// n of at least 2.
SheetExercise MakeExercise(SheetKind kind, int n, int maxAbs, std::uint64_t seed) {
    SheetExercise e{kind, {}, {}, {}};
    switch (kind) {
    case SheetKind::Det: {
        // A small determinant, as a student can check it.
        const std::int64_t reach = std::stoll(AlwaysMadeDet(n, maxAbs));
        // With maxAbs = 9 the determinant goes up to 18, or up to reach if that is smaller.
        const std::int64_t top = std::min<std::int64_t>(reach, std::max(2, 2 * maxAbs));
        // Drawn from 1 upwards and given its sign by a second draw, so it cannot be 0.
        std::int64_t d = Choice(seed, 1, 1, top);
        if (Choice(seed, 2, 0, 1) == 1) {
            d = -d;
        }
        e.a = GenerateWithDet(n, d, maxAbs, seed);
        break;
    }
    case SheetKind::Inverse:
        e.a = GenerateWithDet(n, Choice(seed, 1, 0, 1) == 0 ? 1 : -1, maxAbs, seed);
        break;
    case SheetKind::System: {
        // std::get throws std::bad_variant_access if the call returns its other alternative, so
        // this relies on a system being made for the given order and bound.
        const auto s = std::get<GeneratedSystem>(TryGenerateSystem(n, maxAbs, 9, seed));
        e.a = s.a;
        e.b = s.b;
        e.x = s.x;
        break;
    }
    case SheetKind::Rank:
        e.a = GenerateWithRank(n, n + 1, static_cast<int>(Choice(seed, 1, 1, n - 1)), maxAbs, seed);
        break;
    case SheetKind::General: {
        // Rank n - 1 with n + 1 unknowns leaves two of them free at every order, so the
        // fundamental system has two vectors.
        e.a = GenerateWithRank(n, n + 1, n - 1, maxAbs, seed);
        // b = A x0 for a small whole x0: consistent, with free unknowns.
        e.b.Rows = static_cast<std::uint8_t>(n);
        e.b.Cols = 1;
        for (int r = 0; r < n; ++r) {
            std::int64_t s = 0;
            for (int c = 0; c <= n; ++c) {
                // The choice depends on the column alone, so each row is multiplied by the same
                // x0; that is what makes the system consistent. At the sheet's limits the sum is
                // at most 9 * 99 * 3 = 2673 in size and fits the narrowing below.
                s += std::int64_t{e.a.Grid[r][c]} *
                     Choice(seed, 10 + static_cast<std::uint64_t>(c), -3, 3);
            }
            e.b.Grid[r][0] = static_cast<std::int32_t>(s);
        }
        break;
    }
    case SheetKind::Eigen:
        // maxAbs is not passed on: EigenExercise works to bounds of its own.
        return EigenExercise(n, seed);
    }
    return e;
}

std::vector<SheetExercise> MakeVariant(const SheetOptions& o, int variant) {
    std::vector<SheetExercise> out;
    for (SheetKind kind : o.kinds) {
        out.push_back(MakeExercise(kind, o.order, o.maxAbs, ExerciseSeed(o.seed, variant, kind)));
    }
    return out;
}

SheetDocs BuildSheet(const SheetOptions& o) {
    // Options that SheetRefusal turns down end in an exception, so a caller that wants to show the
    // reason should ask SheetRefusal first.
    if (const auto refusal = SheetRefusal(o)) {
        throw std::invalid_argument(*refusal);
    }
    SheetDocs docs;
    for (int v = 1; v <= o.variants; ++v) {
        const std::string title = "Вариант " + std::to_string(v);
        docs.sheet.heading(title);
        docs.key.heading(title);
        const std::vector<SheetExercise> exercises = MakeVariant(o, v);
        for (std::size_t i = 0; i < exercises.size(); ++i) {
            const SheetExercise& e = exercises[i];
            // Sheet and key number the exercises alike, from 1 in each variant, so an answer is
            // found under the number of its task.
            Task(docs.sheet, static_cast<int>(i) + 1, e);
            docs.key.text(std::to_string(i + 1) + ". " + SheetKinds()[KindIndex(e.kind)].label);
            Answer(docs.key, e, o.withSolution);
        }
    }
    return docs;
}

std::string SheetLatexDocument(const MathDoc& doc, const std::string& title) {
    MathDoc page;
    page.heading(title);
    page.append(doc);
    return LatexDocument(LatexText(page));
}

} // namespace kv
