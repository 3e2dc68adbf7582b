#include "ui/exactwindow.h"

#include "ui/convert.h"
#include "ui/fitfont.h"
#include "ui/messages.h"
#include "ui/subwindow.h"

#include "core/exchange.h"
#include "core/numtext.h"
#include "core/workspace.h"
#include "exact/exact.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QClipboard>
#include <QEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QIcon>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <utility>

namespace kv::ui {
namespace {

// The first size, as the frame allows it.
constexpr QSize FirstSize(560, 360);
// The report lines the window shows at its first size.
constexpr int ReportLines = 25;

// One shape for whatever is copied as a table, so that the inverse, the solution and a matrix
// answer share the two copy functions below.
struct Grid {
    int rows;
    int cols;
    std::vector<kv::FractionView> cells;
};

Grid gridOf(const kv::MathMatrix& m) {
    return {m.rows, m.cols, kv::FractionViews(m.cells)};
}

// TaskRole holds a kv::ExactTask as an int and is absent on headings, which is how taskChanged()
// recognises them. MethodRole is set only on the entries below a heading.
constexpr int TaskRole = Qt::UserRole;
constexpr int MethodRole = Qt::UserRole + 1;

// The list shows a method indented under its group's heading; the closed box
// shows the whole title ("Система A·x = B: по Крамеру").
class TaskDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // The base call has to come first, as it fills the text from the model and would overwrite the
    // indented name. Rows without a MethodRole keep their title.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const QVariant method = index.data(MethodRole);
        if (method.isValid()) {
            option->text = QStringLiteral("    ") + method.toString();
        }
    }
};

// Both formats go out in one QMimeData, so the program that pastes can pick the table or the plain
// text. The clipboard takes ownership of data.
void copyGrid(const Grid& g) {
    auto* data = new QMimeData;
    data->setText(qs(kv::FractionPlainText(g.rows, g.cols, g.cells)));
    data->setHtml(qs(kv::FractionHtml(g.rows, g.cols, g.cells)));
    QApplication::clipboard()->setMimeData(data);
}

void copyGridLatex(const Grid& g) {
    QApplication::clipboard()->setText(qs(kv::FractionLatex(g.rows, g.cols, g.cells)));
}

void copyText(const std::string& text) {
    if (!text.empty()) {
        QApplication::clipboard()->setText(qs(text));
    }
}

// A result that only says something: a refusal, or why the work failed,
// under the title of the task it answers.
kv::TaskResult saying(kv::ExactTask task, const std::string& words) {
    kv::TaskResult r;
    r.doc.heading(kv::TaskTitle(task));
    r.doc.text(words);
    r.shown = kv::PlainText(r.doc);
    r.text = r.shown;
    r.whole = std::make_shared<kv::MathDoc>(r.doc);
    return r;
}

} // namespace

