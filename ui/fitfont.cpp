/*
 * Sets up fonts and measures them with QFontMetrics, either to narrow a text until it fits its
 * room or to make sure that a fixed-pitch font has the glyphs asked for.
 */
#include "ui/fitfont.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

namespace kv::ui {

QFont pixelFont(const QStringList& families, int pixels, QFont::StyleHint hint, bool bold) {
    QFont f;
    f.setFamilies(families);
    f.setPixelSize(pixels);
    if (hint != QFont::AnyStyle) {
        f.setStyleHint(hint);
    }
    if (bold) {
        f.setBold(true);
    }
    return f;
}

QFont fitted(QFont f, const QString& text, int width) {
    // Each step takes off one percent: a text 110 pixels wide with room for 100 stops at about 90.
    // At 50 the loop ends even if the text is still too wide.
    for (int stretch = 100; stretch > 50 && QFontMetrics(f).horizontalAdvance(text) > width;) {
        f.setStretch(--stretch);
    }
    return f;
}

void fitCaption(QPushButton* button) {
    QStyleOptionButton opt;
    opt.initFrom(button);
    int room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, button).width();
    if (!button->icon().isNull()) {
        room -= button->iconSize().width() + 4; // the style's gap beside the picture
    }
    button->setFont(fitted(button->font(), button->text(), room));
}

QFont fixedFontWith(const QString& glyphs, int points) {
    const auto fits = [&](const QFont& f) {
        const QFontMetrics fm(f);
        // Four narrow and four wide characters come out equally long only when the pitch is fixed.
        if (fm.horizontalAdvance(QStringLiteral("il1/")) !=
            fm.horizontalAdvance(QStringLiteral("WM0-"))) {
            return false;
        }
        for (const char32_t c : glyphs.toUcs4()) {
            if (!fm.inFontUcs4(c)) {
                return false;
            }
        }
        return true;
    };
    QFont first = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    first.setPointSize(points);
    if (fits(first)) {
        return first;
    }
    for (const QString& family :
         {QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Monospace")}) {
        QFont f(family);
        f.setStyleHint(QFont::TypeWriter);
        f.setFixedPitch(true);
        f.setPointSize(points);
        if (fits(f)) {
            return f;
        }
    }
    // No candidate passed, so the platform's font is used after all, and missing glyphs come from
    // fallback fonts.
    return first;
}

} // namespace kv::ui
