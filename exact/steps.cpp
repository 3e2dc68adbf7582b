#include "exact/steps.h"

#include "exact/flintwrap.h"

#include <stdexcept>
#include <string>

namespace kv {

namespace {

using detail::Rat;
using detail::RatMatrix;

void Require(bool ok, const std::string& what) {
    if (!ok) {
        throw std::invalid_argument("EliminationSteps: " + what);
    }
}

// The working matrix and the trace that records what happens to it.
class Elimination {
public:
    Elimination(StepTask task, int rows, int cols, const std::atomic<bool>* stop)
        : w_(rows, cols), rows_(rows), cols_(cols), stop_(stop) {
        trace_.task = task;
        trace_.rows = rows;
        trace_.cols = cols;
    }

    fmpq* at(int r, int c) { return w_.at(r, c); }

    // Asked to stop: the steps end where they are.
    bool stopped() const { return stop_ != nullptr && stop_->load(std::memory_order_relaxed); }

    // Called once the working matrix holds its first state.
    void Begin() {
        trace_.start.reserve(static_cast<std::size_t>(rows_ * cols_));
        for (int r = 0; r < rows_; ++r) {
            for (int c = 0; c < cols_; ++c) {
                trace_.start.push_back(detail::ToFraction(w_.at(r, c)));
            }
        }
    }

    // The first row i >= r whose entry in c is not 0, or -1.
    int PivotRow(int r, int c) {
        for (int i = r; i < rows_; ++i) {
            if (!fmpq_is_zero(w_.at(i, c))) {
                return i;
            }
        }
        return -1;
    }

    // Rows are 0-based here and 1-based in the trace.
    void Swap(int r, int i) {
        fmpq_mat_swap_rows(w_.get(), nullptr, r, i);
        Record(RowStep::Op::Swap, r, i, Fraction{"1", "1"});
    }

    void Scale(int r, const fmpq* factor) {
        for (int c = 0; c < cols_; ++c) {
            fmpq_mul(w_.at(r, c), w_.at(r, c), factor);
        }
        Record(RowStep::Op::Scale, r, -1, detail::ToFraction(factor));
    }

    void AddMultiple(int target, int source, const fmpq* factor) {
        for (int c = 0; c < cols_; ++c) {
            fmpq_addmul(w_.at(target, c), factor, w_.at(source, c));
        }
        Record(RowStep::Op::AddMultiple, target, source, detail::ToFraction(factor));
    }

    StepTrace Take() { return std::move(trace_); }

private:
    // Only the rows that changed are written out again; the rest of `after`
    // is the state before.
    void Record(RowStep::Op op, int target, int source, Fraction factor) {
        RowStep step{op, target + 1, source + 1, std::move(factor),
                     trace_.steps.empty() ? trace_.start : trace_.steps.back().after};
        WriteRow(step.after, target);
        if (op == RowStep::Op::Swap) {
            WriteRow(step.after, source);
        }
        trace_.steps.push_back(std::move(step));
    }

    void WriteRow(std::vector<Fraction>& out, int r) {
        for (int c = 0; c < cols_; ++c) {
            out[static_cast<std::size_t>(r * cols_ + c)] = detail::ToFraction(w_.at(r, c));
        }
    }

    RatMatrix w_;
    int rows_;
    int cols_;
    const std::atomic<bool>* stop_;
    StepTrace trace_;
};

void Load(Elimination& e, const TMatrix& m, int firstCol) {
    for (int r = 0; r < m.Rows; ++r) {
        for (int c = 0; c < m.Cols; ++c) {
            fmpq_set_si(e.at(r, firstCol + c),
                        m.Grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)], 1);
        }
    }
}

void Forward(Elimination& e, int rows, int cols) {
    Rat factor;
    int r = 0;
    for (int c = 0; c < cols && r < rows; ++c) {
        if (e.stopped()) {
            return;
        }
        const int p = e.PivotRow(r, c);
        if (p < 0) {
            continue;
        }
        if (p != r) {
            e.Swap(r, p);
        }
        for (int i = r + 1; i < rows; ++i) {
            if (e.stopped()) {
                return;
            }
            if (!fmpq_is_zero(e.at(i, c))) {
                fmpq_div(factor.get(), e.at(i, c), e.at(r, c));
                fmpq_neg(factor.get(), factor.get());
                e.AddMultiple(i, r, factor.get());
            }
        }
        ++r;
    }
}

// Gauss-Jordan over the first `cols` columns; with stopAtGap, a column
// without a pivot ends it.
void GaussJordan(Elimination& e, int rows, int cols, bool stopAtGap) {
    Rat factor;
    int r = 0;
    for (int c = 0; c < cols && r < rows; ++c) {
        if (e.stopped()) {
            return;
        }
        const int p = e.PivotRow(r, c);
        if (p < 0) {
            if (stopAtGap) {
                return;
            }
            continue;
        }
        if (p != r) {
            e.Swap(r, p);
        }
        if (!fmpq_is_one(e.at(r, c))) {
            fmpq_inv(factor.get(), e.at(r, c));
            e.Scale(r, factor.get());
        }
        for (int i = 0; i < rows; ++i) {
            if (e.stopped()) {
                return;
            }
            if (i != r && !fmpq_is_zero(e.at(i, c))) {
                fmpq_neg(factor.get(), e.at(i, c));
                e.AddMultiple(i, r, factor.get());
            }
        }
        ++r;
    }
}

} // namespace

StepTrace EliminationSteps(StepTask task, const TMatrix& a, const TMatrix* b,
                           const std::atomic<bool>* stop) {
    detail::ReleaseCachesAtThreadExit();
    Require(a.exists(), "the matrix does not exist");
    Require(a.Rows <= MaxTraceOrder && a.Cols <= MaxTraceOrder,
            "the trace is offered up to order " + std::to_string(MaxTraceOrder));
    const int m = a.Rows;
    const int n = a.Cols;
    switch (task) {
    case StepTask::Determinant: {
        Require(m == n, "the determinant needs a square matrix");
        Elimination e(task, n, n, stop);
        Load(e, a, 0);
        e.Begin();
        Forward(e, n, n);
        return e.Take();
    }
    case StepTask::Inverse: {
        Require(m == n, "the inverse needs a square matrix");
        Elimination e(task, n, 2 * n, stop);
        Load(e, a, 0);
        for (int i = 0; i < n; ++i) {
            fmpq_one(e.at(i, n + i));
        }
        e.Begin();
        GaussJordan(e, n, n, true);
        return e.Take();
    }
    case StepTask::Solve: {
        Require(b != nullptr && b->Rows == a.Rows && b->Cols == 1,
                "the right-hand side must be one column of as many rows as the matrix");
        Elimination e(task, m, n + 1, stop);
        Load(e, a, 0);
        Load(e, *b, n);
        e.Begin();
        GaussJordan(e, m, n + 1, false);
        return e.Take();
    }
    }
    throw std::invalid_argument("EliminationSteps: unknown task");
}

} // namespace kv
