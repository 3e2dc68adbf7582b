#include "ui/fitfont.h"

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

} // namespace kv::ui
