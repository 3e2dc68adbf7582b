// Matrices in and out of the windows: the copy forms of the views and the
// editor on the offscreen clipboard, paste into an editor, files dropped on
// the main window or named on the command line.

#include "shelltest.h"

#include "ui/application.h"
#include "ui/clipboard.h"
#include "ui/commandline.h"

#include "core/exchange.h"
#include "files/filename.h"
#include "files/matrixfile.h"
#include "support/core_matrices.h"

#include <QAction>
#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>

Q_DECLARE_METATYPE(kv::TMatrix)

using kvtest::EditorState;
using kvtest::elements;
using kvtest::MatrixOf;
using kvtest::newEditor;
using kvtest::Shown;
using kvtest::shownText;

namespace {

// Full range, a negative and a zero: what a spreadsheet must get back digit
// for digit.
const kv::TMatrix Sample = MatrixOf({{1, -2, 30}, {INT_MIN, 0, INT_MAX}});
const QString SamplePlain = QStringLiteral("1\t-2\t30\n-2147483648\t0\t2147483647\n");
const QString SampleHtml =
    QStringLiteral("<table>\n"
                   "<tr><td>1</td><td>-2</td><td>30</td></tr>\n"
                   "<tr><td>-2147483648</td><td>0</td><td>2147483647</td></tr>\n"
                   "</table>\n");
const QString SampleLatex = QStringLiteral("\\[\n"
                                           "\\left(\\begin{array}{ccc}\n"
                                           "1 & -2 & 30 \\\\\n"
                                           "-2147483648 & 0 & 2147483647\n"
                                           "\\end{array}\\right)\n"
                                           "\\]\n");
const QString NoMatrix = QStringLiteral("Матрица не существует");

QClipboard* clipboard() {
    return QGuiApplication::clipboard();
}

// Something on the clipboard that a copy that copies nothing leaves there.
void putSentinel() {
    clipboard()->setText(QStringLiteral("sentinel"));
}

QPlainTextEdit* areaOf(QWidget* w) {
    if (auto* e = qobject_cast<TForm2*>(w)) {
        return kvtest::controls(e).RichEdit1;
    }
    return kvtest::controls(qobject_cast<TMatView*>(w)).RichEdit1;
}

// The texts of a context menu's items, without their shortcuts.
QStringList itemTexts(const QMenu& menu) {
    QStringList out;
    for (const QAction* a : menu.actions()) {
        if (!a->isSeparator()) {
            out.append(a->text().section(QLatin1Char('\t'), 0, 0));
        }
    }
    return out;
}

// The item of the text area's context menu with that text, triggered.
bool triggerMenuItem(QPlainTextEdit* area, const QString& text) {
    const std::unique_ptr<QMenu> menu(kv::ui::contextMenu(area, QPoint(4, 4)));
    for (QAction* a : menu->actions()) {
        if (a->text().section(QLatin1Char('\t'), 0, 0) == text) {
            a->trigger();
            return true;
        }
    }
    return false;
}

// The editors in the frame, by cell.
TForm2* editorOfCell(int cell) {
    for (QMdiSubWindow* sub : Form1->mdiArea()->subWindowList()) {
        if (auto* e = qobject_cast<TForm2*>(sub->widget()); e != nullptr && e->cell() == cell) {
            return e;
        }
    }
    return nullptr;
}

// A drag from a file manager: the files' URLs and their names as text.
std::unique_ptr<QMimeData> filesDrag(const QStringList& files) {
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString& f : files) {
        urls.append(QUrl::fromLocalFile(f));
    }
    data->setUrls(urls);
    data->setText(files.join(QLatin1Char('\n')));
    return data;
}

// Sends a drag that enters and drops on `target`; returns whether both were
// taken as a copy.
bool dragAndDrop(QWidget* target, const QMimeData* data) {
    const QPointF pos(target->width() / 2.0, target->height() / 2.0);
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(pos.toPoint(), actions, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted() || enter.dropAction() != Qt::CopyAction) {
        return false;
    }
    QDropEvent drop(pos, actions, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted() && drop.dropAction() == Qt::CopyAction;
}

} // namespace

class TestExchange : public kvtest::ProgramTest {
    Q_OBJECT

    kvtest::FakeMessages& msgs() const { return fx->msgs; }

