#include "ui/messages.h"

#include "ui/application.h"
#include "ui/convert.h"

#include "core/plural.h"
#include "files/filename.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QSpacerItem>
#include <QStyle>
#include <QTreeView>

#include <algorithm>
#include <array>

namespace kv::ui {

namespace {

void run(QWidget* parent, QMessageBox::Icon icon, const QString& caption, const QString& text) {
    messageBox(parent, icon, caption, text, QMessageBox::Ok)->exec();
}

const QString FolderKey = QStringLiteral("files/lastFolder");

// Qt's own file dialog writes its sizes and dates with the system locale
// (English "Dec" and "bytes" outside a Russian session) and its folders as
// "Folder", a text the Russian catalogue lacks. This model in front of the
// dialog's file system model writes those three columns in Russian; the
// sorting stays the file system model's own.
class RussianColumns final : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    enum Column { Name, Size, Type, Date };

    // "512 байт", "1,5 КБ", "12,1 МБ": the units of Russian file managers.
    static QString sizeText(qint64 bytes) {
        if (bytes < 1024) {
            return QStringLiteral("%1 %2").arg(bytes).arg(
                kv::ui::qs(kv::RussianPlural(bytes, "байт", "байта", "байт")));
        }
        static const std::array<QString, 4> units{QStringLiteral("КБ"), QStringLiteral("МБ"),
                                                  QStringLiteral("ГБ"), QStringLiteral("ТБ")};
        double value = static_cast<double>(bytes) / 1024;
        std::size_t unit = 0;
        while (value >= 1024 && unit + 1 < units.size()) {
            value /= 1024;
            ++unit;
        }
        return QStringLiteral("%1 %2").arg(QLocale().toString(value, 'f', 1), units[unit]);
    }
    static QString dateText(const QDateTime& time) {
        return QLocale().toString(time, QLocale::ShortFormat);
    }

    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || files == nullptr || !index.isValid()) {
            return QIdentityProxyModel::data(index, role);
        }
        const QModelIndex source = mapToSource(index);
        switch (index.column()) {
        case Size:
            if (!files->isDir(source)) {
                return sizeText(files->size(source));
            }
            break;
        case Type:
            // A file's type is its MIME comment, which follows the default
            // locale already.
            if (files->isDir(source)) {
                return QStringLiteral("Папка");
            }
            break;
        case Date:
            return dateText(files->lastModified(source));
        default:
            break;
        }
        return QIdentityProxyModel::data(index, role);
    }
};

// Makes a file dialog wider when its detail view lacks room for `total`
// pixels of columns (a vertical scroll bar included), once, as it first shows:
// only then are the view's splitter and frame laid out, and the window is not
// on screen yet.
class GrowToColumns final : public QObject {
public:
    GrowToColumns(int total, QFileDialog* dialog) : QObject(dialog), total_(total) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* dialog = qobject_cast<QFileDialog*>(watched);
        if (event->type() != QEvent::Show || dialog == nullptr) {
            return false;
        }
        dialog->removeEventFilter(this);
        if (auto* tree = dialog->findChild<QTreeView*>(QStringLiteral("treeView"))) {
            const int room =
                tree->viewport()->width() -
                (tree->verticalScrollBar()->isVisible()
                     ? 0
                     : tree->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, tree));
            if (total_ > room) {
                dialog->resize(dialog->width() + total_ - room, dialog->height());
            }
        }
        return false;
    }

private:
    int total_;
};

// The detail view's columns wide enough for the Russian texts, the dialog
// wide enough for its columns. The dialog restores the widths a user gave the
// columns the last time (Qt keeps them in its own settings): a column keeps
// such a width when it is wider.
void fitColumns(QFileDialog& dialog) {
    auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (tree == nullptr) {
        return;
    }
    QHeaderView* header = tree->header();
    const QFontMetrics metrics(tree->font());
    QStyle* style = tree->style();
    const int padding = 4 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1);
    // The caption with room for the sort mark beside it.
    const int captionPadding = 3 * style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) +
                               style->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header);
    const QDateTime widest(QDate(2000, 12, 28), QTime(20, 58));
    const std::array<std::pair<int, QStringList>, 3> samples{{
        {RussianColumns::Size,
         {RussianColumns::sizeText(1022), RussianColumns::sizeText(1000LL * 1024 * 1024)}},
        {RussianColumns::Type, {QStringLiteral("Матрица Kvilon"), QStringLiteral("Неизвестно")}},
        {RussianColumns::Date, {RussianColumns::dateText(widest)}},
    }};
    int total = header->sectionSize(RussianColumns::Name);
    for (const auto& [section, texts] : samples) {
        const QString caption = header->model()->headerData(section, Qt::Horizontal).toString();
        int width = QFontMetrics(header->font()).horizontalAdvance(caption) + captionPadding;
        for (const QString& t : texts) {
            width = std::max(width, metrics.horizontalAdvance(t) + padding);
        }
        width = std::max(width, header->sectionSize(section));
        header->resizeSection(section, width);
        total += width;
    }
    dialog.installEventFilter(new GrowToColumns(total, &dialog));
}

