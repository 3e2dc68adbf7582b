// The report on pages: layoutReport on a PDF writer (no dialog), and the PDF
// files that "Экспорт в PDF…" and "Печать…" write for the window in front,
// read back with pdftotext. With KV_REPORT_DIR set, the 3 x 3 inverse step by
// step is also written there as inverse-steps.pdf (docs/ keeps a copy).

#include "shelltest.h"

#include "pdftext.h"

#include "ui/checkwindow.h"
#include "ui/exactwindow.h"
#include "ui/printing.h"
#include "ui/subwindow.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QMap>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include "core/numtext.h"
#include "solution/methods.h"

#include <sys/resource.h>

#include <csignal>
#include <map>
#include <set>
#include <utility>

using kv::ui::PrintableDocument;
using kvtest::MatrixOf;
using kvtest::pdfPages;

namespace {

// The spaces between columns are pdftotext's own, not the program's.
QString squeezed(const QString& s) {
    return s.simplified();
}

// With no white space at all: a line printed in parts is the same text.
QString compact(const QString& s) {
    QString out;
    for (const QChar ch : s) {
        if (!ch.isSpace()) {
            out.append(ch);
        }
    }
    return out;
}

QString today() {
    return QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
}

// `rows` fixed lines of `width` characters, each line telling its number.
QString rowsText(int rows, int width) {
    QStringList lines;
    for (int r = 0; r < rows; ++r) {
        QString line = QStringLiteral("%1:").arg(r);
        while (line.size() < width) {
            line += QStringLiteral(" -12");
        }
        lines.append(line.left(width));
    }
    return lines.join(QLatin1Char('\n'));
}

// An A4 page with 15 mm margins, as the printer gets it, on a writer that
// only measures.
struct Page {
    QTemporaryDir dir;
    QPdfWriter writer{dir.filePath(QStringLiteral("measure.pdf"))};
    Page() {
        writer.setResolution(1200);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
    }
};

// Every line of the layout lies inside the body, the lines of a page go
// down, and the document's lines come in their order.
void checkInsideAndInOrder(const kv::ui::ReportLayout& layout) {
    std::pair<int, int> last{-1, -1};
    for (const auto& page : layout.pages) {
        qreal top = -1;
        for (const kv::ui::PageLine& line : page) {
            const qreal height = line.fixed ? layout.fixedLine : layout.textLine;
            QVERIFY(line.top > top);
            QVERIFY2(line.top + height <= layout.body.height() + 0.5, qPrintable(line.text));
            top = line.top;
            const std::pair<int, int> at{line.block, line.line};
            QVERIFY(at >= last);
            last = at;
        }
    }
}

// The words of a typeset page, line by line: its headings and its lines
// of words, as the page sets them (formulas left out).
QStringList wordLines(const kv::MathDoc& doc) {
    QStringList out;
    for (const kv::MathLine& line : doc.lines) {
        if (line.kind == kv::MathLine::Kind::Formula) {
            continue;
        }
        QString text;
        for (const kv::MathPiece& p : line.content.pieces) {
            if (p.kind != kv::MathPiece::Kind::Frac && p.kind != kv::MathPiece::Kind::Matrix) {
                text += QString::fromStdString(kv::TypographicMinus(p.text));
            }
        }
        if (!text.trimmed().isEmpty()) {
            out.append(text);
        }
    }
    return out;
}

// How often each letter and digit comes in the text.
std::map<QChar, int> characterCounts(const QString& s) {
    std::map<QChar, int> out;
    for (const QChar ch : s) {
        if (ch.isLetterOrNumber()) {
            ++out[ch];
        }
    }
    return out;
}

// The letters and digits of a page: its texts, powers, indices and every
// number of its fractions and matrices.
QString pageCharacters(const kv::MathDoc& doc) {
    QString out;
    const auto frac = [&](const kv::Fraction& f) {
        out += QString::fromStdString(f.num);
        if (f.den != "1") {
            out += QString::fromStdString(f.den);
        }
    };
    for (const kv::MathLine& line : doc.lines) {
        for (const kv::MathPiece& p : line.content.pieces) {
            out += QString::fromStdString(p.text);
            if (p.kind == kv::MathPiece::Kind::Frac) {
                frac(p.frac);
            }
            for (const kv::Fraction& f : p.matrix.cells) {
                frac(f);
            }
        }
    }
    return out;
}

// A window that prints what a test gives it.
struct Fixed final : kv::ui::Printable {
    PrintableDocument doc;
    PrintableDocument printableDocument() const override { return doc; }
};

// A tmpfs of 128 KB, mounted for as long as the object lives; or,
// where mounting is not allowed, the same full disk as the limit of the
// size of files this process writes (SIGXFSZ ignored, so a write fails
// with EFBIG instead).
class FullDisk {
public:
    explicit FullDisk(const QString& dir) : dir_(dir) {
        mounted_ =
            QProcess::execute(QStringLiteral("mount"),
                              {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                               QStringLiteral("size=128k"), QStringLiteral("tmpfs"), dir}) == 0;
    }
    ~FullDisk() {
        if (mounted_) {
            QProcess::execute(QStringLiteral("umount"), {dir_});
        } else if (limited_) {
            setrlimit(RLIMIT_FSIZE, &old_);
            std::signal(SIGXFSZ, SIG_DFL);
        }
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
    bool mounted() const { return mounted_; }
    // From now on, without the tmpfs: no file grows past 128 KB.
    void fill() {
        if (mounted_) {
            return;
        }
        getrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = old_;
        small.rlim_cur = 128 * 1024;
        limited_ = setrlimit(RLIMIT_FSIZE, &small) == 0;
    }

private:
    QString dir_;
    bool mounted_ = false;
    bool limited_ = false;
    rlimit old_{};
};

} // namespace

class TestPrinting : public kvtest::ProgramTest {
    Q_OBJECT