    // An editor holding m as if typed.
    TForm2* editorWith(const kv::TMatrix& m) {
        TForm2* e = newEditor();
        kv::MatWork = m;
        if (m.exists()) {
            // A count of 0 would be refused by its field.
            kvtest::controls(e).Edit1->setText(QString::number(m.Rows));
            kvtest::controls(e).Edit2->setText(QString::number(m.Cols));
        }
        kv::MatWork = m;
        e->ShowMat();
        return e;
    }

    // The window named by `which` ("A", "B", "C" or "editor") showing m, its
    // text area with the focus.
    QWidget* showing(const QString& which, const kv::TMatrix& m) {
        QWidget* w = nullptr;
        if (which == QLatin1String("editor")) {
            w = editorWith(m);
        } else {
            TMatView* v = which == QLatin1String("A")   ? static_cast<TMatView*>(Form4)
                          : which == QLatin1String("B") ? static_cast<TMatView*>(Form5)
                                                        : static_cast<TMatView*>(Form6);
            v->slot() = m;
            v->ShowInFront();
            v->ShowMat();
            w = v;
        }
        focus(areaOf(w));
        return w;
    }

    static void focus(QWidget* w) {
        w->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), w);
    }

    static void pressCopy(QWidget* w) {
        QTest::keyClick(w, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    }
    static void pressPaste(QWidget* w) { QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier); }

    // The paste's result: the size fields, MatWork, the cell and the layout
    // all hold m, and nothing was said.
    void verifyHolds(TForm2* e, const kv::TMatrix& m) {
        QVERIFY(msgs().shown.isEmpty());
        QCOMPARE(kvtest::controls(e).Edit1->text(), QString::number(m.Rows));
        QCOMPARE(kvtest::controls(e).Edit2->text(), QString::number(m.Cols));
        QCOMPARE(int(kv::MatWork.Rows), int(m.Rows));
        QCOMPARE(int(kv::MatWork.Cols), int(m.Cols));
        QCOMPARE(elements(kv::MatWork), elements(m));
        QVERIFY(kv::MatCells[e->cell()] == kv::MatWork);
        QCOMPARE(shownText(e), kvtest::layout(m));
        QCOMPARE(e->panel()->text(), kvtest::maxMin(m));
    }