ExactWindow::ExactWindow(QWidget* parent)
    : QWidget(parent), runs_([this](kv::TaskResult r) { showResult(std::move(r)); }) {
    ui.setupUi(this);
    setWindowIcon(QIcon(QStringLiteral(":/icons/11_exact.png")));
    // Fractions line up in columns only in a fixed-pitch font, and the steps
    // need its arrow, minus, indices and the inverse's power.
    const QFont mono = fixedFontWith(QStringLiteral("←↔−·₀₁₂₃₄₅₆₇₈₉⁻¹²³"), 10);
    ui.reportText->setFont(mono);
    ui.reportText->setContextMenuPolicy(Qt::CustomContextMenu);
    // The page is set as a book is, in the text font at the report's size.
    QFont page = font();
    page.setPointSize(mono.pointSize());
    ui.reportPage->setFont(page);
    ui.reportPage->setContextMenuPolicy(Qt::CustomContextMenu);
    ui.eigenPlane->setVisible(false);
    auto* traceMenu = new QMenu(ui.copyTraceButton);
    traceMenu->addAction(QStringLiteral("Копировать ход решения текстом"), this,
                         &ExactWindow::copyTrace);
    traceMenu->addAction(QStringLiteral("Копировать ход решения как LaTeX"), this,
                         &ExactWindow::copyTraceLatex);
    traceMenu->addSeparator();
    traceMenu->addAction(QStringLiteral("Копировать весь расчёт как LaTeX"), this,
                         &ExactWindow::copyAllLatex);
    traceMenu->addAction(QStringLiteral("Копировать как документ LaTeX"), this,
                         &ExactWindow::copyLatexDocument);
    ui.copyTraceButton->setMenu(traceMenu);
    fillTasks();
    // The inverse is what a student most often works out by hand.
    selectTask(kv::ExactTask::InverseGaussJordan);
    taskChanged();
    showBusy(false);

    // Above the report: whether the result on screen still answers A and B.
    staleMark_ = new QLabel(this);
    staleMark_->setObjectName(QStringLiteral("staleMark"));
    staleMark_->setAccessibleDescription(QStringLiteral("Результат устарел"));
    staleMark_->setWordWrap(true);
    QFont bold = staleMark_->font();
    bold.setBold(true);
    staleMark_->setFont(bold);
    staleMark_->hide();
    if (auto* box = qobject_cast<QBoxLayout*>(layout())) {
        box->insertWidget(std::max(0, box->indexOf(ui.reportTabs)), staleMark_);
    }
    // No window is told when a slot changes (the menu's assignments lay
    // nothing out): the window looks for itself, cheaply, while shown.
    staleTimer_ = new QTimer(this);
    staleTimer_->setInterval(400);
    connect(staleTimer_, &QTimer::timeout, this, &ExactWindow::checkStale);
    staleTimer_->start();
    updateCopy();

    connect(ui.computeButton, &QPushButton::clicked, this, &ExactWindow::compute);
    connect(ui.copyAllButton, &QPushButton::clicked, this, &ExactWindow::copyAll);
    connect(ui.copyMatrixButton, &QPushButton::clicked, this, &ExactWindow::copyShownMatrix);
    connect(ui.copyLatexButton, &QPushButton::clicked, this, &ExactWindow::copyShownLatex);
    connect(ui.copyTraceButton, &QToolButton::clicked, this, &ExactWindow::copyTrace);
    connect(ui.taskCombo, &QComboBox::currentIndexChanged, this, &ExactWindow::taskChanged);
    connect(ui.showStepsCheck, &QCheckBox::toggled, this, &ExactWindow::recompute);
    connect(ui.choiceCombo, &QComboBox::activated, this, &ExactWindow::recompute);
    connect(ui.reportText, &QWidget::customContextMenuRequested, this, &ExactWindow::showTextMenu);
    connect(ui.reportPage, &QWidget::customContextMenuRequested, this, &ExactWindow::showPageMenu);
}

// A run still going has nobody to report to: runs_ lets it end at its next
// step.
ExactWindow::~ExactWindow() = default;

QMdiSubWindow* ExactWindow::attach(QMdiArea* area) {
    QMdiSubWindow* sub = area->addSubWindow(this);
    sub->setWindowIcon(windowIcon());
    sub->setMinimumSize(QSize(420, 260).expandedTo(sub->minimumSizeHint()));
    const QPoint at = cascadePlace(area, sub);
    // Wide enough for every button of the rows above the report, high
    // enough for 25 lines of it; no larger than the area.
    const int lines = QFontMetrics(ui.reportText->font()).lineSpacing() * ReportLines +
                      2 * ui.reportText->frameWidth() +
                      ui.reportTabs->tabBar()->sizeHint().height();
    const int around = sub->minimumSizeHint().height() - ui.reportTabs->minimumSizeHint().height();
    const QSize first(std::max(FirstSize.width(), sub->sizeHint().width()), around + lines);
    sub->resize(first.boundedTo(area->viewport()->size()).expandedTo(sub->minimumSize()));
    sub->move(at);
    keepInside(area, sub);
    minimiseOnClose(sub);
    // The filter installed last sees an event first: this one sees the close
    // before the minimising close takes it.
    sub->installEventFilter(this);
    sub->show();
    return sub;
}

bool ExactWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Close && watched == parentWidget() && runs_.busy()) {
        runs_.cancel();
        showBusy(false);
    }
    return QWidget::eventFilter(watched, event);
}

