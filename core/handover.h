#pragma once

#include "core/matrix.h"
#include "core/workspace.h"

#include <cstdint>

namespace kv {

// Who of the editors has its matrix in the shared work matrix, and how it
// passes from one editor to the next. Editors are named by their cell number
// (1..CellCount); 0 is no editor.
//
// At most one editor, the owner, has its matrix loaded in the work matrix, and
// the cell index then names its cell. Only the owner ever stores the work
// matrix back into its cell, and an editor that becomes active loads its cell
// only when it is not the owner already. So every activation and deactivation
// report may arrive any number of times, in any order, and a message box over
// the active editor (a deactivation, then the activation of the same editor)
// has no net effect.
//
// A cell number outside 1..CellCount is a RangeError of the cells; the hand-over
// then stops at the failing step.
class WorkHandOver {
public:
    // The work matrix, the cells and the cell index it hands over; all three
    // must outlive it.
    WorkHandOver(TMatrix& work, MatrixCells& cells, std::int32_t& cellIndex)
        : work_(work), cells_(cells), cellIndex_(cellIndex) {}

    // The owner's cell, or 0.
    int owner() const { return owner_; }
    // Whether an editor is being created (beginCreate without its endCreate).
    bool creating() const { return creating_ > 0; }

    // `cell` became the active editor: unless it owns the work matrix already,
    // the owner (if any) stores it, then the cell index names `cell`, its
    // matrix is loaded and it owns the work matrix.
    void activate(int cell);
    // `cell` is no longer active: when it is the owner it stores the work
    // matrix into its cell and stays the owner.
    void deactivate(int cell);
    // The frame's report that the active child window changed: activate when
    // `cell` is the new active one, deactivate otherwise. Ignored while an
    // editor is being created.
    void report(int cell, bool active);

    // A new editor is being created: the owner stores its matrix and gives up
    // the work matrix, so no editor owns it until the new one is activated;
    // reports are ignored until the matching endCreate. Pairs nest.
    void beginCreate();
    void endCreate();

    // `cell` goes away: when it is the owner it stores the work matrix and no
    // editor owns it afterwards (also when the store fails).
    void close(int cell);

private:
    void store(int cell);

    TMatrix& work_;
    MatrixCells& cells_;
    std::int32_t& cellIndex_;
    int owner_ = 0;
    int creating_ = 0;
};

} // namespace kv