    kvtest::FakeMessages& msgs() const { return fx->msgs; }
    QTemporaryDir dir_;

    QAction* item(const char* name) const { return Form1->findChild<QAction*>(name); }

    // "Экспорт в PDF…" of the window in front into `name`; its pages.
    QStringList exported(const QString& name) {
        const QString file = dir_.filePath(name);
        msgs().pdfs.enqueue(file);
        item("PdfItem")->trigger();
        return pdfPages(file);
    }

    // "Точный расчёт" of A and B with the trace of `task` (0 determinant, 1
    // inverse, 2 system), laid out.
    bool exactWithSteps(const kv::TMatrix& a, const kv::TMatrix& b, kv::ExactTask task) {
        kv::MatA = a;
        kv::MatB = b;
        Form1->ExactClick();
        kvtest::child<QCheckBox*>(kv::ui::exactWindow, "showStepsCheck")->setChecked(true);
        kv::ui::exactWindow->selectTask(task);
        QSignalSpy done(kv::ui::exactWindow, &kv::ui::ExactWindow::calculated);
        kvtest::child<QPushButton*>(kv::ui::exactWindow, "computeButton")->click();
        return done.wait(120'000);
    }

    // Every line of the exact window's report stands whole on one page of
    // the PDF, the pages in the report's order.
    void checkReportInPdf(const QStringList& pages) {
        const QStringList lines = wordLines(kv::ui::exactWindow->result().doc);
        int page = 0;
        for (const QString& line : lines) {
            const QString want = compact(line);
            if (want.isEmpty()) {
                continue;
            }
            while (page < pages.size() && !compact(pages[page]).contains(want)) {
                ++page;
            }
            QVERIFY2(page < pages.size(),
                     qPrintable(QStringLiteral("not whole on a page: ") + line));
        }
    }

private slots:
    // "Проверка решения" in front: its hand trace in full, with the status.
    void checkWindowExportsItsTrace() {
        kv::MatA = kvtest::MatrixOf({{2, 1}, {1, 1}});
        Form1->CheckClick();
        kv::ui::CheckWindow* w = kv::ui::checkWindow;
        kvtest::child<QComboBox*>(w, "startCombo")->setCurrentIndex(2);
        w->StartClick();
        while (const auto op = w->session().hint()) {
            kvtest::child<QLineEdit*>(w, "opEdit")
                ->setText(QString::fromStdString(kv::RowOpText(*op)));
            w->ApplyClick();
        }
        const QString pages = exported(QStringLiteral("check.pdf")).join(QLatin1Char('\n'));
        QVERIFY2(pages.contains(QStringLiteral("Проверка решения")), qPrintable(pages));
        QVERIFY2(pages.contains(QStringLiteral("Слева E: справа обратная матрица")),
                 qPrintable(pages));
        QVERIFY2(pages.contains(QStringLiteral("(A | E) =")), qPrintable(pages));
    }

    // A fixed line is never cut by a page break, however many there are and
    // however wide it is; paragraphs wrap inside the width.
    void fixedLinesStayWhole_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("severalPages");
        QTest::addColumn<bool>("shrunk"); // the fixed font below 9 points
        QTest::addColumn<bool>("cut");    // rows in several parts (the font at 6 points)
        QTest::newRow("one page") << 5 << 20 << false << false << false;
        QTest::newRow("300 rows") << 300 << 40 << true << false << false;
        QTest::newRow("shrunk to fit") << 150 << 130 << true << true << false;
        QTest::newRow("wider than the page") << 120 << 1200 << true << true << true;
    }
    void fixedLinesStayWhole() {
        QFETCH(int, rows);
        QFETCH(int, width);
        QFETCH(bool, severalPages);
        QFETCH(bool, shrunk);
        QFETCH(bool, cut);
        Page page;
        const QString text = rowsText(rows, width);
        const PrintableDocument doc{QStringLiteral("Матрица A"), {{true, text}}};
        const kv::ui::ReportLayout layout = kv::ui::layoutReport(doc, page.writer);
        checkInsideAndInOrder(layout);
        QCOMPARE(layout.pages.size() > 1, severalPages);
        const qreal points = layout.fixedFont.pointSizeF();
        QCOMPARE(points < 9, shrunk);
        QVERIFY(points >= 6);
        QCOMPARE(points == 6, cut);
        QVERIFY(QFontInfo(layout.fixedFont).fixedPitch());

        // Each row's parts on one page, in order, and together the row.
        QMap<int, std::pair<qsizetype, QString>> seen; // row -> (page, its parts joined)
        bool anyCut = false;
        for (qsizetype p = 0; p < layout.pages.size(); ++p) {
            for (const kv::ui::PageLine& line : layout.pages[p]) {
                QVERIFY(line.fixed);
                auto& [onPage, joined] = seen[line.line];
                if (line.part == 0) {
                    onPage = p;
                }
                QCOMPARE(onPage, p);
                joined += line.text;
                anyCut = anyCut || line.part > 0;
                QVERIFY(
                    QFontMetricsF(layout.fixedFont, &page.writer).horizontalAdvance(line.text) <=
                    layout.body.width());
            }
        }
        QCOMPARE(anyCut, cut);
        const QStringList lines = text.split(QLatin1Char('\n'));
        QCOMPARE(seen.size(), lines.size());
        for (int r = 0; r < lines.size(); ++r) {
            QCOMPARE(seen[r].second, lines[r]);
        }
    }