private slots:
    void copyTheWholeMatrix_data() {
        QTest::addColumn<QString>("which");
        for (const char* w : {"A", "B", "C", "editor"}) {
            QTest::newRow(w) << QString::fromLatin1(w);
        }
    }
    // Ctrl+Shift+C: text/plain and text/html in one clipboard entry; the
    // menu's second item: the LaTeX display alone, as plain text.
    void copyTheWholeMatrix() {
        QFETCH(QString, which);
        QWidget* w = showing(which, Sample);
        QPlainTextEdit* area = areaOf(w);

        pressCopy(area);
        const QMimeData* data = clipboard()->mimeData();
        QVERIFY(data != nullptr);
        QCOMPARE(data->text(), SamplePlain);
        QVERIFY(data->hasHtml());
        QCOMPARE(data->html(), SampleHtml);

        QVERIFY(triggerMenuItem(area, QStringLiteral("Копировать как LaTeX")));
        QCOMPARE(clipboard()->text(), SampleLatex);
        QVERIFY(!clipboard()->mimeData()->hasHtml());

        putSentinel();
        QVERIFY(triggerMenuItem(area, QStringLiteral("Копировать матрицу")));
        QCOMPARE(clipboard()->text(), SamplePlain);
        QCOMPARE(clipboard()->mimeData()->html(), SampleHtml);

        // The shortcut works wherever the focus is in the window.
        if (auto* e = qobject_cast<TForm2*>(w)) {
            putSentinel();
            focus(kvtest::controls(e).Button5);
            pressCopy(kvtest::controls(e).Button5);
            QCOMPARE(clipboard()->text(), SamplePlain);
        }
        QVERIFY(msgs().shown.isEmpty());
    }

    // The text areas keep their own items, and ours follow them.
    void contextMenus() {
        const QStringList own{QStringLiteral("&Копировать"), QStringLiteral("Выделить всё")};
        const QStringList copying{QStringLiteral("Копировать матрицу"),
                                  QStringLiteral("Копировать как LaTeX")};
        for (TMatView* v : {static_cast<TMatView*>(Form4), static_cast<TMatView*>(Form5),
                            static_cast<TMatView*>(Form6)}) {
            const std::unique_ptr<QMenu> menu(
                kv::ui::contextMenu(kvtest::controls(v).RichEdit1, QPoint(4, 4)));
            QCOMPARE(itemTexts(*menu), own + copying);
        }
        TForm2* e = newEditor();
        const std::unique_ptr<QMenu> menu(
            kv::ui::contextMenu(kvtest::controls(e).RichEdit1, QPoint(4, 4)));
        const QStringList editorOwn{QStringLiteral("Вставить матрицу"),
                                    QStringLiteral("Сгенерировать…")};
        QCOMPARE(itemTexts(*menu), own + copying + editorOwn);
        QCOMPARE(kvtest::controls(e).RichEdit1->contextMenuPolicy(), Qt::CustomContextMenu);
    }

    void copyOfNoMatrix_data() { copyTheWholeMatrix_data(); }
    // Nothing copied, the clipboard as it was, the plain message.
    void copyOfNoMatrix() {
        QFETCH(QString, which);
        kv::TMatrix none = Sample;
        none.Rows = 0;
        QWidget* w = showing(which, none);
        putSentinel();
        pressCopy(areaOf(w));
        QVERIFY(triggerMenuItem(areaOf(w), QStringLiteral("Копировать как LaTeX")));
        QCOMPARE(clipboard()->text(), QStringLiteral("sentinel"));
        QCOMPARE(msgs().texts(), (QStringList{NoMatrix, NoMatrix}));
        for (const Shown& s : msgs().shown) {
            QCOMPARE(s.kind, Shown::Plain);
            QCOMPARE(s.owner, w);
        }
    }

    // Ctrl+C copies the selection of the text area, as before.
    void ctrlCCopiesTheSelection() {
        for (const char* which : {"A", "editor"}) {
            QWidget* w = showing(QString::fromLatin1(which), Sample);
            QPlainTextEdit* area = areaOf(w);
            QTextCursor c = area->textCursor();
            c.movePosition(QTextCursor::Start);
            c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            area->setTextCursor(c);
            QTest::keyClick(area, Qt::Key_C, Qt::ControlModifier);
            QCOMPARE(clipboard()->text(), kvtest::layout(Sample).section(QLatin1Char('\n'), 0, 0));
        }
        QVERIFY(msgs().shown.isEmpty());
    }

    void pasteAcceptedForms_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<kv::TMatrix>("expected");
        const kv::TMatrix k22 = MatrixOf({{1, 2}, {3, 4}});
        QTest::newRow("spreadsheet, CRLF")
            << QStringLiteral("1\t2\t3\r\n4\t5\t6\r\n") << MatrixOf({{1, 2, 3}, {4, 5, 6}});
        QTest::newRow("spreadsheet, trailing tab") << QStringLiteral("1\t2\t\r\n3\t4\t\r\n") << k22;
        QTest::newRow("blanks, blank lines at the ends")
            << QStringLiteral("\n  1   2 \n 3 4\n\n") << k22;
        QTest::newRow("commas") << QStringLiteral("1, 2\n3, 4") << k22;
        QTest::newRow("CR only") << QStringLiteral("1 2\r3 4") << k22;
        QTest::newRow("brackets, rows by ;") << QStringLiteral("[1 2; 3 4]") << k22;
        QTest::newRow("LaTeX pmatrix")
            << QStringLiteral("\\begin{pmatrix}\n1 & 2 \\\\\n3 & 4\n\\end{pmatrix}\n") << k22;
        QTest::newRow("LaTeX bmatrix in $")
            << QStringLiteral("$\\begin{bmatrix} 1 & 2 \\\\ 3 & 4 \\end{bmatrix}$") << k22;
        QTest::newRow("HTML table")
            << QStringLiteral("<table><tr><td>1</td><td>2</td></tr><tr><td>3</td><td>4</td></tr>"
                              "</table>")
            << k22;
        QTest::newRow("one column") << QStringLiteral("7\n-8\n9\n") << MatrixOf({{7}, {-8}, {9}});
        QTest::newRow("full range")
            << QStringLiteral("2147483647\t-2147483648") << MatrixOf({{INT_MAX, INT_MIN}});
        QTest::newRow("Python list") << QStringLiteral("[[1, 2], [3, 4]]") << k22;
        QTest::newRow("NumPy print") << QStringLiteral("[[1 2]\n [3 4]]") << k22;
        QTest::newRow("NumPy repr") << QStringLiteral("array([[1, 2], [3, 4]])") << k22;
        QTest::newRow("computer-algebra list") << QStringLiteral("{{1,2},{3,4}}") << k22;
        QTest::newRow("LaTeX array in \\left( \\right)")
            << QStringLiteral("\\left(\\begin{array}{cc}1&2\\\\3&4\\end{array}\\right)") << k22;
        QTest::newRow("LaTeX array with a bar")
            << QStringLiteral("\\left(\\begin{array}{c|c}1&2\\\\3&4\\end{array}\\right)") << k22;
        QTest::newRow("minus sign and dashes")
            << QStringLiteral("\u22121 \u20122\n\u20133 \u20154") << MatrixOf({{-1, -2}, {-3, -4}});
        QTest::newRow("a view's text, no blank before a minus")
            << QStringLiteral(" 999-999\n-999 999\n") << MatrixOf({{999, -999}, {-999, 999}});
    }
    // Ctrl+V in the text area: the block becomes the editor's matrix.
    void pasteAcceptedForms() {
        QFETCH(QString, text);
        QFETCH(kv::TMatrix, expected);
        TForm2* e = editorWith(kvtest::Marked(4, 5));
        focus(kvtest::controls(e).RichEdit1);
        clipboard()->setText(text);
        pressPaste(kvtest::controls(e).RichEdit1);
        verifyHolds(e, expected);
    }

    // The menu item does the same, and Ctrl+V works from a button too; in a
    // field Ctrl+V pastes text into the field.
    void pasteFromTheMenuAButtonAndAField() {
        TForm2* e = editorWith(MatrixOf({{9}}));
        clipboard()->setText(QStringLiteral("1 2\n3 4\n"));
        QVERIFY(triggerMenuItem(kvtest::controls(e).RichEdit1, QStringLiteral("Вставить матрицу")));
        verifyHolds(e, MatrixOf({{1, 2}, {3, 4}}));

        clipboard()->setText(QStringLiteral("5 6 7"));
        focus(kvtest::controls(e).Button3);
        pressPaste(kvtest::controls(e).Button3);
        verifyHolds(e, MatrixOf({{5, 6, 7}}));

        clipboard()->setText(QStringLiteral("42"));
        QLineEdit* value = kvtest::controls(e).Edit5;
        kvtest::controls(e).Edit3->setText(QStringLiteral("1"));
        kvtest::controls(e).Edit4->setText(QStringLiteral("2"));
        focus(value);
        value->selectAll();
        pressPaste(value);
        QCOMPARE(value->text(), QStringLiteral("42"));
        // The value field's own rule wrote the element; the size stayed.
        QCOMPARE(elements(kv::MatWork), elements(MatrixOf({{5, 42, 7}})));
        QVERIFY(msgs().shown.isEmpty());
    }

    void pasteRefusals_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("refusal");
        QString rows101;
        for (int r = 0; r < 101; ++r) {
            rows101 += QStringLiteral("1\n");
        }
        QTest::newRow("empty") << QString() << QStringLiteral("В буфере обмена нет матрицы");
        QTest::newRow("blanks") << QStringLiteral(" \n\t\n") << "В буфере обмена нет матрицы";
        QTest::newRow("not an integer")
            << QStringLiteral("1\t2\n3\t1.5\n") << "Строка 2, столбец 2: «1.5» — не целое число";
        QTest::newRow("ragged rows")
            << QStringLiteral("1 2 3\n4 5 6\n7 8 9\n1 2")
            << "Строки разной длины: в строке 4 — 2 элемента, а в первой — 3";
        QTest::newRow("101 rows") << rows101 << QStringLiteral("Больше 100 строк");
        QTest::newRow("101 columns")
            << QStringLiteral("0 ").repeated(101)
            << QStringLiteral("Больше 100 столбцов: в строке 1 — 101 элемент");
        QTest::newRow("empty cell")
            << QStringLiteral("1,,2") << QStringLiteral("Строка 1, столбец 2: пустой элемент");
        QTest::newRow("out of range") << QStringLiteral("1 2147483648")
                                      << QStringLiteral("Строка 1, столбец 2: «2147483648» — вне "
                                                        "диапазона от -2147483648 до 2147483647");
        QTest::newRow("NUL in a cell")
            << QString::fromUtf8("1\0002", 3)
            << QStringLiteral("Строка 1, столбец 1: «1\u24002» — не целое число");
    }
    // A bad block changes nothing and says what is wrong, in the error box.
    void pasteRefusals() {
        QFETCH(QString, text);
        QFETCH(QString, refusal);
        TForm2* e = editorWith(Sample);
        const EditorState before = EditorState::of(e);
        clipboard()->setText(text);
        focus(kvtest::controls(e).RichEdit1);
        pressPaste(kvtest::controls(e).RichEdit1);
        QCOMPARE(msgs().texts(), QStringList{refusal});
        QCOMPARE(msgs().shown.first().kind, Shown::Error);
        // Pasting is the program's own addition: its messages speak Russian.
        QCOMPARE(msgs().shown.first().caption, QStringLiteral("Ошибка"));
        QCOMPARE(msgs().shown.first().owner, e);
        QVERIFY(EditorState::of(e) == before);
    }

    // After a paste the value field shows the pasted matrix's element at
    // the position the element fields name; without one it is left alone.
    void pasteShowsThePastedElement() {
        TForm2* e = editorWith(MatrixOf({{7, 7}, {7, 7}}));
        const auto c = kvtest::controls(e);
        c.Edit3->setText(QStringLiteral("2"));
        c.Edit4->setText(QStringLiteral("1"));
        QCOMPARE(c.Edit5->text(), QStringLiteral("7"));
        clipboard()->setText(QStringLiteral("1 2\n3 4"));
        focus(c.RichEdit1);
        pressPaste(c.RichEdit1);
        verifyHolds(e, MatrixOf({{1, 2}, {3, 4}}));
        QCOMPARE(c.Edit3->text(), QStringLiteral("2"));
        QCOMPARE(c.Edit4->text(), QStringLiteral("1"));
        QCOMPARE(c.Edit5->text(), QStringLiteral("3"));

        // A position outside the pasted size shows what the grid holds there.
        c.Edit3->setText(QStringLiteral("3"));
        clipboard()->setText(QStringLiteral("5"));
        pressPaste(c.RichEdit1);
        verifyHolds(e, MatrixOf({{5}}));
        QCOMPARE(c.Edit5->text(), QStringLiteral("0"));

        c.Edit4->clear(); // its rule says the field is malformed
        c.Edit5->setText(QStringLiteral("9"));
        msgs().clear();
        clipboard()->setText(QStringLiteral("6 6"));
        pressPaste(c.RichEdit1);
        verifyHolds(e, MatrixOf({{6, 6}}));
        QCOMPARE(c.Edit5->text(), QStringLiteral("9"));
    }

    void roundTrip_data() {
        QTest::addColumn<kv::TMatrix>("m");
        QTest::addColumn<QString>("from");
        std::mt19937 rng(20261220);
        QTest::newRow("1 x 1, minimum") << MatrixOf({{INT_MIN}}) << "editor";
        QTest::newRow("sample from A") << Sample << "A";
        QTest::newRow("1 x 100") << kvtest::RandomMatrix(1, 100, rng) << "editor";
        QTest::newRow("100 x 1 from C") << kvtest::RandomMatrix(100, 1, rng) << "C";
        QTest::newRow("100 x 100") << kvtest::RandomMatrix(100, 100, rng) << "editor";
        QTest::newRow("7 x 3 of small values") << MatrixOf({{0, -1, 1},
                                                            {9, -9, 10},
                                                            {-10, 99, -99},
                                                            {100, -100, 0},
                                                            {32767, -32767, 32768},
                                                            {-32768, 65536, -65536},
                                                            {1, 1, 1}})
                                               << "B";
        QTest::newRow("equal magnitudes, touching")
            << MatrixOf({{999, -999, 999}, {-999, -999, 999}}) << "A";
        QTest::newRow("minimum beside small values")
            << MatrixOf({{5, INT_MIN, -1}, {INT_MIN, INT_MIN, 0}}) << "C";
    }
    // Every form Copy makes pastes back to the same matrix: the plain text,
    // the HTML a word processor would hand back, the LaTeX, and the text
    // area's own text (Ctrl+A, Ctrl+C).
    void roundTrip() {
        QFETCH(kv::TMatrix, m);
        QFETCH(QString, from);
        QWidget* source = showing(from, m);
        for (const char* form : {"plain", "html", "latex", "view"}) {
            msgs().clear();
            if (QLatin1String(form) == QLatin1String("latex")) {
                QVERIFY(triggerMenuItem(areaOf(source), QStringLiteral("Копировать как LaTeX")));
            } else if (QLatin1String(form) == QLatin1String("view")) {
                focus(areaOf(source));
                QTest::keyClick(areaOf(source), Qt::Key_A, Qt::ControlModifier);
                QTest::keyClick(areaOf(source), Qt::Key_C, Qt::ControlModifier);
                QCOMPARE(clipboard()->text(), kvtest::layout(m));
            } else {
                QVERIFY(triggerMenuItem(areaOf(source), QStringLiteral("Копировать матрицу")));
            }
            if (QLatin1String(form) == QLatin1String("html")) {
                clipboard()->setText(clipboard()->mimeData()->html());
            }
            TForm2* target = editorWith(MatrixOf({{5}}));
            QVERIFY(triggerMenuItem(kvtest::controls(target).RichEdit1,
                                    QStringLiteral("Вставить матрицу")));
            verifyHolds(target, m);
            if (auto* e = qobject_cast<TForm2*>(source)) {
                // The source editor is no longer the active one: it copies
                // its own cell.
                QVERIFY(TForm2::owner() != e);
                QCOMPARE(elements(e->matrix()), elements(m));
            }
        }
    }

    // Two files dropped on the main window: two new editors with the next
    // cells, each with its file, once the drop is over.
    void dropOfTwoFiles() {
        QTemporaryDir dir;
        const QString a = dir.filePath(QStringLiteral("a.kv"));
        const QString b = dir.filePath(QStringLiteral("b.kv"));
        const kv::TMatrix ma = MatrixOf({{1, 2}, {3, 4}});
        const kv::TMatrix mb = MatrixOf({{-5, 6, 7}});
        QVERIFY(!kv::WriteMatrixFile(a.toStdString(), ma));
        QVERIFY(!kv::WriteMatrixFile(b.toStdString(), mb));
        newEditor();
        const int before = kv::EditorCount;

        const auto data = filesDrag({a, b});
        QVERIFY(dragAndDrop(Form1, data.get()));
        QCOMPARE(kv::EditorCount, before);
        QTRY_COMPARE(kv::EditorCount, before + 2);
        TForm2* first = editorOfCell(before + 1);
        TForm2* second = editorOfCell(before + 2);
        QVERIFY(first != nullptr && second != nullptr);
        QCOMPARE(elements(kv::MatCells[first->cell()]), elements(ma));
        QCOMPARE(TForm2::owner(), second);
        QCOMPARE(elements(kv::MatWork), elements(mb));
        QCOMPARE(kvtest::controls(second).Edit2->text(), QStringLiteral("3"));
        QCOMPARE(shownText(second), kvtest::layout(mb));
        QVERIFY(msgs().shown.isEmpty());
    }

    // A file dropped on a field or a text area is still a file to open; a bad
    // one says so in its editor; text and web addresses are no files.
    void dropOnChildrenAndWhatIsNoFile() {
        QTemporaryDir dir;
        const QString a = dir.filePath(QStringLiteral("a.kv"));
        QVERIFY(!kv::WriteMatrixFile(a.toStdString(), MatrixOf({{8}})));
        TForm2* e = newEditor();
        const QString value = kvtest::controls(e).Edit5->text();
        const int before = kv::EditorCount;

        QVERIFY(dragAndDrop(kvtest::controls(e).Edit5, filesDrag({a}).get()));
        QVERIFY(dragAndDrop(kvtest::controls(Form4).RichEdit1,
                            filesDrag({dir.filePath(QStringLiteral("none.kv"))}).get()));
        QTRY_COMPARE(kv::EditorCount, before + 2);
        QCOMPARE(kvtest::controls(e).Edit5->text(), value);
        QCOMPARE(elements(kv::MatCells[before + 1]), elements(MatrixOf({{8}})));
        QCOMPARE(msgs().texts(), QStringList{QStringLiteral("Файла нет!")});
        QCOMPARE(msgs().shown.first().owner, editorOfCell(before + 2));

        QMimeData text;
        text.setText(QStringLiteral("1 2 3"));
        QVERIFY(!dragAndDrop(Form1, &text));
        QMimeData web;
        web.setUrls({QUrl(QStringLiteral("https://example.org/m.kv"))});
        QVERIFY(!dragAndDrop(Form1, &web));
        QCoreApplication::processEvents();
        QCOMPARE(kv::EditorCount, before + 2);
    }

    // A name that is not UTF-8 reaches the file as its bytes, dropped (the
    // file manager escapes such bytes as %XX) and on the command line (main
    // hands each argument over as DisplayName of its bytes).
    void namesThatAreNotUtf8() {
        QTemporaryDir dir;
        const std::string file = kv::NativeName(dir.path()) + "/m\xff\xfe.kv";
        {
            std::ofstream out(std::filesystem::path(file), std::ios::binary);
            out << std::string("\x01\x02\x04\x80\xfe\x7f", 6);
            QVERIFY(out.good());
        }
        const QUrl url =
            QUrl::fromEncoded("file://" + QByteArray::fromStdString(file).toPercentEncoding("/"));
        QVERIFY(url.isLocalFile());
        QMimeData data;
        data.setUrls({url});
        QVERIFY(dragAndDrop(Form1, &data));
        QTRY_COMPARE(kv::EditorCount, 1);
        QVERIFY(msgs().shown.isEmpty());
        QCOMPARE(elements(kv::MatWork), (QList<QList<int>>{{5, -1}}));

        kv::ui::openFiles(
            kv::ui::readCommandLine({"kvilon", QByteArray::fromStdString(file)}).files);
        QCOMPARE(kv::EditorCount, 2);
        QVERIFY(msgs().shown.isEmpty());
        QCOMPARE(elements(kv::MatWork), (QList<QList<int>>{{5, -1}}));
        QCOMPARE(kv::OpenFileName, file);
    }

    // The bound of 300 editors: the refusal once, the rest not opened.
    void dropBeyondTheLastEditor() {
        QTemporaryDir dir;
        QStringList files;
        for (const char* n : {"a.kv", "b.kv", "c.kv"}) {
            files.append(dir.filePath(QLatin1String(n)));
            QVERIFY(!kv::WriteMatrixFile(files.constLast().toStdString(), MatrixOf({{1}})));
        }
        kv::EditorCount = kv::CellCount - 1;
        QVERIFY(dragAndDrop(Form1, filesDrag(files).get()));
        QTRY_COMPARE(msgs().shown.size(), 1);
        QCOMPARE(kv::EditorCount, kv::CellCount);
        QCOMPARE(msgs().shown.first().kind, Shown::Warning);
        QCOMPARE(msgs().shown.first().caption, QStringLiteral("Предупреждение"));
        QCOMPARE(msgs().shown.first().text, QString::fromUtf8(kv::TooManyEditorsText));
        QVERIFY(editorOfCell(kv::CellCount) != nullptr);
    }

    // `kvilon FILE…`: each file in a new editor, a missing one saying so in
    // its own.
    void commandLineFilesOpen() {
        QTemporaryDir dir;
        const QString a = dir.filePath(QStringLiteral("матрица.kv"));
        QVERIFY(!kv::WriteMatrixFile(a.toStdString(), MatrixOf({{3, 4}})));
        const QString missing = dir.filePath(QStringLiteral("нет.kv"));
        kv::ui::openFiles(kv::ui::readCommandLine({"kvilon", a.toUtf8(), missing.toUtf8()}).files);
        QCOMPARE(kv::EditorCount, 2);
        QCOMPARE(elements(kv::MatCells[1]), elements(MatrixOf({{3, 4}})));
        QCOMPARE(msgs().texts(), QStringList{QStringLiteral("Файла нет!")});
        QCOMPARE(msgs().shown.first().owner, editorOfCell(2));
        QCOMPARE(QString::fromStdString(kv::OpenFileName), missing);

        kv::ui::openFiles(kv::ui::readCommandLine({"kvilon"}).files);
        QCOMPARE(kv::EditorCount, 2);
    }
};

KV_TEST_MAIN(TestExchange)
#include "test_exchange.moc"
