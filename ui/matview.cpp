#include "matview.h"

#include "core/determinant.h"
#include "core/layout.h"
#include "core/numtext.h"

#include "convert.h"
#include "subwindow.h"

#include <QIcon>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>

#include <algorithm>

TMatView::TMatView(const kv::ui::ViewData& data, QWidget* parent)
    : QWidget(parent), data_(data), panel0_(new QLabel), panel1_(new QLabel) {
    ui.setupUi(this);
    setWindowTitle(data_.caption);
    setWindowIcon(QIcon(QStringLiteral(":/icons/view.png")));
    ui.CheckBox1->setText(data_.check1Caption);
    ui.CheckBox1->setGeometry(data_.check1);
    ui.CheckBox2->setGeometry(data_.check2);
    // The substitute of MS Sans Serif runs a few pixels wider than the
    // original: a switch whose caption would lose its last letter grows to the
    // right, into the free space beside it.
    for (QCheckBox* box : {ui.CheckBox1, ui.CheckBox2}) {
        box->resize(std::max(box->width(), box->sizeHint().width()), box->height());
    }
    ui.RichEdit1->setLineWrapMode(data_.wrap ? QPlainTextEdit::WidgetWidth
                                             : QPlainTextEdit::NoWrap);
    // The text must line up in columns whatever font the substitution found.
    QFont mono = ui.RichEdit1->font();
    mono.setStyleHint(QFont::TypeWriter);
    mono.setFixedPitch(true);
    ui.RichEdit1->setFont(mono);

    for (QLabel* p : {panel0_, panel1_}) {
        p->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        p->setContentsMargins(2, 0, 2, 0);
    }
    panel0_->setObjectName(QStringLiteral("Panel0"));
    panel1_->setObjectName(QStringLiteral("Panel1"));
    // Names for screen readers: the panels are often empty, and the text
    // area says which matrix it shows by its window's caption.
    panel0_->setAccessibleName(QStringLiteral("Наибольший и наименьший элемент"));
    panel1_->setAccessibleName(QStringLiteral("Определитель"));
    ui.RichEdit1->setAccessibleName(data_.caption);
    // Panel 0 is 100 pixels wide, wider only when its text would not fit
    // (Max=2147483647,Min=-2147483648 does not); panel 1, the last, takes the rest.
    panel0_->setMinimumWidth(100);
    panel0_->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    ui.StatusBar1->addWidget(panel0_);
    ui.StatusBar1->addWidget(panel1_, 1);

    connect(ui.Button1, &QPushButton::clicked, this, &TMatView::Button1Click);
    connect(ui.CheckBox1, &QCheckBox::clicked, this, &TMatView::CheckBox1Click);
    connect(ui.Button2, &QPushButton::clicked, this, &TMatView::Button2Click);
    connect(ui.CheckBox2, &QCheckBox::clicked, this, &TMatView::CheckBox2Click);
}

TMatView::~TMatView() = default;

QSize TMatView::outerSize() const {
    if (QMdiSubWindow* sub = subWindow()) {
        return sub->size();
    }
    return frameGeometry().size();
}

void TMatView::ChangeSize() {
    const QSize outer = outerSize();
    if (QMdiSubWindow* sub = subWindow(); sub != nullptr && sub->isMaximized()) {
        // Maximised, the frame draws no title bar or border, so the framed
        // rule would leave a band above the status bar: the text area reaches
        // down to the bar, with the same margin on both sides.
        ui.RichEdit1->setGeometry(8, 40, width() - 16, height() - data_.statusHeight - 40);
    } else {
        ui.RichEdit1->setGeometry(8, 40, outer.width() - 25, outer.height() - 95);
    }
    // The status bar is docked to the bottom edge over the full width.
    ui.StatusBar1->setGeometry(0, height() - data_.statusHeight, width(), data_.statusHeight);
}

void TMatView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ChangeSize();
}

void TMatView::ShowMat() {
    const kv::TMatrix& m = slot();
    if (!m.exists()) {
        ui.RichEdit1->setPlainText(kv::ui::qs(kv::NoMatrixText));
        return;
    }
    ShowDet();
    ui.RichEdit1->clear();
    panel0_->setText(ui.CheckBox1->isChecked() ? kv::ui::qs(kv::MaxMinText(m)) : QString());
    ui.RichEdit1->setPlainText(kv::ui::qs(kv::LayoutText(m)));
}

void TMatView::ShowDet() {
    const kv::TMatrix& m = slot();
    if (!ui.CheckBox2->isChecked()) {
        panel1_->clear();
    } else if (m.Rows != m.Cols) {
        panel1_->setText(QStringLiteral("Нельзя подсчитать определитель!"));
    } else {
        panel1_->setText(data_.detLabel + kv::ui::qs(kv::NumberText(kv::Get_Det(m))));
    }
}

void TMatView::Button1Click() {
    ShowMat();
}

void TMatView::CheckBox1Click() {
    ShowMat();
}

void TMatView::CheckBox2Click() {
    ShowDet();
}

void TMatView::Button2Click() {
    kv::Get_Trans(slot(), slot());
    ShowMat();
}

QLabel* TMatView::panel(int index) const {
    return index == 0 ? panel0_ : panel1_;
}

QMdiSubWindow* TMatView::subWindow() const {
    return qobject_cast<QMdiSubWindow*>(parentWidget());
}

QMdiSubWindow* TMatView::Attach(QMdiArea* area) {
    QMdiSubWindow* sub = area->addSubWindow(this);
    sub->setWindowIcon(windowIcon());
    sub->setMinimumSize(670, 470);
    sub->resize(data_.outerSize);
    sub->move(kv::ui::cascadePlace(area, sub));
    kv::ui::minimiseOnClose(sub);
    // Maximising and restoring may resize the frame before its state changes.
    connect(sub, &QMdiSubWindow::windowStateChanged, this, &TMatView::ChangeSize);
    sub->show();
    return sub;
}

void TMatView::ShowInFront() {
    kv::ui::bringToFront(this);
}