    // A row of three parts after a page that has room for one line more:
    // the row goes whole onto the next page.
    void aRowThatDoesNotFitStartsTheNextPage() {
        Page page;
        // The wide row sets the font (6 points); then the page holds perPage rows.
        const QString wide = QStringLiteral("99:") + QString(300, QLatin1Char('7'));
        const auto first = kv::ui::layoutReport(
            {QString(), {{true, rowsText(200, 10) + '\n' + wide}}}, page.writer);
        const int perPage = int(first.pages[0].size());
        QVERIFY(perPage > 10);
        const PrintableDocument doc{QString(), {{true, rowsText(perPage - 1, 10) + '\n' + wide}}};
        const auto layout = kv::ui::layoutReport(doc, page.writer);
        QCOMPARE(layout.fixedFont.pointSizeF(), 6.0);
        checkInsideAndInOrder(layout);
        QCOMPARE(layout.pages.size(), 2);
        QCOMPARE(layout.pages[0].size(), perPage - 1);
        QVERIFY(layout.pages[1].size() >= 3);
        for (const kv::ui::PageLine& line : layout.pages[1]) {
            QCOMPARE(line.line, perPage - 1);
        }
        QCOMPARE(layout.pages[1][0].top, 0.0);
    }

    // A paragraph wraps at words inside the width and goes on over the
    // page; its words all come, in their order; an empty block takes no room.
    void paragraphsWrap() {
        Page page;
        QStringList words;
        for (int k = 0; k < 3000; ++k) {
            words.append(QStringLiteral("слово%1").arg(k));
        }
        const PrintableDocument doc{QStringLiteral("Точный расчёт"),
                                    {{false, QString()},
                                     {false, words.join(QLatin1Char(' '))},
                                     {true, QStringLiteral("1  2")}}};
        const auto layout = kv::ui::layoutReport(doc, page.writer);
        checkInsideAndInOrder(layout);
        QVERIFY(layout.pages.size() > 1);
        QVERIFY(!QFontInfo(layout.textFont).fixedPitch());
        QStringList back;
        for (const auto& p : layout.pages) {
            for (const kv::ui::PageLine& line : p) {
                QVERIFY(line.block != 0);
                if (line.block == 1) {
                    QVERIFY(
                        QFontMetricsF(layout.textFont, &page.writer).horizontalAdvance(line.text) <=
                        layout.body.width());
                    back.append(line.text);
                }
            }
        }
        QCOMPARE(back.join(QLatin1Char(' ')), words.join(QLatin1Char(' ')));
        QCOMPARE(layout.pages.last().last().text, QStringLiteral("1  2"));
    }

