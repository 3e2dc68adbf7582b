#pragma once

#include "solution/taskoptions.h"
#include "solution/tasks.h"
#include "ui/printable.h"

#include "ui/latestrun.h"

#include "ui_exactwindow.h"

#include <QString>
#include <QWidget>

#include <vector>

class QLabel;
class QMdiArea;
class QTimer;
class QMenu;
class QMdiSubWindow;

namespace kv::ui {

// The window "Точный расчёт": every task of a first course for A, with B as
// the right-hand side, chosen in one grouped list (kv::TaskGroups), answered
// exactly and laid out only on "Рассчитать". With the switch "Показать ход
// решения" on, the press also writes out the chosen method below the
// answers. The page typesets it (kv::ui::MathView), the eigenvalues drawn in
// the complex plane beside it; the tab "Текст" holds the same as plain text,
// the form that "Копировать" copies. One instance for the run, made on first
// use; closing it minimises it.
//
// A shape that does not fit the task is said in the report area at once
// (kv::TaskRefusal), before any work. A task chosen, or the switch changed,
// while a result is shown or a run is under way starts a run of its own. The work runs off the UI
// thread on copies of A and B taken at the press; while it runs the busy indicator shows. A newer
// press supersedes an older run: the older one is asked to stop and its result, should it still
// come, is dropped.
class ExactWindow : public QWidget, public Printable {
    Q_OBJECT
public:
    explicit ExactWindow(QWidget* parent = nullptr);
    ~ExactWindow() override;

    // Puts the window into the frame as a sizeable child window, at a first
    // size that fits the frame, with the minimising close, and shows it.
    QMdiSubWindow* attach(QMdiArea* area);

    void compute();      // "Рассчитать"
    void copyAll();      // "Копировать": the whole text, also what the screen leaves out
    void copyAllLatex(); // the whole calculation as LaTeX
    // "Копировать как документ LaTeX": the same in a whole document with its
    // preamble.
    void copyLatexDocument();
    // "Копировать матрицу": the task's matrix answer (plain + HTML).
    void copyShownMatrix();
    void copyShownLatex(); // "Копировать как LaTeX": the same as LaTeX
    // "Копировать ход решения": the method as plain text; its menu offers
    // that, copyTraceLatex and the whole calculation as LaTeX.
    void copyTrace();
    void copyTraceLatex();

    // The task of the list.
    kv::ExactTask task() const;
    void selectTask(kv::ExactTask task);

    bool busy() const { return runs_.busy(); }
    // The last shown result. Every copy is made from it (kv::CopyText and
    // the others, solution/tasks.h).
    const kv::TaskResult& result() const { return result_; }

    // What the mark over the report says: empty while the result on screen
    // was worked out from the A and B of now (or there is none), else which
    // changed since ("A изменилась — нажмите «Рассчитать»").
    QString staleText() const;
    // Looks at A and B again and marks the result; the window does it itself
    // on a short timer and whenever it is activated or copies.
    void checkStale();

    // The caption and the last result in full, with the whole method: the
    // whole typeset page (also what the screen leaves out for its size) with
    // the eigenvalue plane when it shows one, and its text and LaTeX copies.
    PrintableDocument printableDocument() const override;

protected:
    // Closing the window (it only minimises) drops the run going: nobody
    // waits for it any more.
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // A run's report was laid out (a superseded run's never is).
    void calculated();

private:
    Ui::ExactWindow ui;
    LatestRun<kv::TaskResult> runs_;
    kv::TaskResult result_;
    // A and B as the press read them, and as the result on screen was
    // worked out from.
    kv::TMatrix pressedA_, pressedB_, shownA_, shownB_;
    QLabel* staleMark_ = nullptr;
    QTimer* staleTimer_ = nullptr;
    // A result is on screen (a refusal counts: it too answers A and B).
    bool shown() const { return !result_.doc.empty(); }
    // Computes again when the task or the switch changes under a result.
    void recompute();

    void fillTasks();
    void taskChanged();
    // The list beside the task (kv::ChoicesFor: the line of the expansion,
    // the way to A⁻¹) for the task and A of now, the choice kept when the
    // list still has it; hidden for a task without one.
    void fillChoices();
    kv::TaskOptions options() const;
    std::vector<kv::TaskChoice> choices_;
    void showResult(kv::TaskResult result);
    void showBusy(bool busy);
    void updateCopy();
    void addCopyActions(QMenu* menu);
    void showTextMenu(const QPoint& at);
    void showPageMenu(const QPoint& at);
};

} // namespace kv::ui
