#pragma once

#include "core/matrix.h"

#include "ui_MatView.h"

#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <cstdint>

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
class TMatView : public QWidget {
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
    // Panel 1 from the slot and the determinant switch, alone.
    void ShowDet();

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

protected:
    TMatView(const kv::ui::ViewData& data, QWidget* parent);
    void resizeEvent(QResizeEvent* event) override;

private:
    Ui::TMatView ui;
    kv::ui::ViewData data_;
    QLabel* panel0_;
    QLabel* panel1_;
};
