// The matrix editor: its field rules, its commands and the hand-over of the
// shared working matrix between editors.

#include "shelltest.h"

#include "ui/Unit4.h"
#include "ui/Unit5.h"
#include "ui/matview.h"

#include "core/layout.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

using kvtest::elements;
using kvtest::MatrixOf;
using kvtest::newEditor;
using kvtest::retype;
using kvtest::Shown;
using kvtest::shownText;

namespace {

// The row texts serve both the size field Edit1 and the index field Edit3, and the column texts
// both Edit2 and Edit4. The refusal table below therefore expects the same message for field 1 as
// for field 3. A row or column number is good from 1 to 100.
const QString RowsMalformed = QStringLiteral("Значение i (строка) введено с ошибкой");
const QString RowsBelow = QStringLiteral("Значение i (строка) должно быть больше 0");
const QString RowsAbove = QStringLiteral("Значение i (строка) не должно превосходить 100");
const QString ColsMalformed = QStringLiteral("Значение j (столбец) введено с ошибкой");
const QString ColsBelow = QStringLiteral("Значение j (столбец) должно быть больше 0");
const QString ColsAbove = QStringLiteral("Значение j (столбец) не должно превосходить 100");
const QString ValueMalformed = QStringLiteral("Значение элемента задано с ошибкой");
const QString NoMatrix = QStringLiteral("Матрица не существует");
// The caption of a refused inverse. The question asked before a possible inverse has a caption of
// its own, so a test can tell the two boxes apart.
const QString InverseCaption = QStringLiteral("Ошибка расчета обратной матрицы");

// Gives Edit1 to Edit5 by their number, counted from 1 as in the controls' names: 1 and 2 are the
// size, 3 and 4 the element's row and column, 5 its value. The number is not checked, so a data
// row must keep to 1..5 or the array is read out of bounds.
QLineEdit* field(TForm2* e, int n) {
    QLineEdit* fields[] = {kvtest::controls(e).Edit1, kvtest::controls(e).Edit2,
                           kvtest::controls(e).Edit3, kvtest::controls(e).Edit4,
                           kvtest::controls(e).Edit5};
    return fields[n - 1];
}

// Types a whole matrix through the size and element fields.
void typeMatrix(TForm2* e, const kv::TMatrix& m) {
    // A changed text runs the editor's field rule at once, so the matrix has its size before the
    // first element is typed. Values the rules refuse, such as 0 rows, cannot be set up this way;
    // inverseRefusals fills the record by hand for that reason.
    kvtest::controls(e).Edit1->setText(QString::number(m.Rows));
    kvtest::controls(e).Edit2->setText(QString::number(m.Cols));
    for (int r = 1; r <= m.Rows; ++r) {
        for (int c = 1; c <= m.Cols; ++c) {
            kvtest::controls(e).Edit3->setText(QString::number(r));
            kvtest::controls(e).Edit4->setText(QString::number(c));
            // Naming the element has already loaded its present value into Edit5, so typing an
            // equal value is no change and the matrix keeps what it had. After the loops the
            // fields stand on the last element, (2, 2) for a 2 x 2 matrix, and several tests go on
            // from there.
            kvtest::controls(e).Edit5->setText(QString::number(m.at(r, c)));
        }
    }
}

// Records like FakeMessages and, at each box, what the editor's text area held.
class SnapshotMessages final : public kv::ui::Messages {
public:
    // Keeps a reference, so the wrapped recorder must outlive this object. Since calls are passed
    // on to it, a test still queues its answers in msgs() and reads the record there.
    explicit SnapshotMessages(kvtest::FakeMessages& inner) : inner_(inner) {}
    // Set by the test once its editor exists. While it is null, a box is recorded with an empty
    // text, so textAtBox still gets one entry for each box, in the order they came.
    TForm2* editor = nullptr;
    QStringList textAtBox;

    void warning(QWidget* p, const QString& c, const QString& t) override {
        inner_.warning(p, c, t);
    }
    void error(QWidget* p, const QString& c, const QString& t) override { inner_.error(p, c, t); }
    void plain(QWidget* p, const QString& t) override { inner_.plain(p, t); }
    // The text is read before the call is passed on, so the entry shows what stood on the screen
    // as the box came up, before the editor could act on the answer.
    kv::ui::Answer box(QWidget* o, const QString& t, const QString& c, kv::ui::Buttons b) override {
        textAtBox.append(editor != nullptr ? shownText(editor) : QString());
        return inner_.box(o, t, c, b);
    }
    void appError(const QString& t) override { inner_.appError(t); }
    std::optional<QString> openFile(QWidget* p, const QString& t, const QString& f) override {
        return inner_.openFile(p, t, f);
    }
    std::optional<QString> saveFile(QWidget* p, const QString& t, const QString& f) override {
        return inner_.saveFile(p, t, f);
    }
    std::optional<QString> savePdf(QWidget* p, const QString& t) override {
        return inner_.savePdf(p, t);
    }
    bool print(QWidget* p, QPrinter& printer) override { return inner_.print(p, printer); }

private:
    kvtest::FakeMessages& inner_;
};

} // namespace

// The tests share the program's globals: MatWork, the matrix being edited, MatA and MatB, and
// MatCells, where an editor's matrix waits while another window is active. They count on a fresh
// program for each test: the first editor is expected in cell 1 and A and B are expected empty
// until a test fills them.
class TestEditor : public kvtest::ProgramTest {
    Q_OBJECT