    // The PDF of each kind of window: its name and the date at the head of
    // the page, what it shows in the body.
    void pdfOfTheWindowInFront_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("title");
        QTest::newRow("view of A") << "A"
                                   << "Матрица A";
        QTest::newRow("editor") << "editor"
                                << "Редактор матриц";
        QTest::newRow("linear system") << "system"
                                       << "Решение СЛАУ";
        QTest::newRow("exact") << "exact"
                               << "Точный расчёт";
    }
    void pdfOfTheWindowInFront() {
        QFETCH(QString, window);
        QFETCH(QString, title);
        kv::MatA = MatrixOf({{1, -20, 3}, {40, 5, -6}, {7, 8, 9}});
        kv::MatB = MatrixOf({{1}, {2}, {3}});
        QString body; // what the window shows, as text
        if (window == "A") {
            Form4->ShowMat();
            Form1->A1Click();
            body = kvtest::text(Form4) + '\n' + kvtest::panel(Form4, 1);
            QVERIFY(body.contains(QStringLiteral("Det(A)=8988")));
        } else if (window == "editor") {
            TForm2* e = kvtest::newEditor();
            kvtest::controls(e).Button3->click(); // "A->"
            body = kvtest::controls(e).RichEdit1->toPlainText() + '\n' + e->panel()->text();
        } else if (window == "system") {
            Form1->N9Click();
            kvtest::controls(Form8).Button1->click();
            body = kvtest::controls(Form8).RichEdit1->toPlainText();
        } else {
            QVERIFY(exactWithSteps(kv::MatA, kv::MatB, kv::ExactTask::DetGauss));
            body = wordLines(kv::ui::exactWindow->result().doc).join(QLatin1Char('\n'));
            body += QStringLiteral("\n40");
        }
        QVERIFY(body.contains(QStringLiteral("40")));
        const QStringList pages = exported(window + QStringLiteral(".pdf"));
        QVERIFY(!pages.isEmpty());
        QVERIFY(msgs().shown.isEmpty());
        QCOMPARE(msgs().dialogTitles, QStringList{QStringLiteral("Экспорт в PDF")});
        for (const QString& page : pages) {
            const QString head = page.trimmed().section(QLatin1Char('\n'), 0, 0);
            QVERIFY2(head.startsWith(title) && head.endsWith(today()), qPrintable(head));
        }
        const QString all = squeezed(pages.join(QLatin1Char(' ')));
        for (const QString& line : body.split(QLatin1Char('\n'))) {
            QVERIFY2(all.contains(squeezed(line)), qPrintable(line));
        }
        QVERIFY(all.contains(QStringLiteral("Страница 1 из %1").arg(pages.size())));
    }

    // The README's 3 x 3 inverse step by step, and an order-9 trace over
    // several pages: each line of the report whole on one page.
    void pdfOfATrace() {
        QVERIFY(exactWithSteps(MatrixOf({{2, 1, 1}, {1, 3, 2}, {1, 0, 0}}),
                               MatrixOf({{4}, {5}, {6}}), kv::ExactTask::InverseGaussJordan));
        const QStringList small = exported(QStringLiteral("inverse-steps.pdf"));
        QVERIFY(
            squeezed(small.join(' '))
                .contains(QStringLiteral("Ход решения: Обратная матрица: методом Гаусса–Жордана")));
        checkReportInPdf(small);
        // One minus sign on the whole page.
        QVERIFY(small.join(' ').contains(QChar(0x2212)));
        QVERIFY(!QRegularExpression(QStringLiteral("-\\d")).match(small.join(' ')).hasMatch());
        if (const QString out = qEnvironmentVariable("KV_REPORT_DIR"); !out.isEmpty()) {
            QFile::remove(out + QStringLiteral("/inverse-steps.pdf"));
            QVERIFY(QFile::copy(dir_.filePath(QStringLiteral("inverse-steps.pdf")),
                                out + QStringLiteral("/inverse-steps.pdf")));
        }

        kv::TMatrix big;
        big.Rows = big.Cols = 9;
        for (int r = 1; r <= 9; ++r) {
            for (int c = 1; c <= 9; ++c) {
                big.at(r, c) = (r * 7 + c * c * 3) % 23 - 11 + (r == c ? 40 : 0);
            }
        }
        QVERIFY(exactWithSteps(big, kv::TMatrix(), kv::ExactTask::InverseGaussJordan));
        const QStringList pages = exported(QStringLiteral("order9.pdf"));
        QVERIFY2(pages.size() > 2, qPrintable(QString::number(pages.size())));
        checkReportInPdf(pages);
        for (int p = 0; p < pages.size(); ++p) {
            QVERIFY(pages[p].contains(
                QStringLiteral("Страница %1 из %2").arg(p + 1).arg(pages.size())));
        }
    }

