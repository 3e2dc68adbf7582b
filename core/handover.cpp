#include "core/handover.h"

namespace kv {

void WorkHandOver::store(int cell) {
    cells_[cell] = work_;
}

void WorkHandOver::activate(int cell) {
    if (owner_ == cell) {
        return;
    }
    if (owner_ != 0) {
        deactivate(owner_);
    }
    owner_ = 0;
    cellIndex_ = cell;
    work_ = cells_[cell];
    owner_ = cell;
}

void WorkHandOver::deactivate(int cell) {
    if (owner_ == cell && cell != 0) {
        store(cell);
    }
}

void WorkHandOver::report(int cell, bool active) {
    if (creating()) {
        return;
    }
    if (active) {
        activate(cell);
    } else {
        deactivate(cell);
    }
}

void WorkHandOver::beginCreate() {
    ++creating_;
    if (owner_ != 0) {
        const int was = owner_;
        owner_ = 0;
        store(was);
    }
}

void WorkHandOver::endCreate() {
    if (creating_ > 0) {
        --creating_;
    }
}

void WorkHandOver::close(int cell) {
    if (owner_ == cell && cell != 0) {
        owner_ = 0;
        store(cell);
    }
}

} // namespace kv
