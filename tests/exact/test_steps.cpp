#include "exact/steps.h"

#include "exact/exact.h"
#include "solution/report.h"
#include "solution/steptext.h"
#include "support/bigref.h"
#include "support/core_matrices.h"
#include "support/det_families.h"
#include "support/exactref.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <climits>
#include <cstddef>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using kv::Fraction;
using kv::RowStep;
using kv::StepTask;
using kv::StepTrace;
using kv::TMatrix;
using kvtest::Big;
using kvtest::Column;
using kvtest::MatrixOf;
using Op = RowStep::Op;
using Q = kvtest::Rational;
using QMatrix = std::vector<Q>; // row-major

// "3/2", "-1", "0".
Fraction F(const std::string& text) {
    const auto slash = text.find('/');
    if (slash == std::string::npos) {
        return Fraction{text, "1"};
    }
    return Fraction{text.substr(0, slash), text.substr(slash + 1)};
}

std::vector<Fraction> Fs(std::initializer_list<const char*> v) {
    std::vector<Fraction> out;
    for (const char* t : v) {
        out.push_back(F(t));
    }
    return out;
}

QMatrix ToQ(const std::vector<Fraction>& v) {
    QMatrix q;
    for (const auto& f : v) {
        q.push_back(kvtest::ToRational(f));
    }
    return q;
}

// The working matrix before the first step, straight from the task.
QMatrix StartOf(StepTask task, const TMatrix& a, const TMatrix* b, int& rows, int& cols) {
    rows = a.Rows;
    cols = task == StepTask::Determinant ? a.Cols
           : task == StepTask::Inverse   ? 2 * a.Cols
                                         : a.Cols + 1;
    QMatrix w(static_cast<std::size_t>(rows * cols), Q(0));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < a.Cols; ++c) {
            w[static_cast<std::size_t>(r * cols + c)] = Q(Big(a.at(r + 1, c + 1)));
        }
        if (task == StepTask::Inverse) {
            w[static_cast<std::size_t>(r * cols + a.Cols + r)] = Q(Big(1));
        } else if (task == StepTask::Solve) {
            w[static_cast<std::size_t>(r * cols + a.Cols)] = Q(Big(b->at(r + 1, 1)));
        }
    }
    return w;
}

void Apply(QMatrix& w, int cols, Op op, int target, int source, const Q& factor) {
    auto at = [&](int r, int c) -> Q& { return w[static_cast<std::size_t>((r - 1) * cols + c)]; };
    for (int c = 0; c < cols; ++c) {
        switch (op) {
        case Op::Swap:
            std::swap(at(target, c), at(source, c));
            break;
        case Op::Scale:
            at(target, c) *= factor;
            break;
        case Op::AddMultiple:
            at(target, c) += factor * at(source, c);
            break;
        }
    }
}

struct Expected {
    Op op;
    int target, source;
    Q factor;
};

// The rule, worked over Boost's rationals on the start matrix: the steps a
// textbook would write, 1-based.
std::vector<Expected> RuleSteps(StepTask task, QMatrix w, int rows, int cols) {
    std::vector<Expected> steps;
    auto at = [&](int r, int c) -> Q& { return w[static_cast<std::size_t>(r * cols + c)]; };
    auto step = [&](Op op, int t, int s, const Q& f) {
        steps.push_back({op, t + 1, s + 1, f});
        Apply(w, cols, op, t + 1, s + 1, f);
    };
    const bool jordan = task != StepTask::Determinant;
    const int sweep = task == StepTask::Inverse ? cols / 2 : cols;
    int r = 0;
    for (int c = 0; c < sweep && r < rows; ++c) {
        int p = r;
        while (p < rows && at(p, c) == 0) {
            ++p;
        }
        if (p == rows) {
            if (task == StepTask::Inverse) {
                break;
            }
            continue;
        }
        if (p != r) {
            step(Op::Swap, r, p, Q(1));
        }
        if (jordan && at(r, c) != 1) {
            step(Op::Scale, r, -1, Q(1) / at(r, c));
        }
        for (int i = jordan ? 0 : r + 1; i < rows; ++i) {
            if (i != r && at(i, c) != 0) {
                step(Op::AddMultiple, i, r, jordan ? Q(-at(i, c)) : Q(-at(i, c) / at(r, c)));
            }
        }
        ++r;
    }
    return steps;
}

