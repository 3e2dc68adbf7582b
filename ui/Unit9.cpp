#include "Unit9.h"

#include "convert.h"
#include "subwindow.h"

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
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <exception>
#include <optional>
#include <span>
#include <string>
#include <utility>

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

} // namespace

TForm9::TForm9(QWidget* parent) : QWidget(parent) {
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
    ui.RichEdit1->setFont(mono);
    ui.RichEdit1->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* traceMenu = new QMenu(ui.ToolButton1);
    traceMenu->addAction(QStringLiteral("Копировать ход решения текстом"), this,
                         &TForm9::ToolButton1Click);
    traceMenu->addAction(QStringLiteral("Копировать ход решения как LaTeX"), this,
                         &TForm9::CopyTraceLatex);
    ui.ToolButton1->setMenu(traceMenu);
    // The inverse is what a student most often works out by hand.
    ui.ComboBox1->setCurrentIndex(1);
    setBusy(false);
    updateCopy();

    connect(ui.Button1, &QPushButton::clicked, this, &TForm9::Button1Click);
    connect(ui.Button2, &QPushButton::clicked, this, &TForm9::Button2Click);
    connect(ui.Button3, &QPushButton::clicked, this, &TForm9::Button3Click);
    connect(ui.Button4, &QPushButton::clicked, this, &TForm9::Button4Click);
    connect(ui.ToolButton1, &QToolButton::clicked, this, &TForm9::ToolButton1Click);
    connect(ui.RichEdit1, &QWidget::customContextMenuRequested, this, &TForm9::showMenu);
    connect(&watcher_, &QFutureWatcherBase::finished, this, &TForm9::finished);
}

TForm9::~TForm9() {
    // A run still going has nobody to report to: let it end at its next step.
    if (stop_) {
        stop_->store(true);
    }
}

QMdiSubWindow* TForm9::Attach(QMdiArea* area) {
    QMdiSubWindow* sub = area->addSubWindow(this);
    sub->setWindowIcon(windowIcon());
    sub->setMinimumSize(QSize(420, 260).expandedTo(sub->minimumSizeHint()));
    const QPoint at = kv::ui::cascadePlace(area, sub);
    sub->resize(
        FirstSize.boundedTo(area->size() - QSize(at.x(), at.y())).expandedTo(sub->minimumSize()));
    sub->move(at);
    kv::ui::minimiseOnClose(sub);
    sub->show();
    return sub;
}

void TForm9::Button1Click() {
    if (stop_) {
        stop_->store(true);
    }
    stop_ = std::make_shared<std::atomic<bool>>(false);
    const int run = ++run_;
    std::optional<kv::StepTask> steps;
    if (ui.CheckBox1->isChecked()) {
        constexpr kv::StepTask tasks[] = {kv::StepTask::Determinant, kv::StepTask::Inverse,
                                          kv::StepTask::Solve};
        steps = tasks[std::clamp(ui.ComboBox1->currentIndex(), 0, 2)];
    }
    // Copies: the slots may change while the work runs.
    watcher_.setFuture(
        QtConcurrent::run([a = kv::MatA, b = kv::MatB, stop = stop_, run, steps]() -> Outcome {
            Outcome out;
            out.run = run;
            try {
                out.report = kv::BuildExactReport(a, b, stop.get(), steps);
            } catch (const std::exception& e) {
                // The shapes are checked before every call, so this is a
                // fault or a lack of memory; the window says so and stays.
                out.report = kv::ExactReport{};
                out.report.text = out.report.shown =
                    std::string("Расчёт не удался: ") + e.what() + "\n";
            }
            out.shown = kv::ui::qs(out.report.shown);
            return out;
        }));
    setBusy(true);
}

void TForm9::finished() {
    Outcome out = watcher_.future().takeResult();
    if (out.run != run_ || out.report.stopped) {
        return;
    }
    report_ = std::move(out.report);
    kv::ReturnFreedMemory(); // what the replaced report held
    ui.RichEdit1->setPlainText(out.shown);
    setBusy(false);
    updateCopy();
    emit Calculated();
}

void TForm9::setBusy(bool busy) {
    running_ = busy;
    ui.ProgressBar1->setVisible(busy);
    ui.Label1->setVisible(busy);
}

