#include "ui/printing.h"

#include "ui/messages.h"

#include "files/filename.h"

#include <QFontMetricsF>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace kv::ui {

namespace {

constexpr qreal TextPoints = 10;
constexpr qreal FixedPoints = 9;
constexpr qreal SmallestFixedPoints = 6;
constexpr qreal TitlePoints = 11;
constexpr qreal FooterPoints = 8;

QFont textFont(qreal points) {
    // "Arial" is mapped to Liberation Sans (registerFontSubstitutes).
    QFont f(QStringLiteral("Arial"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points);
    return f;
}

QFont fixedFont(qreal points) {
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    f.setPointSizeF(points);
    return f;
}

QFont titleFont() {
    QFont f = textFont(TitlePoints);
    f.setBold(true);
    return f;
}

// The header: the title's line and a third of it below for the rule.
qreal headerHeight(const QPagedPaintDevice& device) {
    return QFontMetricsF(titleFont(), &device).height() * 1.6;
}

qreal footerHeight(const QPagedPaintDevice& device) {
    return QFontMetricsF(textFont(FooterPoints), &device).height() * 1.6;
}

// The longest start of `text` from `from` on that fits `width`, at least one
// character: estimated from the average width, then corrected by measuring.
qsizetype fitting(const QString& text, qsizetype from, qreal width, const QFontMetricsF& fm) {
    const qreal average = std::max<qreal>(fm.averageCharWidth(), 1);
    qsizetype n =
        std::clamp<qsizetype>(static_cast<qsizetype>(width / average), 1, text.size() - from);
    while (n > 1 && fm.horizontalAdvance(text.mid(from, n)) > width) {
        --n;
    }
    while (from + n < text.size() && fm.horizontalAdvance(text.mid(from, n + 1)) <= width) {
        ++n;
    }
    return n;
}

// A fixed line in parts of the width: cut after the last space that leaves
// at least half the width filled, so that a number stays whole, else anywhere.
QStringList fixedParts(const QString& line, qreal width, const QFontMetricsF& fm) {
    if (fm.horizontalAdvance(line) <= width) {
        return {line};
    }
    QStringList parts;
    for (qsizetype from = 0; from < line.size();) {
        qsizetype n = fitting(line, from, width, fm);
        if (from + n < line.size()) {
            const qsizetype space = line.lastIndexOf(QLatin1Char(' '), from + n - 1);
            if (space >= from + n / 2) {
                n = space + 1 - from;
            }
        }
        parts.append(line.mid(from, n));
        from += n;
    }
    return parts;
}

// A paragraph wrapped at spaces; a word wider than the page is cut.
QStringList wrappedParts(const QString& line, qreal width, const QFontMetricsF& fm) {
    if (fm.horizontalAdvance(line) <= width) {
        return {line};
    }
    QStringList parts;
    QString current;
    for (const QString& word : line.split(QLatin1Char(' '))) {
        const QString tried = current.isEmpty() ? word : current + QLatin1Char(' ') + word;
        if (fm.horizontalAdvance(tried) <= width) {
            current = tried;
            continue;
        }
        if (!current.isEmpty()) {
            parts.append(current);
        }
        current = word;
        while (fm.horizontalAdvance(current) > width) {
            const qsizetype n = fitting(current, 0, width, fm);
            parts.append(current.left(n));
            current = current.mid(n);
        }
    }
    if (!current.isEmpty()) {
        parts.append(current);
    }
    return parts;
}

// The fixed font at the largest size from 9 down to 6 points, in half
// points, at which every fixed line fits the width.
QFont fittedFixedFont(const PrintableDocument& doc, qreal width, const QPagedPaintDevice& device) {
    qreal widest = 0;
    const QFontMetricsF nominal(fixedFont(FixedPoints), &device);
    for (const PrintBlock& b : doc.blocks) {
        if (b.fixed) {
            for (const QString& line : b.text.split(QLatin1Char('\n'))) {
                widest = std::max(widest, nominal.horizontalAdvance(line));
            }
        }
    }
    if (widest <= width) {
        return fixedFont(FixedPoints);
    }
    const qreal points = std::floor(2 * FixedPoints * width / widest) / 2;
    return fixedFont(std::max(points, SmallestFixedPoints));
}

void preparePrinter(QPrinter& printer, const PrintableDocument& doc) {
    printer.setDocName(doc.title);
    printer.setCreator(QStringLiteral("Kvilon " KV_VERSION));
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
}

bool printOn(QPrinter& printer, const PrintableDocument& doc, const QDate& date) {
    return paintReport(doc, layoutReport(doc, printer), date, printer);
}

} // namespace

ReportLayout layoutReport(const PrintableDocument& doc, const QPagedPaintDevice& device) {
    ReportLayout out;
    // The painter's origin is the top left of the area inside the margins.
    const QRectF paper = device.pageLayout().paintRectPixels(device.logicalDpiX());
    const qreal header = headerHeight(device);
    out.body = QRectF(0, header, paper.width(), paper.height() - header - footerHeight(device));
    out.textFont = textFont(TextPoints);
    out.fixedFont = fittedFixedFont(doc, out.body.width(), device);
    const QFontMetricsF textMetrics(out.textFont, &device);
    const QFontMetricsF fixedMetrics(out.fixedFont, &device);
    out.textLine = textMetrics.lineSpacing();
    out.fixedLine = fixedMetrics.lineSpacing();

    out.pages.append(QList<PageLine>());
    qreal y = 0;
    const qreal bottom = out.body.height();
    bool firstBlock = true;
    for (int bi = 0; bi < doc.blocks.size(); ++bi) {
        const PrintBlock& block = doc.blocks[bi];
        if (block.text.isEmpty()) {
            continue;
        }
        if (!firstBlock && y > 0) {
            y += out.textLine / 2;
        }
        firstBlock = false;
        const QFontMetricsF& fm = block.fixed ? fixedMetrics : textMetrics;
        const qreal step = block.fixed ? out.fixedLine : out.textLine;
        const QStringList lines = block.text.split(QLatin1Char('\n'));
        for (int li = 0; li < lines.size(); ++li) {
            if (lines[li].isEmpty()) {
                if (y > 0) {
                    y += step;
                }
                continue;
            }
            const QStringList parts = block.fixed ? fixedParts(lines[li], out.body.width(), fm)
                                                  : wrappedParts(lines[li], out.body.width(), fm);
            // A fixed line goes whole onto the page; a paragraph's lines
            // one by one.
            const qreal needed = block.fixed ? step * parts.size() : step;
            for (int pi = 0; pi < parts.size(); ++pi) {
                if ((!block.fixed || pi == 0) && y > 0 && y + needed > bottom) {
                    out.pages.append(QList<PageLine>());
                    y = 0;
                }
                out.pages.last().append(PageLine{bi, li, pi, block.fixed, parts[pi], y});
                y += step;
            }
        }
    }
    return out;
}

bool paintReport(const PrintableDocument& doc, const ReportLayout& layout, const QDate& date,
                 QPagedPaintDevice& device) {
    QPainter painter;
    if (!painter.begin(&device)) {
        return false;
    }
    const qreal width = layout.body.width();
    const QFont title = titleFont();
    const QFont footer = textFont(FooterPoints);
    const qreal titleHeight = QFontMetricsF(title, &device).height();
    const QFontMetricsF textMetrics(layout.textFont, &device);
    const QFontMetricsF fixedMetrics(layout.fixedFont, &device);
    const QString dateText = date.toString(QStringLiteral("dd.MM.yyyy"));
    const qsizetype count = layout.pages.size();
    for (qsizetype p = 0; p < count; ++p) {
        if (p > 0) {
            device.newPage();
        }
        painter.setFont(title);
        const QRectF head(0, 0, width, titleHeight);
        painter.drawText(head, Qt::AlignLeft | Qt::AlignVCenter, doc.title);
        painter.setFont(textFont(TextPoints));
        painter.drawText(head, Qt::AlignRight | Qt::AlignVCenter, dateText);
        const qreal rule = titleHeight * 1.25;
        painter.setPen(QPen(Qt::black, device.logicalDpiY() / 144.0));
        painter.drawLine(QPointF(0, rule), QPointF(width, rule));

        for (const PageLine& line : layout.pages[p]) {
            painter.setFont(line.fixed ? layout.fixedFont : layout.textFont);
            const qreal ascent = (line.fixed ? fixedMetrics : textMetrics).ascent();
            painter.drawText(QPointF(0, layout.body.top() + line.top + ascent), line.text);
        }

        painter.setFont(footer);
        const QRectF foot(0, layout.body.bottom(), width,
                          QFontMetricsF(footer, &device).height() * 1.6);
        painter.drawText(foot, Qt::AlignHCenter | Qt::AlignBottom,
                         QStringLiteral("Страница %1 из %2").arg(p + 1).arg(count));
    }
    return painter.end();
}

bool writePdf(const PrintableDocument& doc, const QString& fileName, const QDate& date) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(fileName);
    preparePrinter(printer, doc);
    return printOn(printer, doc, date);
}

