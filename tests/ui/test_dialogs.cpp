// The real file dialogs of the program, run and answered from inside their
// modal loop: the folder they start in, remembered across runs, their Russian
// columns, the save dialog's extension and its question before a file is
// replaced.

#include "uitest.h"

#include "ui/application.h"
#include "ui/messages.h"

#include <QAbstractProxyModel>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStyle>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

#include <functional>
#include <memory>
#include <optional>

namespace {

const QString Filter = QStringLiteral("Файлы \"Kvilon 2.0\" (*.kv)");

bool writeBytes(const QString& path, qsizetype size) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(QByteArray(size, '\x80')) == size;
}

QFileDialog* openDialog() {
    return qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
}

// The dialog's own button: QFileDialog checks the name (and asks before a
// file is replaced) in accept(), public as QDialog's.
void press(QFileDialog* d) {
    static_cast<QDialog*>(d)->accept();
}

// The text the dialog's detail view shows for `path` in `column`.
QString shown(QFileDialog* d, const QString& path, int column) {
    auto* tree = d->findChild<QTreeView*>(QStringLiteral("treeView"));
    auto* proxy = qobject_cast<QAbstractProxyModel*>(tree->model());
    if (proxy == nullptr) {
        return QStringLiteral("(the file system model's own text)");
    }
    auto* files = qobject_cast<QFileSystemModel*>(proxy->sourceModel());
    const QModelIndex index = proxy->mapFromSource(files->index(path));
    return index.sibling(index.row(), column).data().toString();
}

} // namespace

class TestDialogs : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<kvtest::ModalWatchdog> watchdog;

    QString path(const QString& name) const { return dir->filePath(name); }

    // Runs `dialog` (which opens a file dialog modally) with `inside` run in
    // its modal loop; what `inside` leaves open the watchdog closes, and the
    // test fails.
    std::optional<QString> answered(const std::function<std::optional<QString>()>& dialog,
                                    const std::function<void(QFileDialog*)>& inside) {
        watchdog->expectModal(25);
        QTimer::singleShot(0, [inside] {
            QFileDialog* d = openDialog();
            QVERIFY(d != nullptr);
            inside(d);
        });
        return dialog();
    }
    static std::optional<QString> open() {
        return kv::ui::messages().openFile(nullptr, QStringLiteral("Открыть матрицу"), Filter);
    }
    static std::optional<QString> save() {
        return kv::ui::messages().saveFile(nullptr, QStringLiteral("Сохранить матрицу"), Filter);
    }

