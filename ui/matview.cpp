#include "ui/matview.h"

#include "core/determinant.h"
#include "core/layout.h"
#include "core/numtext.h"

#include "core/plural.h"

#include "ui/clipboard.h"
#include "ui/colours.h"
#include "ui/convert.h"
#include "ui/fitfont.h"
#include "ui/subwindow.h"

#include <QIcon>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QTextBlock>

#include <algorithm>

namespace {

// Left of the warning label: the right edge of the switches and a gap.
constexpr int WarningGap = 8;

QFont warningFont() {
    // DejaVu Sans has the sign; the designer's MS Sans Serif stand-in does not.
    return kv::ui::pixelFont({QStringLiteral("DejaVu Sans")}, 11);
}

// The tooltip's long number in lines of 60 digits: a tooltip does not wrap
// plain text, and at order 100 the determinant has about a thousand.
QString brokenNumber(const std::string& digits) {
    QString out;
    for (std::size_t i = 0; i < digits.size(); i += 60) {
        if (i > 0) {
            out += QLatin1Char('\n');
        }
        out += kv::ui::qs(std::string_view(digits).substr(i, 60));
    }
    return out;
}

} // namespace

TMatView::TMatView(const kv::ui::ViewData& data, QWidget* parent)
    : QWidget(parent), data_(data), panel0_(new QLabel), panel1_(new QLabel),
      detChecks_([this](const std::optional<kv::DetCheck>& check) {
          markDet(check);
          showWarning();
      }) {
    ui.setupUi(this);
    // The designer's MS Sans Serif 8 is 11 pixels on the 96-dpi screen the
    // fixed layout was drawn for; in points it would outgrow the buttons
    // where the fonts follow a larger DPI and the layout does not (Xft.dpi
    // 120 with Qt's scaling off). The text area keeps its own font.
    setFont(kv::ui::pixelFont({QStringLiteral("MS Sans Serif")}, 11));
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
    // A screen reader reads a label's name, which is its text unless one is
    // set: the panels keep their values as their names and say what they are
    // in their descriptions. The text area says which matrix it shows by its
    // window's caption.
    panel0_->setAccessibleDescription(QStringLiteral("Наибольший и наименьший элемент"));
    panel1_->setAccessibleDescription(QStringLiteral("Определитель"));
    ui.RichEdit1->setAccessibleName(data_.caption);
    // Panel 0 is 100 pixels wide, wider only when its text would not fit
    // (Max=2147483647,Min=-2147483648 does not); panel 1, the last, takes the rest.
    panel0_->setMinimumWidth(100);
    panel0_->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    ui.StatusBar1->addWidget(panel0_);
    ui.StatusBar1->addWidget(panel1_, 1);

    warn_ = new QLabel(this);
    warn_->setObjectName(QStringLiteral("WrapLabel"));
    // Empty when there is nothing to say; a screen reader still finds it by
    // its description, and reads its text as its name.
    warn_->setAccessibleDescription(QStringLiteral("Предупреждение о переполнении"));
    warn_->setFont(warningFont());
    warn_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    connect(ui.Button1, &QPushButton::clicked, this, &TMatView::Button1Click);
    connect(ui.CheckBox1, &QCheckBox::clicked, this, &TMatView::CheckBox1Click);
    connect(ui.Button2, &QPushButton::clicked, this, &TMatView::Button2Click);
    connect(ui.CheckBox2, &QCheckBox::clicked, this, &TMatView::CheckBox2Click);

    kv::ui::extendContextMenu(
        ui.RichEdit1,
        kv::ui::addCopyActions(this, [this]() -> const kv::TMatrix& { return slot(); }));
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
    // The free space right of the switches, two lines high above the text area.
    const int left = std::max(ui.CheckBox1->geometry().right(), ui.CheckBox2->geometry().right()) +
                     1 + WarningGap;
    warn_->setGeometry(left, 4, std::max(0, width() - left - WarningGap), 34);
    showWarning();
}

void TMatView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ChangeSize();
}

void TMatView::ShowMat() {
    const kv::TMatrix& m = slot();
    if (!m.exists()) {
        ui.RichEdit1->setPlainText(kv::ui::qs(kv::NoMatrixText));
        detChecks_.cancel();
        markDet(kv::DetCheck{});
        showWraps(kv::CellLayout{});
        return;
    }
    ShowDet();
    ui.RichEdit1->clear();
    panel0_->setText(ui.CheckBox1->isChecked() ? kv::ui::qs(kv::MaxMinText(m)) : QString());
    const kv::CellLayout layout = kv::LayoutWithSpans(m);
    ui.RichEdit1->setPlainText(kv::ui::qs(layout.text));
    ui.RichEdit1->setColumnBands(kv::ColumnBands(layout));
    showWraps(layout);
}