// The groups as headings that cannot be chosen, their methods indented below;
// a group of one task is the task itself.
void ExactWindow::fillTasks() {
    auto* model = new QStandardItemModel(ui.taskCombo);
    for (const kv::TaskGroup& g : kv::TaskGroups()) {
        auto* group = new QStandardItem(qs(g.title));
        // Both conditions count: a single entry that names a method still gets a heading above it.
        if (g.entries.size() == 1 && g.entries[0].method == nullptr) {
            group->setData(static_cast<int>(g.entries[0].task), TaskRole);
            model->appendRow(group);
            continue;
        }
        QFont bold = ui.taskCombo->font();
        bold.setBold(true);
        group->setFont(bold);
        // Enabled without being selectable: the heading is not greyed out, yet a click does not
        // choose it.
        group->setFlags(Qt::ItemIsEnabled);
        model->appendRow(group);
        for (const kv::TaskEntry& e : g.entries) {
            auto* item = new QStandardItem(qs(kv::TaskTitle(e.task)));
            item->setData(static_cast<int>(e.task), TaskRole);
            item->setData(qs(e.method), MethodRole);
            model->appendRow(item);
        }
    }
    ui.taskCombo->setModel(model);
    ui.taskCombo->setItemDelegate(new TaskDelegate(ui.taskCombo));
    // The popup may be wider than the closed box, so that long rows are not cut. The delegate must
    // be set by now, because the width is measured on the text it produces.
    ui.taskCombo->view()->setMinimumWidth(ui.taskCombo->view()->sizeHintForColumn(0) + 24);
}

// A row without a task, such as a heading, or an empty list falls back to DetGauss.
kv::ExactTask ExactWindow::task() const {
    const QVariant v = ui.taskCombo->currentData(TaskRole);
    return v.isValid() ? static_cast<kv::ExactTask>(v.toInt()) : kv::ExactTask::DetGauss;
}

// A task missing from the list leaves the choice as it was. Once the signals are connected, a
// change of row also runs taskChanged() and so recomputes a result already shown.
void ExactWindow::selectTask(kv::ExactTask t) {
    const int i = ui.taskCombo->findData(static_cast<int>(t), TaskRole);
    if (i >= 0) {
        ui.taskCombo->setCurrentIndex(i);
    }
}

void ExactWindow::taskChanged() {
    // A heading of the list is never the choice: the first task below it is.
    if (!ui.taskCombo->currentData(TaskRole).isValid() &&
        ui.taskCombo->currentIndex() + 1 < ui.taskCombo->count()) {
        ui.taskCombo->setCurrentIndex(ui.taskCombo->currentIndex() + 1);
        return;
    }
    const bool power = task() == kv::ExactTask::Power;
    ui.powerLabel->setVisible(power);
    ui.powerSpin->setVisible(power);
    fillChoices();
    ui.taskCombo->setToolTip(qs(kv::TaskTitle(task())));
    recompute();
}

void ExactWindow::fillChoices() {
    const kv::TaskChoices c = kv::ChoicesFor(task(), kv::MatA);
    const QString kept = ui.choiceCombo->currentText();
    const QSignalBlocker quiet(ui.choiceCombo);
    ui.choiceCombo->clear();
    for (const kv::TaskChoice& item : c.items) {
        ui.choiceCombo->addItem(qs(item.label));
    }
    const int at = ui.choiceCombo->findText(kept);
    ui.choiceCombo->setCurrentIndex(at >= 0 ? at : 0);
    choices_ = c.items;
    ui.choiceLabel->setText(qs(c.title));
    ui.choiceLabel->setVisible(!c.items.empty());
    ui.choiceCombo->setVisible(!c.items.empty());
}

kv::TaskOptions ExactWindow::options() const {
    const int at = ui.choiceCombo->currentIndex();
    return at >= 0 && static_cast<std::size_t>(at) < choices_.size()
               ? choices_[static_cast<std::size_t>(at)].options
               : kv::TaskOptions{};
}

void ExactWindow::recompute() {
    // Before the first press the window waits for "Рассчитать"; a run under
    // way counts as a press, so that the task now chosen is the one computed.
    if (shown() || busy()) {
        compute();
    }
}