private slots:
    void init() {
        kv::ui::setMessages(nullptr);
        QSettings().clear();
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        watchdog = std::make_unique<kvtest::ModalWatchdog>();
    }
    void cleanup() {
        QCOMPARE(watchdog->closed, 0);
        watchdog.reset();
        dir.reset();
    }

    // The folder of the last chosen file, kept in the program's own settings
    // file; forgotten when the folder is gone.
    void rememberedFolder() {
        QCOMPARE(kv::ui::lastFolder(), QString());
        QVERIFY(QDir(dir->path()).mkdir(QStringLiteral("sub")));
        kv::ui::rememberFolder(path(QStringLiteral("sub/m.kv")));
        QCOMPARE(kv::ui::lastFolder(), path(QStringLiteral("sub")));

        const QString file = kv::ui::settings()->fileName();
        QVERIFY2(file.endsWith(QStringLiteral("/kvilon/kvilon.conf")), qPrintable(file));
        QSettings stored(file, QSettings::IniFormat);
        QCOMPARE(stored.value(QStringLiteral("files/lastFolder")).toString(),
                 path(QStringLiteral("sub")));

        QVERIFY(QDir(path(QStringLiteral("sub"))).removeRecursively());
        QCOMPARE(kv::ui::lastFolder(), QString());
    }

    void openDialogColumns_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("bytes");
        QTest::addColumn<QString>("size");
        QTest::newRow("4 bytes") << QStringLiteral("a.kv") << 4 << QStringLiteral("4 байта");
        QTest::newRow("10 bytes") << QStringLiteral("b.kv") << 10 << QStringLiteral("10 байт");
        QTest::newRow("1.5 KB") << QStringLiteral("c.kv") << 1536 << QStringLiteral("1,5 КБ");
    }
    // The open dialog starts in the remembered folder and writes its columns
    // in Russian, wide enough for them; the choice becomes the folder to
    // remember.
    void openDialogColumns() {
        QFETCH(QString, name);
        QFETCH(int, bytes);
        QFETCH(QString, size);
        QVERIFY(QDir(dir->path()).mkdir(QStringLiteral("sub")));
        QVERIFY(QDir(dir->path()).mkdir(QStringLiteral("other")));
        const QString file = path(QStringLiteral("sub/") + name);
        QVERIFY(writeBytes(file, bytes));
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(QDateTime(QDate(2026, 12, 3), QTime(14, 5)),
                                  QFileDevice::FileModificationTime));
        }
        kv::ui::rememberFolder(file);
        const QString chosen = path(QStringLiteral("other/m.kv"));

        const auto result = answered(open, [&](QFileDialog* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Открыть матрицу"));
            QCOMPARE(d->directory().absolutePath(), path(QStringLiteral("sub")));
            QTRY_COMPARE(shown(d, file, 3), QStringLiteral("03.12.2026 14:05"));
            QCOMPARE(shown(d, file, 1), size);
            QCOMPARE(shown(d, file, 0), name);
            QHeaderView* header = d->findChild<QTreeView*>(QStringLiteral("treeView"))->header();
            const QFontMetrics metrics(header->font());
            QVERIFY(header->sectionSize(3) >
                    metrics.horizontalAdvance(QStringLiteral("Дата изменения")));
            // Not elided: the view draws a cell's text inside margins.
            const int margins =
                2 * (header->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
            QVERIFY(header->sectionSize(3) >=
                    metrics.horizontalAdvance(shown(d, file, 3)) + margins);
            QVERIFY(header->sectionSize(1) >
                    metrics.horizontalAdvance(QStringLiteral("1023 байта")));
            // The date in sight whole, in the first opening and in the next
            // ones, which restore the columns of the one before.
            auto* tree = d->findChild<QTreeView*>(QStringLiteral("treeView"));
            QTRY_VERIFY(header->sectionViewportPosition(3) +
                            metrics.horizontalAdvance(shown(d, file, 3)) <
                        tree->viewport()->width());
            d->selectFile(chosen);
            press(d);
        });
        QCOMPARE(result.value_or(QString()), chosen);
        QCOMPARE(kv::ui::lastFolder(), path(QStringLiteral("other")));
    }

    // A folder is "Папка"; cancel returns nothing and remembers nothing new.
    void folderTypeAndCancel() {
        QVERIFY(QDir(dir->path()).mkdir(QStringLiteral("sub")));
        kv::ui::rememberFolder(path(QStringLiteral("x.kv")));
        const auto result = answered(open, [&](QFileDialog* d) {
            QTRY_COMPARE(shown(d, path(QStringLiteral("sub")), 2), QStringLiteral("Папка"));
            d->reject();
        });
        QVERIFY(!result.has_value());
        QCOMPARE(kv::ui::lastFolder(), dir->path());
    }

    // The save dialog: the last folder, ".kv" added to a bare name.
    void saveDialogAddsTheExtension() {
        kv::ui::rememberFolder(path(QStringLiteral("x.kv")));
        const auto result = answered(save, [&](QFileDialog* d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Сохранить матрицу"));
            QCOMPARE(d->acceptMode(), QFileDialog::AcceptSave);
            QCOMPARE(d->directory().absolutePath(), dir->path());
            d->selectFile(QStringLiteral("m"));
            press(d);
        });
        QCOMPARE(result.value_or(QString()), path(QStringLiteral("m.kv")));
    }

    // An existing name: the dialog asks; No keeps it open, Yes takes the name.
    void saveDialogAsksBeforeReplacing() {
        QVERIFY(writeBytes(path(QStringLiteral("old.kv")), 4));
        kv::ui::rememberFolder(path(QStringLiteral("old.kv")));
        QStringList questions;
        const auto answer = [&questions](QMessageBox::StandardButton button) {
            QTimer::singleShot(0, [&questions, button] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                QVERIFY(box != nullptr);
                questions.append(box->text());
                box->button(button)->click();
            });
        };
        const auto result = answered(save, [&](QFileDialog* d) {
            d->selectFile(QStringLiteral("old"));
            answer(QMessageBox::No);
            press(d);
            QVERIFY(d->isVisible());
            answer(QMessageBox::Yes);
            press(d);
        });
        QCOMPARE(result.value_or(QString()), path(QStringLiteral("old.kv")));
        QCOMPARE(questions.size(), 2);
        QVERIFY2(questions.first().startsWith(QStringLiteral("old.kv уже существует")),
                 qPrintable(questions.first()));
    }

    // A question with answers of its own: a button each, the first the
    // default, and "Отмена"; the index of the one pressed, -1 for Cancel.
    void choiceOfItsOwnAnswers() {
        const QStringList offered{QStringLiteral("Копировать как LaTeX"),
                                  QStringLiteral("Копировать текстом"),
                                  QStringLiteral("Сохранить все 1321 стр.")};
        QStringList buttons;
        const auto press = [&](int which) {
            QTimer::singleShot(0, [&buttons, which] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                QVERIFY(box != nullptr);
                buttons.clear();
                for (QAbstractButton* b : box->buttons()) {
                    buttons.append(b->text());
                }
                QCOMPARE(box->defaultButton()->text(), QStringLiteral("Копировать как LaTeX"));
                QCOMPARE(box->windowTitle(), QStringLiteral("Экспорт в PDF"));
                QAbstractButton* target = which < 0 ? box->button(QMessageBox::Cancel) : nullptr;
                for (QAbstractButton* b : box->buttons()) {
                    if (which >= 0 && b->text() == QStringLiteral("Копировать текстом")) {
                        target = b;
                    }
                }
                QVERIFY(target != nullptr);
                target->click();
            });
        };
        const auto ask = [&] {
            return kv::ui::messages().choose(nullptr, QStringLiteral("Экспорт в PDF"),
                                             QStringLiteral("Отчёт займёт 1321 страницу."),
                                             offered);
        };
        press(1);
        QCOMPARE(ask(), 1);
        QCOMPARE(buttons.size(), 4);
        for (const QString& b : offered) {
            QVERIFY2(buttons.contains(b), qPrintable(buttons.join(", ")));
        }
        QVERIFY(buttons.contains(QStringLiteral("Отмена")));
        press(-1);
        QCOMPARE(ask(), -1);
    }
};

KV_TEST_MAIN(TestDialogs)
#include "test_dialogs.moc"
