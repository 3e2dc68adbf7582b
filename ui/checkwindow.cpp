/*
 * Checks a student's matrix work on three tabs: row operations carried out step by step on a
 * matrix built from the shared MatA and MatB, a typed chain of matrices, and a typed answer to a
 * chosen task. On the first tab a typed or picked operation ends in apply(), which changes
 * session_, and showSession() then redraws the page and the buttons from it, as it does after
 * undo, redo or a click on a step. The answer tab hands its work to answers_ and gets the result
 * back in showAnswer(). Both of these tabs keep copies of the matrices they worked on, and
 * checkStale() compares them with the current ones to show or clear a mark. The chain tab depends
 * on its own text alone.
 */
#include "ui/checkwindow.h"

#include "ui/convert.h"
#include "ui/subwindow.h"

#include "core/workspace.h"
#include "solution/chainreport.h"
#include "solution/steptext.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QIcon>
#include <QKeyEvent>
#include <QListWidgetItem>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <exception>
#include <memory>
#include <utility>

namespace kv::ui {
namespace {

// The width is only a lower bound and both sides are cut to the area: attach() does the
// arithmetic.
constexpr QSize FirstSize(760, 560);

// The values are the item indexes of kindCombo, cast back from currentIndex(), so the order here
// and the order in which the constructor adds the items must change together.
enum class Picked { Swap, Scale, AddMultiple };

QString plainText(const kv::MathDoc& doc) {
    return qs(kv::PlainText(doc));
}

// A label whose text a screen reader should read out when it changes.
void announce(QLabel* label, const QString& text) {
    label->setText(text);
    label->setAccessibleDescription(text);
    // An empty text hides the label, which is how callers take a message away.
    label->setVisible(!text.isEmpty());
    if (!text.isEmpty() && QAccessible::isActive()) {
        QAccessibleEvent changed(label, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&changed);
        // A name change alone need not be spoken for a label without the focus; the alert asks for
        // that.
        QAccessibleEvent alert(label, QAccessible::Alert);
        QAccessible::updateAccessibility(&alert);
    }
}

// The standard Redo key differs between platforms, so Ctrl+Shift+Z is also compared by itself.
bool isUndoKey(const QKeyEvent* key) {
    return key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) ||
           QKeySequence(key->keyCombination()) == QKeySequence(QStringLiteral("Ctrl+Shift+Z"));
}

} // namespace

