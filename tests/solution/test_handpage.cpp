// Row operations by hand: the rule's next step against the elimination trace
// of exact/steps.h (another implementation of the same rule), what a matrix
// has reached, the history with Undo and Redo, the determinant followed
// through the swaps and factors against a Bareiss reference.

#include "solution/handpage.h"

#include "exact/steps.h"
#include "support/bigref.h"
#include "support/core_matrices.h"
#include "support/exactref.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using kv::Fraction;
using kv::HandSession;
using kv::HandStart;
using kv::RationalMatrix;
using kv::RowOp;
using kvtest::MatrixOf;

RationalMatrix Rational(int rows, int cols, const std::vector<std::string>& cells) {
    RationalMatrix m{rows, cols, {}};
    for (const std::string& c : cells) {
        const auto slash = c.find('/');
        m.cells.push_back(slash == std::string::npos
                              ? Fraction{c, "1"}
                              : Fraction{c.substr(0, slash), c.substr(slash + 1)});
    }
    return m;
}

RowOp AsOp(const kv::RowStep& s) {
    const auto kind = s.op == kv::RowStep::Op::Swap    ? RowOp::Kind::Swap
                      : s.op == kv::RowStep::Op::Scale ? RowOp::Kind::Scale
                                                       : RowOp::Kind::AddMultiple;
    return {kind, s.target - 1, kind == RowOp::Kind::Scale ? -1 : s.source - 1, s.factor};
}

struct RuleCase {
    const char* name;
    kv::TMatrix a;
};

const RuleCase RuleCases[] = {
    {"needs a swap first", MatrixOf({{0, 2, 1}, {1, 1, 1}, {2, 0, 3}})},
    {"fractions on the way", MatrixOf({{2, 1, 1}, {1, 3, 2}, {1, 0, 0}})},
    {"singular", MatrixOf({{1, 2, 3}, {2, 4, 6}, {1, 0, 1}})},
    {"a zero column", MatrixOf({{0, 1}, {0, 3}})},
    {"order 1", MatrixOf({{-7}})},
    {"order 4", MatrixOf({{3, -1, 4, 1}, {5, 9, -2, 6}, {5, 3, 5, -8}, {9, 7, 9, 3}})},
};

// Followed from the start, the hint is the trace of EliminationSteps, step
// for step and matrix for matrix.
void ExpectSameSteps(const kv::StepTrace& trace, RationalMatrix m, int left, bool reduce,
                     const char* name) {
    ASSERT_EQ(m.cells, trace.start) << name;
    for (const kv::RowStep& step : trace.steps) {
        const auto op = kv::NextEliminationStep(m, left, reduce);
        ASSERT_TRUE(op.has_value()) << name;
        EXPECT_EQ(*op, AsOp(step)) << name;
        m = kv::ApplyRowOp(m, *op);
        ASSERT_EQ(m.cells, step.after) << name;
    }
    EXPECT_FALSE(kv::NextEliminationStep(m, left, reduce).has_value()) << name;
}

TEST(HandRule, NextStepIsTheEliminationTrace) {
    for (const RuleCase& c : RuleCases) {
        const int n = c.a.Rows;
        ExpectSameSteps(kv::EliminationSteps(kv::StepTask::Determinant, c.a),
                        HandSession(HandStart::A, c.a, {}).startMatrix(), n, false, c.name);
        const auto inverse = kv::EliminationSteps(kv::StepTask::Inverse, c.a);
        // The trace of a singular A ends at the column without a pivot; the
        // rule goes on to the next columns, so only a full trace compares.
        const kv::RationalMatrix ae = HandSession(HandStart::AugmentedE, c.a, {}).startMatrix();
        if (kv::ClassifyRows(
                RationalMatrix{n, 2 * n,
                               inverse.steps.empty() ? inverse.start : inverse.steps.back().after},
                n)
                .identityLeft) {
            ExpectSameSteps(inverse, ae, n, true, c.name);
        }
    }
}

TEST(HandRule, SolveTraceOverTheAugmentedColumn) {
    const kv::TMatrix a = MatrixOf({{1, 2, -1}, {2, 4, 1}, {3, 6, 0}});
    for (const kv::TMatrix& b : {kvtest::Column({1, 2, 3}), kvtest::Column({1, 2, 4})}) {
        const RationalMatrix ab = HandSession(HandStart::AugmentedB, a, b).startMatrix();
        ExpectSameSteps(kv::EliminationSteps(kv::StepTask::Solve, a, &b), ab, 4, true, "solve");
    }
}

struct StateCase {
    const char* name;
    RationalMatrix m;
    int left;
    kv::HandState want;
};

