#include "ui/Unit2.h"

#include "ui/clipboard.h"
#include "ui/convert.h"
#include "ui/fileerrors.h"
#include "ui/fitfont.h"
#include "ui/forms.h"
#include "ui/generatedialog.h"
#include "ui/messages.h"
#include "ui/subwindow.h"

#include "core/determinant.h"
#include "core/entry.h"
#include "core/fields.h"
#include "core/handover.h"
#include "core/layout.h"
#include "core/numtext.h"
#include "core/workspace.h"
#include "files/filename.h"
#include "files/matrixfile.h"

#include <QAction>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>

#include <algorithm>
#include <exception>
#include <initializer_list>
#include <variant>
#include <vector>

using kv::ui::Answer;
using kv::ui::Buttons;
using kv::ui::messages;
using kv::ui::pixelFont;
using kv::ui::qs;
using kv::ui::ss;

namespace {

constexpr int FormWidth = 568;
constexpr int FormHeight = 387;
// A new editor's text size, whatever EditFontSize holds.
constexpr int TextPixels = 13;

const QString SaveTitle = QStringLiteral("Сохранить матрицу");
// The inverse command's boxes: its refusals under InverseErrorCaption, the
// question with Yes, No and Cancel (Yes: the adjugate, the divisor shown
// apart; No: the whole parts; Cancel: nothing changes), then the divisor.
const QString InverseErrorCaption = QStringLiteral("Ошибка расчета обратной матрицы");
const QString InverseQuestionCaption = QStringLiteral("Предупреждение");
const QString InverseQuestion =
    QStringLiteral("Эта операция может вызвать появление дробей в матрице, что не поддерживается "
                   "этой программой. Значения будут взяты по целой части. Записать делитель "
                   "отдельно ?");
const QString DivisorCaption = QStringLiteral("Делитель, Коэффициент");

// MatWork's hand-over between the editors, and the editors alive, by cell.
kv::WorkHandOver handOver(kv::MatWork, kv::MatCells, kv::CellIndex);
std::vector<TForm2*> editors;

// A command that meets a range error or another failure it does not handle
// stops where it is; the user reads the failure in the application's error
// box. Catching here keeps the failure from unwinding through Qt's own frames.
template <class F>
void guarded(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        messages().appError(kv::ui::errorBoxText(qs(e.what())));
    }
}

// The index rule of a field, silent: nullopt where it would refuse.
std::optional<int> indexIn(const QLineEdit* field) {
    const auto v = kv::ReadIndex(ss(field->text()), kv::IndexField::Row);
    if (const int* i = std::get_if<int>(&v)) {
        return *i;
    }
    return std::nullopt;
}

// While an editor is created, the area's reports must not move MatWork.
class Creating {
public:
    Creating() {
        guarded([] { handOver.beginCreate(); });
    }
    ~Creating() { handOver.endCreate(); }
    Creating(const Creating&) = delete;
    Creating& operator=(const Creating&) = delete;
};

} // namespace