// The lists are filled before the signals are connected, so filling them runs no handler. The
// first state is set by direct calls instead: pickedKindChanged(), answerTaskChanged() and, once
// everything is connected, StartClick().
CheckWindow::CheckWindow(QWidget* parent)
    : QWidget(parent), answers_([this](Answer a) { showAnswer(std::move(a)); }) {
    ui.setupUi(this);
    setWindowIcon(QIcon(QStringLiteral(":/icons/11_exact.png")));
    QFont bold = ui.staleMark->font();
    bold.setBold(true);
    ui.staleMark->setFont(bold);
    ui.staleMark->hide();
    ui.handStatus->setFont(bold);
    ui.answerVerdict->setFont(bold);
    ui.chainSummary->setFont(bold);
    for (QLabel* l : {ui.handStatus, ui.handMessage, ui.answerVerdict, ui.chainSummary}) {
        l->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        l->setFocusPolicy(Qt::StrongFocus); // Tab reaches it, so a screen reader reads it
    }
    ui.handMessage->hide();
    // The matrices of a chain line up in columns only in a fixed-pitch font.
    ui.chainEdit->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    // The start is stored as item data and read back from there, so the order of these items is
    // free, unlike that of kindCombo.
    ui.startCombo->addItem(QStringLiteral("A"), static_cast<int>(kv::HandStart::A));
    ui.startCombo->addItem(QStringLiteral("(A | B)"), static_cast<int>(kv::HandStart::AugmentedB));
    ui.startCombo->addItem(QStringLiteral("(A | E)"), static_cast<int>(kv::HandStart::AugmentedE));
    ui.kindCombo->addItem(QStringLiteral("Поменять строки"));
    ui.kindCombo->setItemData(0, QStringLiteral("Поменять местами две строки"), Qt::ToolTipRole);
    ui.kindCombo->addItem(QStringLiteral("Умножить строку"));
    ui.kindCombo->setItemData(1, QStringLiteral("Умножить строку на число, не равное 0"),
                              Qt::ToolTipRole);
    ui.kindCombo->addItem(QStringLiteral("Прибавить строку"));
    ui.kindCombo->setItemData(2, QStringLiteral("Прибавить к строке другую, умноженную на число"),
                              Qt::ToolTipRole);
    ui.kindCombo->setCurrentIndex(static_cast<int>(Picked::AddMultiple));
    pickedKindChanged();

    auto* copyMenu = new QMenu(ui.copyHandButton);
    copyMenu->addAction(QStringLiteral("Копировать ход текстом"), this, &CheckWindow::copyHandText);
    copyMenu->addAction(QStringLiteral("Копировать ход как LaTeX"), this,
                        &CheckWindow::copyHandLatex);
    ui.copyHandButton->setMenu(copyMenu);

    // Ctrl+Z and Ctrl+Shift+Z undo the operations wherever the focus is in
    // the tab; the fields give them up (eventFilter).
    auto* undo = new QAction(QStringLiteral("Отменить"), ui.handTab);
    undo->setShortcut(QKeySequence(QStringLiteral("Ctrl+Z")));
    // The shortcuts work only while the focus is inside this tab, so Ctrl+Z in the text fields of
    // the other tabs still undoes typing.
    undo->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    ui.handTab->addAction(undo);
    auto* redo = new QAction(QStringLiteral("Вернуть"), ui.handTab);
    redo->setShortcuts({QKeySequence(QStringLiteral("Ctrl+Shift+Z")), QKeySequence::Redo});
    redo->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    ui.handTab->addAction(redo);
    ui.opEdit->installEventFilter(this);
    ui.factorEdit->installEventFilter(this);
    // A scroll area receives its mouse events on the viewport, so clicks on the steps are caught
    // there and not on the page itself.
    ui.handPage->viewport()->installEventFilter(this);
    ui.handPage->setToolTip(QStringLiteral("Щелчок по шагу возвращает к нему"));

    for (const kv::AnswerTaskInfo& t : kv::AnswerTasks()) {
        ui.answerCombo->addItem(qs(t.title), static_cast<int>(t.task));
    }
    ui.answerPage->hide();
    // The right answer, when shown, takes the room below; else it stays empty.
    ui.answerColumn->setStretchFactor(ui.answerPage, 10);
    ui.answerColumn->addStretch(1);
    answerTaskChanged();

    staleTimer_ = new QTimer(this);
    // Changes of MatA and MatB are found by comparing, so the mark can lag behind a change by
    // about 0.4 s. A change of tab checks at once.
    staleTimer_->setInterval(400);
    connect(staleTimer_, &QTimer::timeout, this, &CheckWindow::checkStale);
    staleTimer_->start();

    connect(ui.startButton, &QPushButton::clicked, this, &CheckWindow::StartClick);
    // activated comes only from the user's choice, also when the same item is chosen again, so
    // code that sets the list does not restart the work.
    connect(ui.startCombo, &QComboBox::activated, this, &CheckWindow::startChosen);
    connect(ui.applyButton, &QPushButton::clicked, this, &CheckWindow::ApplyClick);
    connect(ui.opEdit, &QLineEdit::returnPressed, this, &CheckWindow::ApplyClick);
    connect(ui.pickedButton, &QPushButton::clicked, this, &CheckWindow::PickedClick);
    connect(ui.factorEdit, &QLineEdit::returnPressed, this, &CheckWindow::PickedClick);
    connect(ui.kindCombo, &QComboBox::currentIndexChanged, this, &CheckWindow::pickedKindChanged);
    connect(ui.undoButton, &QPushButton::clicked, this, &CheckWindow::UndoClick);
    connect(ui.redoButton, &QPushButton::clicked, this, &CheckWindow::RedoClick);
    connect(undo, &QAction::triggered, this, &CheckWindow::UndoClick);
    connect(redo, &QAction::triggered, this, &CheckWindow::RedoClick);
    connect(ui.hintButton, &QPushButton::clicked, this, &CheckWindow::HintClick);
    connect(ui.copyHandButton, &QToolButton::clicked, this, &CheckWindow::copyHandText);
    connect(ui.checkChainButton, &QPushButton::clicked, this, &CheckWindow::CheckChainClick);
    connect(ui.chainFromHandButton, &QPushButton::clicked, this, &CheckWindow::ChainFromHandClick);
    connect(ui.answerCombo, &QComboBox::currentIndexChanged, this, &CheckWindow::answerTaskChanged);
    connect(ui.checkAnswerButton, &QPushButton::clicked, this, &CheckWindow::CheckAnswerClick);
    connect(ui.showAnswerButton, &QPushButton::clicked, this, &CheckWindow::ShowAnswerClick);
    // Any edit of the answer removes the verdict, so a verdict on screen belongs to the text
    // beside it.
    connect(ui.firstEdit, &QPlainTextEdit::textChanged, this, &CheckWindow::clearVerdict);
    connect(ui.secondEdit, &QPlainTextEdit::textChanged, this, &CheckWindow::clearVerdict);
    connect(ui.checkTabs, &QTabWidget::currentChanged, this, &CheckWindow::checkStale);

    StartClick();
}

