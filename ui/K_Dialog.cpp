#include "K_Dialog.h"

#include "Unit6.h"
#include "core/arithmetic.h"
#include "core/numtext.h"
#include "core/workspace.h"
#include "forms.h"
#include "messages.h"

#include <QKeyEvent>

Tk_DialogForm::Tk_DialogForm(QWidget* parent) : QDialog(parent) {
    ui.setupUi(this);
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    move(270, 195);
    ui.Edit1->installEventFilter(this);

    connect(ui.Button1, &QPushButton::clicked, this, &Tk_DialogForm::Button1Click);
    connect(ui.Button2, &QPushButton::clicked, this, &Tk_DialogForm::Button2Click);
}

Tk_DialogForm::~Tk_DialogForm() = default;

void Tk_DialogForm::Button1Click() {
    const auto k = kv::ReadInteger(ui.Edit1->text().toStdString());
    if (!k) {
        kv::ui::messages().error(this, QStringLiteral("Число k записано с ошибкой"));
        return;
    }
    if (!ui.RadioButton1->isChecked() && !ui.RadioButton2->isChecked()) {
        return;
    }
    const kv::TMatrix& source = ui.RadioButton1->isChecked() ? kv::MatA : kv::MatB;
    if (const auto refusal = kv::ScaleInto(source, *k, kv::MatC)) {
        kv::ui::showRefusal(this, *refusal);
        return;
    }
    Form6->ShowInFront();
    Form6->ShowMat();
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