// Everything a trace must be: its start from the task, every fraction in
// lowest terms, each step its predecessor with the one operation applied and
// different from it, and the whole sequence the rule's. Returns the final
// state.
QMatrix ExpectTrace(const StepTrace& trace, StepTask task, const TMatrix& a,
                    const TMatrix* b = nullptr) {
    int rows = 0, cols = 0;
    QMatrix w = StartOf(task, a, b, rows, cols);
    EXPECT_EQ(trace.task, task);
    EXPECT_EQ(trace.rows, rows);
    EXPECT_EQ(trace.cols, cols);
    EXPECT_EQ(ToQ(trace.start), w) << "start";
    for (const auto& f : trace.start) {
        EXPECT_TRUE(kvtest::IsReduced(f)) << f.num << "/" << f.den;
    }
    const auto rule = RuleSteps(task, w, rows, cols);
    EXPECT_EQ(trace.steps.size(), rule.size()) << "number of steps";
    for (std::size_t k = 0; k < trace.steps.size(); ++k) {
        const RowStep& s = trace.steps[k];
        SCOPED_TRACE(::testing::Message() << "step " << k + 1);
        EXPECT_TRUE(kvtest::IsReduced(s.factor)) << s.factor.num << "/" << s.factor.den;
        if (k < rule.size()) {
            EXPECT_EQ(s.op, rule[k].op);
            EXPECT_EQ(s.target, rule[k].target);
            EXPECT_EQ(s.source, s.op == Op::Scale ? 0 : rule[k].source);
            EXPECT_EQ(kvtest::ToRational(s.factor), rule[k].factor);
        }
        EXPECT_TRUE(s.target >= 1 && s.target <= rows);
        if (s.op == Op::Swap) {
            EXPECT_GT(s.source, s.target);
            EXPECT_EQ(s.factor, (Fraction{"1", "1"}));
        }
        if (s.op == Op::Scale) {
            EXPECT_EQ(s.source, 0);
        }
        const QMatrix before = w;
        Apply(w, cols, s.op, s.target, s.source, kvtest::ToRational(s.factor));
        EXPECT_NE(w, before) << "a step that changes nothing";
        EXPECT_EQ(ToQ(s.after), w) << "after is not the predecessor with the step applied";
        for (const auto& f : s.after) {
            EXPECT_TRUE(kvtest::IsReduced(f)) << f.num << "/" << f.den;
        }
        if (::testing::Test::HasFailure()) {
            break;
        }
    }
    return w;
}

struct StepOf {
    Op op;
    int target, source;
    const char* factor;
};

struct HandCase {
    const char* name;
    StepTask task;
    TMatrix a;
    std::optional<TMatrix> b;
    std::vector<StepOf> steps;
    std::vector<Fraction> final;
};

