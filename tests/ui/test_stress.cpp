// Thousands of random user steps through the real windows, each checked
// against a model of every matrix, every text the windows must show, every
// file of a scratch folder and every message the step must bring up.
//
// Repeatable: KV_STRESS_SEED picks the seed (a fixed one by default) and
// KV_STRESS_STEPS the number of steps; a failure names both, the step and the
// steps that led to it.
//
// The model takes the values of the operations from the core functions (their
// own tests check those against independent references); what it checks is
// the window layer: the right slot changed by the right command and nothing
// else, each editor's matrix carried through every switch, every message box
// and every modal run, refusals that change nothing, and no message that the
// step did not call for.

#include "shelltest.h"

#include "core/arithmetic.h"
#include "core/cramer.h"
#include "core/determinant.h"
#include "core/entry.h"
#include "core/fields.h"
#include "core/layout.h"
#include "core/numtext.h"
#include "core/workspace.h"
#include "files/matrixfile.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <variant>
#include <vector>

using kv::TMatrix;
using kv::ui::Answer;
using kv::ui::Buttons;
using kvtest::Shown;

namespace {

// Fixed, so that a run without KV_STRESS_SEED takes the same steps each time.
constexpr std::uint64_t DefaultSeed = 20261220;
// Also used when KV_STRESS_STEPS is not a number, is zero or is negative.
constexpr int DefaultSteps = 3000;

QString q(const std::string& s) {
    return QString::fromStdString(s);
}

// A message the step brings up: its kind, caption (boxes only) and text.
struct Message {
    Shown::Kind kind;
    QString caption;
    QString text;

    // The kind is the index into names, so the array has to follow the order of the enumerators in
    // Shown. The text is cut to 80 characters to keep a failure report readable.
    QString describe() const {
        static const char* const names[] = {"warning", "error", "plain", "box", "error box"};
        return QStringLiteral("%1 [%2] %3").arg(QLatin1String(names[kind]), caption, text.left(80));
    }
    // Compares kind, caption and text. Both sides must therefore leave the caption empty for
    // everything but a box, or equal messages would count as different.
    friend bool operator==(const Message&, const Message&) = default;
};

// Records every message and file dialog, answers from queues, and runs a real
// modal window for each of them: the frame loses the activation to it and gets
// it back, and the command goes on from inside a nested event loop, as under
// the program's own message boxes.
class StressMessages final : public kv::ui::Messages {
public:
    // The watchdog is kept by reference and has to outlive this object.
    explicit StressMessages(kvtest::ModalWatchdog& watchdog) : watchdog_(watchdog) {}

    // In the order of arrival; check() compares the whole list with the model's expected_, so a
    // swapped pair of messages fails too.
    std::vector<Message> shown;
    // These three queues are filled by a step before it triggers the command, because the dialogs
    // open while the command is still running. Each dialog takes one entry from the front, and
    // nullopt stands for a cancelled file dialog.
    std::deque<Answer> answers;
    std::deque<std::optional<QString>> files;
    std::deque<std::optional<QString>> saves;
    // Dialogs that found no entry waiting for them. They get a harmless reply so that the command
    // can finish, and check() turns the list into a failure.
    QStringList problems;

    // The model knows the kinds and texts, not the captions.
    void warning(QWidget* p, const QString&, const QString& t) override {
        record({Shown::Warning, QString(), t}, p);
    }
    void error(QWidget* p, const QString&, const QString& t) override {
        record({Shown::Error, QString(), t}, p);
    }
    void plain(QWidget* p, const QString& t) override { record({Shown::Plain, QString(), t}, p); }
    // A box with just an OK button needs no queued answer. For any other box an empty queue is a
    // problem, and Cancel is returned to let the command end.
    Answer box(QWidget* owner, const QString& t, const QString& caption, Buttons b) override {
        record({Shown::Box, caption, t}, owner);
        if (b == Buttons::Ok) {
            return Answer::Ok;
        }
        if (answers.empty()) {
            problems.append(QStringLiteral("a question nobody expected: ") + t);
            return Answer::Cancel;
        }
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    void appError(const QString& t) override {
        record({Shown::AppError, QString(), t}, QApplication::activeWindow());
    }
    // The dialog runs modally like a message but is not added to shown, since the model predicts
    // it through the queue and not through expected_.
    std::optional<QString> openFile(QWidget* p, const QString&, const QString&) override {
        standIn(p, QStringLiteral("Открыть матрицу"));
        if (files.empty()) {
            problems.append(QStringLiteral("a file dialog nobody expected"));
            return std::nullopt;
        }
        auto f = files.front();
        files.pop_front();
        return f;
    }
    std::optional<QString> saveFile(QWidget* p, const QString&, const QString&) override {
        standIn(p, QStringLiteral("Сохранить матрицу"));
        if (saves.empty()) {
            problems.append(QStringLiteral("a save dialog nobody expected"));
            return std::nullopt;
        }
        auto f = saves.front();
        saves.pop_front();
        return f;
    }
    // The stress runs never print.
    std::optional<QString> savePdf(QWidget*, const QString&) override {
        problems.append(QStringLiteral("a PDF dialog nobody expected"));
        return std::nullopt;
    }
    bool print(QWidget*, QPrinter&) override {
        problems.append(QStringLiteral("a print dialog nobody expected"));
        return false;
    }

private:
    // The message is logged before the nested event loop starts, so one raised from inside that
    // loop is listed after it.
    void record(const Message& m, QWidget* parent) {
        shown.push_back(m);
        standIn(parent, m.text);
    }
    // A modal window over `parent`, up until it is active, then closed.
    void standIn(QWidget* parent, const QString& text) {
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Kvilon"), text, QMessageBox::Ok,
                        parent);
        // Has to come before exec(), which does not return until the box is closed.
        watchdog_.expectModal(3);
        // The timer fires once exec() runs its event loop. Naming the box as the context drops the
        // call if the box is destroyed first.
        QTimer::singleShot(0, &box, [&box] {
            // Spinning through events is normally enough and quicker than waiting. After 50 rounds
            // the code falls back to a wait of at most one second, and the box is closed whether
            // or not it became active, so the run cannot hang here.
            for (int k = 0; k < 50 && !box.isActiveWindow(); ++k) {
                QCoreApplication::processEvents();
            }
            if (!box.isActiveWindow()) {
                (void)QTest::qWaitForWindowActive(&box, 1000);
            }
            box.done(QMessageBox::Ok);
        });
        box.exec();
    }

    kvtest::ModalWatchdog& watchdog_;
};

// The file bytes of the Rows x Cols part of m, as the format describes them.
QByteArray fileBytes(const TMatrix& m) {
    // Two count bytes, then the elements row by row, two bytes each. An element is stored with
    // 32767 added, low byte first: 2 becomes 32769, or hex 8001, and is written as 01 80. The 16
    // bits hold -32767 to 32768; values outside would wrap in the cast, so save() tests the range
    // before calling this.
    QByteArray b;
    b.append(static_cast<char>(m.Rows));
    b.append(static_cast<char>(m.Cols));
    for (int r = 1; r <= m.Rows; ++r) {
        for (int c = 1; c <= m.Cols; ++c) {
            const auto v = static_cast<std::uint16_t>(m.at(r, c) + 32767);
            b.append(static_cast<char>(v & 0xff));
            b.append(static_cast<char>(v >> 8));
        }
    }
    return b;
}

// What a file's bytes read as: the failure's message, or the matrix `into`
// becomes (counts and the Rows x Cols part).
std::variant<Message, TMatrix> readBytes(const std::optional<QByteArray>& bytes, TMatrix into) {
    // The order of the tests decides which message a file with several defects gives: missing,
    // then shorter than the two counts, then a count above 100, then too few element bytes. A file
    // with 101 rows and no elements is therefore a range error, not a short file.
    if (!bytes) {
        return Message{Shown::Plain, QString(), q(kv::NoSuchFileText)};
    }
    // QByteArray holds char, which may be signed; without the cast a byte of 128 or more could
    // come out negative and spoil the counts and elements.
    const auto u = [&](int k) { return static_cast<std::uint8_t>(bytes->at(k)); };
    if (bytes->size() < 2) {
        return Message{Shown::AppError, QString(), q(kv::ShortFileText) + '.'};
    }
    const int rows = u(0);
    const int cols = u(1);
    if (rows > 100 || cols > 100) {
        return Message{Shown::AppError, QString(), q(kv::RangeCheckText) + '.'};
    }
    // Example: 2 x 3 needs 2 + 2*6 = 14 bytes. Extra bytes at the end are ignored, and a zero
    // count needs no element bytes at all.
    if (bytes->size() < 2 + 2 * rows * cols) {
        return Message{Shown::AppError, QString(), q(kv::ShortFileText) + '.'};
    }
    // Only the counts and the elements inside them are replaced. Elements of `into` beyond them
    // survive, and they can become visible again when a size field enlarges the matrix.
    into.Rows = static_cast<std::uint8_t>(rows);
    into.Cols = static_cast<std::uint8_t>(cols);
    int k = 2;
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= cols; ++c, k += 2) {
            // The reverse of fileBytes(): the bytes 01 80 give 1 + 256*128 - 32767 = 2.
            into.at(r, c) = u(k) + 256 * u(k + 1) - 32767;
        }
    }
    return into;
}

