#include "ui/printing.h"

#include "ui/eigenplane.h"
#include "ui/messages.h"

#include "core/plural.h"
#include "files/filename.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <QStorageInfo>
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

// The advances of a fixed-pitch font, character by character: a fixed line
// is measured as their sum, which is what the font gives it (no kerning),
// without shaping megabytes of matrix rows anew.
class Advances {
public:
    explicit Advances(const QFontMetricsF& fm) : fm_(fm) {}

    // The advance of the character at `at`, and its length (2 for a pair of
    // surrogates).
    std::pair<qreal, qsizetype> at(const QString& s, qsizetype i) {
        const qsizetype n = s[i].isHighSurrogate() && i + 1 < s.size() ? 2 : 1;
        const char32_t key = n == 2 ? QChar::surrogateToUcs4(s[i], s[i + 1]) : s[i].unicode();
        auto it = widths_.constFind(key);
        if (it == widths_.constEnd()) {
            it = widths_.insert(key, fm_.horizontalAdvance(s.mid(i, n)));
        }
        return {*it, n};
    }
    qreal width(const QString& s) {
        qreal w = 0;
        for (qsizetype i = 0; i < s.size();) {
            const auto [advance, n] = at(s, i);
            w += advance;
            i += n;
        }
        return w;
    }

private:
    const QFontMetricsF& fm_;
    QHash<char32_t, qreal> widths_;
};

// A fixed line in parts of the width: cut after the last space that leaves
// at least half the width filled, so that a number stays whole, else anywhere.
QStringList fixedParts(const QString& line, qreal width, Advances& advances) {
    QStringList parts;
    for (qsizetype from = 0; from < line.size();) {
        qsizetype n = 0;
        qreal w = 0;
        while (from + n < line.size()) {
            const auto [advance, len] = advances.at(line, from + n);
            if (n > 0 && w + advance > width) {
                break;
            }
            w += advance;
            n += len;
        }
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
    Advances advances(nominal);
    for (const PrintBlock& b : doc.blocks) {
        if (b.fixed) {
            for (const QString& line : b.text.split(QLatin1Char('\n'))) {
                widest = std::max(widest, advances.width(line));
            }
        }
    }
    if (widest <= width) {
        return fixedFont(FixedPoints);
    }
    const qreal points = std::floor(2 * FixedPoints * width / widest) / 2;
    return fixedFont(std::max(points, SmallestFixedPoints));
}

QPageLayout a4() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                       QPageLayout::Millimeter);
}

void preparePrinter(QPrinter& printer, const PrintableDocument& doc) {
    printer.setDocName(doc.title);
    printer.setCreator(QStringLiteral("Kvilon " KV_VERSION));
    printer.setPageLayout(a4());
}

void prepareWriter(QPdfWriter& writer, const PrintableDocument& doc) {
    writer.setTitle(doc.title);
    writer.setCreator(QStringLiteral("Kvilon " KV_VERSION));
    writer.setResolution(1200);
    writer.setPageLayout(a4());
}

// The eigenvalues in the plane, under their caption, a square of half the
// body's width.
void addPlane(std::vector<PageRow>& rows, const PrintableDocument& doc, const QRectF& body,
              const QPagedPaintDevice& device) {
    const QFont font = textFont(TextPoints);
    const QFontMetricsF fm(font, &device);
    PageRow caption;
    caption.kind = PageRow::Kind::Label;
    caption.line = rows.empty() ? 0 : rows.back().line + 1;
    caption.above = fm.height();
    caption.keepWithNext = true;
    const QString text = QStringLiteral("Собственные значения на комплексной плоскости:");
    caption.box.w = fm.horizontalAdvance(text);
    caption.box.asc = fm.ascent();
    caption.box.desc = fm.descent();
    caption.box.paint = [font, text](QPainter& p, QPointF at) {
        p.setFont(font);
        p.drawText(at, text);
    };
    PageRow plane;
    plane.kind = PageRow::Kind::Formula;
    plane.line = caption.line;
    plane.above = fm.height() / 2;
    const qreal side = std::min(body.width() / 2, body.height() - 3 * fm.height());
    plane.box.w = side;
    plane.box.asc = side;
    plane.box.paint = [points = doc.eigenvalues, font, side](QPainter& p, QPointF at) {
        const QRectF area(at.x(), at.y() - side, side, side);
        p.save();
        p.setPen(QPen(Qt::black, 0));
        p.setBrush(Qt::NoBrush);
        p.drawRect(area);
        p.restore();
        paintEigenPlane(p, area, points, Qt::black, QColor(60, 110, 200), font);
    };
    rows.push_back(std::move(caption));
    rows.push_back(std::move(plane));
}

