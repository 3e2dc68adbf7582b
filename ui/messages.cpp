#include "messages.h"

#include "convert.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QSpacerItem>

namespace kv::ui {

namespace {

void run(QWidget* parent, QMessageBox::Icon icon, const QString& caption, const QString& text) {
    messageBox(parent, icon, caption, text, QMessageBox::Ok)->exec();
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
        const auto question = messageBox(owner, QMessageBox::NoIcon, caption, text,
                                         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        question->setDefaultButton(QMessageBox::Yes);
        question->setEscapeButton(QMessageBox::Cancel);
        switch (question->exec()) {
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

int captionWidth(const QString& caption) {
    QFont title = QApplication::font("QMdiSubWindowTitleBar");
    title.setBold(true);
    const QFontMetrics metrics(title);
    // A title bar's buttons are about as wide as it is high, a little more
    // than the font's height; four of them with the icon, and a margin.
    const int button = metrics.height() + 8;
    return metrics.horizontalAdvance(caption) + 4 * button + 24;
}

std::unique_ptr<QMessageBox> messageBox(QWidget* parent, QMessageBox::Icon icon,
                                        const QString& caption, const QString& text,
                                        QMessageBox::StandardButtons buttons) {
    auto box = std::make_unique<QMessageBox>(icon, caption, text, buttons, parent);
    // The box sizes itself to its layout when shown: a blank row across the
    // whole grid as wide as the caption needs makes the layout that wide.
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
        grid->addItem(
            new QSpacerItem(captionWidth(caption), 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
            grid->rowCount(), 0, 1, grid->columnCount());
    }
    return box;
}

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