const HandCase HandCases[] = {
    {"determinant: a swap in the first column",
     StepTask::Determinant,
     MatrixOf({{0, 2, 1}, {1, 1, 1}, {2, 1, 3}}),
     std::nullopt,
     {{Op::Swap, 1, 2, "1"}, {Op::AddMultiple, 3, 1, "-2"}, {Op::AddMultiple, 3, 2, "1/2"}},
     Fs({"1", "1", "1", "0", "2", "1", "0", "0", "3/2"})},
    {"determinant: a zero column, no step for it",
     StepTask::Determinant,
     MatrixOf({{0, 1, 2}, {0, 3, 4}, {0, 5, 6}}),
     std::nullopt,
     {{Op::AddMultiple, 2, 1, "-3"}, {Op::AddMultiple, 3, 1, "-5"}, {Op::AddMultiple, 3, 2, "-2"}},
     Fs({"0", "1", "2", "0", "0", "-2", "0", "0", "0"})},
    {"determinant: 1 x 1 needs no step",
     StepTask::Determinant,
     MatrixOf({{INT32_MIN}}),
     std::nullopt,
     {},
     Fs({"-2147483648"})},
    {"inverse of 2 x 2",
     StepTask::Inverse,
     MatrixOf({{2, 4}, {1, 3}}),
     std::nullopt,
     {{Op::Scale, 1, 0, "1/2"}, {Op::AddMultiple, 2, 1, "-1"}, {Op::AddMultiple, 1, 2, "-2"}},
     Fs({"1", "0", "3/2", "-2", "0", "1", "-1/2", "1"})},
    {"inverse: a swap, then the pivot is already 1",
     StepTask::Inverse,
     MatrixOf({{0, 1}, {1, 0}}),
     std::nullopt,
     {{Op::Swap, 1, 2, "1"}},
     Fs({"1", "0", "0", "1", "0", "1", "1", "0"})},
    {"inverse of 1 x 1",
     StepTask::Inverse,
     MatrixOf({{-5}}),
     std::nullopt,
     {{Op::Scale, 1, 0, "-1/5"}},
     Fs({"1", "-1/5"})},
    {"inverse of a singular matrix ends at the column without a pivot",
     StepTask::Inverse,
     MatrixOf({{1, 2, 3}, {2, 4, 5}, {1, 2, 4}}),
     std::nullopt,
     {{Op::AddMultiple, 2, 1, "-2"}, {Op::AddMultiple, 3, 1, "-1"}},
     Fs({"1", "2", "3", "1", "0", "0", "0", "0", "-1", "-2", "1", "0", "0", "0", "1", "-1", "0",
         "1"})},
    {"inconsistent system",
     StepTask::Solve,
     MatrixOf({{1, 1}, {1, 1}}),
     Column({1, 2}),
     {{Op::AddMultiple, 2, 1, "-1"}, {Op::AddMultiple, 1, 2, "-1"}},
     Fs({"1", "1", "0", "0", "0", "1"})},
    {"two equations, three unknowns",
     StepTask::Solve,
     MatrixOf({{1, 2, 1}, {2, 4, 3}}),
     Column({4, 9}),
     {{Op::AddMultiple, 2, 1, "-2"}, {Op::AddMultiple, 1, 2, "-1"}},
     Fs({"1", "2", "0", "3", "0", "0", "1", "1"})},
    {"three equations, two unknowns: swap, scale, clear above and below",
     StepTask::Solve,
     MatrixOf({{0, 2}, {1, 1}, {2, 0}}),
     Column({4, 3, 2}),
     {{Op::Swap, 1, 2, "1"},
      {Op::AddMultiple, 3, 1, "-2"},
      {Op::Scale, 2, 0, "1/2"},
      {Op::AddMultiple, 1, 2, "-1"},
      {Op::AddMultiple, 3, 2, "2"}},
     Fs({"1", "0", "1", "0", "1", "2", "0", "0", "0"})},
};

void PrintTo(const HandCase& c, std::ostream* os) {
    *os << c.name;
}

class HandWorked : public ::testing::TestWithParam<HandCase> {};

TEST_P(HandWorked, StepsAndFinalState) {
    const HandCase& c = GetParam();
    const TMatrix* b = c.b ? &*c.b : nullptr;
    const StepTrace trace = kv::EliminationSteps(c.task, c.a, b);
    ExpectTrace(trace, c.task, c.a, b);
    ASSERT_EQ(trace.steps.size(), c.steps.size());
    for (std::size_t k = 0; k < c.steps.size(); ++k) {
        SCOPED_TRACE(::testing::Message() << "step " << k + 1);
        EXPECT_EQ(trace.steps[k].op, c.steps[k].op);
        EXPECT_EQ(trace.steps[k].target, c.steps[k].target);
        EXPECT_EQ(trace.steps[k].source, c.steps[k].source);
        EXPECT_EQ(trace.steps[k].factor, F(c.steps[k].factor));
    }
    EXPECT_EQ(trace.steps.empty() ? trace.start : trace.steps.back().after, c.final);
}

INSTANTIATE_TEST_SUITE_P(Textbook, HandWorked, ::testing::ValuesIn(HandCases),
                         [](const auto& info) {
                             std::string id;
                             for (char ch : std::string(info.param.name)) {
                                 id += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             }
                             return id;
                         });

