#pragma once

#include "exact/report.h"
#include "ui/printable.h"

#include "ui/latestrun.h"

#include "ui_exactwindow.h"

#include <QString>
#include <QWidget>

class QMdiArea;
class QMdiSubWindow;

namespace kv::ui {

// The window "Точный расчёт": the true determinant, rank, inverse and
// solution for A, with B as the right-hand side (kv::BuildExactReport), laid
// out only on "Рассчитать". With the switch "Показать ход решения" on, the
// press also writes out the elimination of the chosen task step by step
// below the answers. One instance for the run, made on first use; closing it
// minimises it.
//
// The work runs off the UI thread on copies of A and B taken at the press;
// while it runs the busy indicator shows. A newer press supersedes an older
// run: the older one is asked to stop and its result, should it still come,
// is dropped.
class ExactWindow : public QWidget, public Printable {
    Q_OBJECT
public:
    explicit ExactWindow(QWidget* parent = nullptr);
    ~ExactWindow() override;

    // Puts the window into the frame as a sizeable child window, at a first
    // size that fits the frame, with the minimising close, and shows it.
    QMdiSubWindow* attach(QMdiArea* area);

    void compute(); // "Рассчитать"
    void copyAll(); // "Копировать": the whole text, also what the screen leaves out
    void copyShownMatrix(); // "Копировать матрицу": the inverse, else the solution (plain + HTML)
    void copyShownLatex(); // "Копировать как LaTeX": the same as LaTeX
    // "Копировать ход решения": the trace as plain text; its menu offers
    // that and copyTraceLatex.
    void copyTrace();
    void copyTraceLatex();

    // The copy forms of one result, as the buttons and the context menu put
    // them on the clipboard.
    enum class Result { Inverse, Solution };
    void copyMatrix(Result which);
    void copyLatex(Result which);

    bool busy() const { return runs_.busy(); }
    // The last shown report (empty before the first).
    const kv::ExactReport& report() const { return report_; }

    // The caption and the last report in full, with the whole trace, as
    // "Копировать" gives it.
    PrintableDocument printableDocument() const override;

signals:
    // A run's report was laid out (a superseded run's never is).
    void calculated();

private:
    Ui::ExactWindow ui;
    struct Outcome {
        kv::ExactReport report;
        QString shown;
    };
    LatestRun<Outcome> runs_;
    kv::ExactReport report_;

    void showOutcome(Outcome out);
    void showBusy(bool busy);
    void updateCopy();
    bool has(Result which) const;
    void showMenu(const QPoint& at);
};

} // namespace kv::ui