CheckWindow::~CheckWindow() = default;

// The new subwindow becomes the parent of this widget, and the area owns the subwindow.
QMdiSubWindow* CheckWindow::attach(QMdiArea* area) {
    QMdiSubWindow* sub = area->addSubWindow(this);
    sub->setWindowIcon(windowIcon());
    sub->setMinimumSize(QSize(480, 320).expandedTo(sub->minimumSizeHint()));
    const QPoint at = cascadePlace(area, sub);
    const QSize first(std::max(FirstSize.width(), sub->sizeHint().width()), FirstSize.height());
    // The area's size caps the first size, but the minimum is applied last and wins. With small
    // size hints, an area of 700×500 turns 760×560 into 700×500, while one of 400×300 still gives
    // 480×320.
    sub->resize(first.boundedTo(area->viewport()->size()).expandedTo(sub->minimumSize()));
    sub->move(at);
    keepInside(area, sub);
    minimiseOnClose(sub);
    sub->show();
    return sub;
}

// ---- "Преобразования"

void CheckWindow::StartClick() {
    const auto start = static_cast<kv::HandStart>(ui.startCombo->currentData().toInt());
    // The refusal is asked for before a session is built. When there is one, the old session, its
    // step lines and its page are all dropped, so started_ being false is enough for the other
    // handlers to stay out.
    if (const auto refusal = kv::HandRefusal(start, kv::MatA, kv::MatB)) {
        started_ = false;
        session_ = {};
        stepLines_.clear();
        ui.handPage->setDocument({});
        announce(ui.handStatus, qs(*refusal));
        say({});
        for (QWidget* w : std::initializer_list<QWidget*>{
                 ui.applyButton, ui.pickedButton, ui.undoButton, ui.redoButton, ui.hintButton,
                 ui.copyHandButton, ui.opEdit}) {
            w->setEnabled(false);
        }
        // Needed on this path too: with started_ now false, a mark left from the earlier session
        // has to go.
        checkStale();
        return;
    }
    session_ = kv::HandSession(start, kv::MatA, kv::MatB);
    started_ = true;
    // staleText() compares these copies with the current matrices; the session goes on with what
    // it was given here.
    handA_ = kv::MatA;
    handB_ = kv::MatB;
    // The undo and redo buttons are left out on purpose of this list: showSession() sets them from
    // what the session can do.
    for (QWidget* w : std::initializer_list<QWidget*>{
             ui.applyButton, ui.pickedButton, ui.hintButton, ui.copyHandButton, ui.opEdit}) {
        w->setEnabled(true);
    }
    // The ranges follow the matrix before the values are set, since a spin box clamps a value to
    // its range. They also keep the rows that PickedClick() reads from going past the last one.
    ui.targetSpin->setMaximum(session_.startMatrix().rows);
    ui.sourceSpin->setMaximum(session_.startMatrix().rows);
    ui.sourceSpin->setValue(1);
    // The usual first move changes row 2 by row 1. A matrix of a single row gets min(2, 1) = 1,
    // and PickedClick() then refuses a swap or an addition because both rows are the same.
    ui.targetSpin->setValue(std::min(2, session_.startMatrix().rows));
    say({});
    showSession();
    checkStale();
}

