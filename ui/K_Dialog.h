#pragma once

#include "ui/forms.h"

#include "ui_K_Dialog.h"

#include <QDialog>

// The scalar dialog, "Умножение матрицы на число": k and the source (A or B),
// then C := k * source. It is only hidden between uses, so the text of k and
// the choice stay.
class Tk_DialogForm : public QDialog {
    Q_OBJECT
public:
    explicit Tk_DialogForm(QWidget* parent = nullptr);
    ~Tk_DialogForm() override;

    // The commands "k * A" and "k * B": the source chosen, then the dialog run
    // modally until OK succeeds or it is closed.
    void Execute(kv::ui::ScalarSource source);

    // OK: refused (a message, the dialog stays open) or C := k * source, the
    // view of C laid out in front and the dialog closed.
    void Button1Click();
    // Отмена: closes; nothing else changes.
    void Button2Click();
    // A character typed into the k field: Enter (13) runs OK.
    void Edit1KeyPress(QChar& key);

protected:
    // Neither button is the default nor the cancel button: Esc does nothing,
    // and Enter acts only inside the k field.
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Ui::Tk_DialogForm ui;
};