// One editor as the model knows it.
struct EditorModel {
    // Turns null when the form is destroyed, so check() can report a lost editor instead of using
    // a dead pointer.
    QPointer<TForm2> form;
    // The number of the editor in order of creation, starting at 1, and its index in kv::MatCells.
    // Closing an editor does not free its number.
    int cell = 0;
    TMatrix m;                    // its matrix, wherever the hand-over keeps it
    QString shown;                // what its text area shows
    std::optional<int> pointSize; // its text size once a font button set it
    QString panel;                // its Max/Min panel

    // ShowMat: the text area always, the panel only for a matrix that exists.
    void laidOut() {
        shown = QString::fromStdString(kv::LayoutText(m));
        if (m.exists()) {
            panel = QString::fromStdString(kv::MaxMinText(m));
        }
    }
};

// The texts of an editor's size and element fields while a step runs.
struct Fields {
    // Entry 0 stays unused so that the index equals the number in the field's name.
    QString t[6]; // t[1] .. t[5]: Edit1 .. Edit5
};

// A scratch file: the name's expected bytes, nullopt while it does not exist.
struct ScratchFile {
    QString name;
    std::optional<QByteArray> bytes;
    bool folder = false; // a folder of that name stands there
};

// The offscreen platform says for every raised or resized window that it
// cannot do that; thousands of steps would bury the test's own output.
QtMessageHandler testHandler = nullptr;
// Drops warnings with this one beginning and passes the rest on, so real warnings still reach the
// test's output. testHandler is the handler that randomSteps() found installed.
void quietPlatform(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtWarningMsg && text.startsWith(QLatin1String("This plugin does not support"))) {
        return;
    }
    testHandler(type, context, text);
}

} // namespace

// randomSteps() draws a step, and the step's method first works out the result in the model, then
// clicks, types or triggers the real window; settle() lets events finish and check() compares
// everything. The model usually goes first because it reads fields and switches as they are before
// the command, and because answers to dialogs must be queued beforehand. A new editor's form is
// the exception: it can be recorded only after the command has created it.
class TestStress : public kvtest::ProgramTest {
    Q_OBJECT

    std::unique_ptr<StressMessages> msgs_;
    std::unique_ptr<QTemporaryDir> dir_;
    // The one source of random choices. Adding, removing or reordering a draw changes everything
    // that follows for a given seed, so an old seed then no longer repeats an old failure.
    std::mt19937_64 rng_;
    std::uint64_t seed_ = DefaultSeed;
    int step_ = 0;
    // The last 40 notes, printed with a failure.
    std::deque<QString> log_;
    // The first failure found. Once it is set, the step loop stops.
    QString failure_;

    // The model.
    TMatrix A_, B_, C_;
    // The first index is the view: 0, 1, 2 for A, B, C in Form4, Form5, Form6. The second index of
    // the panels is 0 for Max/Min and 1 for the determinant.
    QString viewText_[3], viewPanel_[3][2];
    QString solveText_;
    std::vector<EditorModel> editors_;
    // Counts the editors created, not those open. It does not go down on a close, so once it
    // reaches CellCount any further request for an editor is refused.
    int editorCount_ = 0;
    // One size shared by all editors; a font button changes this and applies the result to its own
    // editor.
    int fontSize_ = 10;
    std::vector<ScratchFile> files_;
    // Filled in the order in which the messages must appear, since check() compares the lists
    // element by element.
    std::vector<Message> expected_;
    // The child window that the step must leave in front, shown.
    QMdiSubWindow* front_ = nullptr;

protected:
    void setUp() override {
        msgs_ = std::make_unique<StressMessages>(fx->watchdog);
        // The program gets a raw pointer, so msgs_ must stay alive until tearDown() has installed
        // another object.
        kv::ui::setMessages(msgs_.get());
        // A small frame paints little: painting is most of the time the
        // steps take, and nothing the test checks depends on the frame's size.
        Form1->resize(320, 240);
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
    }
    void tearDown() override {
        // Has to come before msgs_.reset(), or the program would be left pointing at a destroyed
        // object.
        kv::ui::setMessages(&fx->msgs);
        msgs_.reset();
        dir_.reset();
    }

private:
    // ---- random choices
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    // pick() includes both ends, so chance(80) is true for 80 of the 100 possible draws.
    bool chance(int percent) { return pick(1, 100) <= percent; }
    // Returns a reference into v. Callers pass temporary lists, so the result must be copied
    // within the same expression, as they do by returning or storing it by value. The list must
    // not be empty, because pick(0, -1) is not a valid range.
    template <class T>
    const T& oneOf(const std::vector<T>& v) {
        return v[static_cast<std::size_t>(pick(0, static_cast<int>(v.size()) - 1))];
    }

    // Mostly 1 to 5, so that matrices stay small and indexes often fall inside them. The rest are
    // the limits, values just past them, half-typed numbers, spaces, and hexadecimal with a dollar
    // sign, where $64 is 100.
    QString indexText() {
        if (chance(80)) {
            return QString::number(pick(1, 5));
        }
        return oneOf<QString>({"100", "0", "101", "-1", "", "-", "x", "$64", " 3", "3 ", "$", "99",
                               "2147483648", "+2", "$A"});
    }
    // The rare values sit around the limits. With the file's offset of 32767, -32767 and 32768 are
    // the last values that fit 16 bits, and -32768 and 32769 the first that do not. The smallest
    // 32-bit value is written as a difference because 2147483648 is not an int literal.
    std::int32_t elementValue() {
        if (chance(85)) {
            return pick(-9, 9);
        }
        return oneOf<std::int32_t>(
            {2147483647, -2147483647 - 1, 65536, 32768, -32767, 32769, -32768, 40000, 1000});
    }
    // Hexadecimal is used for non-negative values alone: 1000 may become $3E8. The fixed texts
    // cover empty, unfinished and overflowing input.
    QString elementText() {
        if (chance(85)) {
            const std::int32_t v = elementValue();
            if (chance(10) && v >= 0) {
                return QStringLiteral("$") + QString::number(v, 16).toUpper();
            }
            return (chance(10) ? QStringLiteral("  ") : QString()) + QString::number(v);
        }
        return oneOf<QString>({"", "-", "1.5", "12 ", "abc", "--1", "$", "$G", "$FFFFFFFF",
                               "2147483648", "-2147483649", "+7", " "});
    }
    QString scalarText() { return chance(75) ? QString::number(pick(-3, 3)) : elementText(); }
    // A line entry is a run of numbers, each followed by a point, such as 3.-7.0. for three
    // elements. The count is drawn without regard to the matrix, so lines come out too short and
    // too long as well.
    QString entryText() {
        if (chance(20)) {
            return oneOf<QString>(
                {"", "1.2", "1..2.", "a.", ".", "1 .2.", "2147483648.", "$F.", "-.", "3.x"});
        }
        QString s;
        const int n = pick(1, 5);
        for (int k = 0; k < n; ++k) {
            s += QString::number(elementValue()) + '.';
        }
        return s;
    }

