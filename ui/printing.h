#pragma once

#include "ui/pagelayout.h"
#include "ui/printable.h"

#include <QDate>
#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>

class QPagedPaintDevice;
class QWidget;

// A window's report on paper or as PDF: the pages laid out for a device
// (layoutReport, which a test can call on a QPdfWriter without any dialog),
// painted with a header on each, and the two commands of the "Файл" menu.
namespace kv::ui {

// One line as it stands on a page.
struct PageLine {
    int block = 0; // the document's block it comes from
    int line = 0;  // the line of that block
    int part = 0;  // 0, or the part of a line wider than the page
    bool fixed = false;
    QString text;  // the line, or its part
    qreal top = 0; // its top, in device units from the top of the body
};

// A row of the typeset page on its sheet.
struct SheetRow {
    std::size_t row = 0; // in ReportLayout::rows
    qreal top = 0;       // its top, from the top of the body (the room above it dropped at the top)
};

struct ReportLayout {
    QFont textFont;  // paragraphs
    QFont fixedFont; // fixed blocks, at the size that fits their widest line (6 to 9 points)
    QRectF body;     // below the header, above the footer, in the painter's coordinates
    qreal textLine = 0;
    qreal fixedLine = 0;
    QList<QList<PageLine>> pages; // at least one
    // A document with a typeset page: its rows, the eigenvalue plane last
    // when it has one, and the rows of each sheet (at least one).
    std::vector<PageRow> rows;
    std::vector<std::vector<SheetRow>> sheets;

    qsizetype pageCount() const {
        return sheets.empty() ? pages.size() : static_cast<qsizetype>(sheets.size());
    }
};

// A report of more pages than this is not printed before the user says so.
constexpr qsizetype MaxReportPages = 100;

// Lays the document out on the device's pages.
//
// A typeset page (doc.page) is set in rows (ui/pagelayout.h, the 10-point
// text font) no wider than the body and no taller than it: a long formula
// breaks as on screen, a matrix too large goes in labelled blocks of columns
// and rows. A page break falls between rows, never right after a heading,
// the words that introduce a formula or a block's label (unless what they
// hold together is taller than a page); the room above a row and empty
// lines are dropped at the top of a sheet. The eigenvalue plane comes last,
// under its caption.
//
// The blocks otherwise: a paragraph wraps at words and may go on over a page
// break. A line of a fixed block (a matrix row) is not cut by one: it starts
// a new page when it does not fit below the lines before it; a line wider
// than the page (after the font has shrunk to 6 points) goes on in parts
// right under it, onto the next page when it is longer than a whole page.
// Blocks are parted by half an empty line; empty lines at the top of a page
// are dropped; blocks with no text are left out.
ReportLayout layoutReport(const PrintableDocument& doc, const QPagedPaintDevice& device);

// Paints the layout on the device, which it begins and ends: each page with
// the title at the left and `date` at the right of its header, a rule under
// them, and "Страница N из M" at its foot. False when the device cannot be
// begun (a file that cannot be written).
bool paintReport(const PrintableDocument& doc, const ReportLayout& layout, const QDate& date,
                 QPagedPaintDevice& device);

// The document as a PDF file (A4, 15 mm margins), written to a temporary
// file beside it and put in its place only once whole (QSaveFile): a failure
// on the way, a full disk among them, leaves the file that was there as it
// was. False on failure, with its reason in `why` when given: the system's
// ("Файл или каталог не существует"), or "на диске не хватает места" when
// the disk holds less than what was written and a megabyte more. A name that
// is a link replaces the file it points to.
bool writePdf(const PrintableDocument& doc, const QString& fileName, const QDate& date,
              QString* why = nullptr);

// A typeset page as a PDF file, titled `title` at the head of each sheet:
// writePdf of a document that has only the page. Needs a QGuiApplication
// (the offscreen platform will do), no window.
bool writePagePdf(const kv::MathDoc& page, const QString& title, const QString& fileName,
                  const QDate& date, QString* why = nullptr);

// "Экспорт в PDF…": a report longer than MaxReportPages says its count and
// offers its LaTeX or text copy instead (messages().choose); then asks for
// the file (messages().savePdf), asks before replacing the file a link
// points to, writes it, and says so with an error message when it cannot be
// written (and that the old file is still whole).
void exportPdf(QWidget* parent, const Printable& window);
// "Печать…": the same count first, then the print dialog (messages().print),
// then the pages on the chosen printer.
void printReport(QWidget* parent, const Printable& window);

} // namespace kv::ui
