// The sheet of variants and its key: the kinds read from a list, the options
// refused, each exercise keeping its promise over many seeds, a variant made
// again alone, the documents' headings and answers, and their LaTeX compiled.

#include "solution/sheet.h"

#include "exact/algebra.h"
#include "exact/exact.h"
#include "support/exactref.h"
#include "support/latexcheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <variant>
#include <vector>

namespace {

using kv::SheetKind;
using kv::TMatrix;

// Reads cells through the 1-based at, so both loops include Rows and Cols themselves. The bound is
// inclusive: with maxAbs 9 an entry of -9 passes and a 10 fails. A matrix without cells passes.
bool Within(const TMatrix& m, int maxAbs) {
    for (int r = 1; r <= m.Rows; ++r) {
        for (int c = 1; c <= m.Cols; ++c) {
            if (std::abs(m.at(r, c)) > maxAbs) {
                return false;
            }
        }
    }
    return true;
}

// Sets the four fields the tests vary and leaves the rest, maxAbs and withSolution among them, at
// the defaults of SheetOptions. A test that needs another value assigns it on the returned object.
kv::SheetOptions Options(std::vector<SheetKind> kinds, int order, int variants,
                         std::uint64_t seed) {
    kv::SheetOptions o;
    o.kinds = std::move(kinds);
    o.order = order;
    o.variants = variants;
    o.seed = seed;
    return o;
}

} // namespace