    // ---- the model's rules of the editor's fields
    void expect(Shown::Kind kind, const QString& text, const QString& caption = QString()) {
        expected_.push_back({kind, caption, text});
    }
    // The model has two kinds of refusal, so anything that is not a warning is expected as an
    // error.
    void expectRefusal(const kv::Refusal& r) {
        expect(r.kind == kv::MsgKind::Warning ? Shown::Warning : Shown::Error, q(r.text));
    }
    // For the index field that is not being changed: an unreadable text there yields nothing and
    // no message, while the changed field's refusal is announced.
    static std::optional<int> silentIndex(const QString& t) {
        const auto v = kv::ReadIndex(t.toStdString(), kv::IndexField::Row);
        if (const int* i = std::get_if<int>(&v)) {
            return *i;
        }
        return std::nullopt;
    }
    // Field n (1..5) of editor e takes text t, as one change of its text.
    void fieldChange(EditorModel& e, Fields& f, int n, const QString& t) {
        // Setting a line edit to the text it already has emits no change signal, so nothing may be
        // stored, laid out or refused.
        if (f.t[n] == t) {
            return;
        }
        // Stored before the value is read: a refused text stays in the field and is what later
        // changes see there.
        f.t[n] = t;
        const std::string s = t.toStdString();
        if (n == 1 || n == 2) {
            const auto v = kv::ReadIndex(s, n == 1 ? kv::IndexField::Row : kv::IndexField::Column);
            if (const auto* r = std::get_if<kv::Refusal>(&v)) {
                expectRefusal(*r);
                return;
            }
            (n == 1 ? e.m.Rows : e.m.Cols) = static_cast<std::uint8_t>(std::get<int>(v));
            // Changing a count moves no elements. Going from 3 rows to 2 and back brings the third
            // row's old values into view again.
            e.laidOut();
        } else if (n == 3 || n == 4) {
            const auto v = kv::ReadIndex(s, n == 3 ? kv::IndexField::Row : kv::IndexField::Column);
            if (const auto* r = std::get_if<kv::Refusal>(&v)) {
                expectRefusal(*r);
                return;
            }
            // The element can be shown only when both indexes are readable. If the other one is
            // not, the change ends here without a message.
            const auto w = silentIndex(f.t[n == 3 ? 4 : 3]);
            if (!w) {
                return;
            }
            const int i = n == 3 ? std::get<int>(v) : *w;
            const int j = n == 3 ? *w : std::get<int>(v);
            // Showing the element is itself a change of field 5, so the value just read is written
            // back and the matrix laid out again. When field 5 already shows the same number, the
            // first test of the nested call stops that. The recursion goes one level deep, as
            // field 5 changes no other field.
            fieldChange(e, f, 5, q(kv::NumberText(e.m.at(i, j))));
        } else {
            const auto v = kv::ReadElement(s);
            if (const auto* r = std::get_if<kv::Refusal>(&v)) {
                expectRefusal(*r);
                return;
            }
            const auto i = silentIndex(f.t[3]);
            const auto j = silentIndex(f.t[4]);
            // Without two readable indexes a valid number stays in the field and nothing is
            // stored, again without a message.
            if (i && j) {
                e.m.at(*i, *j) = std::get<std::int32_t>(v);
                e.laidOut();
            }
        }
    }
    // The same text typed key by key after the field was cleared.
    void fieldTyped(EditorModel& e, Fields& f, int n, const QString& t) {
        // Clearing is a change of its own and may be refused. After it each longer prefix counts
        // as one: typing 100 into a size field passes through 1, 10 and 100, each with its own
        // layout or refusal.
        if (!f.t[n].isEmpty()) {
            fieldChange(e, f, n, QString());
        }
        for (int k = 1; k <= t.size(); ++k) {
            fieldChange(e, f, n, t.left(k));
        }
    }

    // Takes the texts from the real form at the start of a step, so the model keeps no copy of
    // them between steps.
    static Fields fieldsOf(TForm2* form) {
        const auto c = kvtest::controls(form);
        Fields f;
        QLineEdit* edits[] = {nullptr, c.Edit1, c.Edit2, c.Edit3, c.Edit4, c.Edit5};
        for (int n = 1; n <= 5; ++n) {
            f.t[n] = edits[n]->text();
        }
        return f;
    }
    static QLineEdit* field(TForm2* form, int n) {
        const auto c = kvtest::controls(form);
        QLineEdit* edits[] = {nullptr, c.Edit1, c.Edit2, c.Edit3, c.Edit4, c.Edit5};
        return edits[n];
    }

    // ---- helpers of the steps
    QString path(const QString& name) const { return dir_->filePath(name); }
    // Notes are written before the action they describe, so the last one in a report is what was
    // being done when things went wrong.
    void note(const QString& what) {
        log_.push_back(QStringLiteral("%1: %2").arg(step_).arg(what));
        if (log_.size() > 40) {
            log_.pop_front();
        }
    }
    QAction* action(const char* name) const { return Form1->findChild<QAction*>(name); }
    QToolButton* toolButton(const char* name) const { return Form1->findChild<QToolButton*>(name); }
    // Runs a main-window command by its menu item, its toolbar button or its
    // shortcut, as the user may.
    void command(const char* actionName, const char* buttonName, QKeySequence key) {
        // The model's prediction does not depend on the way chosen. A command without a button or
        // a key falls through to its menu item.
        const int way = pick(0, 2);
        if (way == 1 && buttonName != nullptr) {
            note(QStringLiteral("  by the button %1").arg(QLatin1String(buttonName)));
            QTest::mouseClick(toolButton(buttonName), Qt::LeftButton);
        } else if (way == 2 && !key.isEmpty()) {
            note(QStringLiteral("  by the key %1").arg(key.toString()));
            QTest::keySequence(Form1, key);
        } else {
            action(actionName)->trigger();
        }
    }
    EditorModel* modelOf(TForm2* form) {
        for (EditorModel& e : editors_) {
            if (e.form == form) {
                return &e;
            }
        }
        return nullptr;
    }
    // The editor the step works in, made the active child as the user does
    // by clicking it.
    EditorModel* activeEditor() {
        // The pointer returned leads into editors_ and is valid until an editor is added or
        // removed.
        if (editors_.empty()) {
            return nullptr;
        }
        QMdiSubWindow* active = Form1->mdiArea()->activeSubWindow();
        for (EditorModel& e : editors_) {
            // The active editor is kept in most steps, so that several edits follow one another in
            // the same matrix. Otherwise any editor is drawn, perhaps the same one again.
            if (e.form->subWindow() == active && !active->isMinimized() && chance(80)) {
                return &e;
            }
        }
        EditorModel& e = editors_[static_cast<std::size_t>(pick(0, int(editors_.size()) - 1))];
        QMdiSubWindow* sub = e.form->subWindow();
        // A minimised child shows no text area to click, so it is restored first.
        if (sub->isMinimized()) {
            note(QStringLiteral("  restore the editor of cell %1").arg(e.cell));
            sub->showNormal();
        }
        if (chance(50)) {
            note(QStringLiteral("  switch to the editor of cell %1").arg(e.cell));
            Form1->mdiArea()->setActiveSubWindow(sub);
        } else {
            // A click into the editor's text area makes it the active child.
            note(QStringLiteral("  click into the editor of cell %1").arg(e.cell));
            QTest::mouseClick(kvtest::controls(e.form).RichEdit1->viewport(), Qt::LeftButton);
        }
        return &e;
    }
    // An unknown name is entered as a file that does not exist. The reference is valid until
    // another name is added.
    ScratchFile& file(const QString& name) {
        for (ScratchFile& f : files_) {
            if (f.name == name) {
                return f;
            }
        }
        files_.push_back({name, std::nullopt, false});
        return files_.back();
    }
    QString fileName() {
        return oneOf<QString>({"m1.kv", "m2.kv", "m3.kv", "short.kv", "big.kv", "zero.kv",
                               "missing.kv", "folder.kv"});
    }
    // `into` is what the file is read over, because elements beyond the file's counts keep their
    // values. Opening a folder is expected to give the same message as a missing file.
    std::variant<Message, TMatrix> expectedRead(const QString& name, const TMatrix& into) {
        if (name == QLatin1String("folder.kv")) {
            return Message{Shown::Plain, QString(), q(kv::NoSuchFileText)};
        }
        return readBytes(file(name).bytes, into);
    }
    void writeScratch(const QString& name, const QByteArray& bytes) {
        QFile f(path(name));
        // A failed check here returns from this function alone. The loop in randomSteps() asks
        // QtTest about it after the step.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write(bytes), bytes.size());
        f.close();
        // Done last, so the model takes the bytes only after the write has succeeded.
        file(name).bytes = bytes;
    }

