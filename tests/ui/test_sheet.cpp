// The sheet of variants outside the Qt-free layer: the command line's
// options, the four files read back (pdftotext finds every variant's heading
// in the sheet and its answers in the key), and the dialog "Лист заданий…"
// of the generator with what it remembers.

#include "shelltest.h"

#include "pdftext.h"

#include "exact/exact.h"
#include "solution/sheet.h"
#include "ui/Unit2.h"
#include "ui/commandline.h"
#include "ui/generatedialog.h"
#include "ui/sheetdialog.h"
#include "ui/sheetfiles.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

// Lets QTest keep an Action in a QVariant, which addColumn and QFETCH do with every value of the
// table. The macro has to stand outside any namespace and before the first use of the type.
Q_DECLARE_METATYPE(kv::ui::CommandLine::Action)

namespace {

using Action = kv::ui::CommandLine::Action;

// Turns the arguments into UTF-8 byte strings, the form readCommandLine takes them in. Element 0
// is the program's own name, as in argv.
QList<QByteArray> bytes(const QStringList& arguments) {
    QList<QByteArray> out;
    for (const QString& a : arguments) {
        out.append(a.toUtf8());
    }
    return out;
}

// A file that cannot be opened reads as an empty string, so a missing file shows up as a failed
// search in the caller.
QString readAll(const QString& name) {
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Both PDFs and both LaTeX files hold every variant, the key its answers.
void checkFiles(const kv::ui::SheetFiles& files, const kv::SheetOptions& o) {
    // The line break put between pages keeps the last line of one page apart from the first line
    // of the next, so a heading there still matches as a whole line.
    const QString sheet = kvtest::pdfPages(files.sheetPdf).join(QLatin1Char('\n'));
    const QString key = kvtest::pdfPages(files.keyPdf).join(QLatin1Char('\n'));
    // QVERIFY returns from checkFiles alone: after a failure here the calling test is marked
    // failed but runs on with its own next statement.
    QVERIFY(!sheet.isEmpty());
    QVERIFY(!key.isEmpty());
    const QString sheetTex = readAll(files.sheetTex);
    const QString keyTex = readAll(files.keyTex);
    QVERIFY(sheetTex.contains(QStringLiteral("\\usepackage[T2A]{fontenc}")));
    // Carried from one variant to the next, so each search in the key begins at the heading before
    // it and the variants must come in rising order.
    qsizetype inKey = 0;
    for (int v = 1; v <= o.variants; ++v) {
        const QString heading = QStringLiteral("Вариант %1").arg(v);
        // The line break ends the number: without it "Вариант 1" would also be found inside
        // "Вариант 12".
        QVERIFY2(sheet.contains(heading + QLatin1Char('\n')), qPrintable(heading));
        QVERIFY2(sheetTex.contains(heading), qPrintable(heading));
        QVERIFY2(keyTex.contains(heading), qPrintable(heading));
        inKey = key.indexOf(heading + QLatin1Char('\n'), inKey);
        QVERIFY2(inKey >= 0, qPrintable(heading));
        // The first exercise is a determinant: its value follows the heading
        // before the next one.
        const qsizetype next = key.indexOf(QStringLiteral("Вариант %1\n").arg(v + 1), inKey);
        // For the last variant there is no next heading and `next` is -1; a length of -1 makes
        // mid() take everything to the end of the key.
        const QString block = key.mid(inKey, next < 0 ? -1 : next - inKey);
        // The variant is made again from the same options, so the check relies on MakeVariant
        // giving the same exercises for the same seed and number. Callers must list Det among the
        // kinds so that exercises[0] is the determinant.
        const auto exercises = kv::MakeVariant(o, v);
        const QString det = QString::fromStdString(kv::SignedText(kv::ExactDet(exercises[0].a)));
        // simplified() turns line breaks and runs of blanks into single blanks, so the way
        // pdftotext spaces or breaks the formula does not matter.
        QVERIFY2(block.simplified().contains(QStringLiteral("det A = ") + det),
                 qPrintable(heading + QStringLiteral(": det A = ") + det));
    }
}

} // namespace

// The two tests that write files successfully share checkFiles, which needs the same SheetOptions
// the files were made from. The base class supplies `fx`, whose `msgs` stands in for message boxes
// and file choosers, so no test waits for a user.
class TestSheet : public kvtest::ProgramTest {
    Q_OBJECT

private slots:
    // For the error rows `text` is the message without its last line: commandLine() adds the
    // pointer to the help itself, since every error ends with it.
    void commandLine_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Action>("action");
        QTest::addColumn<QString>("text"); // the error, or "" for a sheet

