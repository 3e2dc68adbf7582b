#pragma once

#include "exact/report.h"

#include "ui_Unit9.h"

#include <QFutureWatcher>
#include <QString>
#include <QWidget>

#include <atomic>
#include <memory>

class QMdiArea;
class QMdiSubWindow;

// The window "Точный расчёт": the true determinant, rank, inverse and
// solution for A, with B as the right-hand side (kv::BuildExactReport), laid
// out only on "Рассчитать". One instance for the run, made on first use;
// closing it minimises it.
//
// The work runs off the UI thread on copies of A and B taken at the press;
// while it runs the busy indicator shows. A newer press supersedes an older
// run: the older one is asked to stop and its result, should it still come,
// is dropped.
class TForm9 : public QWidget {
    Q_OBJECT
public:
    explicit TForm9(QWidget* parent = nullptr);
    ~TForm9() override;

    // Puts the window into the frame as a sizeable child window, at a first
    // size that fits the frame, with the minimising close, and shows it.
    QMdiSubWindow* Attach(QMdiArea* area);

    void Button1Click(); // "Рассчитать"
    void Button2Click(); // "Копировать": the whole text, also what the screen leaves out
    void Button3Click(); // "Копировать матрицу": the inverse, else the solution (plain + HTML)
    void Button4Click(); // "Копировать как LaTeX": the same as LaTeX

    // The copy forms of one result, as the buttons and the context menu put
    // them on the clipboard.
    enum class Result { Inverse, Solution };
    void CopyMatrix(Result which);
    void CopyLatex(Result which);

    bool busy() const { return running_; }
    // The last shown report (empty before the first).
    const kv::ExactReport& report() const { return report_; }

signals:
    // A run's report was laid out (a superseded run's never is).
    void Calculated();

private:
    Ui::TForm9 ui;
    struct Outcome {
        int run = 0;
        kv::ExactReport report;
        QString shown;
    };
    QFutureWatcher<Outcome> watcher_;
    int run_ = 0;
    bool running_ = false;
    std::shared_ptr<std::atomic<bool>> stop_;
    kv::ExactReport report_;

    void finished();
    void setBusy(bool busy);
    void updateCopy();
    bool has(Result which) const;
    void showMenu(const QPoint& at);
};