    // ---- the steps
    void newEditor() {
        note(QStringLiteral("new editor"));
        // At the limit the command must give the warning and create nothing, so neither the count
        // nor the list of editors changes.
        if (editorCount_ >= kv::CellCount) {
            expect(Shown::Warning, q(kv::TooManyEditorsText));
            command("N2", "ToolButton1", QKeySequence(Qt::CTRL | Qt::Key_N));
            return;
        }
        command("N2", "ToolButton1", QKeySequence(Qt::CTRL | Qt::Key_N));
        ++editorCount_;
        // Recorded after the command, because TForm2::owner() is the new editor from then on. It
        // is expected to start with no matrix and empty texts.
        editors_.push_back(
            {TForm2::owner(), editorCount_, TMatrix{}, QString(), std::nullopt, QString()});
    }

    void openNewEditor() {
        const bool cancel = chance(10);
        const QString name = fileName();
        note(QStringLiteral("open into a new editor: %1").arg(cancel ? "cancelled" : name));
        // The limit comes before the file dialog, so no file name is queued; one left in the queue
        // would fail check().
        if (editorCount_ >= kv::CellCount) {
            expect(Shown::Warning, q(kv::TooManyEditorsText));
            command("N4", "ToolButton2", QKeySequence(Qt::CTRL | Qt::Key_O));
            return;
        }
        msgs_->files.push_back(cancel ? std::nullopt : std::optional<QString>(path(name)));
        // A cancelled dialog creates no editor and uses up no number.
        if (cancel) {
            command("N4", "ToolButton2", QKeySequence(Qt::CTRL | Qt::Key_O));
            return;
        }
        // The new editor reads over what MatWork holds at its creation.
        EditorModel e{nullptr, editorCount_ + 1, TMatrix{}, QString(), std::nullopt, QString()};
        // This must be read before the command runs, since MatWork then passes to the new editor.
        const auto read = expectedRead(name, kv::MatWork);
        // A file that cannot be read still leaves a new editor behind: it has no matrix, but it
        // counts and is entered in the list below.
        if (const auto* m = std::get_if<Message>(&read)) {
            expected_.push_back(*m);
        } else {
            // The size fields' rules run on MatWork as it is, before the
            // editor holds the file's matrix: a header of zero counts leaves
            // their Max/Min on its panel.
            Fields f;
            e.m = kv::MatWork;
            fieldChange(e, f, 1, q(kv::NumberText(std::get<TMatrix>(read).Rows)));
            fieldChange(e, f, 2, q(kv::NumberText(std::get<TMatrix>(read).Cols)));
            e.m = std::get<TMatrix>(read);
            e.laidOut();
        }
        command("N4", "ToolButton2", QKeySequence(Qt::CTRL | Qt::Key_O));
        ++editorCount_;
        e.form = TForm2::owner();
        editors_.push_back(e);
    }