    // Ctrl+P: the print dialog (here a printer that writes a PDF), then the
    // pages; a cancelled dialog prints nothing.
    void printing() {
        kv::MatA = MatrixOf({{5, 6}});
        Form4->ShowMat();
        Form1->A1Click();
        const QString file = dir_.filePath(QStringLiteral("printed.pdf"));
        msgs().printers.enqueue(std::nullopt);
        QTest::keyClick(Form1, Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(msgs().dialogTitles, QStringList{QStringLiteral("print")});
        QVERIFY(!QFile::exists(file));
        msgs().printers.enqueue(file);
        QTest::keyClick(Form1, Qt::Key_P, Qt::ControlModifier);
        const QStringList pages = pdfPages(file);
        QCOMPARE(pages.size(), 1);
        QVERIFY(pages[0].contains(QStringLiteral("Матрица A")));
        QVERIFY(squeezed(pages[0]).contains(QStringLiteral("5 6")));
        QVERIFY(msgs().shown.isEmpty());
    }

    // A file that cannot be written: the error, naming it; a cancelled
    // dialog writes nothing.
    void exportFailures() {
        Form1->A1Click();
        msgs().pdfs.enqueue(std::nullopt);
        item("PdfItem")->trigger();
        QVERIFY(msgs().shown.isEmpty());
        const QString bad = dir_.filePath(QStringLiteral("нет/такой/папки.pdf"));
        msgs().pdfs.enqueue(bad);
        item("PdfItem")->trigger();
        QCOMPARE(msgs().shown.size(), 1);
        QVERIFY2(msgs().texts()[0].startsWith(QStringLiteral("Не удается сохранить файл ") + bad),
                 qPrintable(msgs().texts()[0]));
        QVERIFY(!msgs().texts()[0].contains(QStringLiteral("Прежний файл")));
        QCOMPARE(msgs().shown.first().kind, kvtest::Shown::Error);
    }

    // "Точный расчёт" prints its typeset page: a fraction as its numerator
    // over its denominator, not "a/b", the one minus sign of the page, the
    // page numbers; each sheet's rows inside its body, and no sheet ending in
    // a heading or in the words that introduce a formula.
    void typesetPage() {
        QVERIFY(exactWithSteps(MatrixOf({{2, -1, 0}, {1, 3, 4}, {0, 5, -2}}), kv::TMatrix(),
                               kv::ExactTask::InverseAdjugate));
        const PrintableDocument doc = kv::ui::exactWindow->printableDocument();
        QVERIFY(doc.page != nullptr);
        const QStringList pages = exported(QStringLiteral("adjugate.pdf"));
        QVERIFY(!pages.isEmpty());
        const QString all = pages.join(QLatin1Char('\n'));
        // The inverse's entry 26/-40: its numerator and its denominator on
        // lines of their own.
        const auto inv = kv::ui::exactWindow->result().answer;
        QVERIFY(inv.has_value());
        bool stacked = false;
        for (const kv::Fraction& f : inv->cells) {
            if (f.den != "1") {
                const QString num = QString::fromStdString(f.num).remove(QLatin1Char('-'));
                const QString den = QString::fromStdString(f.den);
                QVERIFY2(!all.contains(num + QLatin1Char('/') + den), qPrintable(num));
                stacked = true;
            }
        }
        QVERIFY(stacked);
        QVERIFY(!QRegularExpression(QStringLiteral("-\\d")).match(all).hasMatch());
        QVERIFY(all.contains(QChar(0x2212)));
        for (int p = 0; p < pages.size(); ++p) {
            QVERIFY(pages[p].contains(
                QStringLiteral("Страница %1 из %2").arg(p + 1).arg(pages.size())));
        }
        if (const QString out = qEnvironmentVariable("KV_REPORT_DIR"); !out.isEmpty()) {
            QFile::remove(out + QStringLiteral("/adjugate.pdf"));
            QFile::copy(dir_.filePath(QStringLiteral("adjugate.pdf")),
                        out + QStringLiteral("/adjugate.pdf"));
        }
    }

    // The eigenvalues the window draws in the plane are drawn on paper too,
    // under their caption, after the page.
    void eigenvaluePlane() {
        QVERIFY(exactWithSteps(MatrixOf({{0, -1, 0}, {1, 0, 0}, {0, 0, 2}}), kv::TMatrix(),
                               kv::ExactTask::Eigen));
        const PrintableDocument doc = kv::ui::exactWindow->printableDocument();
        QCOMPARE(doc.eigenvalues.size(), std::size_t{3});
        Page page;
        const auto layout = kv::ui::layoutReport(doc, page.writer);
        const kv::ui::PageRow& plane = layout.rows.back();
        QVERIFY(plane.box.w > layout.body.width() / 3);
        QVERIFY(plane.box.asc + plane.box.desc <= layout.body.height());
        const QStringList pages = exported(QStringLiteral("eigen.pdf"));
        const QString all = squeezed(pages.join(' '));
        QVERIFY(all.contains(QStringLiteral("Собственные значения на комплексной плоскости:")));
        QVERIFY(all.contains(QStringLiteral("Re")) && all.contains(QStringLiteral("Im")));
        QVERIFY(all.contains(QStringLiteral("×1")));
        if (const QString out = qEnvironmentVariable("KV_REPORT_DIR"); !out.isEmpty()) {
            QFile::remove(out + QStringLiteral("/eigen.pdf"));
            QFile::copy(dir_.filePath(QStringLiteral("eigen.pdf")),
                        out + QStringLiteral("/eigen.pdf"));
        }
    }

    // A trace of many sheets: no sheet ends in a heading or in the words
    // before a formula, in the layout and in the PDF; every row inside the
    // body.
    void headingsKeepTheirFormula() {
        kv::TMatrix big;
        big.Rows = big.Cols = 8;
        for (int r = 1; r <= 8; ++r) {
            for (int c = 1; c <= 8; ++c) {
                big.at(r, c) = (r * 7 + c * c * 3) % 23 - 11 + (r == c ? 40 : 0);
            }
        }
        QVERIFY(exactWithSteps(big, kv::TMatrix(), kv::ExactTask::InverseGaussJordan));
        const PrintableDocument doc = kv::ui::exactWindow->printableDocument();
        Page page;
        const kv::ui::ReportLayout layout = kv::ui::layoutReport(doc, page.writer);
        QVERIFY(layout.sheets.size() > 2);
        for (std::size_t s = 0; s < layout.sheets.size(); ++s) {
            const auto& sheet = layout.sheets[s];
            QVERIFY(!sheet.empty());
            for (const kv::ui::SheetRow& at : sheet) {
                const kv::ui::PageRow& row = layout.rows[at.row];
                QVERIFY(at.top >= 0);
                QVERIFY(at.top + row.box.asc + row.box.desc <= layout.body.height() + 0.5);
                QVERIFY(row.x + row.box.w <= layout.body.width() + 0.5);
            }
            if (s + 1 < layout.sheets.size()) {
                QVERIFY2(!layout.rows[sheet.back().row].keepWithNext,
                         qPrintable(QStringLiteral("sheet %1").arg(s + 1)));
            }
        }
        const QStringList pages = exported(QStringLiteral("order8.pdf"));
        QCOMPARE(pages.size(), qsizetype(layout.sheets.size()));
        for (int p = 0; p + 1 < pages.size(); ++p) {
            QStringList lines = pages[p].split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            while (!lines.isEmpty() &&
                   (lines.last().trimmed().isEmpty() || lines.last().contains("Страница"))) {
                lines.removeLast();
            }
            QVERIFY(!lines.isEmpty());
            const QString last = lines.last().trimmed();
            QVERIFY2(!last.startsWith(QStringLiteral("Шаг")) && !last.startsWith("Ход решения") &&
                         !last.endsWith(QLatin1Char(':')),
                     qPrintable(last));
        }
        checkReportInPdf(pages);
        if (const QString out = qEnvironmentVariable("KV_REPORT_DIR"); !out.isEmpty()) {
            QFile::remove(out + QStringLiteral("/order8.pdf"));
            QFile::copy(dir_.filePath(QStringLiteral("order8.pdf")),
                        out + QStringLiteral("/order8.pdf"));
        }
    }

    // A 30 x 30 page, its matrices wider than a sheet: every letter and
    // digit of it on some sheet (in blocks of columns, each labelled), and
    // the rows inside the body; written by writePagePdf, with no window.
    void everyCharacterOfA30x30() {
        kv::MathMatrix m;
        m.rows = m.cols = 30;
        for (int r = 0; r < 30; ++r) {
            for (int c = 0; c < 30; ++c) {
                const int v = (r * 31 + c * 17) % 97 - 48;
                m.cells.push_back(
                    {std::to_string(v * 1000 + c), (r + c) % 3 == 0 ? std::to_string(7 + r) : "1"});
            }
        }
        m.bar = 29;
        kv::MathDoc doc;
        doc.heading("Матрица 30 × 30");
        doc.text("Расширенная матрица системы:");
        doc.formula(kv::Formula("(A | B) = ").matrix(m));
        doc.text("Конец.");
        const QString file = dir_.filePath(QStringLiteral("thirty.pdf"));
        QString why;
        QVERIFY(kv::ui::writePagePdf(doc, QStringLiteral("Упражнения"), file, QDate::currentDate(),
                                     &why));
        QVERIFY(why.isEmpty());
        if (const QString out = qEnvironmentVariable("KV_REPORT_DIR"); !out.isEmpty()) {
            QFile::remove(out + QStringLiteral("/thirty.pdf"));
            QFile::copy(file, out + QStringLiteral("/thirty.pdf"));
        }
        const QStringList pages = pdfPages(file);
        QVERIFY(pages.size() > 1);
        const std::map<QChar, int> got = characterCounts(pages.join(QLatin1Char(' ')));
        for (const auto& [ch, n] : characterCounts(pageCharacters(doc))) {
            const auto it = got.find(ch);
            QVERIFY2(it != got.end() && it->second >= n,
                     qPrintable(QStringLiteral("%1: %2 of %3")
                                    .arg(ch)
                                    .arg(it == got.end() ? 0 : it->second)
                                    .arg(n)));
        }
        const QString all = squeezed(pages.join(QLatin1Char(' ')));
        QVERIFY(all.contains(QStringLiteral("Столбцы 1–")));
        QVERIFY(all.contains(QStringLiteral("из 30")));
        QVERIFY(pages[0].contains(QStringLiteral("Упражнения")));
        Page page;
        PrintableDocument pd(QStringLiteral("Упражнения"), {});
        pd.page = std::make_shared<const kv::MathDoc>(doc);
        const auto layout = kv::ui::layoutReport(pd, page.writer);
        for (const auto& sheet : layout.sheets) {
            for (const kv::ui::SheetRow& at : sheet) {
                const kv::ui::PageRow& row = layout.rows[at.row];
                QVERIFY(at.top + row.box.asc + row.box.desc <= layout.body.height() + 0.5);
                QVERIFY(row.x + row.box.w <= layout.body.width() + 0.5);
            }
        }
    }

    // A fixed line longer than a whole page goes on over the next pages,
    // never past the foot of one.
    void aLineLongerThanAPage() {
        Page page;
        const QString line = QStringLiteral("0:") + QString(60'000, QLatin1Char('5'));
        const auto layout =
            kv::ui::layoutReport({QString(), {{true, QStringLiteral("a\n") + line}}}, page.writer);
        checkInsideAndInOrder(layout);
        QVERIFY(layout.pages.size() > 1);
        QString joined;
        for (const auto& p : layout.pages) {
            for (const kv::ui::PageLine& l : p) {
                if (l.line == 1) {
                    joined += l.text;
                }
            }
        }
        QCOMPARE(joined, line);
    }

    // A report of more than 100 pages says how many first and offers its
    // copies: each copy goes to the clipboard and nothing is written; only
    // the last choice writes the pages.
    void aLongReportAsksFirst() {
        Fixed window;
        window.doc =
            PrintableDocument(QStringLiteral("Точный расчёт"), {{true, rowsText(120 * 80, 30)}});
        window.doc.textCopy = [] { return QStringLiteral("весь текст"); };
        window.doc.latexCopy = [] { return QStringLiteral("\\[ x \\]"); };
        const QString file = dir_.filePath(QStringLiteral("long.pdf"));
        msgs().choices.enqueue(0);
        kv::ui::exportPdf(Form1, window);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("\\[ x \\]"));
        msgs().choices.enqueue(1);
        kv::ui::exportPdf(Form1, window);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("весь текст"));
        msgs().choices.enqueue(-1);
        kv::ui::printReport(Form1, window);
        QVERIFY(msgs().dialogTitles.isEmpty());
        QCOMPARE(msgs().shown.size(), 3);
        const QString said = msgs().shown[0].text;
        QVERIFY2(QRegularExpression(QStringLiteral("Отчёт займёт 1\\d\\d страниц"))
                     .match(said)
                     .hasMatch(),
                 qPrintable(said));
        QCOMPARE(msgs().offers[0].size(), 3);
        QCOMPARE(msgs().offers[0][0], QStringLiteral("Копировать как LaTeX"));
        QVERIFY(msgs().offers[0][2].startsWith(QStringLiteral("Сохранить все 1")));
        QVERIFY(msgs().offers[2][2].startsWith(QStringLiteral("Напечатать все 1")));
        msgs().choices.enqueue(2);
        msgs().pdfs.enqueue(file);
        kv::ui::exportPdf(Form1, window);
        const QStringList pages = pdfPages(file);
        QVERIFY(pages.size() > 100);
        QVERIFY(said.contains(QString::number(pages.size())));
    }