void exportPdf(QWidget* parent, const Printable& window) {
    const PrintableDocument doc = window.printableDocument();
    const std::optional<QString> file = messages().savePdf(parent, QStringLiteral("Экспорт в PDF"));
    if (!file) {
        return;
    }
    // The dialog refuses such a name itself; a name handed in otherwise is
    // refused the same way before anything is written.
    if (const auto refusal = kv::FileNameRefusal(*file)) {
        messages().error(parent, errorCaption(Captions::Russian), *refusal);
        return;
    }
    if (!writePdf(doc, *file, QDate::currentDate())) {
        messages().error(parent, errorCaption(Captions::Russian),
                         QStringLiteral("Не удается сохранить файл %1").arg(*file));
    }
}

void printReport(QWidget* parent, const Printable& window) {
    const PrintableDocument doc = window.printableDocument();
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer, doc);
    if (!messages().print(parent, printer)) {
        return;
    }
    if (!printOn(printer, doc, QDate::currentDate())) {
        messages().error(parent, errorCaption(Captions::Russian),
                         QStringLiteral("Не удается напечатать"));
    }
}

const Printable* printableInFront(const QMdiArea* area) {
    const QMdiSubWindow* sub = area != nullptr ? area->currentSubWindow() : nullptr;
    return sub != nullptr ? dynamic_cast<const Printable*>(sub->widget()) : nullptr;
}

} // namespace kv::ui