// A new choice starts at once while nothing has been done; work already done
// is not dropped by a slip of the list, only by "Начать заново".
void CheckWindow::startChosen() {
    if (!started_ || session_.steps().empty()) {
        StartClick();
        return;
    }
    // The list already shows the new choice here, while the session keeps its old start until
    // StartClick() reads the list.
    say(QStringLiteral("Чтобы начать с %1, нажмите «Начать заново» (сделанные шаги пропадут)")
            .arg(ui.startCombo->currentText()));
}

void CheckWindow::say(const QString& text) {
    announce(ui.handMessage, text);
}

// Has to follow each change of session_, and needs a started session: it looks up the line of the
// current position in stepLines_.
void CheckWindow::showSession() {
    // What is copied and printed is the whole page, made when it is asked for.
    kv::HandPage page = kv::HandDoc(session_, kv::HandScreenMatrices);
    stepLines_ = std::move(page.stepLines);
    ui.handPage->setDocument(std::move(page.doc));
    announce(ui.handStatus, qs(kv::HandStatusText(session_)));
    ui.undoButton->setEnabled(session_.canUndo());
    ui.redoButton->setEnabled(session_.canRedo());
    // The current step in view: the last lines of the page as a rule.
    const auto rects = ui.handPage->lineRects();
    // Position 0 is the starting matrix and position k the state after k operations, so stepLines_
    // is indexed by the position directly.
    const auto line =
        static_cast<std::size_t>(stepLines_[static_cast<std::size_t>(session_.position())]);
    if (line < rects.size()) {
        QScrollBar* bar = ui.handPage->verticalScrollBar();
        const int bottom = static_cast<int>(rects[line].bottom()) + 8;
        const int top = static_cast<int>(rects[line].top());
        const int height = ui.handPage->viewport()->height();
        // Scrolls only as far as needed, with 8 pixels to spare below. With a view of 300 pixels
        // at scroll value 100, a line ending at 450 gives bottom 458; that is past 400, so the bar
        // goes to 458 − 300 = 158. A line above the view is brought to its top edge instead.
        if (bottom > bar->value() + height) {
            bar->setValue(bottom - height);
        } else if (top < bar->value()) {
            bar->setValue(top);
        }
    }
}

// The common end of ApplyClick() and PickedClick(). A failed operation leaves the page as it was
// and only shows a message; a successful one clears the message and redraws.
void CheckWindow::apply(const kv::RowOp& op) {
    try {
        session_.apply(op);
    } catch (const std::exception&) {
        // The rows come from the reader or the spin boxes, bounded by the
        // matrix: nothing is applied and the window says so.
        say(QStringLiteral("Это преобразование нельзя выполнить для этой матрицы"));
        return;
    }
    say({});
    showSession();
}

void CheckWindow::ApplyClick() {
    if (!started_) {
        return;
    }
    const QString text = ui.opEdit->text().trimmed();
    if (text.isEmpty()) {
        say(QStringLiteral("Введите преобразование, например С2 ← С2 − 3·С1"));
        return;
    }
    // Row operations do not change the number of rows, so the count of the starting matrix bounds
    // the row numbers at every step.
    const auto op = kv::ParseRowOp(ss(text), session_.startMatrix().rows);
    if (!op) {
        say(QStringLiteral("Не прочитано: «%1». Пишут так: С2 ← С2 − 3·С1, R1 <-> R3, "
                           "r2 -= 3/2 r1, С3 ← 1/2·С3 (строки 1…%2, одно преобразование)")
                .arg(text)
                .arg(session_.startMatrix().rows));
        return;
    }
    // Cleared only once the text has been read, so an entry that was not understood stays in the
    // field to be corrected.
    ui.opEdit->clear();
    apply(*op);
}

void CheckWindow::pickedKindChanged() {
    const auto kind = static_cast<Picked>(ui.kindCombo->currentIndex());
    // A swap needs two rows and no factor, a scaling one row and a factor, an addition all three.
    // What is hidden keeps its value, so PickedClick() must not use the source row for a scaling.
    ui.factorLabel->setVisible(kind != Picked::Swap);
    ui.factorEdit->setVisible(kind != Picked::Swap);
    ui.sourceLabel->setVisible(kind != Picked::Scale);
    ui.sourceSpin->setVisible(kind != Picked::Scale);
    // The controls read as the notation: "С2 ↔ С1", "С2 ×= 1/3", "С3 += −2 × С1".
    ui.factorLabel->setText(kind == Picked::Scale ? QStringLiteral("×=") : QStringLiteral("+="));
    ui.sourceLabel->setText(kind == Picked::Swap ? QStringLiteral("↔ С") : QStringLiteral("× С"));
    ui.sourceSpin->setAccessibleName(kind == Picked::Swap
                                         ? QStringLiteral("Вторая строка")
                                         : QStringLiteral("Строка, которую прибавляют"));
}

