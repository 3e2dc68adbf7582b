#include "ui/K_Dialog.h"

#include "ui/convert.h"
#include "ui/messages.h"

#include "core/arithmetic.h"
#include "core/fields.h"
#include "core/workspace.h"
#include "core/wrapcount.h"

#include <QKeyEvent>

#include <variant>

Tk_DialogForm::Tk_DialogForm(QWidget* parent) : QDialog(parent) {
    ui.setupUi(this);
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    move(270, 195);
    ui.Edit1->installEventFilter(this);

    connect(ui.Button1, &QPushButton::clicked, this, &Tk_DialogForm::Button1Click);
    connect(ui.Button2, &QPushButton::clicked, this, &Tk_DialogForm::Button2Click);
}

Tk_DialogForm::~Tk_DialogForm() = default;

void Tk_DialogForm::Execute(kv::ui::ScalarSource source) {
    (source == kv::ui::ScalarSource::A ? ui.RadioButton1 : ui.RadioButton2)->setChecked(true);
    exec();
}

void Tk_DialogForm::Button1Click() {
    const auto k = kv::ReadScalar(kv::ui::ss(ui.Edit1->text()));
    if (const auto* refusal = std::get_if<kv::Refusal>(&k)) {
        kv::ui::showRefusal(this, *refusal);
        return;
    }
    if (!ui.RadioButton1->isChecked() && !ui.RadioButton2->isChecked()) {
        return;
    }
    const kv::TMatrix& source = ui.RadioButton1->isChecked() ? kv::MatA : kv::MatB;
    const std::int32_t factor = std::get<std::int32_t>(k);
    if (const auto refusal = kv::ScaleInto(source, factor, kv::MatC)) {
        kv::ui::showRefusal(this, *refusal);
        return;
    }
    kv::ui::showWritten(kv::MatC, kv::WrapsScale(source, factor));
    accept();
}

void Tk_DialogForm::Button2Click() {
    reject();
}

void Tk_DialogForm::Edit1KeyPress(QChar& key) {
    if (key == QChar(13)) {
        Button1Click();
    }
}

bool Tk_DialogForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui.Edit1 && event->type() == QEvent::KeyPress) {
        const auto* press = static_cast<QKeyEvent*>(event);
        if (press->key() == Qt::Key_Return || press->key() == Qt::Key_Enter) {
            QChar key(13);
            Edit1KeyPress(key);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Tk_DialogForm::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}
