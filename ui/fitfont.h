#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

class QPushButton;

namespace kv::ui {

// A font of the window layouts: the first installed of families (a designer's
// Windows font first, its substitutes registered by the Application), sized
// in pixels so that the fixed layouts hold whatever the screen's resolution.
QFont pixelFont(const QStringList& families, int pixels, QFont::StyleHint hint = QFont::AnyStyle,
                bool bold = false);

// The installed stand-in of a designer's Windows font may run a little wider
// than the original: f narrowed (down to half its width at most) until text
// fits in width pixels.
QFont fitted(QFont f, const QString& text, int width);

// The same for a push button's caption beside its picture, in the room the
// style leaves inside the button.
void fitCaption(QPushButton* button);

// A fixed-pitch font at points that draws every character of glyphs itself:
// the platform's fixed font, else the fixed-pitch fonts the program knows to
// cover them. Fonts are measured, not asked: fontconfig calls some fixed-pitch
// fonts (Noto Sans Mono) proportional, a platform theme may name a
// proportional font as its fixed one (qt6ct does, until the user picks one),
// and Liberation Mono, the stand-in of Courier, has no arrows, so "←" would
// come from a fallback font of another size.
QFont fixedFontWith(const QString& glyphs, int points);

} // namespace kv::ui