bool TForm9::has(Result which) const {
    return which == Result::Inverse ? report_.inverse.has_value() : !report_.solution.empty();
}

void TForm9::updateCopy() {
    ui.Button2->setEnabled(!report_.text.empty());
    const bool any = has(Result::Inverse) || has(Result::Solution);
    ui.Button3->setEnabled(any);
    ui.Button4->setEnabled(any);
    const QString what = has(Result::Inverse) ? QStringLiteral("обратную матрицу")
                                              : QStringLiteral("решение (столбец x)");
    ui.Button3->setToolTip(QStringLiteral("Копировать %1: текст и таблица").arg(what));
    ui.ToolButton1->setEnabled(!report_.trace.empty());
    ui.Button4->setToolTip(QStringLiteral("Копировать %1 в виде LaTeX").arg(what));
}

void TForm9::Button2Click() {
    if (!report_.text.empty()) {
        QApplication::clipboard()->setText(kv::ui::qs(report_.text));
    }
}

void TForm9::ToolButton1Click() {
    if (!report_.trace.empty()) {
        QApplication::clipboard()->setText(kv::ui::qs(report_.trace));
    }
}

void TForm9::CopyTraceLatex() {
    if (!report_.traceLatex.empty()) {
        QApplication::clipboard()->setText(kv::ui::qs(report_.traceLatex));
    }
}

void TForm9::Button3Click() {
    CopyMatrix(has(Result::Inverse) ? Result::Inverse : Result::Solution);
}

void TForm9::Button4Click() {
    CopyLatex(has(Result::Inverse) ? Result::Inverse : Result::Solution);
}

namespace {

struct Grid {
    int rows;
    int cols;
    std::vector<kv::FractionView> cells;
};

Grid gridOf(const kv::ExactReport& r, TForm9::Result which) {
    if (which == TForm9::Result::Inverse) {
        return {r.order, r.order, kv::FractionViews(*r.inverse)};
    }
    return {static_cast<int>(r.solution.size()), 1, kv::FractionViews(r.solution)};
}

} // namespace

void TForm9::CopyMatrix(Result which) {
    if (!has(which)) {
        return;
    }
    const Grid g = gridOf(report_, which);
    auto* data = new QMimeData;
    data->setText(kv::ui::qs(kv::FractionPlainText(g.rows, g.cols, g.cells)));
    data->setHtml(kv::ui::qs(kv::FractionHtml(g.rows, g.cols, g.cells)));
    QApplication::clipboard()->setMimeData(data);
}

void TForm9::CopyLatex(Result which) {
    if (!has(which)) {
        return;
    }
    const Grid g = gridOf(report_, which);
    QApplication::clipboard()->setText(kv::ui::qs(kv::FractionLatex(g.rows, g.cols, g.cells)));
}

void TForm9::showMenu(const QPoint& at) {
    QMenu* menu = ui.RichEdit1->createStandardContextMenu(at);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addSeparator();
    QAction* all =
        menu->addAction(QStringLiteral("Копировать весь расчёт"), this, &TForm9::Button2Click);
    all->setEnabled(!report_.text.empty());
    const auto add = [&](const QString& text, Result which, void (TForm9::*copy)(Result)) {
        QAction* a = menu->addAction(text, this, [this, which, copy] { (this->*copy)(which); });
        a->setEnabled(has(which));
    };
    add(QStringLiteral("Копировать обратную матрицу"), Result::Inverse, &TForm9::CopyMatrix);
    add(QStringLiteral("Копировать обратную матрицу как LaTeX"), Result::Inverse,
        &TForm9::CopyLatex);
    add(QStringLiteral("Копировать решение"), Result::Solution, &TForm9::CopyMatrix);
    add(QStringLiteral("Копировать решение как LaTeX"), Result::Solution, &TForm9::CopyLatex);
    menu->addAction(QStringLiteral("Копировать ход решения"), this, &TForm9::ToolButton1Click)
        ->setEnabled(!report_.trace.empty());
    menu->addAction(QStringLiteral("Копировать ход решения как LaTeX"), this,
                    &TForm9::CopyTraceLatex)
        ->setEnabled(!report_.trace.empty());
    menu->popup(ui.RichEdit1->viewport()->mapToGlobal(at));
}
