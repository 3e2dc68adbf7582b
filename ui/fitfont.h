#pragma once

#include <QFont>
#include <QString>

class QPushButton;

namespace kv::ui {

// The installed stand-in of a designer's Windows font may run a little wider
// than the original: f narrowed (down to half its width at most) until text
// fits in width pixels.
QFont fitted(QFont f, const QString& text, int width);

// The same for a push button's caption beside its picture, in the room the
// style leaves inside the button.
void fitCaption(QPushButton* button);

} // namespace kv::ui
