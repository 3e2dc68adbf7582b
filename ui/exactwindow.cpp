#include "ui/exactwindow.h"

#include "ui/convert.h"
#include "ui/subwindow.h"

#include "core/exchange.h"
#include "core/workspace.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QIcon>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QToolButton>

#include <algorithm>
#include <exception>
#include <optional>
#include <span>
#include <string>
#include <utility>

namespace kv::ui {
namespace {

// The first size, as the frame allows it.
constexpr QSize FirstSize(560, 360);

// Measured, not asked: fontconfig calls some fixed-pitch fonts (Noto Sans
// Mono) proportional.
bool evenlySpaced(const QFont& f) {
    const QFontMetrics fm(f);
    return fm.horizontalAdvance(QStringLiteral("il1/")) ==
           fm.horizontalAdvance(QStringLiteral("WM0-"));
}

struct Grid {
    int rows;
    int cols;
    std::vector<kv::FractionView> cells;
};

Grid gridOf(const kv::ExactReport& r, ExactWindow::Result which) {
    if (which == ExactWindow::Result::Inverse) {
        return {r.order, r.order, kv::FractionViews(*r.inverse)};
    }
    return {static_cast<int>(r.solution.size()), 1, kv::FractionViews(r.solution)};
}

} // namespace

ExactWindow::ExactWindow(QWidget* parent)
    : QWidget(parent), runs_([this](Outcome out) { showOutcome(std::move(out)); }) {
    ui.setupUi(this);
    setWindowIcon(QIcon(QStringLiteral(":/icons/11_exact.png")));
    // Fractions line up in columns only in a fixed-pitch font.
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // A platform theme may name a proportional font as its fixed one (qt6ct
    // does, until the user picks one): then the fixed-pitch match of the
    // font machinery.
    if (!evenlySpaced(mono)) {
        mono = QFont(QStringLiteral("Monospace"));
        mono.setStyleHint(QFont::TypeWriter);
        mono.setFixedPitch(true);
    }
    mono.setPointSize(10);
    ui.reportText->setFont(mono);
    ui.reportText->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* traceMenu = new QMenu(ui.copyTraceButton);
    traceMenu->addAction(QStringLiteral("Копировать ход решения текстом"), this,
                         &ExactWindow::copyTrace);
    traceMenu->addAction(QStringLiteral("Копировать ход решения как LaTeX"), this,
                         &ExactWindow::copyTraceLatex);
    ui.copyTraceButton->setMenu(traceMenu);
    // The inverse is what a student most often works out by hand.
    ui.taskCombo->setCurrentIndex(1);
    showBusy(false);
    updateCopy();

    connect(ui.computeButton, &QPushButton::clicked, this, &ExactWindow::compute);
    connect(ui.copyAllButton, &QPushButton::clicked, this, &ExactWindow::copyAll);
    connect(ui.copyMatrixButton, &QPushButton::clicked, this, &ExactWindow::copyShownMatrix);
    connect(ui.copyLatexButton, &QPushButton::clicked, this, &ExactWindow::copyShownLatex);
    connect(ui.copyTraceButton, &QToolButton::clicked, this, &ExactWindow::copyTrace);
    connect(ui.reportText, &QWidget::customContextMenuRequested, this, &ExactWindow::showMenu);
}

// A run still going has nobody to report to: runs_ lets it end at its next
// step.
ExactWindow::~ExactWindow() = default;

QMdiSubWindow* ExactWindow::attach(QMdiArea* area) {
    QMdiSubWindow* sub = area->addSubWindow(this);
    sub->setWindowIcon(windowIcon());
    sub->setMinimumSize(QSize(420, 260).expandedTo(sub->minimumSizeHint()));
    const QPoint at = cascadePlace(area, sub);
    sub->resize(
        FirstSize.boundedTo(area->size() - QSize(at.x(), at.y())).expandedTo(sub->minimumSize()));
    sub->move(at);
    minimiseOnClose(sub);
    sub->show();
    return sub;
}

void ExactWindow::compute() {
    std::optional<kv::StepTask> steps;
    if (ui.showStepsCheck->isChecked()) {
        constexpr kv::StepTask tasks[] = {kv::StepTask::Determinant, kv::StepTask::Inverse,
                                          kv::StepTask::Solve};
        steps = tasks[std::clamp(ui.taskCombo->currentIndex(), 0, 2)];
    }
    runs_.start(
        [steps](const LatestRunBase::Stop& stop, const kv::TMatrix& a,
                const kv::TMatrix& b) -> Outcome {
            Outcome out;
            try {
                out.report = kv::BuildExactReport(a, b, &stop, steps);
            } catch (const std::exception& e) {
                // The shapes are checked before every call, so this is a
                // fault or a lack of memory; the window says so and stays.
                out.report = kv::ExactReport{};
                out.report.text = out.report.shown =
                    std::string("Расчёт не удался: ") + e.what() + "\n";
            }
            out.shown = qs(out.report.shown);
            return out;
        },
        kv::MatA, kv::MatB);
    showBusy(true);
}

void ExactWindow::showOutcome(Outcome out) {
    report_ = std::move(out.report);
    ui.reportText->setPlainText(out.shown);
    showBusy(false);
    updateCopy();
    emit calculated();
}

void ExactWindow::showBusy(bool busy) {
    ui.busyBar->setVisible(busy);
    ui.busyLabel->setVisible(busy);
}

bool ExactWindow::has(Result which) const {
    return which == Result::Inverse ? report_.inverse.has_value() : !report_.solution.empty();
}

void ExactWindow::updateCopy() {
    ui.copyAllButton->setEnabled(!report_.text.empty());
    const bool any = has(Result::Inverse) || has(Result::Solution);
    ui.copyMatrixButton->setEnabled(any);
    ui.copyLatexButton->setEnabled(any);
    const QString what = has(Result::Inverse) ? QStringLiteral("обратную матрицу")
                                              : QStringLiteral("решение (столбец x)");
    ui.copyMatrixButton->setToolTip(QStringLiteral("Копировать %1: текст и таблица").arg(what));
    ui.copyTraceButton->setEnabled(!report_.trace.empty());
    ui.copyLatexButton->setToolTip(QStringLiteral("Копировать %1 в виде LaTeX").arg(what));
}

void ExactWindow::copyAll() {
    if (!report_.text.empty()) {
        QApplication::clipboard()->setText(qs(report_.text));
    }
}

void ExactWindow::copyTrace() {
    if (!report_.trace.empty()) {
        QApplication::clipboard()->setText(qs(report_.trace));
    }
}

void ExactWindow::copyTraceLatex() {
    if (!report_.traceLatex.empty()) {
        QApplication::clipboard()->setText(qs(report_.traceLatex));
    }
}

void ExactWindow::copyShownMatrix() {
    copyMatrix(has(Result::Inverse) ? Result::Inverse : Result::Solution);
}

void ExactWindow::copyShownLatex() {
    copyLatex(has(Result::Inverse) ? Result::Inverse : Result::Solution);
}

void ExactWindow::copyMatrix(Result which) {
    if (!has(which)) {
        return;
    }
    const Grid g = gridOf(report_, which);
    auto* data = new QMimeData;
    data->setText(qs(kv::FractionPlainText(g.rows, g.cols, g.cells)));
    data->setHtml(qs(kv::FractionHtml(g.rows, g.cols, g.cells)));
    QApplication::clipboard()->setMimeData(data);
}

void ExactWindow::copyLatex(Result which) {
    if (!has(which)) {
        return;
    }
    const Grid g = gridOf(report_, which);
    QApplication::clipboard()->setText(qs(kv::FractionLatex(g.rows, g.cols, g.cells)));
}

void ExactWindow::showMenu(const QPoint& at) {
    QMenu* menu = ui.reportText->createStandardContextMenu(at);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addSeparator();
    QAction* all =
        menu->addAction(QStringLiteral("Копировать весь расчёт"), this, &ExactWindow::copyAll);
    all->setEnabled(!report_.text.empty());
    const auto add = [&](const QString& text, Result which, void (ExactWindow::*copy)(Result)) {
        QAction* a = menu->addAction(text, this, [this, which, copy] { (this->*copy)(which); });
        a->setEnabled(has(which));
    };
    add(QStringLiteral("Копировать обратную матрицу"), Result::Inverse, &ExactWindow::copyMatrix);
    add(QStringLiteral("Копировать обратную матрицу как LaTeX"), Result::Inverse,
        &ExactWindow::copyLatex);
    add(QStringLiteral("Копировать решение"), Result::Solution, &ExactWindow::copyMatrix);
    add(QStringLiteral("Копировать решение как LaTeX"), Result::Solution, &ExactWindow::copyLatex);
    menu->addAction(QStringLiteral("Копировать ход решения"), this, &ExactWindow::copyTrace)
        ->setEnabled(!report_.trace.empty());
    menu->addAction(QStringLiteral("Копировать ход решения как LaTeX"), this,
                    &ExactWindow::copyTraceLatex)
        ->setEnabled(!report_.trace.empty());
    menu->popup(ui.reportText->viewport()->mapToGlobal(at));
}

PrintableDocument ExactWindow::printableDocument() const {
    return {windowTitle(), {{true, qs(report_.text)}}};
}

} // namespace kv::ui