TEST(HandRule, WhatAMatrixHasReached) {
    const StateCase cases[] = {
        {"not echelon", Rational(2, 2, {"0", "1", "1", "0"}), 2, {false, false, false, -1}},
        {"echelon", Rational(2, 2, {"2", "1", "0", "3"}), 2, {true, false, false, -1}},
        {"echelon with a zero row last",
         Rational(3, 3, {"1", "2", "3", "0", "0", "5", "0", "0", "0"}),
         3,
         {true, false, false, -1}},
        {"zero row not last",
         Rational(3, 2, {"1", "2", "0", "0", "0", "1"}),
         2,
         {false, false, false, -1}},
        {"same lead twice", Rational(2, 2, {"1", "2", "3", "4"}), 2, {false, false, false, -1}},
        {"reduced, not E",
         Rational(2, 3, {"1", "0", "1/2", "0", "1", "3"}),
         3,
         {true, true, false, -1}},
        {"pivot not 1", Rational(2, 2, {"2", "0", "0", "1"}), 2, {true, false, false, -1}},
        {"entry above a pivot", Rational(2, 2, {"1", "4", "0", "1"}), 2, {true, false, false, -1}},
        {"E on the left",
         Rational(2, 4, {"1", "0", "3", "-1", "0", "1", "-5/2", "1"}),
         2,
         {true, true, true, -1}},
        {"inconsistent",
         Rational(3, 3, {"1", "2", "3", "0", "0", "5", "0", "0", "0"}),
         2,
         {true, true, false, 1}},
        {"1 x 1 zero", Rational(1, 1, {"0"}), 1, {true, true, false, -1}},
    };
    for (const StateCase& c : cases) {
        EXPECT_EQ(kv::ClassifyRows(c.m, c.left), c.want) << c.name;
    }
}

TEST(HandSessionTest, UndoRedoAndGoTo) {
    HandSession s(HandStart::AugmentedB, MatrixOf({{1, 2}, {3, 4}}), kvtest::Column({5, 6}));
    EXPECT_EQ(s.startMatrix(), Rational(2, 3, {"1", "2", "5", "3", "4", "6"}));
    EXPECT_EQ(s.bar(), 2);
    EXPECT_FALSE(s.canUndo());
    s.apply({RowOp::Kind::AddMultiple, 1, 0, {"-3", "1"}});
    s.apply({RowOp::Kind::Scale, 1, -1, {"-1", "2"}});
    EXPECT_EQ(s.current(), Rational(2, 3, {"1", "2", "5", "0", "1", "9/2"}));
    s.undo();
    EXPECT_EQ(s.current(), Rational(2, 3, {"1", "2", "5", "0", "-2", "-9"}));
    EXPECT_TRUE(s.canRedo());
    s.redo();
    EXPECT_EQ(s.position(), 2);
    s.goTo(0);
    EXPECT_EQ(s.current(), s.startMatrix());
    s.goTo(2);
    s.undo();
    // A new operation drops what was undone.
    s.apply({RowOp::Kind::Swap, 0, 1, {"1", "1"}});
    EXPECT_EQ(s.steps().size(), 2u);
    EXPECT_FALSE(s.canRedo());
    EXPECT_EQ(s.current(), Rational(2, 3, {"0", "-2", "-9", "1", "2", "5"}));
    // A bad operation changes nothing.
    EXPECT_THROW(s.apply({RowOp::Kind::Swap, 0, 5, {"1", "1"}}), std::out_of_range);
    EXPECT_EQ(s.steps().size(), 2u);
    EXPECT_THROW(s.goTo(3), std::out_of_range);
    EXPECT_THROW(HandSession(HandStart::AugmentedE, MatrixOf({{1, 2}}), {}), std::invalid_argument);
}

TEST(HandSessionTest, RefusalsNameTheShape) {
    EXPECT_FALSE(kv::HandRefusal(HandStart::A, MatrixOf({{1, 2}}), {}).has_value());
    EXPECT_TRUE(kv::HandRefusal(HandStart::A, {}, {}).has_value());
    EXPECT_TRUE(kv::HandRefusal(HandStart::AugmentedB, MatrixOf({{1, 2}}), {}).has_value());
    EXPECT_TRUE(kv::HandRefusal(HandStart::AugmentedB, MatrixOf({{1, 2}}), kvtest::Column({1, 2}))
                    .has_value());
    EXPECT_TRUE(kv::HandRefusal(HandStart::AugmentedE, MatrixOf({{1, 2}}), {}).has_value());
}