void CheckWindow::PickedClick() {
    if (!started_) {
        return;
    }
    const auto kind = static_cast<Picked>(ui.kindCombo->currentIndex());
    // The spin boxes count rows from 1 and RowOp from 0: С2 becomes 1.
    const int target = ui.targetSpin->value() - 1;
    const int source = ui.sourceSpin->value() - 1;
    if (kind == Picked::Swap) {
        if (target == source) {
            say(QStringLiteral("Строку нельзя поменять местами с самой собой"));
            return;
        }
        apply({kv::RowOp::Kind::Swap, target, source, {"1", "1"}});
        return;
    }
    const auto factor = kv::ReadNumber(ss(ui.factorEdit->text()));
    if (!factor) {
        say(QStringLiteral("Множитель «%1» — не число (пишут 3, −2, 3/2 или 0,5)")
                .arg(ui.factorEdit->text()));
        return;
    }
    // The numerator is text, so zero is compared as a string. Multiplying a row by 0 could not be
    // undone, and adding a zero multiple would only add a step that changes nothing.
    if (factor->num == "0") {
        say(kind == Picked::Scale ? QStringLiteral("Умножать строку на 0 нельзя: это не "
                                                   "элементарное преобразование")
                                  : QStringLiteral("Прибавить строку, умноженную на 0, — ничего "
                                                   "не изменить"));
        return;
    }
    if (kind == Picked::Scale) {
        // A scaling has no second row; −1 stands in its place.
        apply({kv::RowOp::Kind::Scale, target, -1, *factor});
        return;
    }
    // Tested after the scaling branch, where the hidden source box may well hold the same row.
    // Adding a row to itself is really a scaling by 1 + k: a factor of 3 would give 4·С2, and −1
    // would wipe the row out.
    if (target == source) {
        say(QStringLiteral("К строке прибавляют другую строку: это умножение строки"));
        return;
    }
    apply({kv::RowOp::Kind::AddMultiple, target, source, *factor});
}

// The check is repeated here because the shortcut's action stays enabled when the button is not.
void CheckWindow::UndoClick() {
    if (started_ && session_.canUndo()) {
        session_.undo();
        say({});
        showSession();
    }
}

void CheckWindow::RedoClick() {
    if (started_ && session_.canRedo()) {
        session_.redo();
        say({});
        showSession();
    }
}

void CheckWindow::goToStep(int k) {
    // 0 is the starting matrix and steps().size() the state after the last operation, so both ends
    // are valid. A click on the current step does nothing and leaves the message standing.
    if (started_ && k >= 0 && k <= static_cast<int>(session_.steps().size()) &&
        k != session_.position()) {
        session_.goTo(k);
        say({});
        showSession();
    }
}

void CheckWindow::HintClick() {
    if (started_) {
        say(qs(kv::HandHintText(session_)));
    }
}

void CheckWindow::copyHandText() {
    if (started_) {
        QApplication::clipboard()->setText(plainText(kv::HandDoc(session_).doc));
    }
}

void CheckWindow::copyHandLatex() {
    if (started_) {
        QApplication::clipboard()->setText(qs(kv::LatexText(kv::HandDoc(session_).doc)));
    }
}