// The parser gives back either the kinds or a refusal text in one std::variant. The accepted cases
// also fix two rules: "eigen,det" comes back as Det, Eigen, so the order typed doesn't matter, and
// "det,det,rank" yields Det once.
TEST(Sheet, KindsFromAList) {
    using Kinds = std::vector<SheetKind>;
    struct Case {
        const char* list;
        Kinds kinds; // empty: refused
        const char* refusal;
    } cases[] = {
        {"det", {SheetKind::Det}, ""},
        {"eigen,det", {SheetKind::Det, SheetKind::Eigen}, ""},
        {"det,det,rank", {SheetKind::Det, SheetKind::Rank}, ""},
        {"det,inverse,system,rank,general,eigen",
         {SheetKind::Det, SheetKind::Inverse, SheetKind::System, SheetKind::Rank,
          SheetKind::General, SheetKind::Eigen},
         ""},
        {"",
         {},
         "в списке видов заданий пустое место; виды: det, inverse, system, rank, general, eigen"},
        {"det,,rank",
         {},
         "в списке видов заданий пустое место; виды: det, inverse, system, rank, general, eigen"},
        {"det,",
         {},
         "в списке видов заданий пустое место; виды: det, inverse, system, rank, general, eigen"},
        {"Det",
         {},
         "неизвестный вид задания «Det»; виды: det, inverse, system, rank, general, eigen"},
        {"trace",
         {},
         "неизвестный вид задания «trace»; виды: det, inverse, system, rank, general, eigen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        const auto parsed = kv::ParseSheetKinds(c.list);
        if (c.kinds.empty()) {
            // The ASSERT ends the test here if the other alternative is held; std::get on the
            // wrong one would throw std::bad_variant_access and hide which list failed.
            ASSERT_TRUE(std::holds_alternative<std::string>(parsed));
            EXPECT_EQ(std::get<std::string>(parsed), c.refusal);
        } else {
            ASSERT_TRUE(std::holds_alternative<Kinds>(parsed));
            EXPECT_EQ(std::get<Kinds>(parsed), c.kinds);
        }
    }
}

// Values on both sides of the limits: 30 variants pass, 0 and 61 don't. The lower limit of the
// order depends on the kinds: order 1 is fine for a determinant alone but refused once Rank is in
// the list.
TEST(Sheet, OptionsRefused) {
    struct Case {
        const char* name;
        kv::SheetOptions options;
        const char* refusal; // "" for none
    } cases[] = {
        {"fine", Options({SheetKind::Det}, 3, 30, 1), ""},
        {"order 1 determinant", Options({SheetKind::Det}, 1, 1, 1), ""},
        {"no kinds", Options({}, 3, 1, 1), "Выберите хотя бы один вид задания."},
        {"no variants", Options({SheetKind::Det}, 3, 0, 1), "Число вариантов — от 1 до 60."},
        {"61 variants", Options({SheetKind::Det}, 3, 61, 1), "Число вариантов — от 1 до 60."},
        {"order 9", Options({SheetKind::Det}, 9, 1, 1), "Порядок — от 1 до 8."},
        {"rank of order 1", Options({SheetKind::Det, SheetKind::Rank}, 1, 1, 1),
         "Порядок — от 2 до 8 (ранг и общее решение — от 2)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto refusal = kv::SheetRefusal(c.options);
        // SheetRefusal returns an optional, empty when the options are fine; value_or maps that to
        // the "" of the table, so one comparison serves accepted and refused cases.
        EXPECT_EQ(refusal.value_or(""), c.refusal);
    }
    kv::SheetOptions big = Options({SheetKind::Det}, 3, 1, 1);
    // The bound isn't a parameter of Options, so it is set afterwards; 100 is the first value past
    // the upper limit of 99.
    big.maxAbs = 100;
    EXPECT_EQ(kv::SheetRefusal(big).value_or(""), "Наибольший по модулю элемент — от 1 до 99.");
    // BuildSheet doesn't rely on the caller having asked SheetRefusal first: the same refused
    // options make it throw.
    EXPECT_THROW(kv::BuildSheet(big), std::invalid_argument);
}

// Each kind keeps its promise, checked by the exact answers and the
// reference's own rank, over a few hundred seeds and the orders a class uses.
TEST(Sheet, ExercisesKeepTheirPromises) {
    // Starts at 2 because the rank and general kinds are refused below that. Four orders by 150
    // seeds give 600 draws of each kind.
    for (int order = 2; order <= 5; ++order) {
        for (std::uint64_t seed = 0; seed < 150; ++seed) {
            SCOPED_TRACE("order " + std::to_string(order) + " seed " + std::to_string(seed));
            const int maxAbs = 9;
            const auto det = kv::MakeExercise(SheetKind::Det, order, maxAbs, seed);
            EXPECT_TRUE(Within(det.a, maxAbs));
            // Exact results are decimal texts, so zero is compared as the string "0".
            EXPECT_NE(kv::ExactDet(det.a), "0");

            const auto inv = kv::MakeExercise(SheetKind::Inverse, order, maxAbs, seed);
            const std::string d = kv::ExactDet(inv.a);
            // The inverse is the adjugate divided by the determinant. For a whole matrix a
            // determinant of 1 or -1 therefore makes every entry of the inverse whole, which the
            // loop over the denominators confirms.
            EXPECT_TRUE(d == "1" || d == "-1") << d;
            const auto inverse = kv::ExactInverse(inv.a);
            ASSERT_TRUE(inverse.has_value());
            for (const kv::Fraction& f : *inverse) {
                EXPECT_EQ(f.den, "1");
            }

            const auto sys = kv::MakeExercise(SheetKind::System, order, maxAbs, seed);
            const kv::ExactSolution s = kv::ExactSolve(sys.a, sys.b);
            ASSERT_EQ(s.kind, kv::ExactSolution::Kind::Unique);
            for (std::size_t i = 0; i < s.x.size(); ++i) {
                // The exercise carries the solution it was built from as whole numbers in x. A
                // drawn 3 must come back from the exact solver as 3/1, sign in the numerator and
                // denominator 1.
                EXPECT_EQ(s.x[i].num + "/" + s.x[i].den, std::to_string(sys.x[i]) + "/1");
            }

            const auto rank = kv::MakeExercise(SheetKind::Rank, order, maxAbs, seed);
            EXPECT_EQ(rank.a.Rows, order);
            // One column more than rows, so the rank is limited by the rows.
            EXPECT_EQ(rank.a.Cols, order + 1);
            const int r = kvtest::RefRank(rank.a);
            EXPECT_GE(r, 1);
            // At most order - 1 means at least one row depends on the others, and at least 1 rules
            // out the zero matrix: for order 2 the rank has to be exactly 1.
            EXPECT_LE(r, order - 1);

            const auto general = kv::MakeExercise(SheetKind::General, order, maxAbs, seed);
            const kv::ExactSolution g = kv::ExactSolve(general.a, general.b);
            EXPECT_EQ(g.kind, kv::ExactSolution::Kind::Many);
            // Exactly one short of the order, so the exercise has the same known rank for each
            // seed instead of a range as in the Rank kind.
            EXPECT_EQ(kvtest::RefRank(general.a), order - 1);

            // Eigenvalues whole: the characteristic polynomial splits into
            // the drawn ones, multiplicities and all.
            const auto eigen = kv::MakeExercise(SheetKind::Eigen, order, maxAbs, seed);
            const kv::EigenReport e = kv::ExactEigen(eigen.a);
            EXPECT_TRUE(e.otherFactors.empty());
            // The report lists distinct values with multiplicities, while the exercise lists them
            // repeated. A value 2 of algebraic multiplicity 2 is expanded to 2, 2 here. The
            // vectors are compared in order, so both sides must use the same ordering.
            std::vector<std::int64_t> values;
            for (const auto& v : e.rational) {
                values.insert(values.end(), static_cast<std::size_t>(v.algebraic),
                              std::stoll(v.value));
            }
            EXPECT_EQ(values, eigen.x);
        }
    }
}

// A variant is made again alone from the sheet's seed and its number, and
// the variants of a sheet differ.
TEST(Sheet, VariantsAloneAndApart) {
    // auto deduces a std::initializer_list here; the two calls to Options each copy it into a
    // vector of their own.
    const auto all = {SheetKind::Det,  SheetKind::Inverse, SheetKind::System,
                      SheetKind::Rank, SheetKind::General, SheetKind::Eigen};
    const kv::SheetOptions o = Options(all, 4, 30, 2027);
    const auto seventh = kv::MakeVariant(o, 7);
    // Asks for 7 variants where the other sheet has 30: the size of the sheet must not influence
    // what variant 7 contains.
    const kv::SheetOptions alone = Options(all, 4, 7, 2027);
    const auto again = kv::MakeVariant(alone, 7);
    ASSERT_EQ(seventh.size(), again.size());
    for (std::size_t i = 0; i < seventh.size(); ++i) {
        EXPECT_EQ(seventh[i].a, again[i].a);
        EXPECT_EQ(seventh[i].b, again[i].b);
    }
    std::vector<TMatrix> firsts;
    for (int v = 1; v <= 30; ++v) {
        // Takes the same path by hand for the determinant: sheet seed, variant number and kind
        // give the exercise seed, and that seed gives the matrix.
        firsts.push_back(
            kv::MakeExercise(SheetKind::Det, 4, 9, kv::ExerciseSeed(2027, v, SheetKind::Det)).a);
        // Index 0 is the determinant because Det leads the list of kinds. The literal 9 above has
        // to agree with the default maxAbs, since o doesn't set one.
        EXPECT_EQ(firsts.back(), kv::MakeVariant(o, v)[0].a);
    }
    for (std::size_t v = 0; v < firsts.size(); ++v) {
        for (std::size_t w = v + 1; w < firsts.size(); ++w) {
            // Compares the 435 pairs of 30 matrices; the message prints v + 1 and w + 1 because
            // variants are numbered from 1.
            EXPECT_NE(firsts[v], firsts[w]) << v + 1 << " " << w + 1;
        }
    }
    EXPECT_NE(kv::ExerciseSeed(1, 1, SheetKind::Det), kv::ExerciseSeed(1, 2, SheetKind::Det));
    EXPECT_NE(kv::ExerciseSeed(1, 1, SheetKind::Det), kv::ExerciseSeed(2, 1, SheetKind::Det));
}

// Every variant's heading in both documents, in order; the key holds each
// variant's answers as the exact answers have them.
TEST(Sheet, DocumentsHoldEveryVariant) {
    // The order of this list matters below, where exercise 0 is read as the determinant and
    // exercise 1 as the rank.
    const kv::SheetOptions o =
        Options({SheetKind::Det, SheetKind::Rank, SheetKind::System}, 4, 12, 5);
    const kv::SheetDocs docs = kv::BuildSheet(o);
    const std::string sheet = kv::PlainText(docs.sheet);
    const std::string key = kv::PlainText(docs.key);
    std::size_t inSheet = 0;
    std::size_t inKey = 0;
    for (int v = 1; v <= o.variants; ++v) {
        SCOPED_TRACE("variant " + std::to_string(v));
        // The newline closes the number; without it "Вариант 1" would also match the start of
        // "Вариант 10".
        const std::string heading = "Вариант " + std::to_string(v) + "\n";
        // The search resumes at the previous heading, so a heading out of order isn't found and
        // the test stops.
        inSheet = sheet.find(heading, inSheet);
        ASSERT_NE(inSheet, std::string::npos);
        inKey = key.find(heading, inKey);
        ASSERT_NE(inKey, std::string::npos);
        const auto exercises = kv::MakeVariant(o, v);
        // The answers of a variant lie between its heading and the next one. After the last
        // variant next is npos, and substr then takes the rest of the key.
        const std::size_t next = key.find("Вариант " + std::to_string(v + 1) + "\n", inKey);
        const std::string block =
            key.substr(inKey, next == std::string::npos ? next : next - inKey);
        EXPECT_NE(block.find("det A = " + kv::SignedText(kv::ExactDet(exercises[0].a))),
                  std::string::npos);
        EXPECT_NE(block.find("rank A = " + std::to_string(kv::ExactRank(exercises[1].a))),
                  std::string::npos);
        // The default options give answers without working; the same sheet with withSolution set
        // must contain the words.
        EXPECT_EQ(block.find("Ход решения"), std::string::npos);
    }
    kv::SheetOptions solved = o;
    solved.withSolution = true;
    EXPECT_NE(kv::PlainText(kv::BuildSheet(solved).key).find("Ход решения"), std::string::npos);
}

TEST(Sheet, LatexDocumentsCompile) {
    KV_SKIP_WITHOUT_PDFLATEX();
    // The six kinds, two variants and the full working together put the widest range of formulas
    // into one small document.
    kv::SheetOptions o = Options({SheetKind::Det, SheetKind::Inverse, SheetKind::System,
                                  SheetKind::Rank, SheetKind::General, SheetKind::Eigen},
                                 3, 2, 11);
    o.withSolution = true;
    const kv::SheetDocs docs = kv::BuildSheet(o);
    // Loops over pointers so that neither document is copied.
    for (const auto* doc : {&docs.sheet, &docs.key}) {
        const std::string tex = kv::SheetLatexDocument(*doc, "Лист заданий");
        // T2A is the font encoding for Cyrillic, which the headings need to be typeset.
        EXPECT_NE(tex.find("\\usepackage[T2A]{fontenc}"), std::string::npos);
        EXPECT_NE(tex.find("Вариант 2"), std::string::npos);
        const kv::test::LatexLog log = kv::test::CompileDocument(tex);
        EXPECT_TRUE(log.problems.empty()) << kv::test::Describe(log);
    }
}