TEST(EliminationSteps, RefusesWhatItDoesNotTrace) {
    const TMatrix wide = MatrixOf({{1, 2, 3}, {4, 5, 6}});
    const TMatrix b2 = Column({1, 2});
    TMatrix order21 = kvtest::Marked(21, 21);
    TMatrix order20 = kvtest::Marked(20, 20);
    TMatrix wide21 = kvtest::Marked(2, 21);
    TMatrix tall21 = kvtest::Marked(21, 2);
    TMatrix b21 = kvtest::Marked(21, 1);
    for (auto task : {StepTask::Determinant, StepTask::Inverse}) {
        EXPECT_THROW(kv::EliminationSteps(task, wide), std::invalid_argument);
        EXPECT_THROW(kv::EliminationSteps(task, TMatrix{}), std::invalid_argument);
        EXPECT_THROW(kv::EliminationSteps(task, order21), std::invalid_argument);
    }
    EXPECT_THROW(kv::EliminationSteps(StepTask::Solve, wide), std::invalid_argument);
    EXPECT_THROW(kv::EliminationSteps(StepTask::Solve, wide, &wide), std::invalid_argument);
    EXPECT_THROW(kv::EliminationSteps(StepTask::Solve, wide, &b21), std::invalid_argument);
    EXPECT_THROW(kv::EliminationSteps(StepTask::Solve, wide21, &b2), std::invalid_argument);
    EXPECT_THROW(kv::EliminationSteps(StepTask::Solve, tall21, &b21), std::invalid_argument);
    EXPECT_THROW(kv::EliminationSteps(StepTask::Solve, TMatrix{}, &b2), std::invalid_argument);
    EXPECT_NO_THROW(kv::EliminationSteps(StepTask::Solve, wide, &b2));
    // Order 20 is the largest traced; small entries keep it quick.
    for (std::size_t i = 0; i < 20; ++i) {
        for (std::size_t j = 0; j < 20; ++j) {
            order20.Grid[i][j] = static_cast<std::int32_t>((i * 7 + j * j) % 11) - 5;
        }
    }
    EXPECT_NO_THROW(kv::EliminationSteps(StepTask::Inverse, order20));
}

// From a worker thread, as the window runs it: the same trace, and (under
// LeakSanitizer) nothing of FLINT's left behind when the thread ends.
TEST(EliminationSteps, SameTraceFromAWorkerThread) {
    kvtest::Gen g(3);
    const TMatrix a = kvtest::UniformEntries(6, g);
    const StepTrace here = kv::EliminationSteps(StepTask::Inverse, a);
    std::optional<StepTrace> there;
    std::thread([&] { there = kv::EliminationSteps(StepTask::Inverse, a); }).join();
    ASSERT_TRUE(there);
    EXPECT_EQ(there->start, here.start);
    ASSERT_EQ(there->steps.size(), here.steps.size());
    for (std::size_t k = 0; k < here.steps.size(); ++k) {
        EXPECT_EQ(there->steps[k].after, here.steps[k].after);
    }
}

// A superseded run ends at its next step: with the flag already set not one
// step is made, for any task, and the texts of a whole trace stop before
// their first step too.
TEST(EliminationSteps, AStopEndsTheTraceAndItsText) {
    kvtest::Gen g(8);
    const TMatrix a = kvtest::UniformEntries(12, g);
    TMatrix b = kvtest::UniformEntries(12, g);
    b.Cols = 1;
    std::atomic<bool> stop{true};
    for (StepTask task : {StepTask::Determinant, StepTask::Inverse, StepTask::Solve}) {
        SCOPED_TRACE(static_cast<int>(task));
        EXPECT_FALSE(kv::EliminationSteps(task, a, &b).steps.empty());
        EXPECT_TRUE(kv::EliminationSteps(task, a, &b, &stop).steps.empty());
    }
    const StepTrace whole = kv::EliminationSteps(StepTask::Inverse, a);
    EXPECT_NE(kv::TraceText(whole, "").text.find("Шаг 1."), std::string::npos);
    const kv::TraceTexts cut = kv::TraceText(whole, "", &stop);
    EXPECT_EQ(cut.text.find("Шаг 1."), std::string::npos);
    EXPECT_EQ(cut.latex.find("Шаг 1."), std::string::npos);
}

class Families : public ::testing::TestWithParam<kvtest::Family> {};