        const QString k = QStringLiteral("kvilon");
        // The tag matters: commandLine() compares it to decide which rows get their parsed options
        // checked, so a renamed row would quietly lose those checks.
        QTest::newRow("a sheet") << QStringList{k,
                                                "--sheet",
                                                "det,rank,system",
                                                "--variants",
                                                "30",
                                                "--order",
                                                "4",
                                                "--seed",
                                                "77",
                                                "--out",
                                                "/tmp/s",
                                                "--with-solution",
                                                "--max-entry",
                                                "5"}
                                 << Action::Sheet << QString();
        QTest::newRow("the defaults")
            << QStringList{k, "--sheet", "eigen", "--out", "d"} << Action::Sheet << QString();
        // There is no --out here, which the row "no folder" shows to be an error on its own, so
        // help has to be decided before the sheet's options are judged.
        QTest::newRow("help wins")
            << QStringList{k, "--sheet", "det", "--help"} << Action::Help << QString();
        // "det" before the comma is a good kind; the message must name the bad item alone, not the
        // whole list.
        QTest::newRow("unknown kind")
            << QStringList{k, "--sheet", "det,trace", "--out", "d"} << Action::Error
            << "kvilon: неизвестный вид задания «trace»; виды: det, inverse, system, rank, "
               "general, eigen\n";
        QTest::newRow("no folder") << QStringList{k, "--sheet", "det"} << Action::Error
                                   << "kvilon: для листа заданий нужна папка: --out ПАПКА\n";
        // --out is the last argument, so there is nothing after it to take as the folder.
        QTest::newRow("no value") << QStringList{k, "--sheet", "det", "--out"} << Action::Error
                                  << "kvilon: параметру «--out» нужно значение\n";
        QTest::newRow("not a number")
            << QStringList{k, "--sheet", "det", "--variants", "ten", "--out", "d"} << Action::Error
            << "kvilon: значение «ten» параметра «--variants» — не целое число\n";
        // A negative number gets the same words as "ten" does, and not a message about a range.
        QTest::newRow("a negative seed")
            << QStringList{k, "--sheet", "det", "--seed", "-1", "--out", "d"} << Action::Error
            << "kvilon: значение «-1» параметра «--seed» — не целое число\n";
        // One past the upper limit of 60. The row with order 9 does the same for the limit of 8.
        QTest::newRow("61 variants")
            << QStringList{k, "--sheet", "det", "--variants", "61", "--out", "d"} << Action::Error
            << "kvilon: Число вариантов — от 1 до 60.\n";
        QTest::newRow("order 9") << QStringList{k, "--sheet", "det", "--order", "9", "--out", "d"}
                                 << Action::Error << "kvilon: Порядок — от 1 до 8.\n";
        QTest::newRow("without --sheet") << QStringList{k, "--variants", "3"} << Action::Error
                                         << "kvilon: параметр «--variants» — только вместе с "
                                            "--sheet\n";
        // A name that belongs to no option would be a file to open; together with --sheet it is
        // refused and named.
        QTest::newRow("a file beside")
            << QStringList{k, "--sheet", "det", "--out", "d", "a.kv"} << Action::Error
            << "kvilon: лист заданий не открывает файлов: «a.kv»\n";
    }
    // Runs once for each row. The action is checked first, then only the fields that have a
    // meaning for that action or that row.
    void commandLine() {
        QFETCH(QStringList, arguments);
        QFETCH(Action, action);
        QFETCH(QString, text);
        const kv::ui::CommandLine line = kv::ui::readCommandLine(bytes(arguments));
        QCOMPARE(line.action, action);
        if (action == Action::Error) {
            // The whole text is compared, so a change to a message or to its line breaks must be
            // made in the table as well.
            QCOMPARE(line.text, text + QStringLiteral("Справка: kvilon --help\n"));
            QCOMPARE(kv::ui::UsageErrorStatus, 2);
        }
        if (action == Action::Help) {
            QVERIFY(line.text.contains(QStringLiteral("--sheet ВИДЫ")));
            QVERIFY(line.text.contains(QStringLiteral("--with-solution")));
        }
        // Variants, order and largest entry all differ from the defaults checked below (30 against
        // 1, 4 against 3, 5 against 9), so an option that was parsed but dropped cannot pass.
        if (QTest::currentDataTag() == QLatin1String("a sheet")) {
            const std::vector<kv::SheetKind> kinds = {kv::SheetKind::Det, kv::SheetKind::System,
                                                      kv::SheetKind::Rank};
            QVERIFY(line.sheet.kinds == kinds);
            QCOMPARE(line.sheet.variants, 30);
            QCOMPARE(line.sheet.order, 4);
            QCOMPARE(line.sheet.maxAbs, 5);
            QCOMPARE(line.sheet.seed, std::uint64_t{77});
            QVERIFY(line.sheet.withSolution);
            QCOMPARE(line.sheetFolder, QStringLiteral("/tmp/s"));
        }
        if (QTest::currentDataTag() == QLatin1String("the defaults")) {
            QCOMPARE(line.sheet.variants, 1);
            QCOMPARE(line.sheet.order, 3);
            QCOMPARE(line.sheet.maxAbs, 9);
            QVERIFY(!line.sheet.withSolution);
        }
    }