    void closeEditor() {
        if (editors_.empty()) {
            return;
        }
        const auto k = static_cast<std::size_t>(pick(0, int(editors_.size()) - 1));
        note(QStringLiteral("close the editor of cell %1").arg(editors_[k].cell));
        // Copied before the model's entry is erased, to find out afterwards whether the real form
        // is gone.
        QPointer<TForm2> form = editors_[k].form;
        editors_.erase(editors_.begin() + static_cast<std::ptrdiff_t>(k));
        form->subWindow()->close();
        // Deferred deletions otherwise wait for the event loop to reach them. Sending them now
        // makes the check below meaningful.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!form.isNull()) {
            fail(QStringLiteral("the closed editor still exists"));
        }
    }

    void switchWindow() {
        // The model is not touched in this step: check() then proves that changing windows moved
        // each editor's matrix without altering a matrix or a text.
        const auto subs = Form1->mdiArea()->subWindowList();
        QMdiSubWindow* sub = subs[pick(0, int(subs.size()) - 1)];
        // Two of the four draws end in the default case, so a plain switch is the most frequent.
        switch (pick(0, 3)) {
        case 0:
            // An editor minimises; the other child windows minimise when closed.
            note(QStringLiteral("minimise or close %1").arg(sub->windowTitle()));
            if (qobject_cast<TForm2*>(sub->widget()) != nullptr) {
                sub->showMinimized();
            } else {
                sub->close();
            }
            break;
        case 1:
            note(QStringLiteral("restore %1").arg(sub->windowTitle()));
            sub->showNormal();
            Form1->mdiArea()->setActiveSubWindow(sub);
            break;
        default:
            note(QStringLiteral("switch to %1").arg(sub->windowTitle()));
            Form1->mdiArea()->setActiveSubWindow(sub);
            break;
        }
    }

    void showWindowCommand() {
        switch (pick(0, 7)) {
        case 0:
            note(QStringLiteral("Окна > Матрица A"));
            action("A1")->trigger();
            break;
        case 1:
            note(QStringLiteral("Окна > Матрица B"));
            action("B1")->trigger();
            break;
        case 2:
            note(QStringLiteral("Окна > Окно ответа"));
            action("N10")->trigger();
            break;
        case 3:
            note(QStringLiteral("Решить СЛАУ (the window)"));
            command("N9", "ToolButton11", QKeySequence(Qt::Key_F9));
            break;
        case 4:
            note(QStringLiteral("Окна > Каскадом"));
            action("Cascade")->trigger();
            break;
        case 5:
            note(QStringLiteral("Окна > Мозаикой"));
            action("Tile")->trigger();
            break;
        case 6: {
            // The list of windows, built as the menu opens, then one of its items.
            auto* menu = Form1->findChild<QMenu*>(QStringLiteral("N19"));
            // Sent by hand, because the list is built on this signal and opening the menu for real
            // would start a popup.
            emit menu->aboutToShow();
            QList<QAction*> items;
            for (QAction* a : menu->actions()) {
                // The menu holds fixed commands as well; the object name tells the window entries
                // apart from them.
                if (a->objectName().startsWith(QLatin1String("Window"))) {
                    items.append(a);
                }
            }
            if (!items.isEmpty()) {
                QAction* a = items[pick(0, int(items.size()) - 1)];
                note(QStringLiteral("Окна > %1").arg(a->text()));
                a->trigger();
            }
            break;
        }
        default:
            note(QStringLiteral("О программе..., then closed"));
            action("N13")->trigger();
            QVERIFY(QTest::qWaitForWindowExposed(Form7));
            Form7->close();
            break;
        }
    }

    void operation() {
        using Op = std::optional<kv::Refusal> (*)(const TMatrix&, const TMatrix&, TMatrix&);
        struct Row {
            const char* action;
            const char* button;
            Qt::Key key;
            Op op;
        };
        // Menu item, toolbar button, key and core function of one command, in one row so that they
        // cannot drift apart.
        static const Row rows[] = {{"AB1", "ToolButton3", Qt::Key_F2, kv::AddAB},
                                   {"AB2", "ToolButton4", Qt::Key_F3, kv::SubAB},
                                   {"BA1", "ToolButton5", Qt::Key_F4, kv::SubBA},
                                   {"AB3", "ToolButton9", Qt::Key_F7, kv::MulAB},
                                   {"BA2", "ToolButton10", Qt::Key_F8, kv::MulBA}};
        const Row& r = rows[pick(0, 4)];
        note(QStringLiteral("operation %1").arg(QLatin1String(r.action)));
        // The core function works on the model's own matrices and writes C_ itself. The program
        // then does the same on its globals, and check() compares the two.
        if (const auto refusal = r.op(A_, B_, C_)) {
            expectRefusal(*refusal);
        } else {
            // A success refreshes the view of C and must bring it to the front. After a refusal
            // its old text has to stay.
            viewShowMat(2);
            front_ = Form6->subWindow();
        }
        command(r.action, r.button, QKeySequence(r.key));
    }

    void assignment() {
        struct Row {
            const char* action;
            TMatrix* to;
            const TMatrix* from;
        };
        // The table points into this object, so it is built on each call. An assignment copies the
        // matrix but does not refresh the target's view: viewText_ and viewPanel_ stay as they are
        // until something shows the matrix again.
        const Row rows[] = {{"A3", &A_, &B_},  {"B3", &A_, &C_}, {"A4", &B_, &A_},
                            {"N16", &B_, &C_}, {"A5", &C_, &A_}, {"B4", &C_, &B_}};
        const Row& r = rows[pick(0, 5)];
        note(QStringLiteral("assignment %1").arg(QLatin1String(r.action)));
        *r.to = *r.from;
        action(r.action)->trigger();
    }

    // The view's ShowMat and ShowDet, with the switch `toggled` (1 Max/Min,
    // 2 determinant) read as it will be once the click flipped it.
    void viewShowDet(int v, bool toggled = false) {
        const TMatrix& m = *std::array<const TMatrix*, 3>{&A_, &B_, &C_}[v];
        const auto c = kvtest::controls(std::array<TMatView*, 3>{Form4, Form5, Form6}[v]);
        // The switch is read before the click. It will be off if it is off and stays so, or if it
        // is on and is about to be flipped; both cases make the two values equal.
        if (c.CheckBox2->isChecked() == toggled) {
            viewPanel_[v][1].clear();
        } else if (m.Rows != m.Cols) {
            viewPanel_[v][1] = QStringLiteral("Нельзя подсчитать определитель!");
        } else {
            // With the matrix 1, 2 / 3, 4 in A this gives Det(A)=-2.
            viewPanel_[v][1] = QStringLiteral("Det(%1)=").arg(QLatin1Char("ABC"[v])) +
                               q(kv::NumberText(kv::Get_Det(m)));
        }
    }
    void viewShowMat(int v, int toggled = 0) {
        const TMatrix& m = *std::array<const TMatrix*, 3>{&A_, &B_, &C_}[v];
        const auto c = kvtest::controls(std::array<TMatView*, 3>{Form4, Form5, Form6}[v]);
        viewText_[v] = q(kv::LayoutText(m));
        // Without a matrix the text area is still laid out, but both panels keep what they showed
        // before.
        if (!m.exists()) {
            return;
        }
        viewShowDet(v);
        // Inequality works as a flip: with toggled at 1 an unchecked switch counts as checked.
        viewPanel_[v][0] =
            c.CheckBox1->isChecked() != (toggled == 1) ? q(kv::MaxMinText(m)) : QString();
    }

    void viewStep() {
        const int v = pick(0, 2);
        TMatView* views[] = {Form4, Form5, Form6};
        TMatrix* slotOf[] = {&A_, &B_, &C_};
        const auto c = kvtest::controls(views[v]);
        switch (pick(0, 3)) {
        case 0:
            note(QStringLiteral("view %1: Обновить").arg(v));
            viewShowMat(v);
            QTest::mouseClick(c.Button1, Qt::LeftButton);
            break;
        case 1:
            note(QStringLiteral("view %1: Транспонировать").arg(v));
            // Source and target are the same matrix, as the button transposes the slot in place.
            kv::Get_Trans(*slotOf[v], *slotOf[v]);
            viewShowMat(v);
            QTest::mouseClick(c.Button2, Qt::LeftButton);
            break;
        case 2:
            note(QStringLiteral("view %1: the Max/Min switch").arg(v));
            viewShowMat(v, 1);
            QTest::mouseClick(c.CheckBox1, Qt::LeftButton);
            break;
        default:
            note(QStringLiteral("view %1: the determinant switch").arg(v));
            // Updates the determinant's panel alone. If an assignment has changed the slot since
            // the last refresh, the panel speaks of the new matrix while the text still shows the
            // old one.
            viewShowDet(v, true);
            QTest::mouseClick(c.CheckBox2, Qt::LeftButton);
            break;
        }
    }

    void solve() {
        note(QStringLiteral("Решить"));
        // A refusal leaves solveText_ alone, so the window must go on showing the earlier
        // solution.
        const auto result = kv::CramerText(A_, B_);
        if (const auto* r = std::get_if<kv::Refusal>(&result)) {
            expectRefusal(*r);
        } else {
            solveText_ = q(std::get<std::string>(result));
        }
        QTest::mouseClick(kvtest::controls(Form8).Button1, Qt::LeftButton);
    }

    // The scalar dialog through its modal run: a few tries at k, each maybe
    // with the other source chosen, until OK succeeds or the user gives up.
    void scalar() {
        const bool fromA = chance(50);
        note(QStringLiteral("scalar dialog for k*%1").arg(fromA ? "A" : "B"));
        const auto d = kvtest::controls(k_DialogForm);
        bool inside = false;
        // The first function opens the dialog and does not return while it is up; the second runs
        // inside that modal loop and must leave the dialog closed.
        const bool ran = kvtest::whileModal(
            fx->watchdog,
            [&] {
                if (fromA) {
                    command("kA1", "ToolButton7", QKeySequence(Qt::Key_F5));
                } else {
                    command("kB1", "ToolButton8", QKeySequence(Qt::Key_F6));
                }
            },
            [&] {
                // Proves that the second function was really reached, which the last test of this
                // method relies on.
                inside = true;
                if (QApplication::activeModalWidget() != k_DialogForm) {
                    fail(QStringLiteral("the scalar dialog is not the modal window"));
                    k_DialogForm->reject();
                    return;
                }
                if ((fromA ? d.RadioButton1 : d.RadioButton2)->isChecked() == false) {
                    fail(QStringLiteral("the command did not choose its source"));
                }
                // A refused value leaves the dialog open for another try, and a successful OK
                // hides it and ends the loop.
                for (int tries = pick(1, 3); tries > 0 && k_DialogForm->isVisible(); --tries) {
                    const QString k = scalarText();
                    d.Edit1->setText(k);
                    if (chance(20)) {
                        QTest::mouseClick(chance(50) ? d.RadioButton1 : d.RadioButton2,
                                          Qt::LeftButton);
                    }
                    const bool byEnter = chance(30);
                    note(QStringLiteral("  k=\"%1\" from %2, OK by %3")
                             .arg(k, d.RadioButton1->isChecked() ? "A" : "B",
                                  byEnter ? "Enter" : "click"));
                    const auto scalar = kv::ReadScalar(k.toStdString());
                    bool closes = false;
                    if (const auto* r = std::get_if<kv::Refusal>(&scalar)) {
                        // The source is read from the radio button and not from fromA, since the
                        // user may have switched it. ScaleInto returns a refusal or writes the
                        // product into C_.
                        expectRefusal(*r);
                    } else if (const auto r = kv::ScaleInto(d.RadioButton1->isChecked() ? A_ : B_,
                                                            std::get<std::int32_t>(scalar), C_)) {
                        expectRefusal(*r);
                    } else {
                        viewShowMat(2);
                        front_ = Form6->subWindow();
                        closes = true;
                    }
                    if (byEnter) {
                        QTest::keyClick(d.Edit1, Qt::Key_Return);
                    } else {
                        QTest::mouseClick(d.Button1, Qt::LeftButton);
                    }
                    // Visible must be the opposite of closes, so equality is the failure: still
                    // open after a success, or gone after a refusal.
                    if (k_DialogForm->isVisible() == closes) {
                        fail(closes ? QStringLiteral("OK succeeded, the dialog stayed open")
                                    : QStringLiteral("a refused OK closed the dialog"));
                        return;
                    }
                }
                // Reached when each try was refused. The dialog has to be closed here, because the
                // command that opened it is still waiting.
                if (k_DialogForm->isVisible()) {
                    switch (pick(0, 2)) {
                    case 0:
                        note(QStringLiteral("  Отмена"));
                        QTest::mouseClick(d.Button2, Qt::LeftButton);
                        break;
                    case 1:
                        note(QStringLiteral("  Esc, then the close box"));
                        // Esc must leave the dialog open, so the close box is used afterwards to
                        // end it.
                        QTest::keyClick(k_DialogForm, Qt::Key_Escape);
                        if (!k_DialogForm->isVisible()) {
                            fail(QStringLiteral("Esc closed the scalar dialog"));
                        }
                        k_DialogForm->close();
                        break;
                    default:
                        note(QStringLiteral("  the close box"));
                        k_DialogForm->close();
                        break;
                    }
                }
            });
        if (!ran || !inside) {
            fail(QStringLiteral("the scalar dialog did not run modally"));
        }
    }

    void editorStep() {
        EditorModel* e = activeEditor();
        if (e == nullptr) {
            newEditor();
            return;
        }
        // The predictions below assume that the edits reach MatWork on behalf of this editor. With
        // another owner they would change the wrong matrix, so the step stops.
        if (TForm2::owner() != e->form) {
            fail(QStringLiteral("the active editor does not hold MatWork"));
            return;
        }
        TForm2* form = e->form;
        const auto c = kvtest::controls(form);
        Fields f = fieldsOf(form);
        // Out of 100 draws: 40 a size or element field, 12 a line entry, 6 loading A or B, 10
        // storing to A or B, 6 the font, 8 the inverse, 9 opening and 9 saving.
        const int what = pick(0, 99);
        if (what < 40) {
            // A size or element field, set by a command or typed key by key.
            const int n = pick(1, 5);
            const QString t = n == 5 ? elementText() : indexText();
            const bool typed = chance(40);
            note(QStringLiteral("cell %1: Edit%2 %3 \"%4\"")
                     .arg(e->cell)
                     .arg(n)
                     .arg(typed ? "typed" : "set to", t));
            // Typing and setting can end with the same text but different messages, because typing
            // goes through each prefix.
            if (typed) {
                fieldTyped(*e, f, n, t);
                kvtest::retype(field(form, n), t);
            } else {
                fieldChange(*e, f, n, t);
                field(form, n)->setText(t);
            }
        } else if (what < 52) {
            const bool column = chance(40);
            const QString number = indexText();
            const QString elements = entryText();
            const bool byEnter = chance(30);
            note(QStringLiteral("cell %1: %2 \"%3\" \"%4\"")
                     .arg(e->cell)
                     .arg(column ? "column" : "row", number, elements));
            QTest::mouseClick(column ? c.ModeRB1 : c.ModeRB0, Qt::LeftButton);
            c.Edit6->setText(number);
            c.Edit7->setText(elements);
            // A copy, because EnterLine works on the matrix it is given. Whatever it stored before
            // a refusal is kept in the model as well, but then the text area is not laid out
            // again.
            TMatrix m = e->m;
            if (const auto r =
                    kv::EnterLine(m, column, number.toStdString(), elements.toStdString())) {
                expectRefusal(*r);
                e->m = m;
            } else {
                e->m = m;
                e->laidOut();
            }
            if (byEnter) {
                QTest::keyClick(c.Edit7, Qt::Key_Return);
            } else {
                QTest::mouseClick(c.Button7, Qt::LeftButton);
            }
        } else if (what < 58) {
            note(QStringLiteral("cell %1: A->/B->").arg(e->cell));
            const bool a = chance(50);
            const TMatrix& slot = a ? A_ : B_;
            // The size fields change first, and their rules run on the editor's old matrix,
            // possibly with refusals. The slot's matrix replaces the result afterwards.
            fieldChange(*e, f, 1, q(kv::NumberText(slot.Rows)));
            fieldChange(*e, f, 2, q(kv::NumberText(slot.Cols)));
            e->m = slot;
            e->laidOut();
            QTest::mouseClick(a ? c.Button3 : c.Button4, Qt::LeftButton);
        } else if (what < 68) {
            const bool a = chance(50);
            note(QStringLiteral("cell %1: %2").arg(e->cell).arg(a ? "A<-" : "B<-"));
            (a ? A_ : B_) = e->m;
            // The copy is the one kind of assignment that refreshes the target's view and brings
            // it to the front.
            viewShowMat(a ? 0 : 1);
            front_ = (a ? static_cast<TMatView*>(Form4) : Form5)->subWindow();
            QTest::mouseClick(a ? c.Button5 : c.Button6, Qt::LeftButton);
        } else if (what < 74) {
            const bool bigger = chance(50);
            note(QStringLiteral("cell %1: font %2").arg(e->cell).arg(bigger ? "+" : "-"));
            // Starts from the shared size and not from this editor's own: if another editor went
            // up to 13, a plus here gives 14 even when this one still shows 10. At 7 and 20 a
            // further click changes nothing.
            fontSize_ = std::clamp(fontSize_ + (bigger ? 1 : -1), 7, 20);
            e->pointSize = fontSize_;
            QTest::mouseClick(bigger ? c.Button1 : c.Button2, Qt::LeftButton);
        } else if (what < 82) {
            inverse(*e, c.Button8);
        } else if (what < 91) {
            const bool cancel = chance(10);
            const QString name = fileName();
            note(QStringLiteral("cell %1: Открыть %2")
                     .arg(e->cell)
                     .arg(cancel ? "cancelled" : name));
            msgs_->files.push_back(cancel ? std::nullopt : std::optional<QString>(path(name)));
            if (!cancel) {
                // Read over the editor's own matrix, so its elements beyond the file's counts
                // survive. A failed read brings up a message and leaves the matrix and the texts
                // as they were.
                const auto read = expectedRead(name, e->m);
                if (const auto* m = std::get_if<Message>(&read)) {
                    expected_.push_back(*m);
                } else {
                    fieldChange(*e, f, 1, q(kv::NumberText(std::get<TMatrix>(read).Rows)));
                    fieldChange(*e, f, 2, q(kv::NumberText(std::get<TMatrix>(read).Cols)));
                    e->m = std::get<TMatrix>(read);
                    e->laidOut();
                }
            }
            QTest::mouseClick(c.BitBtn1, Qt::LeftButton);
        } else {
            save(*e, c);
        }
    }

    void inverse(EditorModel& e, QPushButton* button) {
        // A copy, since e.m may be overwritten below while the divisor is still taken from the
        // original matrix.
        const TMatrix m = e.m;
        const Answer answer = oneOf<Answer>({Answer::Yes, Answer::No, Answer::Cancel});
        note(QStringLiteral("cell %1: inverse, answer %2").arg(e.cell).arg(int(answer)));
        // A refusal is a box with OK alone, so no answer is queued for it; a queued one would stay
        // behind and fail check().
        if (const auto r = kv::InverseRefusal(m)) {
            expect(Shown::Box, q(r->text), QStringLiteral("Ошибка расчета обратной матрицы"));
        } else {
            expect(Shown::Box,
                   QStringLiteral("Эта операция может вызвать появление дробей в матрице, что "
                                  "не поддерживается этой программой. Значения будут взяты по "
                                  "целой части. Записать делитель отдельно ?"),
                   QStringLiteral("Предупреждение"));
            msgs_->answers.push_back(answer);
            if (answer == Answer::Yes) {
                // Yes keeps whole numbers by storing the adjugate and names the determinant as the
                // divisor in a second box. For 1, 2 / 3, 4 that is 4, -2 / -3, 1 with the divisor
                // -2.
                e.m = kv::Adjugate(m);
                expect(Shown::Box, q(kv::DivisorText(kv::Get_Det(m))),
                       QStringLiteral("Делитель, Коэффициент"));
            } else if (answer == Answer::No) {
                e.m = kv::WholeInverse(m);
            }
            // Cancel must leave the matrix, the text area and the panel unchanged.
            if (answer != Answer::Cancel) {
                e.laidOut();
            }
        }
        QTest::mouseClick(button, Qt::LeftButton);
    }

    void save(EditorModel& e, const Ui::TForm2& c) {
        const QString name =
            oneOf<QString>({"m1.kv", "m2.kv", "m3.kv", "short.kv", "folder.kv", "nodir/x.kv", ""});
        const QString full = name.isEmpty() ? QString() : path(name);
        note(QStringLiteral("cell %1: Сохранить \"%2\"").arg(e.cell).arg(name));
        c.Edit8->setText(full);
        const TMatrix& m = e.m;
        bool inRange = true;
        // One element outside the file's range is enough to refuse the save. The loops stop at
        // 100, the largest index used for a matrix.
        for (int r = 1; r <= m.Rows && r <= 100; ++r) {
            for (int k = 1; k <= m.Cols && k <= 100; ++k) {
                inRange =
                    inRange && m.at(r, k) >= kv::MinFileElement && m.at(r, k) <= kv::MaxFileElement;
            }
        }
        // The order of these cases is the order of the program's checks: an empty matrix comes
        // first, then the range, then the name. A matrix with an element out of range therefore
        // opens no save dialog even when the name is empty.
        if (m.Rows * m.Cols == 0) {
            expect(Shown::Box, q(kv::NoMatrixText), QStringLiteral("Ошибка сохранения"));
        } else if (!inRange) {
            expect(Shown::AppError, q(kv::RangeCheckText) + '.');
        } else if (name.isEmpty()) {
            // No name typed: the save dialog asks for one; a cancel saves nothing.
            const bool cancel = pick(0, 1) == 0;
            // The dialog's choice is always m3.kv or a cancel, and after a cancel the model's
            // files stay as they were.
            msgs_->saves.push_back(cancel ? std::nullopt
                                          : std::optional<QString>(path(QStringLiteral("m3.kv"))));
            if (!cancel) {
                file(QStringLiteral("m3.kv")).bytes = fileBytes(m);
            }
        } else if (name == QLatin1String("folder.kv") || name.startsWith(QLatin1String("nodir"))) {
            expect(Shown::Box, q(kv::CannotCreateText), QStringLiteral("Ошибка сохранения"));
        } else {
            // The cases above that refuse leave the file's bytes in the model alone, so check()
            // also proves that a refused save did not damage an existing file.
            file(name).bytes = fileBytes(m);
        }
        QTest::mouseClick(c.BitBtn2, Qt::LeftButton);
    }

    // The test itself spoils or mends one of the files.
    void touchFile() {
        // Only the disk and the file model change. Editors that read the file earlier hold their
        // own matrix and must not notice.
        const QString name = oneOf<QString>({"m1.kv", "m2.kv", "short.kv", "zero.kv"});
        QByteArray bytes;
        switch (pick(0, 4)) {
        case 0:
            bytes = QByteArray::fromHex("03");
            break;
        case 1:
            bytes = QByteArray::fromHex("0202ff7f0080");
            break;
        case 2:
            bytes = QByteArray::fromHex("0003");
            break;
        case 3:
            bytes = QByteArray::fromHex("650101000100");
            break;
        default: {
            TMatrix m;
            m.Rows = static_cast<std::uint8_t>(pick(1, 3));
            m.Cols = static_cast<std::uint8_t>(pick(1, 3));
            for (int r = 1; r <= m.Rows; ++r) {
                for (int k = 1; k <= m.Cols; ++k) {
                    m.at(r, k) = pick(-9, 9);
                }
            }
            // A well-formed file of 1 to 3 rows and columns, built by the same function that
            // predicts a save. The other cases are fixed bytes that go through readBytes() like
            // any file.
            bytes = fileBytes(m);
            break;
        }
        }
        note(
            QStringLiteral("the file %1 becomes %2").arg(name, QString::fromLatin1(bytes.toHex())));
        writeScratch(name, bytes);
    }

    // ---- the checks after every step
    void fail(const QString& what) {
        // Later failures are mostly consequences of the first, so that one is kept.
        if (failure_.isEmpty()) {
            failure_ = what;
        }
    }
    static QString describe(const std::vector<Message>& v) {
        QStringList out;
        for (const Message& m : v) {
            out.append(m.describe());
        }
        return out.isEmpty() ? QStringLiteral("(none)") : out.join(QStringLiteral(" | "));
    }
    static bool countsOk(const TMatrix& m) { return m.Rows <= 100 && m.Cols <= 100; }

    void settle() {
        // The frame gets the activation back once a modal window is gone, as
        // it does when the user clicks it.
        if (QApplication::activeModalWidget() == nullptr && !Form1->isActiveWindow()) {
            Form1->activateWindow();
            // Mostly there after one round of events; waiting in QTest's
            // slices of 10 ms would make the test ten times slower.
            for (int k = 0; k < 20 && !Form1->isActiveWindow(); ++k) {
                QCoreApplication::processEvents();
            }
            // A fallback for a slow activation. The result is not tested here, as check() asks for
            // the active window where it matters.
            if (!Form1->isActiveWindow()) {
                (void)QTest::qWaitForWindowActive(Form1, 2000);
            }
        }
        QCoreApplication::processEvents();
    }

    void check() {
        // Runs after each step, whether or not the step should have changed anything. Since fail()
        // keeps the first text, the earlier tests decide what is reported: dialogs and messages
        // come before the matrices they may have upset.
        if (!msgs_->problems.isEmpty()) {
            fail(msgs_->problems.join(QStringLiteral("; ")));
        }
        if (msgs_->shown != expected_) {
            fail(QStringLiteral("messages: %1\n    expected: %2")
                     .arg(describe(msgs_->shown), describe(expected_)));
        }
        // An entry left in a queue means that the program skipped a dialog which the model counted
        // on, and it would be taken by a later step.
        if (!msgs_->answers.empty() || !msgs_->files.empty()) {
            fail(QStringLiteral("a question or file dialog that was expected did not come"));
        }
        if (QApplication::activeModalWidget() != nullptr || k_DialogForm->isVisible()) {
            fail(QStringLiteral("a modal window stayed up"));
        }
        // front_ is set by the steps that must bring a window forward. It is null for the others,
        // which make no promise about the order.
        if (front_ != nullptr && (kvtest::frontWindow() != front_ || front_->isMinimized())) {
            fail(QStringLiteral("%1 is not shown in front").arg(front_->windowTitle()));
        }
        // Had the watchdog closed a window, the step would have gone on by luck and its result
        // would mean nothing.
        if (fx->watchdog.closed != 0) {
            fail(QStringLiteral("the watchdog had to close a modal window"));
        }
        // Compares whole matrices but reports the counts alone, as a full listing could run to
        // thousands of elements.
        const auto same = [this](const char* what, const TMatrix& actual, const TMatrix& model) {
            if (!(actual == model)) {
                fail(QStringLiteral("%1 differs from the model: %2 x %3, expected %4 x %5")
                         .arg(QLatin1String(what))
                         .arg(actual.Rows)
                         .arg(actual.Cols)
                         .arg(model.Rows)
                         .arg(model.Cols));
            }
        };
        same("MatA", kv::MatA, A_);
        same("MatB", kv::MatB, B_);
        same("MatC", kv::MatC, C_);
        const TMatView* views[] = {Form4, Form5, Form6};
        for (int v = 0; v < 3; ++v) {
            for (int k = 0; k < 2; ++k) {
                if (kvtest::panel(views[v], k) != viewPanel_[v][k]) {
                    fail(QStringLiteral("panel %1 of view %2 shows %3, expected %4")
                             .arg(k)
                             .arg(v)
                             .arg(kvtest::panel(views[v], k), viewPanel_[v][k]));
                }
            }
            if (kvtest::text(views[v]) != viewText_[v]) {
                fail(QStringLiteral("view %1 shows\n%2\n    expected\n%3")
                         .arg(v)
                         .arg(kvtest::text(views[v]), viewText_[v]));
            }
        }
        if (Form8->text() != solveText_) {
            fail(QStringLiteral("the solve window shows %1, expected %2")
                     .arg(Form8->text(), solveText_));
        }
        // Both counters go on growing after closes, so this also catches a number that was given
        // back.
        if (kv::EditorCount != editorCount_) {
            fail(QStringLiteral("EditorCount %1, expected %2")
                     .arg(kv::EditorCount)
                     .arg(editorCount_));
        }
        if (kv::EditFontSize != fontSize_) {
            fail(QStringLiteral("EditFontSize %1, expected %2")
                     .arg(kv::EditFontSize)
                     .arg(fontSize_));
        }
        if (!countsOk(kv::MatWork) || !countsOk(kv::MatA) || !countsOk(kv::MatB) ||
            !countsOk(kv::MatC)) {
            fail(QStringLiteral("a count above 100"));
        }
        // Cells are numbered from 1, and those of closed editors are included.
        for (int k = 1; k <= std::min(editorCount_, kv::CellCount); ++k) {
            if (!countsOk(kv::MatCells[k])) {
                fail(QStringLiteral("a count above 100 in cell %1").arg(k));
            }
        }
        // Counts the forms that really exist below the main window, so one that outlived its close
        // is found even though the model has forgotten it.
        const int alive = static_cast<int>(Form1->findChildren<TForm2*>().size());
        if (alive != static_cast<int>(editors_.size())) {
            fail(QStringLiteral("%1 editors, expected %2").arg(alive).arg(editors_.size()));
        }
        QMdiSubWindow* active = Form1->mdiArea()->activeSubWindow();
        for (const EditorModel& e : editors_) {
            if (e.form.isNull()) {
                fail(QStringLiteral("the editor of cell %1 is gone").arg(e.cell));
                continue;
            }
            if (e.form->cell() != e.cell) {
                fail(QStringLiteral("an editor has cell %1, expected %2")
                         .arg(e.form->cell())
                         .arg(e.cell));
            }
            // While the frame is active, the editor in the active child must own MatWork. With the
            // frame inactive no claim is made about the owner.
            if (active == e.form->subWindow() && Form1->isActiveWindow() &&
                TForm2::owner() != e.form) {
                fail(QStringLiteral("the active editor of cell %1 does not hold MatWork")
                         .arg(e.cell));
            }
            const bool owns = TForm2::owner() == e.form;
            // The central rule of the hand-over: the owner's matrix is in MatWork and each other
            // editor's is in its own cell. Looking in the place that applies shows a matrix which
            // was not saved on a switch, or was saved to the wrong cell.
            const TMatrix& held = owns ? kv::MatWork : kv::MatCells[e.cell];
            if (!(held == e.m)) {
                fail(QStringLiteral("the matrix of the editor of cell %1 (%2) is %3 x %4, "
                                    "expected %5 x %6")
                         .arg(e.cell)
                         .arg(owns ? "in MatWork" : "in its cell")
                         .arg(held.Rows)
                         .arg(held.Cols)
                         .arg(e.m.Rows)
                         .arg(e.m.Cols));
            }
            if (kvtest::shownText(e.form) != e.shown) {
                fail(QStringLiteral("the editor of cell %1 shows\n%2\n    expected\n%3")
                         .arg(e.cell)
                         .arg(kvtest::shownText(e.form), e.shown));
            }
            if (e.form->panel()->text() != e.panel) {
                fail(QStringLiteral("the panel of the editor of cell %1 shows %2, expected %3")
                         .arg(e.cell)
                         .arg(e.form->panel()->text(), e.panel));
            }
            // Checked once a font button has been used in this editor, since the model has no size
            // for it before that.
            if (e.pointSize &&
                kvtest::controls(e.form).RichEdit1->font().pointSize() != *e.pointSize) {
                fail(QStringLiteral("the text size of the editor of cell %1").arg(e.cell));
            }
        }
        // Only the files the model knows, each with its bytes: no stray
        // temporary file of a failed save, no file changed by a refusal.
        QStringList known;
        for (const ScratchFile& f : files_) {
            const QFileInfo info(path(f.name));
            if (f.folder) {
                if (!info.isDir()) {
                    fail(QStringLiteral("the folder %1 is gone").arg(f.name));
                }
                known.append(f.name);
                continue;
            }
            // A name without bytes must not be on the disk, so a refused save may not leave an
            // empty file behind.
            if (!f.bytes) {
                if (info.exists()) {
                    fail(QStringLiteral("the file %1 exists").arg(f.name));
                }
                continue;
            }
            known.append(f.name);
            QFile in(path(f.name));
            if (!in.open(QIODevice::ReadOnly) || in.readAll() != *f.bytes) {
                fail(QStringLiteral("the file %1 differs from the model").arg(f.name));
            }
        }
        QStringList present = QDir(dir_->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        // The folder lists names in its own order and the model in order of first use, so both are
        // sorted before they are compared.
        present.sort();
        known.sort();
        if (present != known) {
            fail(QStringLiteral("the folder holds %1, expected %2")
                     .arg(present.join(' '), known.join(' ')));
        }
    }

private slots:
    void randomSteps() {
        bool ok = false;
        // An unset variable reads as an empty text, which fails the conversion and leaves the
        // default seed.
        if (const auto s = qEnvironmentVariable("KV_STRESS_SEED").toULongLong(&ok); ok) {
            seed_ = s;
        }
        int steps = qEnvironmentVariableIntValue("KV_STRESS_STEPS", &ok);
        if (!ok || steps <= 0) {
            steps = DefaultSteps;
        }
        rng_.seed(seed_);
        testHandler = qInstallMessageHandler(quietPlatform);
        // Also runs when a failing check returns early, so quietPlatform does not stay installed
        // after the test.
        const auto restoreHandler = qScopeGuard([] { qInstallMessageHandler(testHandler); });
        qInfo("KV_STRESS_SEED=%llu KV_STRESS_STEPS=%d", static_cast<unsigned long long>(seed_),
              steps);

        // The folder starts with readable files and with ones that must be refused, so opening
        // finds both from the first step on. writeScratch() enters them in the model too.
        writeScratch(QStringLiteral("m1.kv"), QByteArray::fromHex("0202"
                                                                  "0180"
                                                                  "0280"
                                                                  "0380"
                                                                  "0480"));
        writeScratch(QStringLiteral("m2.kv"), QByteArray::fromHex("0301"
                                                                  "fe7f"
                                                                  "ff7f"
                                                                  "0080"));
        writeScratch(QStringLiteral("short.kv"), QByteArray::fromHex("02"));
        writeScratch(QStringLiteral("zero.kv"), QByteArray::fromHex("0003"));
        writeScratch(QStringLiteral("big.kv"), QByteArray::fromHex("6502") + QByteArray(404, '\0'));
        QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("folder.kv")));
        // Marked as a folder: check() expects a directory of this name and does not compare bytes.
        files_.push_back({QStringLiteral("folder.kv"), std::nullopt, true});
        // Asking for a name enters it as a missing file, so check() watches from the start that it
        // does not appear unasked.
        file(QStringLiteral("m3.kv"));
        file(QStringLiteral("missing.kv"));
        for (int v = 0; v < 3; ++v) {
            const TMatView* view = std::array<TMatView*, 3>{Form4, Form5, Form6}[v];
            // The starting texts are taken from the windows instead of being assumed, so the run
            // tests what the steps change and not the initial look.
            viewText_[v] = kvtest::text(view);
            viewPanel_[v][0] = kvtest::panel(view, 0);
            viewPanel_[v][1] = kvtest::panel(view, 1);
        }
        solveText_ = Form8->text();

        // The loop stops after the first failed step, when step_ has already moved on by one; the
        // report below therefore prints step_ - 1.
        for (step_ = 1; step_ <= steps && failure_.isEmpty(); ++step_) {
            // Messages are matched step by step, so both lists start empty; front_ too is a demand
            // of a single step.
            expected_.clear();
            msgs_->shown.clear();
            front_ = nullptr;
            const int what = pick(0, 99);
            if (what < 6) {
                // At most eight editors are open at a time, and then one is closed instead. The
                // numbers used up still grow, so a long run can reach the limit where new editors
                // are refused.
                if (editors_.size() < 8) {
                    newEditor();
                } else {
                    closeEditor();
                }
            } else if (what < 9) {
                if (editors_.size() < 8) {
                    openNewEditor();
                } else {
                    closeEditor();
                }
            } else if (what < 12) {
                closeEditor();
            } else if (what < 20) {
                switchWindow();
            } else if (what < 24) {
                showWindowCommand();
            } else if (what < 34) {
                operation();
            } else if (what < 38) {
                assignment();
            } else if (what < 44) {
                viewStep();
            } else if (what < 47) {
                solve();
            } else if (what < 52) {
                scalar();
            } else if (what < 54) {
                // A file may change between two editor steps, so later opens meet contents which
                // the program did not write itself.
                touchFile();
            } else {
                editorStep();
            }
            settle();
            // A failed QVERIFY in a step leaves that method but not this loop, so it is picked up
            // here and reported with the seed and the log.
            if (QTest::currentTestFailed()) {
                fail(QStringLiteral("a check of the test itself failed"));
            }
            check();
        }
        if (!failure_.isEmpty()) {
            QStringList last(log_.begin(), log_.end());
            QFAIL(qPrintable(QStringLiteral("KV_STRESS_SEED=%1, step %2 of %3: %4\nthe last "
                                            "steps:\n%5")
                                 .arg(seed_)
                                 .arg(step_ - 1)
                                 .arg(steps)
                                 .arg(failure_, last.join('\n'))));
        }
        // The number of editors shows whether the run was long enough to meet the limit on their
        // number.
        qInfo("%d steps, %d editors created", steps, editorCount_);
    }
};

KV_TEST_MAIN(TestStress)

#include "test_stress.moc"