    // The inverse of a 100 x 100 of 32-bit entries, too large for the
    // screen's page: its whole text counted first, the LaTeX offered.
    void theInverseOfA100x100() {
        kv::TMatrix a;
        a.Rows = a.Cols = 100;
        QRandomGenerator random(100);
        for (int r = 1; r <= 100; ++r) {
            for (int c = 1; c <= 100; ++c) {
                a.at(r, c) = static_cast<std::int32_t>(random.generate());
            }
        }
        kv::MatA = a;
        Form1->ExactClick();
        kvtest::child<QCheckBox*>(kv::ui::exactWindow, "showStepsCheck")->setChecked(false);
        kv::ui::exactWindow->selectTask(kv::ExactTask::InverseGaussJordan);
        QSignalSpy done(kv::ui::exactWindow, &kv::ui::ExactWindow::calculated);
        kvtest::child<QPushButton*>(kv::ui::exactWindow, "computeButton")->click();
        QVERIFY(done.wait(120'000));
        QElapsedTimer clock;
        clock.start();
        msgs().choices.enqueue(0);
        item("PdfItem")->trigger();
        qInfo() << "counted in" << clock.elapsed() << "ms:" << msgs().texts();
        QCOMPARE(msgs().shown.size(), 1);
        QVERIFY(QRegularExpression(QStringLiteral("Отчёт займёт \\d+ страниц"))
                    .match(msgs().shown[0].text)
                    .hasMatch());
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QString::fromStdString(kv::CopyLatex(kv::ui::exactWindow->result())));
        QVERIFY(msgs().dialogTitles.isEmpty());
    }

    // A full disk: the export says so and the PDF that was there stays
    // whole, byte for byte.
    void aFullDiskKeepsTheOldFile() {
        QTemporaryDir where;
        const QString folder = where.filePath(QStringLiteral("disk"));
        QVERIFY(QDir().mkpath(folder));
        FullDisk disk(folder);
        const QString file = folder + QStringLiteral("/report.pdf");
        Fixed small;
        small.doc = PrintableDocument(QStringLiteral("Матрица A"), {{true, rowsText(20, 30)}});
        QVERIFY(kv::ui::writePdf(small.doc, file, QDate::currentDate()));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray before = f.readAll();
        f.close();
        QVERIFY(before.startsWith("%PDF"));
        Fixed big;
        // Numbers that do not compress to nothing.
        QStringList lines;
        QRandomGenerator random(25);
        for (int r = 0; r < 3000; ++r) {
            QString line;
            for (int c = 0; c < 12; ++c) {
                line += QStringLiteral("%1 ").arg(random.bounded(-99999, 99999), 7);
            }
            lines.append(line);
        }
        big.doc = PrintableDocument(QStringLiteral("Матрица A"), {{true, lines.join('\n')}});
        disk.fill();
        msgs().pdfs.enqueue(file);
        kv::ui::exportPdf(Form1, big);
        QCOMPARE(msgs().shown.size(), 1);
        const QString said = msgs().shown[0].text;
        QVERIFY2(said.startsWith(QStringLiteral("Не удается сохранить файл ") + file),
                 qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("Прежний файл остался как был.")), qPrintable(said));
        if (disk.mounted()) {
            QVERIFY2(said.contains(QStringLiteral("на диске не хватает места")), qPrintable(said));
        }
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
        f.close();
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("report.pdf")});
    }

    // A name that is a link says which file it replaces, and replaces it
    // only when told to; the link stays a link.
    void aLinkSaysWhichFile() {
        const QString target = dir_.filePath(QStringLiteral("real.pdf"));
        const QString link = dir_.filePath(QStringLiteral("link.pdf"));
        QFile::remove(target);
        QFile::remove(link);
        QFile t(target);
        QVERIFY(t.open(QIODevice::WriteOnly));
        t.write("old");
        t.close();
        QVERIFY(QFile::link(target, link));
        Fixed window;
        window.doc =
            PrintableDocument(QStringLiteral("Матрица A"), {{true, QStringLiteral("1 2")}});
        msgs().pdfs.enqueue(link);
        msgs().choices.enqueue(-1);
        kv::ui::exportPdf(Form1, window);
        QCOMPARE(msgs().shown.size(), 1);
        QVERIFY2(msgs().shown[0].text.contains(target), qPrintable(msgs().shown[0].text));
        QVERIFY(t.open(QIODevice::ReadOnly));
        QCOMPARE(t.readAll(), QByteArray("old"));
        t.close();
        msgs().pdfs.enqueue(link);
        msgs().choices.enqueue(0);
        kv::ui::exportPdf(Form1, window);
        QCOMPARE(msgs().shown.size(), 2);
        QVERIFY(QFileInfo(link).isSymLink());
        QVERIFY(squeezed(pdfPages(target).join(' ')).contains(QStringLiteral("1 2")));
    }

    // A name longer than the file system takes (256 bytes, 252 letters with
    // the ".pdf" the dialog adds, or 128 Cyrillic letters) is refused with
    // the reason and nothing is written.
    void tooLongANameIsRefused_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("says");
        QTest::newRow("256 bytes") << QString(256, QLatin1Char('a')) << "в нём 256";
        QTest::newRow("252 and .pdf") << QString(252, QLatin1Char('a')) + ".pdf"
                                      << "в нём 256 с расширением";
        QTest::newRow("128 Cyrillic letters")
            << QStringLiteral("ж").repeated(124) + QStringLiteral("ффф.pdf") << "в нём 258";
    }
    void tooLongANameIsRefused() {
        QFETCH(QString, name);
        QFETCH(QString, says);
        Form1->A1Click();
        const QStringList before = QDir(dir_.path()).entryList(QDir::Files);
        msgs().pdfs.enqueue(dir_.filePath(name));
        item("PdfItem")->trigger();
        QCOMPARE(msgs().shown.size(), 1);
        QCOMPARE(msgs().shown.first().kind, kvtest::Shown::Error);
        QVERIFY2(msgs().texts().first().contains(says), qPrintable(msgs().texts().first()));
        QCOMPARE(QDir(dir_.path()).entryList(QDir::Files), before);
    }

    // The dialog itself: with such a name typed it stays open and says why
    // (Qt's own dialog stays open without a word).
    void theSaveDialogSaysWhyItKeepsAName() {
        kv::ui::setMessages(nullptr);
        kv::ui::Messages& real = kv::ui::messages();
        kv::ui::setMessages(&msgs());
        fx->watchdog.expectModal(25);
        bool stayedOpen = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr) {
                return;
            }
            dialog->setDirectory(dir_.path());
            // The dialog adds ".pdf": 256 bytes.
            dialog->selectFile(QString(252, QLatin1Char('a')));
            static_cast<QDialog*>(dialog)->accept();
            stayedOpen = dialog->isVisible();
            dialog->reject();
        });
        const auto chosen = real.savePdf(Form1, QStringLiteral("Экспорт в PDF"));
        QVERIFY(!chosen.has_value());
        QVERIFY(stayedOpen);
        QCOMPARE(msgs().shown.size(), 1);
        QVERIFY2(msgs().texts().first().contains(QStringLiteral("в нём 256 с расширением")),
                 qPrintable(msgs().texts().first()));
    }

    // The two items follow the window in front: every child window of the
    // frame prints.
    void itemsFollowTheWindowInFront() {
        for (QWidget* w : std::initializer_list<QWidget*>{Form4, Form5, Form6, Form8}) {
            kv::ui::bringToFront(w);
            QVERIFY(kv::ui::printableInFront(Form1->mdiArea()) != nullptr);
            QVERIFY(item("PdfItem")->isEnabled());
            QVERIFY(item("PrintItem")->isEnabled());
        }
        QCOMPARE(item("PrintItem")->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
    }
};

KV_TEST_MAIN(TestPrinting)
#include "test_printing.moc"