// The rows on sheets of `height`: a break never right after a row kept with
// the next, unless the rows kept together are taller than a sheet; the room
// above a row and empty lines dropped at the top of a sheet.
std::vector<std::vector<SheetRow>> paginate(const std::vector<PageRow>& rows, qreal height) {
    std::vector<std::vector<SheetRow>> sheets(1);
    qreal y = 0;
    const auto tall = [&](std::size_t i, bool atTop) {
        return rows[i].height() - (atTop ? rows[i].above : 0);
    };
    for (std::size_t i = 0; i < rows.size();) {
        std::size_t j = i;
        while (rows[j].keepWithNext && j + 1 < rows.size()) {
            ++j;
        }
        qreal together = tall(i, true);
        for (std::size_t k = i + 1; k <= j; ++k) {
            together += tall(k, false);
        }
        if (y + together - (y > 0 ? tall(i, true) - tall(i, false) : 0) > height) {
            // What does not fit below goes onto the next sheet: the whole
            // chain when a sheet holds it; else the chain parts where its
            // start fits below and its end on a sheet of its own, at the
            // weakest tie (least after a block's label, then a heading,
            // then words), as late as can be.
            std::size_t next = y > 0 && together <= height ? i : j + 1;
            if (next > j) {
                const auto cost = [&](std::size_t k) {
                    switch (rows[k - 1].kind) {
                    case PageRow::Kind::Label:
                        return 4;
                    case PageRow::Kind::Heading:
                        return 3;
                    case PageRow::Kind::Text:
                        return 2;
                    default:
                        return 1;
                    }
                };
                qreal head = y; // the sheet down to row k
                for (std::size_t k = i; k <= j; ++k) {
                    head += tall(k, head == 0);
                }
                qreal tail = 0; // rows k to j on a sheet of their own
                for (std::size_t k = j; k > i; --k) {
                    head -= tall(k, false);
                    tail += tall(k, false);
                    if (head <= height && tail - tall(k, false) + tall(k, true) <= height &&
                        (next > j || cost(k) < cost(next))) {
                        next = k;
                    }
                }
            }
            if (next <= j) {
                for (; i < next; ++i) {
                    sheets.back().push_back({i, y + (y == 0 ? 0 : rows[i].above)});
                    y += tall(i, y == 0);
                }
                if (y > 0) {
                    sheets.emplace_back();
                    y = 0;
                }
            }
        }
        for (; i <= j; ++i) {
            if (y == 0 && rows[i].kind == PageRow::Kind::Space) {
                continue;
            }
            if (y > 0 && y + tall(i, false) > height) {
                sheets.emplace_back();
                y = 0;
            }
            const bool atTop = y == 0;
            sheets.back().push_back({i, y + (atTop ? 0 : rows[i].above)});
            y += tall(i, atTop);
        }
    }
    return sheets;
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
    Advances advances(fixedMetrics);
    out.textLine = textMetrics.lineSpacing();
    out.fixedLine = fixedMetrics.lineSpacing();

    out.pages.append(QList<PageLine>());
    if (doc.page) {
        PageOptions options;
        options.font = out.textFont;
        options.device = &device;
        options.width = out.body.width();
        options.margin = 0;
        options.paper = true;
        options.sheetHeight = out.body.height();
        out.rows = LayRows(*doc.page, options);
        if (!doc.eigenvalues.empty()) {
            addPlane(out.rows, doc, out.body, device);
        }
        out.sheets = paginate(out.rows, out.body.height());
        return out;
    }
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
            const QStringList parts = block.fixed
                                          ? fixedParts(lines[li], out.body.width(), advances)
                                          : wrappedParts(lines[li], out.body.width(), fm);
            // A fixed line goes whole onto the page when a page can hold
            // it; a paragraph's lines, and the parts of a longer line, one
            // by one.
            const qreal whole = step * parts.size();
            for (int pi = 0; pi < parts.size(); ++pi) {
                const qreal needed = block.fixed && pi == 0 && whole <= bottom ? whole : step;
                if (y > 0 && y + needed > bottom) {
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
    const qsizetype count = layout.pageCount();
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

        if (!layout.sheets.empty()) {
            painter.setPen(Qt::black);
            for (const SheetRow& at : layout.sheets[static_cast<std::size_t>(p)]) {
                const PageRow& row = layout.rows[at.row];
                row.box.paint(painter, QPointF(row.x, layout.body.top() + at.top + row.box.asc));
            }
        } else {
            for (const PageLine& line : layout.pages[p]) {
                painter.setFont(line.fixed ? layout.fixedFont : layout.textFont);
                const qreal ascent = (line.fixed ? fixedMetrics : textMetrics).ascent();
                painter.drawText(QPointF(0, layout.body.top() + line.top + ascent), line.text);
            }
        }

        painter.setFont(footer);
        const QRectF foot(0, layout.body.bottom(), width,
                          QFontMetricsF(footer, &device).height() * 1.6);
        painter.drawText(foot, Qt::AlignHCenter | Qt::AlignBottom,
                         QStringLiteral("Страница %1 из %2").arg(p + 1).arg(count));
    }
    return painter.end();
}

bool writePdf(const PrintableDocument& doc, const QString& fileName, const QDate& date,
              QString* why) {
    QSaveFile file(fileName);
    const auto fail = [&] {
        // A full disk comes back as an unknown error: what is left on the
        // disk beside what was written says it.
        const qint64 written = std::max<qint64>(file.size(), 0);
        const QString system = file.errorString();
        file.cancelWriting();
        if (why != nullptr) {
            const QStorageInfo disk(QFileInfo(fileName).absolutePath());
            *why = disk.isValid() && disk.bytesAvailable() < written + 1024 * 1024
                       ? QStringLiteral("на диске не хватает места")
                       : system;
        }
        return false;
    };
    if (!file.open(QIODevice::WriteOnly)) {
        return fail();
    }
    bool painted = false;
    {
        QPdfWriter writer(&file);
        prepareWriter(writer, doc);
        painted = paintReport(doc, layoutReport(doc, writer), date, writer);
    }
    if (!painted || file.error() != QFileDevice::NoError) {
        return fail();
    }
    if (!file.commit()) {
        if (why != nullptr) {
            *why = file.errorString();
        }
        return false;
    }
    return true;
}

bool writePagePdf(const kv::MathDoc& page, const QString& title, const QString& fileName,
                  const QDate& date, QString* why) {
    PrintableDocument doc(title, {});
    doc.page = std::make_shared<const kv::MathDoc>(page);
    return writePdf(doc, fileName, date, why);
}

namespace {

// The pages the report takes on A4; when more than MaxReportPages, the
// count, and its copies offered instead. Whether to go on.
bool worthPrinting(QWidget* parent, const PrintableDocument& doc, const QString& caption,
                   const QString& goOn) {
    qsizetype pages = 0;
    {
        // A page of a 100 x 100 inverse takes a few seconds to lay out.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QBuffer none;
        none.open(QIODevice::WriteOnly);
        QPdfWriter measure(&none);
        prepareWriter(measure, doc);
        pages = layoutReport(doc, measure).pageCount();
        QApplication::restoreOverrideCursor();
    }
    if (pages <= MaxReportPages) {
        return true;
    }
    QStringList choices;
    QList<const std::function<QString()>*> copies;
    if (doc.latexCopy) {
        choices.append(QStringLiteral("Копировать как LaTeX"));
        copies.append(&doc.latexCopy);
    }
    if (doc.textCopy) {
        choices.append(QStringLiteral("Копировать текстом"));
        copies.append(&doc.textCopy);
    }
    const QString count = QStringLiteral("%1 %2").arg(pages).arg(
        QString::fromUtf8(kv::RussianPlural(pages, "страницу", "страницы", "страниц")));
    choices.append(QStringLiteral("%1 все %2 стр.").arg(goOn).arg(pages));
    const QString text =
        QStringLiteral("Отчёт займёт %1.").arg(count) +
        (copies.isEmpty() ? QString()
                          : QStringLiteral(" Его можно скопировать в буфер обмена и набрать в "
                                           "другой программе."));
    const int chosen = messages().choose(parent, caption, text, choices);
    if (chosen >= 0 && chosen < copies.size()) {
        QApplication::clipboard()->setText((*copies[chosen])());
    }
    return chosen == static_cast<int>(choices.size()) - 1;
}

// A name that is a link: which file it replaces, asked before it is.
bool replacingAllowed(QWidget* parent, const QString& file, const QString& caption) {
    const QFileInfo info(file);
    if (!info.isSymLink()) {
        return true;
    }
    const QString target = info.symLinkTarget();
    return messages().choose(parent, caption,
                             QStringLiteral("«%1» — ссылка на файл «%2». Файл «%2» будет "
                                            "заменён отчётом.")
                                 .arg(info.fileName(), target),
                             {QStringLiteral("Заменить")}) == 0;
}

} // namespace

void exportPdf(QWidget* parent, const Printable& window) {
    const PrintableDocument doc = window.printableDocument();
    const QString caption = QStringLiteral("Экспорт в PDF");
    if (!worthPrinting(parent, doc, caption, QStringLiteral("Сохранить"))) {
        return;
    }
    const std::optional<QString> file = messages().savePdf(parent, caption);
    if (!file) {
        return;
    }
    // The dialog refuses such a name itself; a name handed in otherwise is
    // refused the same way before anything is written.
    if (const auto refusal = kv::FileNameRefusal(*file)) {
        messages().error(parent, errorCaption(Captions::Russian), *refusal);
        return;
    }
    if (!replacingAllowed(parent, *file, caption)) {
        return;
    }
    const bool existed = QFileInfo::exists(*file);
    QString why;
    if (writePdf(doc, *file, QDate::currentDate(), &why)) {
        return;
    }
    QString text = QStringLiteral("Не удается сохранить файл %1").arg(*file);
    if (!why.isEmpty()) {
        text += QStringLiteral(": ") + why;
    }
    text += QLatin1Char('.');
    if (existed) {
        text += QStringLiteral(" Прежний файл остался как был.");
    }
    messages().error(parent, errorCaption(Captions::Russian), text);
}

void printReport(QWidget* parent, const Printable& window) {
    const PrintableDocument doc = window.printableDocument();
    if (!worthPrinting(parent, doc, QStringLiteral("Печать"), QStringLiteral("Напечатать"))) {
        return;
    }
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