// Compares the matrices themselves instead of tracking edits, so putting the old values back
// clears the mark.
QString ExactWindow::staleText() const {
    if (!shown()) {
        return {};
    }
    const bool a = !(shownA_ == kv::MatA);
    const bool b = !(shownB_ == kv::MatB);
    if (a && b) {
        return QStringLiteral("A и B изменились — нажмите «Рассчитать»");
    }
    if (a || b) {
        return QStringLiteral("%1 изменилась — нажмите «Рассчитать»").arg(a ? 'A' : 'B');
    }
    return {};
}

void ExactWindow::checkStale() {
    const QString text = staleText();
    // The timer comes here over and over, so an unchanged mark must cost no layout and no new
    // tooltips. isHidden() gives the mark's own state; isVisible() would also be false while the
    // window around it is hidden.
    if (text == staleMark_->text() && staleMark_->isHidden() == text.isEmpty()) {
        return;
    }
    staleMark_->setText(text);
    staleMark_->setVisible(!text.isEmpty());
    updateCopy();
}

void ExactWindow::compute() {
    const kv::ExactTask t = task();
    const bool steps = ui.showStepsCheck->isChecked();
    const std::int64_t k = ui.powerSpin->value();
    fillChoices(); // A may have another order since the task was chosen
    const kv::TaskOptions options = this->options();
    pressedA_ = kv::MatA;
    pressedB_ = kv::MatB;
    if (const auto refusal = kv::TaskRefusal(t, kv::MatA, kv::MatB, k, steps)) {
        // Said in the report area, nothing worked out. It comes back through
        // the runs as a result does, so that a newer press still wins.
        runs_.start([r = saying(t, *refusal)](const LatestRunBase::Stop&) { return r; });
        showBusy(true);
        return;
    }
    if (const auto budget = kv::TaskBudget(t, kv::MatA, kv::MatB, k, steps)) {
        // Said before the work, which would keep the machine busy and the
        // memory full for what no screen shows.
        if (messages().box(this, qs(*budget), QStringLiteral("Точный расчёт"),
                           Buttons::YesNoCancel) != Answer::Yes) {
            return;
        }
    }
    runs_.start(
        [t, steps, k, options](const LatestRunBase::Stop& stop, const kv::TMatrix& a,
                               const kv::TMatrix& b) -> kv::TaskResult {
            try {
                return kv::BuildTask(t, a, b, k, steps, options, &stop);
            } catch (const std::bad_alloc&) {
                return saying(t, "Расчёт не удался: не хватило памяти.");
            } catch (const std::exception& e) {
                // The shapes are checked before every call, so this is a
                // fault; the window says so and stays.
                return saying(t, std::string("Расчёт не удался: ") + e.what());
            }
        },
        kv::MatA, kv::MatB);
    showBusy(true);
}

// result_ is replaced first, since the steps after it read from it. The pressed matrices become
// the shown ones before checkStale(), which would otherwise compare A and B with those of the
// previous result.
void ExactWindow::showResult(kv::TaskResult r) {
    result_ = std::move(r);
    shownA_ = pressedA_;
    shownB_ = pressedB_;
    kv::ReturnFreedMemory(); // what the replaced result held
    ui.reportPage->setDocument(result_.doc);
    // The minus is changed only for the screen; copying and printing use result_.text as it is.
    ui.reportText->setPlainText(qs(kv::TypographicMinus(result_.shown)));
    ui.eigenPlane->setPoints(result_.eigenvalues);
    ui.eigenPlane->setVisible(!result_.eigenvalues.empty());
    showBusy(false);
    checkStale();
    // Needed even after checkStale(), which returns early when the mark does not change, while a
    // new result may enable other buttons.
    updateCopy();
    // Sent last, so that a listener finds the result, the page and the buttons already up to date.
    emit calculated();
}

// Only the indicator changes. The button for computing stays usable, so that a new press can
// replace the run.
void ExactWindow::showBusy(bool busy) {
    ui.busyBar->setVisible(busy);
    ui.busyLabel->setVisible(busy);
}