// The hint followed to the end from A: the status states det A, the value of
// the Bareiss reference, however the swaps and scales went.
TEST(HandSessionTest, DeterminantFollowedThroughSwapsAndFactors) {
    for (const RuleCase& c : RuleCases) {
        HandSession s(HandStart::A, c.a, {});
        const std::string want = kvtest::BareissDet(kvtest::BigPart(c.a)).str();
        EXPECT_EQ(s.detA(), want) << c.name;
        // A scale and a swap first, so that the ratio is not 1.
        s.apply({RowOp::Kind::Scale, 0, -1, {"-3", "2"}});
        if (c.a.Rows > 1) {
            s.apply({RowOp::Kind::Swap, 0, c.a.Rows - 1, {"1", "1"}});
        }
        while (!s.state().echelon) {
            const auto op = s.hint();
            ASSERT_TRUE(op.has_value()) << c.name;
            s.apply(*op);
        }
        ASSERT_TRUE(s.state().echelon) << c.name;
        const std::string status = kv::HandStatusText(s);
        std::string shown = want;
        if (shown.front() == '-') {
            shown = "−" + shown.substr(1);
        }
        EXPECT_NE(status.find("значит det A = " + shown), std::string::npos)
            << c.name << ": " << status;
        EXPECT_EQ(s.detRatio(), (c.a.Rows > 1 ? Fraction{"3", "2"} : Fraction{"-3", "2"}))
            << c.name;
    }
}

// [A | E] followed by the hint ends with E on the left; the page reads off
// the inverse, which times A is E (checked on whole numbers).
TEST(HandSessionTest, InverseReadOffWhenEStandsOnTheLeft) {
    const kv::TMatrix a = MatrixOf({{2, 1, 1}, {1, 3, 2}, {1, 0, 0}});
    HandSession s(HandStart::AugmentedE, a, {});
    while (const auto op = s.hint()) {
        s.apply(*op);
    }
    ASSERT_TRUE(s.state().identityLeft);
    EXPECT_NE(kv::HandStatusText(s).find("обратная матрица"), std::string::npos);
    const kv::HandPage page = kv::HandDoc(s);
    ASSERT_EQ(page.stepLines.size(), s.steps().size() + 1);
    const kv::MathLine& last = page.doc.lines.back();
    const kv::MathMatrix& inv = last.content.pieces.back().matrix;
    ASSERT_EQ(inv.rows, 3);
    EXPECT_TRUE(kvtest::IsInverse(a, inv.cells));
    // Undone steps stay on the page, after a note, to be clicked back.
    s.goTo(1);
    const kv::HandPage back = kv::HandDoc(s);
    EXPECT_EQ(back.stepLines.size(), s.steps().size() + 1);
    EXPECT_GT(back.doc.lines.size(), s.steps().size() + 1);
}

// The screen's page bounds the matrices it typesets; the copy form has all.
TEST(HandSessionTest, ScreenPageBoundsItsMatrices) {
    HandSession s(HandStart::A, MatrixOf({{1, 2}, {3, 4}}), {});
    for (int k = 0; k < 10; ++k) {
        s.apply({RowOp::Kind::Swap, 0, 1, {"1", "1"}});
    }
    s.goTo(6);
    const auto matrices = [](const kv::HandPage& page) {
        std::vector<int> with;
        for (std::size_t k = 0; k < page.stepLines.size(); ++k) {
            const auto& pieces =
                page.doc.lines[static_cast<std::size_t>(page.stepLines[k])].content.pieces;
            if (std::any_of(pieces.begin(), pieces.end(), [](const kv::MathPiece& p) {
                    return p.kind == kv::MathPiece::Kind::Matrix;
                })) {
                with.push_back(static_cast<int>(k));
            }
        }
        return with;
    };
    EXPECT_EQ(matrices(kv::HandDoc(s, 3)), (std::vector<int>{0, 4, 5, 6, 7, 8}));
    EXPECT_EQ(matrices(kv::HandDoc(s)).size(), 11u);
    EXPECT_EQ(kv::HandDoc(s, 3).stepLines, kv::HandDoc(s).stepLines);
}

TEST(HandSessionTest, InconsistentRowSaid) {
    HandSession s(HandStart::AugmentedB, MatrixOf({{1, 1}, {2, 2}}), kvtest::Column({1, 3}));
    s.apply({RowOp::Kind::AddMultiple, 1, 0, {"-2", "1"}});
    EXPECT_EQ(s.state().inconsistentRow, 1);
    EXPECT_NE(kv::HandStatusText(s).find("Строка 2 противоречива (0 = 1)"), std::string::npos);
    // The left part is reduced: the rule has nothing left to do.
    EXPECT_FALSE(s.hint().has_value());
    EXPECT_NE(kv::HandHintText(s).find("закончен"), std::string::npos);
}

} // namespace
