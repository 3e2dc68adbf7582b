// The command line: what readCommandLine makes of the arguments, and the
// application object built the way main builds it, from a command line whose
// file names look like Qt's own options.

#include "uitest.h"

#include "ui/commandline.h"
#include "files/filename.h"

#include <QStyle>

#include <array>

Q_DECLARE_METATYPE(kv::ui::CommandLine::Action)

namespace {

using Action = kv::ui::CommandLine::Action;

// The command line that this test's application object is built from, as
// main builds it: Qt's own option before "--", and after it file names
// that Qt would take for its options. Had Qt seen them, "-platform xcbx"
// would have ended the run at once and "-reverse" would turn the layout.
std::array<const char*, 8> StartArguments = {"kvilon",    "-style=windows", "--",     "-reverse",
                                             "-platform", "xcbx",           "-style", "x.kv"};

QList<QByteArray> bytes(const QStringList& arguments) {
    QList<QByteArray> out;
    for (const QString& a : arguments) {
        out.append(a.toUtf8());
    }
    return out;
}

} // namespace

class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void reading_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Action>("action");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<int>("qtArgc");
        QTest::addColumn<QString>("text"); // a part of the text

        QTest::newRow("none") << QStringList{"kvilon"} << Action::Run << QStringList{} << 1
                              << QString();
        QTest::newRow("two") << QStringList{"kvilon", "a.kv", "/tmp/b.kv"} << Action::Run
                             << QStringList{"a.kv", "/tmp/b.kv"} << 3 << QString();
        QTest::newRow("Cyrillic") << QStringList{"kvilon", "матрица.kv"} << Action::Run
                                  << QStringList{"матрица.kv"} << 2 << QString();
        QTest::newRow("- alone is a name")
            << QStringList{"kvilon", "-"} << Action::Run << QStringList{"-"} << 2 << QString();
        QTest::newRow("a name after --")
            << QStringList{"kvilon", "a.kv", "--", "-b.kv"} << Action::Run
            << QStringList{"a.kv", "-b.kv"} << 2 << QString();
        QTest::newRow("Qt's options after -- are names")
            << QStringList{"kvilon", "--", "-reverse", "-style", "x.kv", "-platform", "xcbx"}
            << Action::Run << QStringList{"-reverse", "-style", "x.kv", "-platform", "xcbx"} << 1
            << QString();
        QTest::newRow("options after -- are names")
            << QStringList{"kvilon", "--", "--help", "-v", "--", "-x"} << Action::Run
            << QStringList{"--help", "-v", "--", "-x"} << 1 << QString();
        QTest::newRow("Qt's options before -- are Qt's")
            << QStringList{"kvilon",           "-style",   "fusion",     "a.kv",
                           "--reverse",        "-style=x", "--platform", "offscreen",
                           "-qwindowgeometry", "10x10",    "b.kv"}
            << Action::Run << QStringList{"a.kv", "b.kv"} << 11 << QString();

        QTest::newRow("--help") << QStringList{"kvilon", "--help"} << Action::Help << QStringList{}
                                << 2 << "Использование: kvilon";
        QTest::newRow("-h") << QStringList{"kvilon", "-h"} << Action::Help << QStringList{} << 2
                            << "--version";
        QTest::newRow("-?") << QStringList{"kvilon", "-?"} << Action::Help << QStringList{} << 2
                            << "--help";
        QTest::newRow("help wins over version")
            << QStringList{"kvilon", "-v", "a.kv", "--help"} << Action::Help << QStringList{"a.kv"}
            << 4 << "Использование";
        QTest::newRow("--version") << QStringList{"kvilon", "--version"} << Action::Version
                                   << QStringList{} << 2 << "Kvilon " KV_VERSION "\n";
        QTest::newRow("-v after Qt's option") << QStringList{"kvilon", "-platform", "xcbx", "-v"}
                                              << Action::Version << QStringList{} << 4 << "Kvilon";

        QTest::newRow("unknown option")
            << QStringList{"kvilon", "--frobnicate"} << Action::Error << QStringList{} << 1
            << "kvilon: неизвестный параметр «--frobnicate»\nСправка: kvilon --help\n";
        QTest::newRow("unknown option beats --help")
            << QStringList{"kvilon", "--help", "-x"} << Action::Error << QStringList{} << 1
            << "«-x»";
        QTest::newRow("Qt's option without its value")
            << QStringList{"kvilon", "-style"} << Action::Error << QStringList{} << 1
            << "параметру «-style» нужно значение";
        QTest::newRow("-- is no value") << QStringList{"kvilon", "-platform", "--", "a.kv"}
                                        << Action::Error << QStringList{} << 1 << "«-platform»";
    }
    void reading() {
        QFETCH(QStringList, arguments);
        QFETCH(Action, action);
        QFETCH(QStringList, files);
        QFETCH(int, qtArgc);
        QFETCH(QString, text);
        const kv::ui::CommandLine line = kv::ui::readCommandLine(bytes(arguments));
        QCOMPARE(line.action, action);
        if (action != Action::Error) {
            QCOMPARE(line.files, files);
            QCOMPARE(line.qtArgc, qtArgc);
        }
        QVERIFY2(line.text.contains(text), qPrintable(line.text));
        QCOMPARE(line.text.isEmpty(), action == Action::Run);
    }

    // A name that is not UTF-8 keeps its bytes, after "--" as before it.
    void bytesThatAreNotUtf8() {
        const QByteArray name("m\xff.kv");
        const auto line = kv::ui::readCommandLine({"kvilon", name, "--", "-" + name});
        QCOMPARE(line.files.size(), 2);
        QCOMPARE(kv::NativeName(line.files[0]), name.toStdString());
        QCOMPARE(kv::NativeName(line.files[1]), ("-" + name).toStdString());
    }

    // main's start: Qt took its option before "--" and none of the names
    // after it; they are all files to open.
    void qtSawOnlyWhatCameBeforeTheDashes() {
        const auto line = kv::ui::readCommandLine(
            kv::ui::argumentBytes(int(StartArguments.size()), StartArguments.data()));
        QCOMPARE(line.files, (QStringList{"-reverse", "-platform", "xcbx", "-style", "x.kv"}));
        QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("offscreen"));
        QCOMPARE(QApplication::style()->name(), QStringLiteral("windows"));
        QCOMPARE(QCoreApplication::arguments(), QStringList{"kvilon"});
    }
};

// The application object is built as main builds it, from StartArguments;
// Qt Test reads this program's own arguments.
int main(int argc, char** argv) {
    std::array<char*, StartArguments.size()> start{};
    for (std::size_t i = 0; i < start.size(); ++i) {
        start[i] = const_cast<char*>(StartArguments[i]);
    }
    const kv::ui::CommandLine line =
        kv::ui::readCommandLine(kv::ui::argumentBytes(int(start.size()), start.data()));
    int qtArgc = line.qtArgc;
    kv::ui::Application app(qtArgc, start.data());
    const kvtest::ScratchSettings scratchSettings;
    TestCommandLine tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "test_commandline.moc"