bool CheckWindow::eventFilter(QObject* watched, QEvent* event) {
    // Qt first offers a shortcut key to the focused widget as ShortcutOverride; a field that
    // accepts it gets the key as ordinary input. Returning true with the event ignored keeps the
    // field from seeing it, so the tab's action fires.
    if ((watched == ui.opEdit || watched == ui.factorEdit) &&
        event->type() == QEvent::ShortcutOverride && isUndoKey(static_cast<QKeyEvent*>(event))) {
        // The fields' own undo would take these keys: the operations' wins.
        event->ignore();
        return true;
    }
    if (watched == ui.handPage->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto* click = static_cast<QMouseEvent*>(event);
        // The click is measured from the top of the view and the line rectangles from the top of
        // the page. With the bar at 158, a click at 40 means 198 on the page.
        const qreal y = click->position().y() + ui.handPage->verticalScrollBar()->value();
        const auto rects = ui.handPage->lineRects();
        for (std::size_t k = 0; k < stepLines_.size(); ++k) {
            const auto line = static_cast<std::size_t>(stepLines_[k]);
            if (line < rects.size() && y >= rects[line].top() && y <= rects[line].bottom()) {
                // The index in stepLines_ is the session position itself. A click that hits no
                // step's line is passed on unhandled.
                goToStep(static_cast<int>(k));
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- "Проверить цепочку"

void CheckWindow::CheckChainClick() {
    // Cleared before reading, so a refused text does not leave the results of an earlier chain
    // under the new message.
    ui.chainList->clear();
    auto read = kv::ReadChainText(ss(ui.chainEdit->toPlainText()));
    if (auto* refusal = std::get_if<kv::Refusal>(&read)) {
        announce(ui.chainSummary, QStringLiteral("Не прочитано: ") + qs(refusal->text));
        return;
    }
    // What is checked is the passage from one matrix to the next, and a single matrix has none.
    if (std::get<std::vector<kv::ChainEntry>>(read).size() < 2) {
        announce(ui.chainSummary, QStringLiteral("Нужны хотя бы две матрицы"));
        return;
    }
    const kv::ChainReport report =
        kv::CheckChainReport(std::get<std::vector<kv::ChainEntry>>(read));
    for (const kv::ChainStepReport& step : report.steps) {
        auto* item = new QListWidgetItem(qs(step.text), ui.chainList);
        item->setData(Qt::AccessibleTextRole, qs(step.text));
        // A wrong step is red, in a shade chosen by the background: a white base has lightness 255
        // and gets the dark red, a base of lightness 30 the light one.
        item->setForeground(step.ok ? palette().color(QPalette::Text)
                                    : QColor(palette().color(QPalette::Base).lightness() < 128
                                                 ? QColor(255, 120, 110)
                                                 : QColor(180, 0, 0)));
    }
    announce(ui.chainSummary, qs(report.summary));
}

void CheckWindow::ChainFromHandClick() {
    if (!started_) {
        return;
    }
    const auto rows = [&](const kv::RationalMatrix& m) {
        std::string out;
        for (int r = 0; r < m.rows; ++r) {
            for (int c = 0; c < m.cols; ++c) {
                // Cells are stored row by row: with 3 columns, row 1 and column 2 counted from 0
                // are cell 1·3 + 2 = 5.
                out += (c == 0 ? "" : "  ") +
                       kv::FractionText(m.cells[static_cast<std::size_t>(r * m.cols + c)]);
            }
            out += "\n";
        }
        return out;
    };
    std::string text = rows(session_.startMatrix());
    // Stops at the current position, so undone operations are not written out. Each step adds a
    // line with "~" and the operation, then the matrix after it. The text is only put into the
    // field; the check still waits for its button.
    for (int k = 0; k < session_.position(); ++k) {
        const kv::HandStep& s = session_.steps()[static_cast<std::size_t>(k)];
        text += "~ " + kv::RowOpText(s.op) + "\n" + rows(s.after);
    }
    ui.chainEdit->setPlainText(qs(text));
    ui.checkTabs->setCurrentWidget(ui.chainTab);
}

// ---- "Проверить ответ"

void CheckWindow::selectAnswerTask(kv::AnswerTask task) {
    // A change of index runs answerTaskChanged() through its connection. Selecting the task
    // already chosen changes nothing, and a verdict on screen stays.
    ui.answerCombo->setCurrentIndex(ui.answerCombo->findData(static_cast<int>(task)));
}

void CheckWindow::answerTaskChanged() {
    const auto& info =
        kv::AnswerTaskOf(static_cast<kv::AnswerTask>(ui.answerCombo->currentData().toInt()));
    ui.firstLabel->setText(qs(info.first));
    ui.firstEdit->setAccessibleName(qs(info.first));
    ui.firstEdit->setPlaceholderText(QStringLiteral("например: ") + qs(info.example));
    const QFontMetrics fm(ui.firstEdit->font());
    const int lines = info.firstLines ? 6 : 2;
    // Room for 6 lines or 2, plus 12 pixels for the frame and margins: at a line spacing of 17
    // that is 114 or 46.
    ui.firstEdit->setMaximumHeight(fm.lineSpacing() * lines + 12);
    const bool two = !info.second.empty();
    ui.secondLabel->setVisible(two);
    ui.secondEdit->setVisible(two);
    ui.secondLabel->setText(qs(info.second));
    ui.secondEdit->setAccessibleName(qs(info.second));
    ui.secondEdit->setMaximumHeight(fm.lineSpacing() * 6 + 12);
    ui.secondEdit->setPlaceholderText(info.task == kv::AnswerTask::Eigenpair
                                          ? QStringLiteral("например: 1  −1  2")
                                          : QStringLiteral("например: 1  −2  1\n0  1  −1"));
    // A verdict given for the previous task says nothing about the new one.
    clearVerdict();
}

void CheckWindow::clearVerdict() {
    answers_.cancel(); // a press for the text of before answers nothing now
    // Must be reset before checkStale(), which reads it through staleText(); otherwise the mark
    // could stay for a verdict that is gone.
    verdictShown_ = false;
    announce(ui.answerVerdict, {});
    ui.answerPage->hide();
    checkStale();
}

void CheckWindow::CheckAnswerClick() {
    startAnswer(false);
}

void CheckWindow::ShowAnswerClick() {
    startAnswer(true);
}

void CheckWindow::startAnswer(bool show) {
    const auto task = static_cast<kv::AnswerTask>(ui.answerCombo->currentData().toInt());
    // MatA and MatB may be changed while the work runs, so the matrices of the press are kept for
    // the later comparison.
    pressedA_ = kv::MatA;
    pressedB_ = kv::MatB;
    if (!show) {
        ui.answerPage->hide();
    }
    announce(ui.answerVerdict, QStringLiteral("Идёт проверка…"));
    // The fields are read here, at the press, and captured as strings: the work runs off the UI
    // thread, where widgets must not be touched.
    answers_.start(
        [task, show, first = ss(ui.firstEdit->toPlainText()),
         second = ss(ui.secondEdit->toPlainText())](const LatestRunBase::Stop&,
                                                    const kv::TMatrix& a, const kv::TMatrix& b) {
            Answer out;
            out.show = show;
            try {
                if (show) {
                    out.doc = kv::RightAnswer(task, a, b);
                } else {
                    out.verdict = kv::CheckAnswer(task, a, b, first, second);
                }
            } catch (const std::exception& e) {
                // The shapes are checked first: a fault or a lack of memory.
                out.verdict.text = std::string("Проверка не удалась: ") + e.what();
                // The failure goes into both the verdict and the document, so showAnswer() has a
                // text to show whichever of the two was asked for.
                out.doc.text(out.verdict.text);
            }
            return out;
        },
        kv::MatA, kv::MatB);
}

void CheckWindow::showAnswer(Answer a) {
    if (!verdictShown_ || !a.show) {
        answerA_ = pressedA_;
        answerB_ = pressedB_;
    }
    verdictShown_ = true;
    if (a.show) {
        ui.answerPage->setDocument(std::move(a.doc));
        ui.answerPage->show();
        // The verdict of before stays, unless this press only set it to "busy".
        if (ui.answerVerdict->text() == QStringLiteral("Идёт проверка…")) {
            announce(ui.answerVerdict, QStringLiteral("Правильный ответ показан ниже"));
        }
    } else {
        // The sign goes before the text for a right or wrong answer; any other kind of verdict is
        // shown without one.
        const auto kind = a.verdict.kind;
        announce(ui.answerVerdict, (kind == kv::AnswerVerdict::Kind::Right ? QStringLiteral("✓ ")
                                    : kind == kv::AnswerVerdict::Kind::Wrong ? QStringLiteral("✗ ")
                                                                             : QString()) +
                                       qs(a.verdict.text));
    }
    checkStale();
    // Sent last, when the verdict, the page and the mark are in their final state for whoever
    // listens.
    emit answered();
}

// ---- the mark

QString CheckWindow::staleText() const {
    const bool hand = ui.checkTabs->currentWidget() == ui.handTab;
    const bool answer = ui.checkTabs->currentWidget() == ui.answerTab;
    // A null pointer means that there is nothing to compare: the chain tab, work not started, or
    // no verdict yet.
    const kv::TMatrix* a = nullptr;
    const kv::TMatrix* b = nullptr;
    if (hand && started_) {
        a = &handA_;
        // Only the start (A | B) contains B; for the others a change of B does not touch the work
        // and must not raise the mark.
        b = session_.start() == kv::HandStart::AugmentedB ? &handB_ : nullptr;
    } else if (answer && verdictShown_) {
        a = &answerA_;
        b = &answerB_;
    }
    if (a == nullptr) {
        return {};
    }
    const bool da = !(*a == kv::MatA);
    const bool db = b != nullptr && !(*b == kv::MatB);
    if (!da && !db) {
        return {};
    }
    const QString which = da && db ? QStringLiteral("A и B изменились")
                                   : QStringLiteral("%1 изменилась").arg(da ? 'A' : 'B');
    return hand ? which + QStringLiteral(" после начала — «Начать заново» возьмёт новые")
                : which + QStringLiteral(" — вердикт был для прежних: нажмите «Проверить»");
}

void CheckWindow::checkStale() {
    const QString text = staleText();
    // This runs on each tick of the timer, so an unchanged mark must not be announced again, or a
    // screen reader would repeat it. isHidden() tells whether the label itself was hidden, while
    // isVisible() would also be false in a minimised window.
    if (text == ui.staleMark->text() && ui.staleMark->isHidden() == text.isEmpty()) {
        return;
    }
    announce(ui.staleMark, text);
}

// Gives the content of the current tab only. The blocks carry plain text; where there is typeset
// content, doc.page carries it as well.
PrintableDocument CheckWindow::printableDocument() const {
    PrintableDocument doc{windowTitle(), {}};
    if (ui.checkTabs->currentWidget() == ui.chainTab) {
        doc.blocks.push_back({false, ui.chainSummary->text()});
        QString steps;
        for (int i = 0; i < ui.chainList->count(); ++i) {
            steps += ui.chainList->item(i)->text() + QLatin1Char('\n');
        }
        doc.blocks.push_back({false, steps});
    } else if (ui.checkTabs->currentWidget() == ui.answerTab) {
        doc.blocks.push_back({false, ui.answerCombo->currentText()});
        doc.blocks.push_back({true, ui.firstEdit->toPlainText()});
        doc.blocks.push_back({true, ui.secondEdit->toPlainText()});
        doc.blocks.push_back({false, ui.answerVerdict->text()});
        // Asks whether the page itself was hidden, so a right answer is still printed when the
        // window is not on screen.
        if (!ui.answerPage->isHidden()) {
            // The right answer typeset, as the tab shows it, after what was asked.
            auto page = std::make_shared<kv::MathDoc>();
            for (const PrintBlock& b : doc.blocks) {
                if (!b.text.trimmed().isEmpty()) {
                    page->text(b.text.toStdString());
                }
            }
            page->append(ui.answerPage->document());
            doc.page = std::move(page);
        }
    } else {
        doc.blocks.push_back({false, ui.handStatus->text()});
        // Without a session only the status line goes out, which then holds the refusal from
        // StartClick().
        if (started_) {
            // The student's own trace typeset, fractions stacked, with its bar.
            auto page = std::make_shared<kv::MathDoc>();
            page->text(ui.handStatus->text().toStdString());
            page->append(kv::HandDoc(session_).doc);
            // Both functions share ownership of the page, so they stay usable after this call
            // returns. They have to be made before page is moved into doc.page, since afterwards
            // they would capture a null pointer.
            doc.textCopy = [page] { return plainText(*page); };
            doc.latexCopy = [page] { return QString::fromStdString(kv::LatexText(*page)); };
            doc.page = std::move(page);
        }
    }
    // Blank blocks, such as an unused field or an empty list of steps, are dropped at the end for
    // all three tabs at once.
    doc.blocks.erase(std::remove_if(doc.blocks.begin(), doc.blocks.end(),
                                    [](const PrintBlock& b) { return b.text.trimmed().isEmpty(); }),
                     doc.blocks.end());
    return doc;
}

} // namespace kv::ui