TForm2::TForm2(QWidget* parent) : QWidget(parent) {
    ui.setupUi(this);
    setFixedSize(FormWidth, FormHeight);
    ui.Edit9->setVisible(false);
    ui.BitBtn1->setIcon(QIcon(QStringLiteral(":/icons/01_open.png")));
    ui.BitBtn2->setIcon(QIcon(QStringLiteral(":/icons/10_save.png")));
    // Small pictures: the captions need most of the 64 pixels.
    ui.BitBtn1->setIconSize(QSize(12, 12));
    ui.BitBtn2->setIconSize(QSize(12, 12));
    panel_ = new QLabel(ui.StatusBar1);
    // Its text is its accessible name; what it is, its description.
    panel_->setAccessibleDescription(QStringLiteral("Наибольший и наименьший элемент"));
    ui.StatusBar1->addWidget(panel_, 1);
    applyFonts();
    kv::ui::fitCaption(ui.BitBtn1);
    kv::ui::fitCaption(ui.BitBtn2);

    QPalette teal = ui.Edit3->palette();
    teal.setColor(QPalette::Base, QColor(0x00, 0x80, 0x80));
    for (QLineEdit* e : {ui.Edit3, ui.Edit4, ui.Edit5}) {
        e->setPalette(teal);
    }

    connect(ui.Edit1, &QLineEdit::textChanged, this, &TForm2::Edit1Change);
    connect(ui.Edit2, &QLineEdit::textChanged, this, &TForm2::Edit2Change);
    connect(ui.Edit3, &QLineEdit::textChanged, this, &TForm2::Edit3Change);
    connect(ui.Edit4, &QLineEdit::textChanged, this, &TForm2::Edit4Change);
    connect(ui.Edit5, &QLineEdit::textChanged, this, &TForm2::Edit5Change);
    connect(ui.Edit1, &QLineEdit::returnPressed, this, &TForm2::Edit1KeyPress);
    connect(ui.Edit3, &QLineEdit::returnPressed, this, &TForm2::Edit3KeyPress);
    connect(ui.Edit4, &QLineEdit::returnPressed, this, &TForm2::Edit4KeyPress);
    connect(ui.Edit6, &QLineEdit::returnPressed, this, &TForm2::Edit6KeyPress);
    connect(ui.Edit7, &QLineEdit::returnPressed, this, &TForm2::Edit7KeyPress);
    connect(ui.Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
    connect(ui.Button2, &QPushButton::clicked, this, &TForm2::Button2Click);
    connect(ui.Button3, &QPushButton::clicked, this, &TForm2::Button3Click);
    connect(ui.Button4, &QPushButton::clicked, this, &TForm2::Button4Click);
    connect(ui.Button5, &QPushButton::clicked, this, &TForm2::Button5Click);
    connect(ui.Button6, &QPushButton::clicked, this, &TForm2::Button6Click);
    connect(ui.Button7, &QPushButton::clicked, this, &TForm2::Button7Click);
    connect(ui.Button8, &QPushButton::clicked, this, &TForm2::Button8Click);
    connect(ui.BitBtn1, &QPushButton::clicked, this, &TForm2::BitBtn1Click);
    connect(ui.BitBtn2, &QPushButton::clicked, this, &TForm2::BitBtn2Click);

    // The commands of a whole matrix live in the text area's context menu and
    // in their shortcuts, so the designed layout keeps every control in place.
    // The fields keep their own Ctrl+V: a field with the focus takes it first.
    auto commands =
        kv::ui::addCopyActions(this, [this]() -> const kv::TMatrix& { return matrix(); });
    QAction* paste = kv::ui::windowAction(this, QStringLiteral("Вставить матрицу"), "PasteMatrix",
                                          QKeySequence::Paste);
    connect(paste, &QAction::triggered, this, &TForm2::PasteMatrix);
    commands.append(paste);
    QAction* generate = kv::ui::windowAction(this, QStringLiteral("Сгенерировать…"),
                                             "GenerateMatrix", QKeySequence(Qt::CTRL | Qt::Key_G));
    connect(generate, &QAction::triggered, this, &TForm2::GenerateMatrix);
    commands.append(generate);
    kv::ui::extendContextMenu(ui.RichEdit1, commands);

    FormCreate();
    editors.push_back(this);
}

TForm2::~TForm2() {
    // The area may still report activations while the QWidget part goes away.
    disconnect(areaConnection_);
    std::erase(editors, this);
    guarded([this] { handOver.close(cell_); });
}

TForm2* TForm2::owner() {
    const int cell = handOver.owner();
    for (TForm2* e : editors) {
        if (cell != 0 && e->cell_ == cell) {
            return e;
        }
    }
    return nullptr;
}

void TForm2::applyFonts() {
    const auto font = [](const QString& family, int pixels, QFont::StyleHint hint) {
        return pixelFont({family}, pixels, hint);
    };
    const auto sans = QFont::SansSerif;
    const auto mono = QFont::Monospace;
    setFont(font(QStringLiteral("MS Sans Serif"), 11, sans));
    ui.Edit1->setFont(font(QStringLiteral("Courier New"), 11, mono));
    for (QWidget* w : std::initializer_list<QWidget*>{ui.Edit2, ui.Edit3, ui.Edit4, ui.Edit5,
                                                      ui.Label1, ui.Label3}) {
        w->setFont(font(QStringLiteral("Arial"), 11, sans));
    }
    ui.RichEdit1->setFont(font(QStringLiteral("Courier New"), TextPixels, mono));
    for (QPushButton* b : {ui.Button3, ui.Button4, ui.Button5, ui.Button6}) {
        b->setFont(font(QStringLiteral("Courier"), 9, mono));
    }
    // The pictures of the font and inverse buttons are Wingdings characters on
    // the original platform; here they are their Unicode equivalents, in a
    // font that carries them.
    ui.Button1->setFont(font(QStringLiteral("DejaVu Sans"), 11, sans));
    ui.Button2->setFont(font(QStringLiteral("DejaVu Sans"), 11, sans));
    ui.Button8->setFont(font(QStringLiteral("DejaVu Sans"), 16, sans));
    for (QWidget* w :
         std::initializer_list<QWidget*>{ui.ModeRB0, ui.ModeRB1, ui.Edit6, ui.Edit7, ui.Button7,
                                         ui.BitBtn1, ui.BitBtn2, ui.Edit8, ui.Edit9}) {
        w->setFont(font(QStringLiteral("Arial"), 9, sans));
    }
}

TForm2* TForm2::Create(QMdiArea* area) {
    // While the new editor is created no editor is active: reports of the area
    // (a message box during the create-time open, the new child being added)
    // must not move MatWork.
    auto creating = std::make_optional<Creating>();
    auto* form = new TForm2;
    form->sub_ = kv::ui::addFixedSubWindow(
        area, form,
        Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
            Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    form->sub_->setAttribute(Qt::WA_DeleteOnClose);
    form->areaConnection_ =
        connect(area, &QMdiArea::subWindowActivated, form, &TForm2::areaActivated);
    creating.reset();

    form->sub_->show();
    // The area's own placing may leave it past the right or bottom edge.
    kv::ui::keepInside(area, form->sub_);
    area->setActiveSubWindow(form->sub_);
    // The area reports the activation only while its window is active; the
    // new editor is the active one either way.
    form->FormActivate();
    // Typing can start at once: in the first field, the number of rows.
    form->ui.Edit1->setFocus();
    return form;
}

void TForm2::FormCreate() {
    cell_ = kv::EditorCount;
    ui.Edit9->setText(qs(kv::NumberText(cell_)));
    kv::CellIndex = cell_;
    if (kv::OpenOnCreate) {
        guarded([this] { openMatrix(); });
    }
}

void TForm2::areaActivated(QMdiSubWindow* w) {
    guarded([this, w] { handOver.report(cell_, w != nullptr && w == sub_); });
}

void TForm2::FormActivate() {
    guarded([this] { handOver.activate(cell_); });
}

void TForm2::FormDeactivate() {
    guarded([this] { handOver.deactivate(cell_); });
}

void TForm2::ShowMat() {
    const kv::CellLayout layout = kv::LayoutWithSpans(kv::MatWork);
    ui.RichEdit1->setPlainText(qs(layout.text));
    ui.RichEdit1->setColumnBands(kv::ColumnBands(layout));
    if (kv::MatWork.exists()) {
        panel_->setText(qs(kv::MaxMinText(kv::MatWork)));
    }
}

void TForm2::Get256_10(std::uint8_t& low, std::uint8_t& high, std::uint16_t value) {
    kv::Get256_10(low, high, value);
}

void TForm2::Get10_256(std::uint8_t low, std::uint8_t high, std::uint16_t& value) {
    kv::Get10_256(low, high, value);
}

std::int32_t TForm2::Get_DetE(const kv::TMatrix& m) {
    return kv::Get_Det(m);
}

void TForm2::Get_Minor(const kv::TMatrix& m, std::int32_t i, std::int32_t j, kv::TMatrix& r) {
    kv::Get_Minor(m, i, j, r);
}

void TForm2::Get_Trans(const kv::TMatrix& m, kv::TMatrix& r) {
    kv::Get_Trans(m, r);
}

// The number of a size or element field by the index rule; otherwise its
// refusal is shown.
std::optional<int> TForm2::readIndex(const QLineEdit* field, kv::IndexField kind) {
    const auto v = kv::ReadIndex(ss(field->text()), kind);
    if (const auto* refusal = std::get_if<kv::Refusal>(&v)) {
        kv::ui::showRefusal(this, *refusal);
        return std::nullopt;
    }
    return std::get<int>(v);
}

// Rows field (Edit1) and columns field (Edit2).
void TForm2::sizeRule(QLineEdit* field, kv::IndexField kind) {
    if (const auto v = readIndex(field, kind)) {
        (kind == kv::IndexField::Row ? kv::MatWork.Rows : kv::MatWork.Cols) =
            static_cast<std::uint8_t>(*v);
        ShowMat();
    }
}

void TForm2::Edit1Change() {
    guarded([this] { sizeRule(ui.Edit1, kv::IndexField::Row); });
}

void TForm2::Edit2Change() {
    guarded([this] { sizeRule(ui.Edit2, kv::IndexField::Column); });
}

// Element row field (Edit3, row == true) or column field (Edit4): the field's
// own number with the messages of its size field, the other one in silence.
void TForm2::elementRule(bool row) {
    QLineEdit* own = row ? ui.Edit3 : ui.Edit4;
    QLineEdit* other = row ? ui.Edit4 : ui.Edit3;
    const auto v = readIndex(own, row ? kv::IndexField::Row : kv::IndexField::Column);
    if (!v) {
        return;
    }
    const auto w = indexIn(other);
    if (!w) {
        return;
    }
    showElement(row ? *v : *w, row ? *w : *v);
}

void TForm2::showElement(int i, int j) {
    // A changed text runs the value field's rule, which writes the same value back.
    ui.Edit5->setText(qs(kv::NumberText(kv::MatWork.at(i, j))));
}

void TForm2::Edit3Change() {
    guarded([this] { elementRule(true); });
}

void TForm2::Edit4Change() {
    guarded([this] { elementRule(false); });
}

void TForm2::Edit5Change() {
    guarded([this] {
        const auto v = kv::ReadElement(ss(ui.Edit5->text()));
        if (const auto* refusal = std::get_if<kv::Refusal>(&v)) {
            kv::ui::showRefusal(this, *refusal);
            return;
        }
        const auto i = indexIn(ui.Edit3);
        const auto j = indexIn(ui.Edit4);
        if (!i || !j) {
            return;
        }
        kv::MatWork.at(*i, *j) = std::get<std::int32_t>(v);
        ShowMat();
    });
}

void TForm2::Edit1KeyPress() {
    ui.Edit2->setFocus();
}
void TForm2::Edit3KeyPress() {
    ui.Edit4->setFocus();
}
void TForm2::Edit4KeyPress() {
    ui.Edit5->setFocus();
}
void TForm2::Edit6KeyPress() {
    ui.Edit7->setFocus();
}
void TForm2::Edit7KeyPress() {
    Button7Click();
}

// The font buttons step the size that all editors share, within 7..20, and
// give it to this editor's text area alone.
void TForm2::stepFont(int step) {
    kv::EditFontSize =
        static_cast<std::uint8_t>(std::clamp(static_cast<int>(kv::EditFontSize) + step, 7, 20));
    QFont f = ui.RichEdit1->font();
    f.setPointSize(kv::EditFontSize);
    ui.RichEdit1->setFont(f);
}

void TForm2::Button1Click() {
    stepFont(+1);
}
void TForm2::Button2Click() {
    stepFont(-1);
}

// "A->", "B->": the size fields first (their rules run on a changed text), then
// the whole slot, outer grid positions included.
void TForm2::fromSlot(const kv::TMatrix& slot) {
    ui.Edit1->setText(qs(kv::NumberText(slot.Rows)));
    ui.Edit2->setText(qs(kv::NumberText(slot.Cols)));
    kv::MatWork = slot;
    ShowMat();
}

void TForm2::Button3Click() {
    guarded([this] { fromSlot(kv::MatA); });
}

void TForm2::Button4Click() {
    guarded([this] { fromSlot(kv::MatB); });
}

void TForm2::Button5Click() {
    kv::MatA = kv::MatWork;
    kv::ui::showWritten(kv::MatA);
}

void TForm2::Button6Click() {
    kv::MatB = kv::MatWork;
    kv::ui::showWritten(kv::MatB);
}

void TForm2::Button7Click() {
    guarded([this] {
        const auto refusal = kv::EnterLine(kv::MatWork, ui.ModeRB1->isChecked(),
                                           ss(ui.Edit6->text()), ss(ui.Edit7->text()));
        if (refusal) {
            kv::ui::showRefusal(this, *refusal);
            return;
        }
        ShowMat();
    });
}

void TForm2::Button8Click() {
    guarded([this] {
        // The matrix as it was asked about: the divisor and the result belong to it.
        const kv::TMatrix m = kv::MatWork;
        if (const auto refusal = kv::InverseRefusal(m)) {
            messages().box(this, qs(refusal->text), InverseErrorCaption, Buttons::Ok);
            return;
        }
        const std::int32_t d = kv::Get_Det(m);
        const Answer answer =
            messages().box(this, InverseQuestion, InverseQuestionCaption, Buttons::YesNoCancel);
        if (answer != Answer::Yes && answer != Answer::No) {
            return;
        }
        kv::MatWork = answer == Answer::Yes ? kv::Adjugate(m) : kv::WholeInverse(m);
        ShowMat();
        if (answer == Answer::Yes) {
            // The divisor comes after the new matrix is on screen.
            ui.RichEdit1->repaint();
            messages().box(this, qs(kv::DivisorText(d)), DivisorCaption, Buttons::Ok);
        }
    });
}

void TForm2::BitBtn1Click() {
    guarded([this] { openMatrix(); });
}

void TForm2::openMatrix() {
    // The request of the main window is used once, however the open ends.
    struct ClearRequest {
        bool used;
        ~ClearRequest() {
            if (used) {
                kv::OpenOnCreate = false;
            }
        }
    } request{kv::OpenOnCreate};

    std::string name;
    if (request.used) {
        name = kv::OpenFileName;
    } else {
        const auto chosen = messages().openFile(this, kv::OpenMatrixTitle, kv::MatrixFileFilter);
        if (!chosen) {
            return;
        }
        name = kv::NativeName(*chosen);
    }
    // Read into a copy: a bad file leaves the editor as it was. The grid
    // outside the file's size keeps what MatWork held there.
    kv::TMatrix read = kv::MatWork;
    if (const auto error = kv::ReadMatrixFile(name, read)) {
        kv::ui::showFileError(this, *error);
        return;
    }
    takeMatrix(read);
    setFileName(kv::DisplayName(name));
}

void TForm2::takeMatrix(const kv::TMatrix& m) {
    ui.Edit1->setText(qs(kv::NumberText(m.Rows)));
    ui.Edit2->setText(qs(kv::NumberText(m.Cols)));
    kv::MatWork = m;
    kv::MatCells[cell_] = kv::MatWork;
    ShowMat();
}

void TForm2::setFileName(const QString& path) {
    fileName_ = QFileInfo(path).fileName();
}

const kv::TMatrix& TForm2::matrix() const {
    return owner() == this ? kv::MatWork : kv::MatCells[cell_];
}

void TForm2::PasteMatrix() {
    guarded([this] {
        const auto pasted = kv::ui::pastedMatrix();
        if (const auto* refusal = std::get_if<kv::Refusal>(&pasted)) {
            kv::ui::showRefusal(this, *refusal, kv::ui::Captions::Russian);
            return;
        }
        takeMatrix(std::get<kv::TMatrix>(pasted));
        // The value field shows the pasted matrix's element at the position
        // the element fields name, not what the old matrix held there.
        const auto i = indexIn(ui.Edit3);
        const auto j = indexIn(ui.Edit4);
        if (i && j) {
            showElement(*i, *j);
        }
    });
}

void TForm2::GenerateMatrix() {
    auto* dialog = new kv::ui::GenerateDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &kv::ui::GenerateDialog::made, this, [this, dialog] {
        guarded([this, dialog] {
            takeMatrix(dialog->matrix());
            const auto& b = dialog->rightSide();
            if (!b) {
                return;
            }
            if (dialog->rightSideTarget() == kv::ui::GenerateDialog::RightSide::MatrixB) {
                kv::MatB = *b;
                kv::ui::showWritten(kv::MatB);
                return;
            }
            if (const auto refusal = kv::ReserveEditor(std::nullopt)) {
                kv::ui::showRefusal(dialog, *refusal, kv::ui::Captions::Russian);
                return;
            }
            // The new editor is the active one once made: b is its matrix.
            TForm2::Create(sub_->mdiArea())->takeMatrix(*b);
            dialog->raise();
            dialog->activateWindow();
        });
    });
    dialog->open();
}

bool TForm2::chooseSaveName() {
    // What the writer refuses whatever the name (no matrix, an element out of
    // the file's range) is refused before any dialog.
    if (const auto error = kv::WriteRefusal(kv::MatWork)) {
        kv::ui::showFileError(this, *error);
        return false;
    }
    const auto chosen = messages().saveFile(this, SaveTitle, kv::MatrixFileFilter);
    if (!chosen) {
        return false;
    }
    QString name = *chosen;
    // As the save dialog itself does; one of the desktop's own may not.
    if (!QFileInfo(name).fileName().contains(QLatin1Char('.'))) {
        name += QStringLiteral(".kv");
    }
    ui.Edit8->setText(name);
    return true;
}

void TForm2::BitBtn2Click() {
    guarded([this] {
        if (ui.Edit8->text().isEmpty() && !chooseSaveName()) {
            return;
        }
        // The name exactly as typed. The writer checks every element before it
        // touches a file and replaces an existing one only when all is written.
        if (const auto error = kv::WriteMatrixFile(kv::NativeName(ui.Edit8->text()), kv::MatWork)) {
            kv::ui::showFileError(this, *error);
            return;
        }
        setFileName(ui.Edit8->text());
    });
}

kv::ui::PrintableDocument TForm2::printableDocument() const {
    return {windowTitle(), {{true, ui.RichEdit1->toPlainText()}, {false, panel_->text()}}};
}