    QMdiArea* area() const { return Form1->mdiArea(); }
    // The fixture's recorder. A test puts answers and file names in its queues before the click
    // that needs them, and afterwards reads what was shown; clear() drops the messages of the
    // set-up, so that a later comparison covers one action.
    kvtest::FakeMessages& msgs() const { return fx->msgs; }

private slots:
    void newEditorLooksAsDesigned() {
        TForm2* e = newEditor();
        QCOMPARE(e->windowTitle(), QStringLiteral("Редактор матриц"));
        QCOMPARE(e->size(), QSize(568, 387));
        QCOMPARE(e->subWindow()->widget(), e);
        QVERIFY(!(e->subWindow()->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(e->subWindow()->windowFlags() & Qt::WindowMinimizeButtonHint);
        // Equal minimum and maximum sizes hold the window at one size, whatever the mouse does at
        // its frame.
        QCOMPARE(e->subWindow()->minimumSize(), e->subWindow()->maximumSize());
        // Not resizable by the system menu either.
        QVERIFY(e->subWindow()->windowFlags() & Qt::MSWindowsFixedSizeDialogHint);
        QCOMPARE(area()->activeSubWindow(), e->subWindow());
        // This also gives the check on Edit9 below its meaning: a child of a hidden window counts
        // as not visible, so the editor itself must be on screen first.
        QVERIFY(e->isVisible());
        for (QLineEdit* f :
             {kvtest::controls(e).Edit1, kvtest::controls(e).Edit2, kvtest::controls(e).Edit3,
              kvtest::controls(e).Edit4, kvtest::controls(e).Edit5, kvtest::controls(e).Edit6,
              kvtest::controls(e).Edit7, kvtest::controls(e).Edit8}) {
            QVERIFY2(f->text().isEmpty(), qPrintable(f->objectName()));
        }
        QVERIFY(shownText(e).isEmpty());
        QVERIFY(e->panel()->text().isEmpty());
        QVERIFY(kvtest::controls(e).ModeRB0->isChecked());
        // Edit9 holds the editor's cell number as text, as cellNumbersAreNeverReused shows; the
        // user neither sees it nor can type in it.
        QVERIFY(!kvtest::controls(e).Edit9->isVisible() && !kvtest::controls(e).Edit9->isEnabled());
        QVERIFY(kvtest::controls(e).RichEdit1->isReadOnly());
        QCOMPARE(kvtest::controls(e).RichEdit1->lineWrapMode(), QPlainTextEdit::NoWrap);
        // The form's font is set in pixels. The font buttons later set a size in points, which is
        // why fontButtonsStopAtTwentyAndSeven reads pixelSize() for an untouched editor and
        // pointSize() for one whose button was pressed.
        QCOMPARE(kvtest::controls(e).RichEdit1->font().pixelSize(), 13);
        QCOMPARE(kvtest::controls(e).Button3->text(), QStringLiteral("A->"));
        QCOMPARE(kvtest::controls(e).Button6->toolTip(), QStringLiteral("Записать в Матрицу B"));
        QCOMPARE(kvtest::controls(e).Button8->toolTip(),
                 QStringLiteral("Расчитать обратную матрицу"));
        QCOMPARE(kvtest::controls(e).Button1->text(), QString(QChar(0x2B01)));
        QCOMPARE(kvtest::controls(e).Button2->text(), QString(QChar(0x2B02)));
        // A glyph the font lacks would be drawn as an empty box while text() still compared equal,
        // so the font itself is asked for the character.
        QVERIFY(QFontMetrics(kvtest::controls(e).Button8->font())
                    .inFont(kvtest::controls(e).Button8->text().at(0)));
        QVERIFY(QFontMetrics(kvtest::controls(e).Button1->font())
                    .inFont(kvtest::controls(e).Button1->text().at(0)));
        QVERIFY(!kvtest::controls(e).BitBtn1->icon().isNull());
        QVERIFY(!kvtest::controls(e).BitBtn2->icon().isNull());
        QCOMPARE(kvtest::controls(e).Edit1->geometry(), QRect(0, 0, 33, 22));
        QCOMPARE(kvtest::controls(e).Edit7->geometry(), QRect(96, 40, 225, 20));
        QCOMPARE(kvtest::controls(e).StatusBar1->geometry(), QRect(0, 361, 568, 26));
        QCOMPARE(kvtest::controls(e).RichEdit1->geometry(), QRect(8, 81, 553, 272));
    }

    // A matrix exists once both its sizes are above zero. With 3 rows typed and no columns the
    // editor shows the text for no matrix, and the second size brings up the zeros without any
    // message.
    void newEditorTypedToThreeByThreeShowsZeros() {
        TForm2* e = newEditor();
        retype(kvtest::controls(e).Edit1, QStringLiteral("3"));
        QCOMPARE(shownText(e), NoMatrix); // 3 rows, no columns yet
        retype(kvtest::controls(e).Edit2, QStringLiteral("3"));
        QCOMPARE(shownText(e), QStringLiteral(" 0 0 0\n 0 0 0\n 0 0 0\n"));
        QCOMPARE(e->panel()->text(), QStringLiteral("Max=0,Min=0"));
        QVERIFY(msgs().shown.isEmpty());
        QCOMPARE(kv::MatWork.Rows, 3);
        QCOMPARE(kv::MatWork.Cols, 3);
    }

    // The editor sets touching numbers apart as the views do.
    void touchingNumbersShadeEveryOtherColumn() {
        TForm2* e = newEditor();
        kv::MatWork = MatrixOf({{5, -5, 1}, {1, 2, 3}});
        // The matrix was put into MatWork directly and no field rule ran, so the editor has to be
        // told to lay it out.
        e->ShowMat();
        // Here a cell is two characters wide and -5 fills it, leaving no blank after the 5 before
        // it.
        QCOMPARE(shownText(e), QStringLiteral(" 5-5 1\n 1 2 3\n"));
        // One list of spans for each line of text. In " 5-5 1" the second column takes characters
        // 2 and 3, so its span runs from 2 up to, but not including, 4; columns 1 and 3 stay
        // plain.
        QCOMPARE(kvtest::controls(e).RichEdit1->columnBands(),
                 (std::vector<std::vector<kv::CellSpan>>{{{2, 4}}, {{2, 4}}}));
        // Down to 1 x 1 a single 5 is left. No numbers touch any more, and the bands of the
        // earlier layout must go with them.
        retype(kvtest::controls(e).Edit1, QStringLiteral("1"));
        retype(kvtest::controls(e).Edit2, QStringLiteral("1"));
        QVERIFY(kvtest::controls(e).RichEdit1->columnBands().empty());
    }

    // Every change of the text runs the rule: typing, clearing and set texts.
    void fieldRulesRefuse_data() {
        // The number of the field, as field() takes it. A row then gives the text to set and the
        // one message it must raise.
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("rows cleared") << 1 << QString() << RowsMalformed;
        QTest::newRow("rows lone minus") << 1 << QStringLiteral("-") << RowsMalformed;
        QTest::newRow("rows trailing blank") << 1 << QStringLiteral("3 ") << RowsMalformed;
        QTest::newRow("rows zero") << 1 << QStringLiteral("0") << RowsBelow;
        QTest::newRow("rows negative") << 1 << QStringLiteral("-4") << RowsBelow;
        QTest::newRow("rows 101") << 1 << QStringLiteral("101") << RowsAbove;
        QTest::newRow("cols trailing letter") << 2 << QStringLiteral("3x") << ColsMalformed;
        QTest::newRow("cols zero") << 2 << QStringLiteral("0") << ColsBelow;
        // 0x65 is 101. The message about the upper limit, not the one about a malformed number,
        // shows that the field read it as a number and then refused its range.
        QTest::newRow("cols hex 0x65") << 2 << QStringLiteral("0x65") << ColsAbove;
        QTest::newRow("i cleared") << 3 << QString() << RowsMalformed;
        QTest::newRow("i zero") << 3 << QStringLiteral("0") << RowsBelow;
        QTest::newRow("i 101") << 3 << QStringLiteral("101") << RowsAbove;
        QTest::newRow("j cleared") << 4 << QString() << ColsMalformed;
        QTest::newRow("j zero") << 4 << QStringLiteral("0") << ColsBelow;
        QTest::newRow("j 200") << 4 << QStringLiteral("200") << ColsAbove;
        QTest::newRow("value cleared") << 5 << QString() << ValueMalformed;
        QTest::newRow("value 1.5") << 5 << QStringLiteral("1.5") << ValueMalformed;
    }
    void fieldRulesRefuse() {
        QFETCH(int, n);
        QFETCH(QString, text);
        QFETCH(QString, message);
        TForm2* e = newEditor();
        // A 2 x 2 matrix with its (1, 1) element 5 and the element fields on it.
        typeMatrix(e, MatrixOf({{5, 0}, {0, 0}}));
        // typeMatrix left the fields on (2, 2). Going back to (1, 1) loads its 5 into Edit5, which
        // gives the value field a known text to start from.
        kvtest::controls(e).Edit3->setText(QStringLiteral("1"));
        kvtest::controls(e).Edit4->setText(QStringLiteral("1"));
        QCOMPARE(kvtest::controls(e).Edit5->text(), QStringLiteral("5"));
        msgs().clear();

        QLineEdit* f = field(e, n);
        // A valid 7 comes first, so that the refused text is a real change and meets a matrix the
        // same field has just accepted.
        f->setText(QStringLiteral("7"));
        msgs().clear();
        // Taken after the 7, as that text may change the record itself: in field 1 it makes 7
        // rows, in field 5 it makes element (1, 1) a 7. What follows is compared with this state,
        // not with the typed matrix.
        const kv::TMatrix afterSeven = kv::MatWork;
        f->setText(text);
        QCOMPARE(msgs().texts(), QStringList{message});
        QCOMPARE(msgs().shown.first().kind, Shown::Error);
        QCOMPARE(msgs().shown.first().owner, e);
        QCOMPARE(f->text(), text); // the field keeps what was typed
        // The whole record is compared, so a refused text may change neither the size nor an
        // element, even one outside the 2 x 2 part on screen.
        QVERIFY(kv::MatWork == afterSeven);

        // The same text again is no change and runs nothing.
        f->setText(text);
        QCOMPARE(msgs().shown.size(), 1);
    }

    void clearingTheRowsFieldComplainsAtOnce() {
        TForm2* e = newEditor();
        retype(kvtest::controls(e).Edit1, QStringLiteral("3"));
        retype(kvtest::controls(e).Edit2, QStringLiteral("3"));
        kvtest::controls(e).Edit1->setFocus();
        // One Backspace empties the field, since it held the single character 3. The rule runs on
        // this halfway state too, so replacing a number by hand costs one message.
        QTest::keyClick(kvtest::controls(e).Edit1, Qt::Key_Backspace);
        QCOMPARE(msgs().texts(), QStringList{RowsMalformed});
        // The refused empty text leaves the last good size in force: the field is blank while the
        // matrix still has 3 rows. Typing 2 brings the two together again.
        QCOMPARE(kv::MatWork.Rows, 3);
        QTest::keyClicks(kvtest::controls(e).Edit1, QStringLiteral("2"));
        QCOMPARE(kv::MatWork.Rows, 2);
        QCOMPARE(shownText(e), QStringLiteral(" 0 0 0\n 0 0 0\n"));
    }

    // The size fields change how much of the record counts, not the elements in it. Row 3 stays
    // stored while 2 rows are shown, and returns as 7 8 9 once the size is 3 again.
    void shrinkAndGrowBringsTheRowBack() {
        TForm2* e = newEditor();
        typeMatrix(e, MatrixOf({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}));
        kvtest::controls(e).Edit1->setText(QStringLiteral("2"));
        QCOMPARE(shownText(e), QStringLiteral(" 1 2 3\n 4 5 6\n"));
        // The largest and smallest values cover the visible part: the hidden 9 does not count, so
        // the maximum is 6.
        QCOMPARE(e->panel()->text(), QStringLiteral("Max=6,Min=1"));
        kvtest::controls(e).Edit1->setText(QStringLiteral("3"));
        QCOMPARE(shownText(e), QStringLiteral(" 1 2 3\n 4 5 6\n 7 8 9\n"));
        QVERIFY(msgs().shown.isEmpty());
    }

    // An element may be written beyond the present size. In a 3 x 3 matrix the 9 goes to (5, 7) of
    // the record without changing the size, the text or raising a message; it comes into sight
    // when the matrix is made 5 x 7.
    void elementWrittenOutsideTheSizeShowsAfterGrowing() {
        TForm2* e = newEditor();
        typeMatrix(e, MatrixOf({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}));
        const QString small = shownText(e);
        kvtest::controls(e).Edit3->setText(QStringLiteral("5"));
        kvtest::controls(e).Edit4->setText(QStringLiteral("7"));
        QCOMPARE(kvtest::controls(e).Edit5->text(), QStringLiteral("0"));
        kvtest::controls(e).Edit5->setText(QStringLiteral("9"));
        QCOMPARE(kv::MatWork.at(5, 7), 9);
        QCOMPARE(kv::MatWork.Rows, 3);
        QCOMPARE(shownText(e), small);
        kvtest::controls(e).Edit1->setText(QStringLiteral("5"));
        kvtest::controls(e).Edit2->setText(QStringLiteral("7"));
        const QStringList lines = shownText(e).split(QLatin1Char('\n'));
        // Index 4 is the fifth line, and the 9 stands last in it as the seventh of seven columns.
        QCOMPARE(lines.at(4), QStringLiteral(" 0 0 0 0 0 0 9"));
        QCOMPARE(e->panel()->text(), QStringLiteral("Max=9,Min=0"));
        QVERIFY(msgs().shown.isEmpty());
    }

    // The element fields read the element they name; a value set by them
    // runs the value rule, which writes the same value back.
    void elementFieldsReadTheElement() {
        TForm2* e = newEditor();
        typeMatrix(e, MatrixOf({{1, 2}, {3, -4}}));
        kvtest::controls(e).Edit3->setText(QStringLiteral("2"));
        QCOMPARE(kvtest::controls(e).Edit5->text(), QStringLiteral("-4"));
        // Changing either index field reads the element anew, so with row 2 still set this shows
        // element (2, 1), the 3.
        kvtest::controls(e).Edit4->setText(QStringLiteral("1"));
        QCOMPARE(kvtest::controls(e).Edit5->text(), QStringLiteral("3"));
        // A malformed partner field stops the read in silence.
        kvtest::controls(e).Edit4->setText(QStringLiteral("q"));
        // The q has raised its own error; it is dropped here so that the silence of the next two
        // steps can be checked.
        msgs().clear();
        kvtest::controls(e).Edit3->setText(QStringLiteral("1"));
        QCOMPARE(kvtest::controls(e).Edit5->text(), QStringLiteral("3"));
        QVERIFY(msgs().shown.isEmpty());
        // With no valid column the 8 has no element to go to. It is neither stored nor complained
        // of, and the matrix compared below is the one typed at the start.
        kvtest::controls(e).Edit5->setText(QStringLiteral("8"));
        QVERIFY(msgs().shown.isEmpty());
        QCOMPARE(elements(kv::MatWork), (QList<QList<int>>{{1, 2}, {3, -4}}));
        // Hexadecimal numbers are numbers.
        kvtest::controls(e).Edit4->setText(QStringLiteral("$2"));
        // The dollar sign marks a hexadecimal number as 0x does. The fields now name row 1, column
        // 2, and 0x10 is stored there as 16.
        kvtest::controls(e).Edit5->setText(QStringLiteral("0x10"));
        QCOMPARE(kv::MatWork.at(1, 2), 16);
    }

    // A was never filled, so its sizes are 0 x 0. Fetching it puts 0 into both size fields, whose
    // rules answer with one message each, rows before columns, yet the fetch is carried out: the
    // working matrix ends equal to A and the typed one is gone from it.
    void fetchingANonExistingASaysSo() {
        TForm2* e = newEditor();
        typeMatrix(e, MatrixOf({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}));
        msgs().clear();
        kvtest::controls(e).Button3->click();
        QCOMPARE(msgs().texts(), (QStringList{RowsBelow, ColsBelow}));
        QCOMPARE(kvtest::controls(e).Edit1->text(), QStringLiteral("0"));
        QCOMPARE(shownText(e), NoMatrix);
        QVERIFY(kv::MatWork == kv::MatA);
    }

    void fetchingBTakesTheWholeRecord() {
        TForm2* e = newEditor();
        kv::MatB = MatrixOf({{1, 2}, {3, 4}});
        // Outside the 2 x 2 size and so not shown. It tells a copy of the whole record from a copy
        // of the visible elements: after growing to 5 x 5 the 7 must be there.
        kv::MatB.at(5, 5) = 7;
        kvtest::controls(e).Button4->click();
        QVERIFY(msgs().shown.isEmpty());
        QCOMPARE(kvtest::controls(e).Edit1->text(), QStringLiteral("2"));
        QCOMPARE(kvtest::controls(e).Edit2->text(), QStringLiteral("2"));
        QCOMPARE(shownText(e), QStringLiteral(" 1 2\n 3 4\n"));
        kvtest::controls(e).Edit1->setText(QStringLiteral("5"));
        kvtest::controls(e).Edit2->setText(QStringLiteral("5"));
        QCOMPARE(kv::MatWork.at(5, 5), 7);
        QVERIFY(shownText(e).endsWith(QStringLiteral(" 7\n")));
    }

    // "A<-" and "B<-": the whole record, then the view in front (restored when
    // minimised) and laid out.
    void storingIntoAAndB_data() {
        QTest::addColumn<bool>("intoA");
        QTest::newRow("A<-") << true;
        QTest::newRow("B<-") << false;
    }
    void storingIntoAAndB() {
        QFETCH(bool, intoA);
        // The two forms are cast to their common base because a conditional expression needs one
        // type for both branches.
        TMatView* view = intoA ? static_cast<TMatView*>(Form4) : static_cast<TMatView*>(Form5);
        // Minimised beforehand, so that the click has to restore the window as well as bring it to
        // the front.
        view->subWindow()->showMinimized();
        TForm2* e = newEditor();
        typeMatrix(e, MatrixOf({{1, 2}, {3, 4}}));
        // An element outside the 2 x 2 size, which a copy of the visible part alone would lose.
        kv::MatWork.at(9, 9) = -3;
        // Copied before the click: bringing the view to the front takes the activation from the
        // editor, and the later checks need the matrix as it was until then.
        const kv::TMatrix work = kv::MatWork;
        (intoA ? kvtest::controls(e).Button5 : kvtest::controls(e).Button6)->click();
        const kv::TMatrix& slot = intoA ? kv::MatA : kv::MatB;
        QVERIFY(slot == work);
        QCOMPARE(slot.at(9, 9), -3);
        // The slot of the other button must still be empty, which would catch the two being mixed
        // up.
        QVERIFY(!(intoA ? kv::MatB : kv::MatA).exists());
        QVERIFY(!view->subWindow()->isMinimized());
        QCOMPARE(area()->activeSubWindow(), view->subWindow());
        QCOMPARE(kvtest::controls(view).RichEdit1->toPlainText(), QStringLiteral(" 1 2\n 3 4\n"));
        // The editor's own matrix went to its cell on the way out.
        QVERIFY(kv::MatCells[e->cell()] == work);
        // Activating the editor again loads its cell, so MatWork must be the same record as before
        // the store.
        area()->setActiveSubWindow(e->subWindow());
        QVERIFY(kv::MatWork == work);
        QVERIFY(msgs().shown.isEmpty());
    }

    // Enter leads through the fields in the order of typing: rows to columns, row to column to
    // value, entry number to entry text. In Edit2 it leaves the focus where it is, and in Edit7 it
    // runs the entry.
    void enterMovesTheFocusAndRunsTheEntry() {
        TForm2* e = newEditor();
        const std::pair<QLineEdit*, QLineEdit*> moves[] = {
            {kvtest::controls(e).Edit1, kvtest::controls(e).Edit2},
            {kvtest::controls(e).Edit3, kvtest::controls(e).Edit4},
            {kvtest::controls(e).Edit4, kvtest::controls(e).Edit5},
            {kvtest::controls(e).Edit6, kvtest::controls(e).Edit7},
        };
        for (const auto& [from, to] : moves) {
            from->setFocus();
            QTest::keyClick(from, Qt::Key_Return);
            QVERIFY2(to->hasFocus(), qPrintable(from->objectName()));
        }
        msgs().clear();
        kvtest::controls(e).Edit2->setFocus();
        QTest::keyClick(kvtest::controls(e).Edit2, Qt::Key_Return);
        QVERIFY(kvtest::controls(e).Edit2->hasFocus());

        kvtest::controls(e).Edit2->setText(QStringLiteral("3"));
        kvtest::controls(e).Edit6->setText(QStringLiteral("2"));
        // Each number ends with a full stop, the last one too, and a minus belongs to the number
        // after it. This is the row 1, -2, 3, and Edit6 names row 2 for it.
        kvtest::controls(e).Edit7->setText(QStringLiteral("1.-2.3."));
        kvtest::controls(e).Edit7->setFocus();
        // Key_Enter is the key of the number pad, while the moves above used Key_Return; the
        // fields are expected to take both.
        QTest::keyClick(kvtest::controls(e).Edit7, Qt::Key_Enter);
        // No row size was typed, only 3 columns. Writing row 2 makes the matrix two rows high,
        // with row 1 left as zeros.
        QCOMPARE(kv::MatWork.Rows, 2);
        QCOMPARE(kv::MatWork.Cols, 3);
        QCOMPARE(kv::MatWork.at(2, 2), -2);
        QCOMPARE(shownText(e), QStringLiteral("  0  0  0\n  1 -2  3\n"));
        // The entry leaves the size fields alone.
        QVERIFY(kvtest::controls(e).Edit1->text().isEmpty());
        QCOMPARE(e->panel()->text(), QStringLiteral("Max=3,Min=-2"));
    }

    void columnEntryAndItsRefusals() {
        TForm2* e = newEditor();
        kvtest::controls(e).Edit1->setText(QStringLiteral("2"));
        // Switches the entry from rows, the setting of a new editor, to columns: Edit6 now names a
        // column and Edit7 lists its elements from top to bottom. With 2 rows set, "4.5." in
        // column 1 makes a 2 x 1 matrix.
        kvtest::controls(e).ModeRB1->setChecked(true);
        kvtest::controls(e).Edit6->setText(QStringLiteral("1"));
        kvtest::controls(e).Edit7->setText(QStringLiteral("4.5."));
        kvtest::controls(e).Button7->click();
        QCOMPARE(elements(kv::MatWork), (QList<QList<int>>{{4}, {5}}));
        const QString shown = shownText(e);

        kvtest::controls(e).Edit6->setText(QStringLiteral("x"));
        kvtest::controls(e).Button7->click();
        QCOMPARE(msgs().texts(), QStringList{QStringLiteral("Номер записи указан не верно")});
        QCOMPARE(msgs().shown.last().kind, Shown::Error);
        kvtest::controls(e).Edit6->setText(QStringLiteral("2"));
        // The text begins with a full stop, so its first element is empty. The column number 2 is
        // good this time, which leaves the element as the reason for the refusal.
        kvtest::controls(e).Edit7->setText(QStringLiteral(".5."));
        kvtest::controls(e).Button7->click();
        QCOMPARE(msgs().shown.last().text, QStringLiteral("Элемент записан не верно"));
        QCOMPARE(shownText(e), shown); // a refused entry is not laid out
    }

    // A number or a row pasted far beyond QLineEdit's default limit of 32767
    // characters is read whole; cut there, the element would read as 0 and
    // the row would lose its only full stop.
    void longPastedTextsAreReadWhole() {
        TForm2* e = newEditor();
        // A copy of the struct of control pointers, so the names stay short and still reach the
        // editor's own controls.
        const Ui::TForm2 c = kvtest::controls(e);
        c.Edit1->setText(QStringLiteral("2"));
        c.Edit2->setText(QStringLiteral("2"));
        c.Edit3->setText(QStringLiteral("2"));
        c.Edit4->setText(QStringLiteral("1"));
        // 99999 zeros and a 7 make 100000 characters with the value 7. The fields stand on (2, 1),
        // where it must arrive.
        kvtest::paste(c.Edit5, QString(99999, u'0') + u'7');
        QCOMPARE(c.Edit5->text().size(), 100000);
        QCOMPARE(kv::MatWork.at(2, 1), 7);

        c.Edit6->setText(QStringLiteral("1"));
        kvtest::paste(c.Edit7, QString(99998, u'0') + QStringLiteral("5."));
        QCOMPARE(c.Edit7->text().size(), 100000);
        QTest::keyClick(c.Edit7, Qt::Key_Enter);
        // The entry wrote 5 into row 1 and left row 2 alone, so the 7 pasted before it is still in
        // its place.
        QCOMPARE(elements(kv::MatWork), (QList<QList<int>>{{5, 0}, {7, 0}}));
        QVERIFY(msgs().shown.isEmpty());
    }

    // The size in EditFontSize is shared by the editors, but a click applies it to the editor
    // whose button was pressed. The second editor therefore steps on from the first one's 20 to 19
    // while the first keeps showing 20.
    void fontButtonsStopAtTwentyAndSeven() {
        TForm2* first = newEditor();
        for (int i = 0; i < 11; ++i) {
            kvtest::controls(first).Button1->click();
        }
        QCOMPARE(kv::EditFontSize, 20);
        QCOMPARE(kvtest::controls(first).RichEdit1->font().pointSize(), 20);
        TForm2* second = newEditor();
        QCOMPARE(kvtest::controls(second).RichEdit1->font().pixelSize(),
                 13); // the form's size, not 20
        kvtest::controls(second).Button2->click();
        QCOMPARE(kv::EditFontSize, 19);
        QCOMPARE(kvtest::controls(second).RichEdit1->font().pointSize(), 19);
        QCOMPARE(kvtest::controls(first).RichEdit1->font().pointSize(), 20);
        // A click takes off one point, so twelve lead from 19 to 7; the other eight prove that the
        // size stays at the limit.
        for (int i = 0; i < 20; ++i) {
            kvtest::controls(second).Button2->click();
        }
        QCOMPARE(kv::EditFontSize, 7);
        QCOMPARE(kvtest::controls(second).RichEdit1->font().pointSize(), 7);
        QCOMPARE(kvtest::controls(second).RichEdit1->font().family(),
                 kvtest::controls(first).RichEdit1->font().family());
    }

    // The inverse of the 3 x 3 example: Yes gives the adjugate and the divisor
    // text after the new matrix is on screen, No the whole parts.
    void inverse_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QList<QList<int>>>("result");
        QTest::addColumn<QStringList>("captions");
        // The determinant of the example is 2*(3*2 - 2*1) + 1*(1*1 - 3*1) = 8 - 2 = 6. Yes keeps
        // the adjugate undivided and shows 6 in a second box.
        QTest::newRow("yes") << int(kv::ui::Answer::Yes)
                             << QList<QList<int>>{{4, 1, -3}, {0, 3, -3}, {-2, -2, 6}}
                             << QStringList{QStringLiteral("Предупреждение"),
                                            QStringLiteral("Делитель, Коэффициент")};
        // The same adjugate divided by 6, with the fractions cut towards zero: 4/6 and -3/6 become
        // 0, and 6/6 in the last corner is the one element left.
        QTest::newRow("no") << int(kv::ui::Answer::No)
                            << QList<QList<int>>{{0, 0, 0}, {0, 0, 0}, {0, 0, 1}}
                            << QStringList{QStringLiteral("Предупреждение")};
        // Cancel gives back the typed matrix, and the box with the divisor does not come.
        QTest::newRow("cancel") << int(kv::ui::Answer::Cancel)
                                << QList<QList<int>>{{2, 0, 1}, {1, 3, 2}, {1, 1, 2}}
                                << QStringList{QStringLiteral("Предупреждение")};
    }
    void inverse() {
        QFETCH(int, answer);
        QFETCH(QList<QList<int>>, result);
        QFETCH(QStringList, captions);
        SnapshotMessages snap(msgs());
        // Declared after snap, so the guard is destroyed before the object it has installed.
        kvtest::MessagesGuard guard(&snap);
        TForm2* e = newEditor();
        snap.editor = e;
        typeMatrix(e, MatrixOf({{2, 0, 1}, {1, 3, 2}, {1, 1, 2}}));
        const QString before = shownText(e);
        const kv::TMatrix original = kv::MatWork;
        // Queued before the click, because the question is asked and answered inside it.
        msgs().answers.append(kv::ui::Answer(answer));
        kvtest::controls(e).Button8->click();

        QCOMPARE(elements(kv::MatWork), result);
        QStringList seen;
        for (const auto& s : msgs().shown) {
            QCOMPARE(s.kind, Shown::Box);
            QCOMPARE(s.owner, e);
            seen.append(s.caption);
        }
        // The captions give the number of boxes as well as their order, so a divisor box after No
        // or Cancel would fail here.
        QCOMPARE(seen, captions);
        QCOMPARE(msgs().shown.first().text,
                 QStringLiteral("Эта операция может вызвать появление дробей в матрице, что не "
                                "поддерживается этой программой. Значения будут взяты по "
                                "целой части. Записать делитель отдельно ?"));
        if (answer == int(kv::ui::Answer::Cancel)) {
            QVERIFY(kv::MatWork == original);
            QCOMPARE(shownText(e), before);
            return;
        }
        QCOMPARE(shownText(e), kv::ui::Answer(answer) == kv::ui::Answer::Yes
                                   ? QStringLiteral("  4  1 -3\n  0  3 -3\n -2 -2  6\n")
                                   : QStringLiteral(" 0 0 0\n 0 0 0\n 0 0 1\n"));
        if (captions.size() == 2) {
            QCOMPARE(msgs().shown.at(1).text, QStringLiteral("6, 1/6"));
            // The question came over the old matrix, the divisor over the new one.
            QCOMPARE(snap.textAtBox, (QStringList{before, shownText(e)}));
        }
    }

    void inverseRefusals_data() {
        QTest::addColumn<QList<QList<int>>>("rows");
        QTest::addColumn<int>("rowCount");
        QTest::addColumn<QString>("message");
        // The elements are in the record but the row count is 0, so no matrix exists, whatever the
        // elements hold.
        QTest::newRow("no matrix") << QList<QList<int>>{{1, 2, 3}} << 0 << NoMatrix;
        QTest::newRow("2 x 3") << QList<QList<int>>{{1, 2, 3}, {4, 5, 6}} << 2
                               << QStringLiteral("Матрица должна быть квадратная");
        QTest::newRow("singular") << QList<QList<int>>{{1, 2}, {2, 4}} << 2
                                  << QStringLiteral(
                                         "Определитель матрицы не должен быть равен нулю");
        // The true determinant is 65536 * 65536 = 2^32, which leaves 0 in 32 bits. The matrix is
        // refused as a singular one although mathematically it has an inverse.
        QTest::newRow("wrapping to zero")
            << QList<QList<int>>{{65536, 0}, {0, 65536}} << 2
            << QStringLiteral("Определитель матрицы не должен быть равен нулю");
    }
    void inverseRefusals() {
        QFETCH(QList<QList<int>>, rows);
        QFETCH(int, rowCount);
        QFETCH(QString, message);
        TForm2* e = newEditor();
        // The record is filled directly, as the size field would refuse the 0 rows of the first
        // case. rows must not be empty, since the column count is taken from its first entry.
        kv::TMatrix m;
        for (int r = 0; r < rows.size(); ++r) {
            for (int c = 0; c < rows[r].size(); ++c) {
                m.at(r + 1, c + 1) = rows[r][c];
            }
        }
        // The sizes are kept in a single byte each, which the allowed 100 fits.
        m.Rows = static_cast<std::uint8_t>(rowCount);
        m.Cols = static_cast<std::uint8_t>(rows.first().size());
        kv::MatWork = m;
        e->ShowMat();
        const QString shown = shownText(e);
        kvtest::controls(e).Button8->click(); // no answer queued: a question would fail the test
        QCOMPARE(msgs().texts(), QStringList{message});
        QCOMPARE(msgs().shown.first().kind, Shown::Box);
        QCOMPARE(msgs().shown.first().caption, InverseCaption);
        QCOMPARE(msgs().shown.first().owner, e);
        // A refusal must leave the whole record as it was, and the text below likewise.
        QVERIFY(kv::MatWork == m);
        QCOMPARE(shownText(e), shown);
    }

    // ---- the hand-over of MatWork -------------------------------------

    void cellNumbersAreNeverReused() {
        TForm2* one = newEditor();
        TForm2* two = newEditor();
        TForm2* three = newEditor();
        QCOMPARE(one->cell(), 1);
        QCOMPARE(two->cell(), 2);
        QCOMPARE(three->cell(), 3);
        QCOMPARE(kvtest::controls(three).Edit9->text(), QStringLiteral("3"));
        QCOMPARE(kv::CellIndex, 3);
        // The third editor was active as the newest. The second must own MatWork before its matrix
        // is typed, or the text would go to another editor's matrix.
        area()->setActiveSubWindow(two->subWindow());
        QCOMPARE(TForm2::owner(), two);
        typeMatrix(two, MatrixOf({{2}}));
        // A QPointer becomes null when its object is destroyed, which a plain pointer could not
        // show.
        QPointer<TForm2> closing = two;
        two->subWindow()->close();
        // The destruction may wait for the event loop, so the check is repeated while events are
        // run.
        QTRY_VERIFY(closing.isNull());               // destroyed, not hidden
        QCOMPARE(area()->subWindowList().size(), 6); // four fixed windows, two editors
        TForm2* four = newEditor();
        QCOMPARE(four->cell(), 4);
        QCOMPARE(kv::CellIndex, 4);
        // The new editor starts from an empty cell, and MatWork must be empty too, not hold what
        // the closed editor left.
        QVERIFY(kv::MatCells[4] == kv::TMatrix{});
        QVERIFY(!kv::MatWork.exists());
        // The closed editor's cell keeps its last matrix.
        QCOMPARE(elements(kv::MatCells[2]), (QList<QList<int>>{{2}}));
    }

    // One MatWork serves both editors. On a switch the leaving editor's matrix goes to its cell
    // and the arriving editor's comes out of its own, so each finds its matrix as it left it.
    void twoEditorsKeepTheirMatrices() {
        TForm2* first = newEditor();
        typeMatrix(first, MatrixOf({{1, 2}, {3, 4}}));
        const QString firstText = shownText(first);
        TForm2* second = newEditor();
        QVERIFY(!kv::MatWork.exists()); // a fresh cell
        typeMatrix(second, MatrixOf({{9, 8, 7}}));

        area()->setActiveSubWindow(first->subWindow());
        QCOMPARE(kv::CellIndex, 1);
        QCOMPARE(elements(kv::MatWork), (QList<QList<int>>{{1, 2}, {3, 4}}));
        QCOMPARE(shownText(first), firstText);
        // typeMatrix ended on the last element, so the -1 replaces the 4. The change is made after
        // a switch, to show that a matrix loaded from its cell is stored again with later edits.
        kvtest::controls(first).Edit5->setText(
            QStringLiteral("-1")); // the element fields are on (1, 2)
        area()->setActiveSubWindow(second->subWindow());
        QCOMPARE(elements(kv::MatWork), (QList<QList<int>>{{9, 8, 7}}));
        area()->setActiveSubWindow(first->subWindow());
        QCOMPARE(elements(kv::MatWork), (QList<QList<int>>{{1, 2}, {3, -1}}));
    }

    // A view has no cell, so going to one stores the editor's matrix and loads nothing in its
    // place. Whichever editor comes next must then load its own cell, whether or not it was the
    // last one active.
    void switchingThroughAnotherWindowAndBack() {
        QMdiSubWindow* viewSub = Form4->subWindow();
        TForm2* first = newEditor();
        typeMatrix(first, MatrixOf({{1, 2}, {3, 4}}));
        TForm2* second = newEditor();
        typeMatrix(second, MatrixOf({{5}}));

        area()->setActiveSubWindow(viewSub);
        QCOMPARE(elements(kv::MatCells[2]), (QList<QList<int>>{{5}})); // stored on the way out
        area()->setActiveSubWindow(second->subWindow());
        QCOMPARE(elements(kv::MatWork), (QList<QList<int>>{{5}}));
        area()->setActiveSubWindow(viewSub);
        area()->setActiveSubWindow(first->subWindow());
        QCOMPARE(elements(kv::MatWork), (QList<QList<int>>{{1, 2}, {3, 4}}));
        area()->setActiveSubWindow(viewSub);
        area()->setActiveSubWindow(second->subWindow());
        QCOMPARE(elements(kv::MatWork), (QList<QList<int>>{{5}}));
        QCOMPARE(elements(kv::MatCells[1]), (QList<QList<int>>{{1, 2}, {3, 4}}));
    }

    // Reports that come late or twice change nothing: only the owner stores,
    // and the owner does not load its cell over its newer MatWork.
    void repeatedReportsAreHarmless() {
        TForm2* first = newEditor();
        typeMatrix(first, MatrixOf({{1}}));
        TForm2* second = newEditor();
        typeMatrix(second, MatrixOf({{2, 2}}));
        // The area reports the new editor's activation again, and the old
        // editor hears of its deactivation once more.
        emit area()->subWindowActivated(second->subWindow());
        // The second editor owns MatWork now. If the first stored here, the {{2, 2}} of the second
        // would land in cell 1.
        first->FormDeactivate();
        // The owner's newest matrix may be in MatWork alone, with an older one still in its cell;
        // loading the cell at this point would undo the typing.
        second->FormActivate();
        QCOMPARE(elements(kv::MatCells[1]), (QList<QList<int>>{{1}}));
        QCOMPARE(elements(kv::MatWork), (QList<QList<int>>{{2, 2}}));
        // The area sends a null window when none of its windows is active. The owner has to come
        // through this, even twice, with its matrix in both MatWork and its cell.
        emit area()->subWindowActivated(nullptr);
        emit area()->subWindowActivated(nullptr);
        second->FormActivate();
        QCOMPARE(elements(kv::MatWork), (QList<QList<int>>{{2, 2}}));
        QCOMPARE(elements(kv::MatCells[2]), (QList<QList<int>>{{2, 2}}));
        QCOMPARE(kv::CellIndex, 2);
    }

    // A real message box over the active editor, and its closing.
    void aMessageBoxHasNoNetEffect() {
        // Taking the recorder out brings the real dialogs back, as this test is about what a real
        // window does to the activation.
        kv::ui::setMessages(nullptr);
        TForm2* first = newEditor();
        kvtest::controls(first).Edit1->setText(QStringLiteral("2"));
        kvtest::controls(first).Edit2->setText(QStringLiteral("1"));
        TForm2* second = newEditor();
        kvtest::controls(second).Edit1->setText(QStringLiteral("1"));
        kvtest::controls(second).Edit2->setText(QStringLiteral("3"));
        kvtest::controls(second).Edit3->setText(QStringLiteral("1"));
        kvtest::controls(second).Edit4->setText(QStringLiteral("3"));
        const kv::TMatrix work = kv::MatWork;
        const kv::TMatrix cell1 = kv::MatCells[1];
        int seen = 0;
        // The message box runs its own event loop inside setText, which does not return until the
        // box is closed. The closing must be scheduled beforehand; the timer then fires within
        // that loop.
        QTimer::singleShot(50, this, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                ++seen;
                box->accept();
            }
        });
        // Announces the box to the watchdog, which otherwise stands guard against a dialog left
        // open.
        fx->watchdog.expectModal();
        kvtest::controls(second).Edit5->setText(QStringLiteral("x")); // the real error dialog
        QCOMPARE(seen, 1);
        // Lets activation events still waiting after the box has closed arrive before the matrices
        // are compared.
        QApplication::processEvents();
        QVERIFY(kv::MatWork == work);
        QVERIFY(kv::MatCells[1] == cell1);
        QCOMPARE(kv::CellIndex, 2);
        QCOMPARE(TForm2::owner(), second);
        kv::ui::setMessages(&msgs());
    }

    // The main window's open while an editor is active: the file's matrix goes
    // to the new editor only.
    void openingFromTheMainWindowLeavesTheActiveEditor() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("two.kv"));
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // A matrix of one row and two columns; the editor is expected to read its elements as
            // 5 and -1.
            f.write(QByteArray::fromHex("0102"
                                        "0480"
                                        "fe7f"));
        }
        TForm2* first = newEditor();
        typeMatrix(first, MatrixOf({{1, 2}, {3, 4}}));
        // A cancelled dialog creates nothing.
        msgs().files.append(std::nullopt);
        Form1->N4Click();
        // Still the first editor alone, and still the owner: a cancelled dialog must not use up a
        // cell number either, as the next editor gets cell 2.
        QCOMPARE(kv::EditorCount, 1);
        QCOMPARE(TForm2::owner(), first);
        msgs().files.append(path);
        Form1->N4Click();
        TForm2* opened = TForm2::owner();
        QVERIFY(opened != first);
        QCOMPARE(msgs().dialogTitles, (QStringList{QStringLiteral("Открыть матрицу"),
                                                   QStringLiteral("Открыть матрицу")}));
        QVERIFY(msgs().shown.isEmpty());
        // The flag must be off again after the opening, so that it does not reach the next editor
        // to be created.
        QVERIFY(!kv::OpenOnCreate);
        QCOMPARE(opened->cell(), 2);
        QCOMPARE(elements(kv::MatWork), (QList<QList<int>>{{5, -1}}));
        // The loaded matrix is in the new editor's cell already, before any switch away from it.
        QCOMPARE(elements(kv::MatCells[2]), (QList<QList<int>>{{5, -1}}));
        QCOMPARE(elements(kv::MatCells[1]), (QList<QList<int>>{{1, 2}, {3, 4}}));
        // The size fields follow the file, so a later change of one of them starts from the real
        // size.
        QCOMPARE(kvtest::controls(opened).Edit1->text(), QStringLiteral("1"));
        QCOMPARE(kvtest::controls(opened).Edit2->text(), QStringLiteral("2"));
        QCOMPARE(shownText(opened), QStringLiteral("  5 -1\n"));
        // The area's late report of the switch stores nothing into cell 1.
        emit area()->subWindowActivated(opened->subWindow());
        area()->setActiveSubWindow(first->subWindow());
        QCOMPARE(elements(kv::MatWork), (QList<QList<int>>{{1, 2}, {3, 4}}));
        area()->setActiveSubWindow(opened->subWindow());
        QCOMPARE(elements(kv::MatWork), (QList<QList<int>>{{5, -1}}));
    }
};

// The class with Q_OBJECT is defined in this .cpp file, so the .moc file has to be included here,
// after the definition it refers to.
KV_TEST_MAIN(TestEditor)
#include "test_editor.moc"