void ExactWindow::updateCopy() {
    ui.copyAllButton->setEnabled(result_.whole != nullptr);
    const bool any = result_.answer.has_value();
    ui.copyMatrixButton->setEnabled(any);
    ui.copyLatexButton->setEnabled(any);
    const QString what = any ? qs(result_.answerName) : QStringLiteral("ответ");
    // A result of the A and B of before says so on every button that copies it.
    const QString old = staleMark_ != nullptr && !staleMark_->isHidden()
                            ? QStringLiteral(" (по прежним A и B: нажмите «Рассчитать»)")
                            : QString();
    ui.copyMatrixButton->setToolTip(QStringLiteral("Копировать %1: текст и таблица").arg(what) +
                                    old);
    ui.copyTraceButton->setEnabled(kv::HasMethod(result_));
    ui.copyTraceButton->setToolTip(QStringLiteral("Копировать ход решения") + old);
    ui.copyAllButton->setToolTip(QStringLiteral("Копировать весь расчёт") + old);
    ui.copyLatexButton->setToolTip(QStringLiteral("Копировать %1 в виде LaTeX").arg(what) + old);
}

void ExactWindow::copyAll() {
    copyText(kv::CopyText(result_));
}

void ExactWindow::copyAllLatex() {
    copyText(kv::CopyLatex(result_));
}

void ExactWindow::copyLatexDocument() {
    copyText(kv::CopyLatexDocument(result_));
}

void ExactWindow::copyTrace() {
    copyText(kv::CopyMethodText(result_));
}

void ExactWindow::copyTraceLatex() {
    copyText(kv::CopyMethodLatex(result_));
}

void ExactWindow::copyShownMatrix() {
    if (result_.answer) {
        copyGrid(gridOf(*result_.answer));
    }
}

void ExactWindow::copyShownLatex() {
    if (result_.answer) {
        copyGridLatex(gridOf(*result_.answer));
    }
}

void ExactWindow::addCopyActions(QMenu* menu) {
    const bool any = result_.whole != nullptr;
    menu->addAction(QStringLiteral("Копировать весь расчёт"), this, &ExactWindow::copyAll)
        ->setEnabled(any);
    menu->addAction(QStringLiteral("Копировать весь расчёт как LaTeX"), this,
                    &ExactWindow::copyAllLatex)
        ->setEnabled(any);
    menu->addAction(QStringLiteral("Копировать как документ LaTeX"), this,
                    &ExactWindow::copyLatexDocument)
        ->setEnabled(any);
    if (result_.answer) {
        menu->addAction(QStringLiteral("Копировать %1").arg(qs(result_.answerName)), this,
                        &ExactWindow::copyShownMatrix);
        menu->addAction(QStringLiteral("Копировать %1 как LaTeX").arg(qs(result_.answerName)), this,
                        &ExactWindow::copyShownLatex);
    }
    menu->addAction(QStringLiteral("Копировать ход решения"), this, &ExactWindow::copyTrace)
        ->setEnabled(kv::HasMethod(result_));
    menu->addAction(QStringLiteral("Копировать ход решения как LaTeX"), this,
                    &ExactWindow::copyTraceLatex)
        ->setEnabled(kv::HasMethod(result_));
}

void ExactWindow::showTextMenu(const QPoint& at) {
    QMenu* menu = ui.reportText->createStandardContextMenu(at);
    // popup() returns at once, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addSeparator();
    addCopyActions(menu);
    // For a scroll area the requested position is in viewport coordinates, so the viewport does
    // the mapping and not the widget.
    menu->popup(ui.reportText->viewport()->mapToGlobal(at));
}

void ExactWindow::showPageMenu(const QPoint& at) {
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    addCopyActions(menu);
    menu->popup(ui.reportPage->viewport()->mapToGlobal(at));
}

PrintableDocument ExactWindow::printableDocument() const {
    PrintableDocument doc(windowTitle(), {});
    if (!result_.whole) {
        // Nothing to copy (a refusal, or no result yet): the page as shown.
        doc.page = std::make_shared<const kv::MathDoc>(result_.doc);
        return doc;
    }
    // The whole page, also what the screen leaves out for its size.
    doc.page = result_.whole;
    doc.eigenvalues = result_.eigenvalues;
    // The window lives for the run; the commands use the document at once.
    doc.textCopy = [this] { return qs(kv::CopyText(result_)); };
    doc.latexCopy = [this] { return qs(kv::CopyLatex(result_)); };
    return doc;
}

} // namespace kv::ui
