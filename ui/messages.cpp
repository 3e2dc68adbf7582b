#include "messages.h"

#include "convert.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace kv::ui {

namespace {

void run(QWidget* parent, QMessageBox::Icon icon, const QString& caption, const QString& text) {
    QMessageBox box(icon, caption, text, QMessageBox::Ok, parent);
    box.exec();
}

class RealMessages final : public Messages {
public:
    void warning(QWidget* parent, const QString& text) override {
        run(parent, QMessageBox::Warning, QStringLiteral("Warning"), text);
    }
    void error(QWidget* parent, const QString& text) override {
        run(parent, QMessageBox::Critical, QStringLiteral("Error"), text);
    }
    void plain(QWidget* parent, const QString& text) override {
        run(parent, QMessageBox::NoIcon, QApplication::applicationDisplayName(), text);
    }
    Answer box(QWidget* owner, const QString& text, const QString& caption,
               Buttons buttons) override {
        if (buttons == Buttons::Ok) {
            run(owner, QMessageBox::NoIcon, caption, text);
            return Answer::Ok;
        }
        QMessageBox box(QMessageBox::NoIcon, caption, text,
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, owner);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::Cancel);
        switch (box.exec()) {
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        default:
            return Answer::Cancel;
        }
    }
    void appError(const QString& text) override {
        run(QApplication::activeWindow(), QMessageBox::Critical,
            QApplication::applicationDisplayName(), text);
    }
    std::optional<QString> openFile(QWidget* parent, const QString& title,
                                    const QString& filter) override {
        // The dialog lets the user type any name, also of a file that does
        // not exist: the command itself says "Файла нет!".
        QFileDialog dialog(parent, title, QString(), filter);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
            return std::nullopt;
        }
        return dialog.selectedFiles().constFirst();
    }
};

RealMessages realMessages;
Messages* current = &realMessages;

} // namespace

Messages& messages() {
    return *current;
}

void setMessages(Messages* m) {
    current = m != nullptr ? m : &realMessages;
}

void showRefusal(QWidget* parent, const kv::Refusal& r) {
    const QString text = qs(r.text);
    if (r.kind == kv::MsgKind::Warning) {
        messages().warning(parent, text);
    } else {
        messages().error(parent, text);
    }
}

QString errorBoxText(const QString& what) {
    if (what.endsWith(QLatin1Char('.'))) {
        return what;
    }
    return what + QLatin1Char('.');
}

} // namespace kv::ui
