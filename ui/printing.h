#pragma once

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

struct ReportLayout {
    QFont textFont;  // paragraphs
    QFont fixedFont; // fixed blocks, at the size that fits their widest line (6 to 9 points)
    QRectF body;     // below the header, above the footer, in the painter's coordinates
    qreal textLine = 0;
    qreal fixedLine = 0;
    QList<QList<PageLine>> pages; // at least one
};

// Lays the document out on the device's pages. A paragraph wraps at words
// and may go on over a page break. A line of a fixed block (a matrix row)
// is never cut by one: it starts a new page when it does not fit below the
// lines before it, and a line wider than the page (after the font has shrunk
// to 6 points) goes on in parts right under it, on the same page. Blocks are
// parted by half an empty line; empty lines at the top of a page are
// dropped; blocks with no text are left out.
ReportLayout layoutReport(const PrintableDocument& doc, const QPagedPaintDevice& device);

// Paints the layout on the device, which it begins and ends: each page with
// the title at the left and `date` at the right of its header, a rule under
// them, and "Страница N из M" at its foot. False when the device cannot be
// begun (a file that cannot be written).
bool paintReport(const PrintableDocument& doc, const ReportLayout& layout, const QDate& date,
                 QPagedPaintDevice& device);

// The document as a PDF file: QPrinter in PDF mode, A4, 15 mm margins.
bool writePdf(const PrintableDocument& doc, const QString& fileName, const QDate& date);

// "Экспорт в PDF…": asks for the file (messages().savePdf), writes it, and
// says so with an error message when it cannot be written.
void exportPdf(QWidget* parent, const Printable& window);
// "Печать…": the print dialog (messages().print), then the pages on the
// chosen printer.
void printReport(QWidget* parent, const Printable& window);

} // namespace kv::ui