// The program's file dialogs: the last folder, Russian columns.
void prepare(QFileDialog& dialog) {
    // Without one the dialog stays in the current folder.
    if (const QString folder = lastFolder(); !folder.isEmpty()) {
        dialog.setDirectory(folder);
    }
    dialog.setProxyModel(new RussianColumns(&dialog));
    fitColumns(dialog);
}

std::optional<QString> chosenFile(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    const QString chosen = dialog.selectedFiles().constFirst();
    rememberFolder(chosen);
    return chosen;
}

// Qt's own dialog keeps a name longer than the file system takes and stays
// open without a word; this one says why it keeps it.
class SaveDialog final : public QFileDialog {
public:
    SaveDialog(QWidget* parent, const QString& title, const QString& filter)
        : QFileDialog(parent, title, QString(), filter) {}

    void accept() override {
        const QStringList chosen = selectedFiles();
        if (!chosen.isEmpty()) {
            if (const auto refusal = kv::FileNameRefusal(chosen.constFirst())) {
                messages().error(this, errorCaption(Captions::Russian), *refusal);
                return;
            }
        }
        QFileDialog::accept();
    }
};

class RealMessages final : public Messages {
public:
    void warning(QWidget* parent, const QString& caption, const QString& text) override {
        run(parent, QMessageBox::Warning, caption, text);
    }
    void error(QWidget* parent, const QString& caption, const QString& text) override {
        run(parent, QMessageBox::Critical, caption, text);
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
        SaveDialog dialog(parent, title, filter);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        prepare(dialog);
        return chosenFile(dialog);
    }
    std::optional<QString> saveFile(QWidget* parent, const QString& title,
                                    const QString& filter) override {
        return saveDialog(parent, title, filter, QStringLiteral("kv"));
    }
    std::optional<QString> savePdf(QWidget* parent, const QString& title) override {
        return saveDialog(parent, title, QStringLiteral("PDF (*.pdf)"), QStringLiteral("pdf"));
    }
    bool print(QWidget* parent, QPrinter& printer) override {
        QPrintDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted;
    }
    int choose(QWidget* parent, const QString& caption, const QString& text,
               const QStringList& choices) override {
        const auto question =
            messageBox(parent, QMessageBox::Question, caption, text, QMessageBox::Cancel);
        QList<QAbstractButton*> buttons;
        for (const QString& choice : choices) {
            buttons.append(question->addButton(choice, QMessageBox::AcceptRole));
        }
        if (!buttons.isEmpty()) {
            question->setDefaultButton(qobject_cast<QPushButton*>(buttons.constFirst()));
        }
        question->button(QMessageBox::Cancel)->setText(QStringLiteral("Отмена"));
        question->setEscapeButton(QMessageBox::Cancel);
        question->exec();
        return static_cast<int>(buttons.indexOf(question->clickedButton()));
    }

private:
    static std::optional<QString> saveDialog(QWidget* parent, const QString& title,
                                             const QString& filter, const QString& suffix) {
        // Replacing an existing file is confirmed by the dialog itself (its
        // default), about the name with the extension added.
        SaveDialog dialog(parent, title, filter);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(suffix);
        prepare(dialog);
        return chosenFile(dialog);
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

QString lastFolder() {
    const QString folder = settings()->value(FolderKey).toString();
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

void rememberFolder(const QString& chosenFile) {
    settings()->setValue(FolderKey, QFileInfo(chosenFile).absolutePath());
}

Messages& messages() {
    return *current;
}

void setMessages(Messages* m) {
    current = m != nullptr ? m : &realMessages;
}

QString warningCaption(Captions captions) {
    return captions == Captions::Original ? QStringLiteral("Warning")
                                          : QStringLiteral("Предупреждение");
}

QString errorCaption(Captions captions) {
    return captions == Captions::Original ? QStringLiteral("Error") : QStringLiteral("Ошибка");
}

void showRefusal(QWidget* parent, const kv::Refusal& r, Captions captions) {
    const QString text = qs(r.text);
    if (r.kind == kv::MsgKind::Warning) {
        messages().warning(parent, warningCaption(captions), text);
    } else {
        messages().error(parent, errorCaption(captions), text);
    }
}

QString errorBoxText(const QString& what) {
    if (what.endsWith(QLatin1Char('.'))) {
        return what;
    }
    return what + QLatin1Char('.');
}

} // namespace kv::ui