    // What the command line writes: the four files in the folder, made.
    void filesInAFolder() {
        QTemporaryDir dir;
        kv::SheetOptions o;
        o.kinds = {kv::SheetKind::Det, kv::SheetKind::Rank, kv::SheetKind::Eigen};
        o.order = 4;
        // Twelve variants bring in two-digit headings, where "Вариант 1" is also the beginning of
        // "Вариант 10", "Вариант 11" and "Вариант 12".
        o.variants = 12;
        o.seed = 31;
        // This folder does not exist yet, and its name holds a blank and Cyrillic letters;
        // writeSheetFiles has to create it.
        const QString folder = dir.filePath(QStringLiteral("группа 7"));
        const kv::ui::SheetFiles files = kv::ui::sheetFilesIn(folder);
        QCOMPARE(files.sheetPdf, folder + QStringLiteral("/sheet.pdf"));
        QCOMPARE(files.keyTex, folder + QStringLiteral("/key.tex"));
        // The result is an optional error text, so an empty one means success. The date is fixed
        // to keep the run independent of the day.
        QVERIFY(!kv::ui::writeSheetFiles(o, files, QDate(2027, 1, 2)));
        checkFiles(files, o);
    }

    void aFileThatCannotBeWritten() {
        QTemporaryDir dir;
        // An ordinary file stands where a parent folder is needed. No folder can be made below it,
        // whatever rights the tests run with, which a read-only folder would not ensure for root.
        QFile blocker(dir.filePath(QStringLiteral("файл")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        kv::SheetOptions o;
        o.kinds = {kv::SheetKind::Det};
        const auto error = kv::ui::writeSheetFiles(
            o, kv::ui::sheetFilesIn(dir.filePath(QStringLiteral("файл/папка"))), QDate());
        QVERIFY(error.has_value());
        QVERIFY2(error->startsWith(QStringLiteral("Не удается")), qPrintable(*error));
    }

    // From the generator: the dialog writes beside the file named, says what
    // it wrote, and keeps its options for the next run.
    void dialogWritesAndRemembers() {
        TForm2* e = kvtest::newEditor();
        // Goes the user's way: the action opens the generator, whose button opens the sheet's
        // dialog. Both are looked up as children of the editor.
        e->findChild<QAction*>(QStringLiteral("GenerateMatrix"))->trigger();
        auto* generator = e->findChild<kv::ui::GenerateDialog*>();
        QVERIFY(generator != nullptr);
        generator->sheetButton()->click();
        // The sheet's dialog is the editor's: it stays when the generator,
        // a window-modal dialog, closes.
        generator->reject();
        // The closed generator is removed only once the event loop runs, so the check is repeated
        // for a while and not made once.
        QTRY_VERIFY(e->findChild<kv::ui::GenerateDialog*>() == nullptr);
        auto* d = e->findChild<kv::ui::SheetDialog*>();
        QVERIFY(d != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(d));
        const auto& kinds = kv::SheetKinds();
        QCOMPARE(d->kindBoxes().size(), kinds.size());
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            // Every box is set, on or off, so choices remembered earlier cannot change the
            // outcome. Box i belongs to the kind at index i of SheetKinds().
            d->kindBoxes()[i]->setChecked(kinds[i].kind == kv::SheetKind::Det ||
                                          kinds[i].kind == kv::SheetKind::Inverse);
        }
        d->orderBox()->setValue(3);
        d->variantsBox()->setValue(5);
        d->seedField()->setText(QStringLiteral("123"));
        d->solutionBox()->setChecked(true);
        QTemporaryDir dir;
        // The name has to be queued before the click, because the save asks for it while the click
        // is being handled.
        fx->msgs.pdfs.enqueue(dir.filePath(QStringLiteral("контрольная.pdf")));
        d->findChild<QPushButton*>(QStringLiteral("saveButton"))->click();
        QVERIFY2(fx->msgs.shown.isEmpty(), qPrintable(fx->msgs.texts().join('\n')));
        const kv::ui::SheetFiles files =
            kv::ui::sheetFilesBeside(dir.filePath(QStringLiteral("контрольная.pdf")));
        QCOMPARE(files.keyPdf, dir.filePath(QStringLiteral("контрольная-ответы.pdf")));
        // The same options written out by hand. The largest entry is set neither here nor in the
        // dialog, so both must start from the same value for the determinants to agree.
        kv::SheetOptions o;
        o.kinds = {kv::SheetKind::Det, kv::SheetKind::Inverse};
        o.order = 3;
        o.variants = 5;
        o.seed = 123;
        o.withSolution = true;
        checkFiles(files, o);
        QVERIFY(d->doneLabel()->isVisible());
        QVERIFY(d->doneLabel()->text().contains(QStringLiteral("контрольная-ответы.tex")));
        QVERIFY(kvtest::pdfPages(files.keyPdf).join(' ').contains(QStringLiteral("Ход решения")));
        d->close();
        QTRY_VERIFY(e->findChild<kv::ui::SheetDialog*>() == nullptr);

        // A second dialog without a parent, so what it shows can only come from what the first one
        // stored. Boxes 0 and 1 are the determinant and the inverse ticked above.
        kv::ui::SheetDialog again;
        QVERIFY(again.kindBoxes()[0]->isChecked());
        QVERIFY(again.kindBoxes()[1]->isChecked());
        QVERIFY(!again.kindBoxes()[2]->isChecked());
        QCOMPARE(again.orderBox()->value(), 3);
        QCOMPARE(again.variantsBox()->value(), 5);
        QCOMPARE(again.seedField()->text(), QStringLiteral("123"));
        QVERIFY(again.solutionBox()->isChecked());
    }

    // Options that make no sheet are said in the dialog; no file is asked for.
    void dialogRefuses() {
        kv::ui::SheetDialog d;
        for (QCheckBox* box : d.kindBoxes()) {
            box->setChecked(false);
        }
        QVERIFY(!d.save());
        // The dialog is never shown in this test, so isVisible() would be false for each of its
        // children; isVisibleTo() asks whether the label would appear along with the dialog.
        QVERIFY(d.problemLabel()->isVisibleTo(&d));
        QCOMPARE(d.problemLabel()->text(), QStringLiteral("Выберите хотя бы один вид задания."));
        QVERIFY(fx->msgs.dialogTitles.isEmpty());
    }

    void dialogFieldsHaveAccessibleNames() {
        kv::ui::SheetDialog d;
        QList<QWidget*> fields = {
            d.orderBox(),    d.maxAbsBox(),
            d.variantsBox(), d.seedField(),
            d.solutionBox(), d.findChild<QPushButton*>(QStringLiteral("reseedButton"))};
        for (QCheckBox* box : d.kindBoxes()) {
            fields.append(box);
        }
        for (QWidget* w : fields) {
            QVERIFY2(!w->accessibleDescription().isEmpty(), qPrintable(w->objectName()));
            // A control without an accessible name passes if its `text` property is not empty.
            // Where a class has no such property the variant is invalid and gives an empty string.
            QVERIFY2(!w->accessibleName().isEmpty() || !w->property("text").toString().isEmpty(),
                     qPrintable(w->objectName()));
        }
    }
};

KV_TEST_MAIN(TestSheet)
#include "test_sheet.moc"
