#pragma once

#include <QColor>

namespace kv::ui {

// The contrast ratio of two colours, from 1 (none) to 21 (black on white).
double contrast(const QColor& a, const QColor& b);

// The red of the wrap warnings on background: the designed dark red where it
// reads (a contrast of 4.5 at least), a lighter red on a dark palette, where
// the dark one all but vanishes.
QColor warningRed(const QColor& background);

} // namespace kv::ui
