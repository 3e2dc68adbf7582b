// Who holds the work matrix: sequences of the editors' activations,
// deactivations, creations and ends, run on a work matrix and cells of our own.

#include "core/handover.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace {

enum class Op {
    Activate,
    Deactivate,
    ReportActive,
    ReportInactive,
    BeginCreate,
    EndCreate,
    Close,
    Edit
};

struct Step {
    Op op;
    int arg = 0; // the editor's cell, or the value typed for Edit
};

struct Sequence {
    const char* name;
    std::vector<Step> steps;
    int owner;
    std::int32_t cellIndex;
    std::int32_t work;                 // element (1, 1) of the work matrix
    std::array<std::int32_t, 3> cells; // element (1, 1) of cells 1..3
};

void PrintTo(const Sequence& s, std::ostream* os) {
    *os << s.name;
}

// Cell k starts out holding 100 * k; the work matrix starts at -1 and the
// cell index at 0. An edit writes the work matrix, as typing into the active
// editor does.
class HandOverTable : public ::testing::TestWithParam<Sequence> {
protected:
    HandOverTable() {
        work.Rows = work.Cols = 1;
        work.at(1, 1) = -1;
        for (int k = 1; k <= 3; ++k) {
            cells[k].Rows = cells[k].Cols = 1;
            cells[k].at(1, 1) = 100 * k;
        }
    }
    void Run(const std::vector<Step>& steps) {
        for (const Step& s : steps) {
            switch (s.op) {
            case Op::Activate:
                h.activate(s.arg);
                break;
            case Op::Deactivate:
                h.deactivate(s.arg);
                break;
            case Op::ReportActive:
                h.report(s.arg, true);
                break;
            case Op::ReportInactive:
                h.report(s.arg, false);
                break;
            case Op::BeginCreate:
                h.beginCreate();
                break;
            case Op::EndCreate:
                h.endCreate();
                break;
            case Op::Close:
                h.close(s.arg);
                break;
            case Op::Edit:
                work.at(1, 1) = s.arg;
                break;
            }
        }
    }

    kv::TMatrix work;
    kv::MatrixCells cells;
    std::int32_t cellIndex = 0;
    kv::WorkHandOver h{work, cells, cellIndex};
};

const Sequence kSequences[] = {
    {"ActivationLoadsTheCell", {{Op::Activate, 2}}, 2, 2, 200, {100, 200, 300}},
    {"SwitchStoresTheOldOwner",
     {{Op::Activate, 1}, {Op::Edit, 5}, {Op::Activate, 2}},
     2,
     2,
     200,
     {5, 200, 300}},
    {"SwitchBackLoadsWhatWasStored",
     {{Op::Activate, 1}, {Op::Edit, 5}, {Op::Activate, 2}, {Op::Edit, 7}, {Op::Activate, 1}},
     1,
     1,
     5,
     {5, 7, 300}},
    {"TheOwnerActivatedAgainKeepsItsWork",
     {{Op::Activate, 1}, {Op::Edit, 5}, {Op::Activate, 1}, {Op::ReportActive, 1}},
     1,
     1,
     5,
     {100, 200, 300}},
    {"MessageBoxInBetweenHasNoNetEffect",
     {{Op::Activate, 1},
      {Op::Edit, 5},
      {Op::ReportInactive, 1},
      {Op::Edit, 6},
      {Op::ReportActive, 1}},
     1,
     1,
     6,
     {5, 200, 300}},
    {"ADeactivationOfAnotherStoresNothing",
     {{Op::Activate, 1}, {Op::Edit, 5}, {Op::Deactivate, 2}, {Op::ReportInactive, 3}},
     1,
     1,
     5,
     {100, 200, 300}},
    {"CreateWhileAnotherOwns",
     {{Op::Activate, 1},
      {Op::Edit, 5},
      {Op::BeginCreate},
      {Op::ReportActive, 1},
      {Op::ReportInactive, 1},
      {Op::ReportActive, 2}},
     0,
     1,
     5,
     {5, 200, 300}},
    {"CreateThenTheNewEditorTakesOver",
     {{Op::Activate, 1},
      {Op::Edit, 5},
      {Op::BeginCreate},
      {Op::Edit, 8},
      {Op::EndCreate},
      {Op::Activate, 3}},
     3,
     3,
     300,
     {5, 200, 300}},
    {"NestedCreatesIgnoreReportsUntilTheLastEnds",
     {{Op::BeginCreate},
      {Op::BeginCreate},
      {Op::EndCreate},
      {Op::ReportActive, 2},
      {Op::EndCreate},
      {Op::ReportActive, 3}},
     3,
     3,
     300,
     {100, 200, 300}},
    {"ClosingTheOwnerStoresAndFrees",
     {{Op::Activate, 1}, {Op::Edit, 5}, {Op::Close, 1}, {Op::Activate, 2}},
     2,
     2,
     200,
     {5, 200, 300}},
    {"ClosingAnotherChangesNothing",
     {{Op::Activate, 1}, {Op::Edit, 5}, {Op::Close, 2}},
     1,
     1,
     5,
     {100, 200, 300}},
    {"ClosingWithoutOwnerStoresNothing",
     {{Op::Edit, 5}, {Op::Close, 1}, {Op::Deactivate, 1}},
     0,
     0,
     5,
     {100, 200, 300}},
};

TEST_P(HandOverTable, EndsWithTheOwnerAndTheCellsExpected) {
    const Sequence& s = GetParam();
    Run(s.steps);
    EXPECT_EQ(h.owner(), s.owner);
    EXPECT_EQ(cellIndex, s.cellIndex);
    EXPECT_EQ(work.at(1, 1), s.work);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(cells[k].at(1, 1), s.cells[static_cast<std::size_t>(k - 1)]) << "cell " << k;
    }
    EXPECT_FALSE(h.creating() && s.owner != 0);
}

INSTANTIATE_TEST_SUITE_P(HandOver, HandOverTable, ::testing::ValuesIn(kSequences),
                         [](const auto& info) { return std::string(info.param.name); });

// Whole records travel: counts and positions outside them.
TEST_F(HandOverTable, CarriesTheWholeRecord) {
    cells[2].Rows = 3;
    cells[2].Cols = 7;
    cells[2].at(100, 100) = 42;
    h.activate(2);
    EXPECT_TRUE(work == cells[2]);
    work.at(99, 1) = 9;
    h.activate(1);
    EXPECT_EQ(cells[2].at(99, 1), 9);
    EXPECT_EQ(cells[2].Cols, 7);
}

// A cell outside 1..300 is a range error; the hand-over stops there and no
// editor owns the work matrix.
TEST_F(HandOverTable, ACellOutsideTheCellsIsARangeError) {
    h.activate(1);
    EXPECT_THROW(h.activate(301), kv::RangeError);
    EXPECT_EQ(h.owner(), 0);
    EXPECT_EQ(cells[1].at(1, 1), 100); // stored before the failing load
}

} // namespace
