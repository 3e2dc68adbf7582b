#pragma once

#include <QColor>
#include <QIcon>

namespace kv::ui {

// The contrast ratio of two colours, from 1 (none) to 21 (black on white).
double contrast(const QColor& a, const QColor& b);

// The red of the wrap warnings on background: the designed dark red where it
// reads (a contrast of 4.5 at least), a lighter red on a dark palette, where
// the dark one all but vanishes.
QColor warningRed(const QColor& background);

// The faint shade that sets every other column of a matrix layout apart
// (kv::ColumnBands): the text area's base a little towards its text, so that
// it shows on a light and on a dark palette alike and the text on it keeps
// nearly all of its contrast.
QColor columnBand(const QColor& base, const QColor& text);

// The ink of the toolbar's drawings (their letters and outlines), #303030.
QColor pictureInk();

// A toolbar drawing of 16 pixels (and its 32-pixel drawing) as it reads on
// background: as drawn where the ink stands out, its ink turned to text where
// the ink would vanish (a dark palette).
QIcon inked(const QIcon& drawn, const QColor& background, const QColor& text);

} // namespace kv::ui