void TMatView::SetWraps(kv::WrapReport wraps) {
    wraps_ = std::move(wraps);
    wrapsFor_ = slot();
}

void TMatView::showWraps(const kv::CellLayout& layout) {
    const kv::TMatrix& m = slot();
    if (wraps_.count > 0 && !(m == wrapsFor_)) {
        wraps_ = kv::WrapReport{};
    }
    QList<QTextEdit::ExtraSelection> red;
    if (wraps_.count > 0 && m.exists() && wraps_.rows == m.Rows && wraps_.cols == m.Cols &&
        layout.rows == m.Rows && layout.cols == m.Cols) {
        overflowLine_ = QStringLiteral("⚠ Переполнение: %1 %2")
                            .arg(wraps_.count)
                            .arg(kv::ui::qs(kv::ElementsWord(wraps_.count)));
        QTextCharFormat format;
        format.setForeground(kv::ui::warningRed(ui.RichEdit1->palette().color(QPalette::Base)));
        QTextDocument* doc = ui.RichEdit1->document();
        QTextBlock block = doc->firstBlock();
        for (int r = 1; r <= m.Rows && block.isValid(); ++r, block = block.next()) {
            // Neighbouring wrapped cells of a row go in one selection: the
            // blanks between them have no colour to show.
            for (int c = 1; c <= m.Cols; ++c) {
                if (!wraps_.wrapped(r, c)) {
                    continue;
                }
                int last = c;
                while (last < m.Cols && wraps_.wrapped(r, last + 1)) {
                    ++last;
                }
                QTextCursor cursor(block);
                cursor.setPosition(block.position() + layout.span(r, c).first);
                cursor.setPosition(block.position() + layout.span(r, last).last,
                                   QTextCursor::KeepAnchor);
                red.append(QTextEdit::ExtraSelection{cursor, format});
                c = last;
            }
        }
    } else {
        overflowLine_.clear();
    }
    ui.RichEdit1->setExtraSelections(red);
    showWarning();
}

void TMatView::markDet(const std::optional<kv::DetCheck>& check) {
    if (check && check->differs) {
        detLine_ = QStringLiteral("⚠ Определитель вне 32 бит");
        detTip_ = QStringLiteral("Истинный определитель:\n") + brokenNumber(check->exact) +
                  QStringLiteral("\nЗдесь он показан по модулю 2³². Точные ответы — в окне "
                                 "«Точный расчёт» (Ctrl+E).");
    } else {
        detLine_.clear();
        detTip_.clear();
    }
}

void TMatView::showWarning() {
    if (warn_ == nullptr) {
        return;
    }
    QStringList lines;
    QStringList tips;
    if (!overflowLine_.isEmpty()) {
        lines.append(overflowLine_);
        tips.append(QStringLiteral("Значения выделенных красным элементов вышли за 32 бита и "
                                   "показаны по модулю 2³²."));
    }
    if (!detLine_.isEmpty()) {
        lines.append(detLine_);
        tips.append(detTip_);
    }
    // Two lines at most, each narrowed to the room it has rather than cut.
    QFont f = warningFont();
    for (const QString& line : lines) {
        f = kv::ui::fitted(f, line, warn_->width());
    }
    warn_->setFont(f);
    // Taken from the palette at the time, so a dark theme gets its own red.
    QPalette red = warn_->palette();
    red.setColor(QPalette::WindowText, kv::ui::warningRed(palette().color(QPalette::Window)));
    warn_->setPalette(red);
    warn_->setText(lines.join(QLatin1Char('\n')));
    warn_->setToolTip(tips.join(QStringLiteral("\n\n")));
    emit WrapMarksShown();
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
    detChecks_.cancel();
    markDet(kv::DetCheck{});
    if (ui.CheckBox2->isChecked() && !kv::DetBoundFits32(m)) {
        if (m.Rows <= SyncDetOrder) {
            markDet(kv::CheckDet(m));
        } else {
            // On a copy: the slot may change before the check ends.
            detChecks_.start([](const kv::ui::LatestRunBase::Stop&,
                                const kv::TMatrix& copy) { return kv::CheckDet(copy); },
                             m);
        }
    }
    showWarning();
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
    const bool keep = wraps_.count > 0 && slot() == wrapsFor_;
    kv::Get_Trans(slot(), slot());
    if (keep) {
        // The wrapped cells move with their values.
        wraps_ = kv::Transposed(wraps_);
        wrapsFor_ = slot();
    }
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

kv::ui::PrintableDocument TMatView::printableDocument() const {
    return {data_.caption,
            {{true, ui.RichEdit1->toPlainText()},
             {false, panel0_->text()},
             {false, panel1_->text()},
             {false, warn_ != nullptr ? warn_->text() : QString()}}};
}
