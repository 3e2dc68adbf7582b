// Not a test of its own: the install and package checks copy it into an
// installed tree's bin folder, beside the installed program, and run it there
// from an empty folder. The help lookup is the program's own code and looks
// relative to the running binary, so from there it sees what the installed
// program sees; KV_INSTALLED_HELP names the file the tree holds for it.

#include "uitest.h"

#include "ui/application.h"
#include "ui/help.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

class HelpProbe : public QObject {
    Q_OBJECT

private slots:
    void findsTheInstalledHelpFile() {
        const QString installed = qEnvironmentVariable("KV_INSTALLED_HELP");
        QVERIFY2(!installed.isEmpty(), "run by tests/install/desktop_checks.sh only");
        const QString name = kv::ui::Application::helpFile();
        // A copy beside the program or in the current folder would be found
        // first and hide a data folder in the wrong place.
        QVERIFY(!QFileInfo::exists(QDir(QCoreApplication::applicationDirPath()).filePath(name)));
        QVERIFY(!QFileInfo::exists(QDir::current().filePath(name)));

        const QString expected = QFileInfo(installed).canonicalFilePath();
        QVERIFY2(!expected.isEmpty(), qPrintable(installed + QStringLiteral(" is missing")));
        QCOMPARE(QFileInfo(kv::ui::findHelpFile(name)).canonicalFilePath(), expected);

        // Far enough to show it: F1's own call, answered without a message.
        kvtest::FakeMessages msgs;
        kvtest::MessagesGuard guard(&msgs);
        QVERIFY(kv::ui::showHelp(nullptr, name, QStringLiteral("IDH_1")));
        QCOMPARE(msgs.texts(), QStringList());
        QCOMPARE(QFileInfo(kv::ui::helpWindow()->source().toLocalFile()).canonicalFilePath(),
                 expected);
        QVERIFY(kv::ui::helpWindow()->toPlainText().contains(QStringLiteral("Содержание")));
        kv::ui::destroyHelpWindow();
    }
};

KV_TEST_MAIN(HelpProbe)
#include "helpprobe.moc"