// The final state read as the answer, against the exact layer: the
// determinant from the upper triangle, the inverse from the right half, the
// solution from the RREF.
TEST_P(Families, FinalStateGivesTheExactAnswers) {
    const auto& family = GetParam();
    kvtest::Gen g(kvtest::SeedOf(family.name) + 14);
    for (int n = family.minOrder; n <= 10; ++n) {
        SCOPED_TRACE(::testing::Message() << "order " << n);
        const TMatrix a = family.make(n, g);

        const StepTrace det = kv::EliminationSteps(StepTask::Determinant, a);
        QMatrix w = ExpectTrace(det, StepTask::Determinant, a);
        Q product = 1;
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < i; ++j) {
                EXPECT_EQ(w[static_cast<std::size_t>(i * n + j)], 0) << "below the diagonal";
            }
            product *= w[static_cast<std::size_t>(i * n + i)];
        }
        for (const auto& s : det.steps) {
            if (s.op == Op::Swap) {
                product = -product;
            }
        }
        EXPECT_EQ(product, Q(Big(kv::ExactDet(a))));

        const StepTrace inv = kv::EliminationSteps(StepTask::Inverse, a);
        w = ExpectTrace(inv, StepTask::Inverse, a);
        const auto inverse = kv::ExactInverse(a);
        bool identity = true;
        std::vector<Fraction> right;
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) {
                identity =
                    identity && w[static_cast<std::size_t>(i * 2 * n + j)] == Q(i == j ? 1 : 0);
                right.push_back(
                    kvtest::FromRational(w[static_cast<std::size_t>(i * 2 * n + n + j)]));
            }
        }
        EXPECT_EQ(identity, inverse.has_value());
        if (inverse) {
            EXPECT_EQ(right, *inverse);
        }

        // A square system, and one with other counts of equations and unknowns
        // (the grid past the order is noise, so the extra columns are random).
        TMatrix b = kvtest::UniformEntries(std::min(n + 2, 100), g);
        b.Cols = 1;
        TMatrix wide = a;
        wide.Cols = static_cast<std::uint8_t>(n + 2);
        TMatrix shorter = a;
        shorter.Rows = static_cast<std::uint8_t>(std::max(n - 1, 1));
        for (const TMatrix* sys :
             {&a, static_cast<const TMatrix*>(&wide), static_cast<const TMatrix*>(&shorter)}) {
            b.Rows = sys->Rows;
            const int m = sys->Rows;
            const int cols = sys->Cols + 1;
            const StepTrace solve = kv::EliminationSteps(StepTask::Solve, *sys, &b);
            w = ExpectTrace(solve, StepTask::Solve, *sys, &b);
            // Read the RREF off: leading ones, their columns, the last column.
            std::vector<int> pivots;
            for (int i = 0; i < m; ++i) {
                int c = 0;
                while (c < cols && w[static_cast<std::size_t>(i * cols + c)] == 0) {
                    ++c;
                }
                if (c == cols) {
                    continue;
                }
                EXPECT_EQ(w[static_cast<std::size_t>(i * cols + c)], 1) << "leading entry";
                EXPECT_TRUE(pivots.empty() || pivots.back() < c) << "echelon order";
                EXPECT_EQ(static_cast<int>(pivots.size()), i) << "a zero row above";
                for (int k = 0; k < m; ++k) {
                    if (k != i) {
                        EXPECT_EQ(w[static_cast<std::size_t>(k * cols + c)], 0) << "pivot column";
                    }
                }
                pivots.push_back(c);
            }
            const kv::ExactSolution s = kv::ExactSolve(*sys, b);
            if (!pivots.empty() && pivots.back() == cols - 1) {
                EXPECT_EQ(s.kind, kv::ExactSolution::Kind::None);
                EXPECT_EQ(s.rank, static_cast<int>(pivots.size()) - 1);
                continue;
            }
            EXPECT_EQ(s.rank, static_cast<int>(pivots.size()));
            EXPECT_EQ(s.kind, s.rank == sys->Cols ? kv::ExactSolution::Kind::Unique
                                                  : kv::ExactSolution::Kind::Many);
            std::vector<Fraction> x(sys->Cols, Fraction{"0", "1"});
            for (std::size_t i = 0; i < pivots.size(); ++i) {
                x[static_cast<std::size_t>(pivots[i])] =
                    kvtest::FromRational(w[i * static_cast<std::size_t>(cols) + cols - 1]);
            }
            EXPECT_EQ(s.x, x);
        }
        if (HasFailure()) {
            return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(All, Families, ::testing::ValuesIn(kvtest::Families()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
