#pragma once

#include "core/layout.h"
#include "core/matrix.h"
#include "core/wrapcount.h"
#include "exact/detcheck.h"
#include "ui/latestrun.h"
#include "ui/printable.h"

#include "ui_MatView.h"

#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <utility>

class QLabel;
class QMdiArea;
class QMdiSubWindow;

namespace kv::ui {

// What tells the three views apart; everything else they share.
struct ViewData {
    QString caption;
    TMatrix* slot;
    QString detLabel;      // "Det(A)=" ...
    QString check1Caption; // the Max/Min switch
    QRect check1;          // the Max/Min switch
    QRect check2;          // the determinant switch
    bool wrap;             // rows wider than the text area wrap (only in the view of C)
    QSize outerSize;       // the designed outer size of the child window
    int statusHeight;
};

} // namespace kv::ui

// A view of one matrix slot (A, B or C) inside the main window: the slot laid
// out as text, the largest and smallest element on status panel 0 and the
// determinant on panel 1, refreshed only on request.
//
// Right of the two switches a red warning label says where 32-bit wrapping
// changed what the view shows, empty when nothing did: "Переполнение: N
// элементов" when the operation that wrote the slot wrapped (those cells
// drawn red in the text area), "Определитель вне 32 бит" when the shown
// determinant is not the true one (the true value in the tooltip). It follows
// the view's own layout: ShowMat and ShowDet set or clear it.
class TMatView : public QWidget, public kv::ui::Printable {
    Q_OBJECT
public:
    ~TMatView() override;

    // Sizes the text area to the window: outer width - 25, outer height - 95
    // in a framed child window; maximised, down to the status bar.
    void ChangeSize();
    // Lays the slot out: text area, panel 0 (Max/Min switch) and ShowDet.
    void ShowMat();
    void Button1Click();
    void CheckBox1Click();
    void Button2Click();
    void CheckBox2Click();
    // Panel 1 from the slot and the determinant switch, alone; with it the
    // determinant's warning. Hadamard's bound settles most matrices at once;
    // past order SyncDetOrder the exact check runs off the UI thread and the
    // warning follows when it ends (a later layout drops a stale answer).
    void ShowDet();

    // The wrap report of the operation that has just written the slot, for
    // the next ShowMat. The view keeps it, through "Обновить" and a
    // transposition (which moves its cells along), for as long as the slot
    // holds the result it was made for; once the slot holds anything else
    // (an assignment, an editor) nothing is known of its wrapping and the
    // overflow warning goes.
    void SetWraps(kv::WrapReport wraps);
    // The warning label, and whether a determinant's check off the UI thread
    // has not been shown yet.
    QLabel* wrapLabel() const { return warn_; }
    bool detPending() const { return detChecks_.busy(); }
    static constexpr int SyncDetOrder = 16;

    // Puts the view into the frame as a child window of the designed size and
    // place, with the minimising close, and shows it.
    QMdiSubWindow* Attach(QMdiArea* area);
    // The child window visible (restored when minimised), in front and active.
    void ShowInFront();
    QMdiSubWindow* subWindow() const;

    // The slot this view shows.
    kv::TMatrix& slot() const { return *data_.slot; }
    // Status panel 0 (Max/Min) or 1 (determinant).
    QLabel* panel(int index) const;
    // The outer size of the window the text area follows (the child window's
    // frame when attached).
    QSize outerSize() const;

    // The caption, the text area, the two status panels and the warning.
    kv::ui::PrintableDocument printableDocument() const override;

signals:
    // The warning label was set again (also when the determinant's check
    // ended off the UI thread).
    void WrapMarksShown();

protected:
    TMatView(const kv::ui::ViewData& data, QWidget* parent);
    void resizeEvent(QResizeEvent* event) override;

private:
    Ui::TMatView ui;
    kv::ui::ViewData data_;
    QLabel* panel0_;
    QLabel* panel1_;
    QLabel* warn_ = nullptr;

    kv::WrapReport wraps_;
    kv::TMatrix wrapsFor_; // the result wraps_ describes
    QString overflowLine_;
    QString detLine_;
    QString detTip_;
    kv::ui::LatestRun<std::optional<kv::DetCheck>>
        detChecks_; // a later layout drops a stale answer

    void showWraps(const kv::CellLayout& layout);
    void markDet(const std::optional<kv::DetCheck>& check);
    void showWarning();
};
