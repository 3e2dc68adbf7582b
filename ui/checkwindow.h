#pragma once

#include "solution/answercheck.h"
#include "solution/handpage.h"
#include "ui/latestrun.h"
#include "ui/printable.h"

#include "ui_checkwindow.h"

#include <QString>
#include <QWidget>

class QMdiArea;
class QMdiSubWindow;
class QTimer;

namespace kv::ui {

// The window "Проверка решения": a student's own work checked exactly.
// - "Преобразования": row operations by hand on A, [A | B] or [A | E], typed
//   (kv::ParseRowOp) or picked; the history typeset, Undo and Redo, a click
//   on a step goes back to it; the status (kv::HandStatusText) and the
//   elimination rule's next step on "Подсказка".
// - "Проверить цепочку": matrices copied from a notebook, each step ✓ or ✗
//   with its reason (kv::CheckChainReport).
// - "Проверить ответ": a typed answer for A and B as they stand
//   (kv::CheckAnswer); the right one only on "Показать ответ".
// An operation and a chain step are a few rows of fractions: they run on the
// UI thread. An answer is checked against the exact result for A (an inverse,
// eigenvalues of order 100 take seconds): off the UI thread on copies of A
// and B taken at the press, the newest press winning, "Идёт проверка…"
// meanwhile. One instance for the run, made on first use; closing minimises
// it.
class CheckWindow : public QWidget, public Printable {
    Q_OBJECT
public:
    explicit CheckWindow(QWidget* parent = nullptr);
    ~CheckWindow() override;

    // Into the frame as a sizeable child window with the minimising close.
    QMdiSubWindow* attach(QMdiArea* area);

    // "Преобразования"
    void StartClick();  // "Начать заново": a new session from A (and B) as they are now
    void ApplyClick();  // the typed operation
    void PickedClick(); // the operation of the controls
    void UndoClick();
    void RedoClick();
    void HintClick();
    void goToStep(int k); // the matrix after step k (0: the start)
    void copyHandText();
    void copyHandLatex();
    const kv::HandSession& session() const { return session_; }

    // "Проверить цепочку"
    void CheckChainClick();
    void ChainFromHandClick(); // the hand history's matrices as a chain to check

    // "Проверить ответ"
    void CheckAnswerClick();
    void ShowAnswerClick();
    void selectAnswerTask(kv::AnswerTask task);
    bool answerBusy() const { return answers_.busy(); }

    // The mark of the tab in front: empty while what it shows still belongs
    // to A and B as they are, else which changed since.
    QString staleText() const;
    void checkStale(); // the window does it on a short timer and when a tab comes to the front

    PrintableDocument printableDocument() const override;

signals:
    // A verdict or the right answer of the newest press is on screen.
    void answered();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Ui::CheckWindow ui;
    kv::HandSession session_;
    bool started_ = false;
    kv::TMatrix handA_, handB_; // as the session started from
    bool verdictShown_ = false;
    kv::TMatrix answerA_, answerB_; // as the verdict on screen was given for
    std::vector<int> stepLines_;
    struct Answer {
        bool show = false; // "Показать ответ": doc; else "Проверить": verdict
        kv::AnswerVerdict verdict{kv::AnswerVerdict::Kind::Refused, {}};
        kv::MathDoc doc;
    };
    LatestRun<Answer> answers_;
    kv::TMatrix pressedA_, pressedB_;
    void startAnswer(bool show);
    void showAnswer(Answer a);
    QTimer* staleTimer_ = nullptr;

    void showSession();
    void apply(const kv::RowOp& op);
    void say(const QString& text);
    void startChosen();
    void pickedKindChanged();
    void answerTaskChanged();
    void clearVerdict();
};

} // namespace kv::ui
