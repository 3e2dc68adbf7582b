// The editor's Open and Save commands and the create-time open of the main
// window's open command, through the fakes of the real dialogs.

#include "shelltest.h"

#include "files/filename.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

using kvtest::EditorState;
using kvtest::elements;
using kvtest::MatrixOf;
using kvtest::newEditor;
using kvtest::openEditor;
using kvtest::Shown;
using kvtest::shownText;

namespace {

const QString NoFile = QStringLiteral("Файла нет!");
const QString SaveCaption = QStringLiteral("Ошибка сохранения");

QByteArray readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        return {};
    }
    return f.readAll();
}

bool writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

class TestFiles : public kvtest::ProgramTest {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;

    kvtest::FakeMessages& msgs() const { return fx->msgs; }
    QString path(const QString& name) const { return dir->filePath(name); }

    // An editor holding m, typed through its fields.
    TForm2* editorWith(const kv::TMatrix& m) {
        TForm2* e = newEditor();
        kv::MatWork = m;
        kvtest::controls(e).Edit1->setText(QString::number(m.Rows));
        kvtest::controls(e).Edit2->setText(QString::number(m.Cols));
        e->ShowMat();
        return e;
    }

    void setUp() override {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
    }
    void tearDown() override {
        // QTemporaryDir removes through Qt, which skips names that are not
        // UTF-8 and so could not remove the folder.
        for (const auto& e : std::filesystem::directory_iterator(kv::NativeName(dir->path()))) {
            std::filesystem::remove_all(e.path());
        }
        dir.reset();
    }

private slots:
    // The editor's byte helpers: low byte first, as in the file.
    void byteHelpers_data() {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("low");
        QTest::addColumn<int>("high");
        QTest::newRow("0") << 0 << 0 << 0;
        QTest::newRow("element 0") << 32767 << 0xFF << 0x7F;
        QTest::newRow("element 5") << 32772 << 0x04 << 0x80;
        QTest::newRow("12345 + 32767") << 45112 << 0x38 << 0xB0;
        QTest::newRow("65535") << 65535 << 0xFF << 0xFF;
    }
    void byteHelpers() {
        QFETCH(int, value);
        QFETCH(int, low);
        QFETCH(int, high);
        std::uint8_t lo = 1;
        std::uint8_t hi = 1;
        TForm2::Get256_10(lo, hi, static_cast<std::uint16_t>(value));
        QCOMPARE(int(lo), low);
        QCOMPARE(int(hi), high);
        // Joined from the table's bytes, not from what the split above gave.
        std::uint16_t joined = 1;
        TForm2::Get10_256(static_cast<std::uint8_t>(low), static_cast<std::uint8_t>(high), joined);
        QCOMPARE(int(joined), value);
    }

    void saveThenOpenRoundTrip() {
        kv::TMatrix m = MatrixOf({{-32767, 0, 32768}, {1, -1, 5}});
        TForm2* saver = editorWith(m);
        const QString name = path(QStringLiteral("round.kv"));
        kvtest::controls(saver).Edit8->setText(name);
        kvtest::controls(saver).BitBtn2->click();
        QVERIFY(msgs().shown.isEmpty());
        QCOMPARE(readAll(name), QByteArray::fromHex("0203"
                                                    "0000ff7fffff"
                                                    "0080fe7f0480"));
        QVERIFY(kv::MatWork == m); // the save changes nothing

        TForm2* reader = newEditor();
        kvtest::controls(reader).Edit3->setText(QStringLiteral("4"));
        kvtest::controls(reader).Edit4->setText(QStringLiteral("4"));
        kvtest::controls(reader).Edit5->setText(QStringLiteral("6")); // outside the file's size
        msgs().files.append(name);
        kvtest::controls(reader).BitBtn1->click();
        QVERIFY(msgs().texts().isEmpty());
        QCOMPARE(msgs().dialogTitles, QStringList{QStringLiteral("Открыть матрицу")});
        QCOMPARE(msgs().dialogFilters, QStringList{QStringLiteral("Файлы \"Kvilon 2.0\" (*.kv)")});
        QCOMPARE(kvtest::controls(reader).Edit1->text(), QStringLiteral("2"));
        QCOMPARE(kvtest::controls(reader).Edit2->text(), QStringLiteral("3"));
        QCOMPARE(elements(kv::MatWork), elements(m));
        QCOMPARE(kv::MatWork.at(4, 4), 6); // the rest of the grid keeps what it held
        QVERIFY(kv::MatCells[reader->cell()] == kv::MatWork);
        QCOMPARE(shownText(reader),
                 QStringLiteral(" -32767      0  32768\n      1     -1      5\n"));
        QCOMPARE(reader->panel()->text(), QStringLiteral("Max=32768,Min=-32767"));
    }

    // The name exactly as typed: no extension, nothing trimmed, a bare name in
    // the current folder.
    void saveUsesTheNameAsTyped_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("bare") << QStringLiteral("m1");
        QTest::newRow("blanks kept") << QStringLiteral(" m2 ");
    }
    void saveUsesTheNameAsTyped() {
        QFETCH(QString, name);
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir->path()));
        TForm2* e = editorWith(MatrixOf({{5}}));
        kvtest::controls(e).Edit8->setText(name);
        kvtest::controls(e).BitBtn2->click();
        QDir::setCurrent(before);
        QVERIFY(msgs().shown.isEmpty());
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList{name});
        QCOMPARE(readAll(path(name)), QByteArray::fromHex("01010480"));
    }

    // "Сохранить" with an empty name: the save dialog; its choice, with ".kv"
    // added to a name without an extension, goes into the name field and is
    // saved as a typed name is. The next save uses the field without a dialog.
    void saveAsksForAName_data() {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("saved");
        QTest::newRow("no extension") << QStringLiteral("m") << QStringLiteral("m.kv");
        QTest::newRow(".kv") << QStringLiteral("m.kv") << QStringLiteral("m.kv");
        QTest::newRow("another extension") << QStringLiteral("m.txt") << QStringLiteral("m.txt");
        QTest::newRow("a dot in the folder only")
            << QStringLiteral("d.1/m") << QStringLiteral("d.1/m.kv");
    }
    void saveAsksForAName() {
        QFETCH(QString, chosen);
        QFETCH(QString, saved);
        QVERIFY(QDir(dir->path()).mkdir(QStringLiteral("d.1")));
        TForm2* e = editorWith(MatrixOf({{5}}));
        msgs().saves.append(path(chosen));
        kvtest::controls(e).BitBtn2->click();
        QVERIFY(msgs().shown.isEmpty());
        QCOMPARE(msgs().dialogTitles, QStringList{QStringLiteral("Сохранить матрицу")});
        QCOMPARE(msgs().dialogFilters, QStringList{QStringLiteral("Файлы \"Kvilon 2.0\" (*.kv)")});
        QCOMPARE(kvtest::controls(e).Edit8->text(), path(saved));
        QCOMPARE(readAll(path(saved)), QByteArray::fromHex("01010480"));

        kv::MatWork.at(1, 1) = 6;
        kvtest::controls(e).BitBtn2->click(); // FakeMessages fails on a second dialog
        QCOMPARE(msgs().dialogTitles.size(), 1);
        QCOMPARE(readAll(path(saved)), QByteArray::fromHex("01010580"));
    }

    // Cancel: no file, the name field empty, nothing said.
    void saveDialogCancelled() {
        TForm2* e = editorWith(MatrixOf({{5}}));
        msgs().saves.append(std::nullopt);
        kvtest::controls(e).BitBtn2->click();
        QCOMPARE(msgs().dialogTitles.size(), 1);
        QVERIFY(msgs().shown.isEmpty());
        QCOMPARE(kvtest::controls(e).Edit8->text(), QString());
        QVERIFY(QDir(dir->path()).isEmpty());
    }

    // An existing file chosen in the dialog (which asked already) is
    // replaced without a second question.
    void saveDialogOverAnExistingFile() {
        const QString name = path(QStringLiteral("old.kv"));
        QVERIFY(writeAll(name, QByteArray::fromHex("0101ff7f")));
        TForm2* e = editorWith(MatrixOf({{1, 2}}));
        msgs().saves.append(name);
        kvtest::controls(e).BitBtn2->click();
        QVERIFY(msgs().shown.isEmpty());
        QCOMPARE(readAll(name), QByteArray::fromHex("010200800180"));
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList{QStringLiteral("old.kv")});
    }

    // A name that is not UTF-8 reaches the files as its bytes, both ways: the
    // main window's open, the editor's open and its save. Qt's own file
    // functions could neither find nor make such a name: a QString holds it
    // only as DisplayName's escapes.
    void namesThatAreNotUtf8() {
        namespace fs = std::filesystem;
        const std::string folder = kv::NativeName(dir->path());
        const std::string readName = folder + "/m\xff\xfe.kv";
        {
            std::ofstream out(fs::path(readName), std::ios::binary);
            out << std::string("\x01\x02\x04\x80\xfe\x7f", 6);
            QVERIFY(out.good());
        }
        const QList<QList<int>> read{{5, -1}};

        msgs().files.append(kv::DisplayName(readName));
        Form1->N4Click();
        QVERIFY(msgs().texts().isEmpty());
        QCOMPARE(elements(kv::MatWork), read);

        TForm2* e = newEditor();
        msgs().files.append(kv::DisplayName(readName));
        kvtest::controls(e).BitBtn1->click();
        QVERIFY(msgs().texts().isEmpty());
        QCOMPARE(elements(kv::MatWork), read);

        const std::string savedName = folder + "/w\xff.kv";
        kvtest::controls(e).Edit8->setText(kv::DisplayName(savedName));
        kvtest::controls(e).BitBtn2->click();
        QVERIFY(msgs().texts().isEmpty());
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(fs::path(folder))) {
            names.insert(entry.path().native());
        }
        QCOMPARE(names, (std::set<std::string>{readName, savedName}));
        std::ifstream in(fs::path(savedName), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        QCOMPARE(bytes, std::string("\x01\x02\x04\x80\xfe\x7f", 6));
    }

    void saveRefusals_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("cols");
        QTest::addColumn<int>("element");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("no matrix") << 0 << 5 << 1 << QStringLiteral("old.kv") << int(Shown::Box)
                                   << QStringLiteral("Матрица не существует");
        QTest::newRow("no such folder")
            << 1 << 1 << 1 << QStringLiteral("nowhere/m.kv") << int(Shown::Box)
            << QStringLiteral("Не удается сохранить файл");
        QTest::newRow("a folder") << 1 << 1 << 1 << QStringLiteral("sub") << int(Shown::Box)
                                  << QStringLiteral("Не удается сохранить файл");
        QTest::newRow("element 40000")
            << 2 << 2 << 40000 << QStringLiteral("old.kv") << int(Shown::AppError)
            << QStringLiteral("Range check error.");
        QTest::newRow("element -32768")
            << 2 << 2 << -32768 << QStringLiteral("old.kv") << int(Shown::AppError)
            << QStringLiteral("Range check error.");
        // Without a name the save dialog would open: a matrix that cannot be
        // saved is refused before it.
        QTest::newRow("no matrix, no name") << 0 << 5 << 1 << QString() << int(Shown::Box)
                                            << QStringLiteral("Матрица не существует");
        QTest::newRow("element 40000, no name")
            << 2 << 2 << 40000 << QString() << int(Shown::AppError)
            << QStringLiteral("Range check error.");
    }
    void saveRefusals() {
        QFETCH(int, rows);
        QFETCH(int, cols);
        QFETCH(int, element);
        QFETCH(QString, name);
        QFETCH(int, kind);
        QFETCH(QString, text);
        QVERIFY(QDir(dir->path()).mkdir(QStringLiteral("sub")));
        const QByteArray old = QByteArray::fromHex("01010480");
        QVERIFY(writeAll(path(QStringLiteral("old.kv")), old));
        kv::TMatrix m = MatrixOf({{1, 1}, {1, 1}});
        m.at(2, 1) = element;
        m.Rows = static_cast<std::uint8_t>(rows);
        m.Cols = static_cast<std::uint8_t>(cols);
        TForm2* e = newEditor();
        kv::MatWork = m;
        kvtest::controls(e).Edit8->setText(name.isEmpty() ? name : path(name));
        kvtest::controls(e).BitBtn2->click();
        QCOMPARE(msgs().texts(), QStringList{text});
        QCOMPARE(int(msgs().shown.first().kind), kind);
        if (kind == int(Shown::Box)) {
            QCOMPARE(msgs().shown.first().caption, SaveCaption);
            QCOMPARE(msgs().shown.first().owner, e);
        }
        QCOMPARE(readAll(path(QStringLiteral("old.kv"))), old);
        QCOMPARE(QDir(dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 (QStringList{QStringLiteral("old.kv"), QStringLiteral("sub")}));
        QVERIFY(kv::MatWork == m);
    }

    // A failed open leaves the editor, its fields, MatWork and the cell as
    // they were and says why.
    void openRefusals_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("no such file")
            << QStringLiteral("none.kv") << QByteArray() << int(Shown::Plain) << NoFile;
        QTest::newRow("a folder") << QStringLiteral("sub") << QByteArray() << int(Shown::Plain)
                                  << NoFile;
        QTest::newRow("one header byte")
            << QStringLiteral("short.kv") << QByteArray::fromHex("03") << int(Shown::AppError)
            << QStringLiteral("Read beyond end of file.");
        QTest::newRow("five of nine elements")
            << QStringLiteral("short.kv")
            << QByteArray::fromHex("0303"
                                   "04800480048004800480")
            << int(Shown::AppError) << QStringLiteral("Read beyond end of file.");
        QTest::newRow("101 rows") << QStringLiteral("big.kv")
                                  << QByteArray::fromHex("6501") + QByteArray(202, '\x80')
                                  << int(Shown::AppError) << QStringLiteral("Range check error.");
    }
    void openRefusals() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(int, kind);
        QFETCH(QString, text);
        QVERIFY(QDir(dir->path()).mkdir(QStringLiteral("sub")));
        if (!bytes.isEmpty()) {
            QVERIFY(writeAll(path(name), bytes));
        }
        TForm2* e = editorWith(MatrixOf({{1, 2}, {3, 4}}));
        kv::MatCells[e->cell()] = MatrixOf({{9}}); // stale: only MatWork is current
        const EditorState before = EditorState::of(e);
        msgs().files.append(path(name));
        kvtest::controls(e).BitBtn1->click();
        QCOMPARE(msgs().texts(), QStringList{text});
        QCOMPARE(int(msgs().shown.first().kind), kind);
        QVERIFY(EditorState::of(e) == before);
    }

    void cancelledOpenChangesNothing() {
        TForm2* e = editorWith(MatrixOf({{1, 2}}));
        const EditorState before = EditorState::of(e);
        msgs().files.append(std::nullopt);
        kvtest::controls(e).BitBtn1->click();
        QVERIFY(msgs().shown.isEmpty());
        QVERIFY(EditorState::of(e) == before);
    }

    // A header of two zero counts is a matrix that does not exist; the size
    // fields' rules complain when their text changes, and the reading goes on.
    void openOfAnEmptyMatrix() {
        const QString name = path(QStringLiteral("empty.kv"));
        QVERIFY(writeAll(name, QByteArray::fromHex("0000")));
        TForm2* e = editorWith(MatrixOf({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}));
        msgs().files.append(name);
        kvtest::controls(e).BitBtn1->click();
        QCOMPARE(msgs().texts(),
                 (QStringList{QStringLiteral("Значение i (строка) должно быть больше 0"),
                              QStringLiteral("Значение j (столбец) должно быть больше 0")}));
        QCOMPARE(shownText(e), QStringLiteral("Матрица не существует"));
        QCOMPARE(kv::MatWork.Rows, 0);
        QCOMPARE(kv::MatWork.Cols, 0);
        QVERIFY(kv::MatCells[e->cell()] == kv::MatWork);
        // The grid keeps the old elements.
        QCOMPARE(kv::MatWork.at(3, 3), 9);
    }

    // The create-time open: the main window's name, no dialog, the request
    // cleared however the open ends; the editor that was active keeps its
    // matrix.
    void createTimeOpen_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QList<QList<int>>>("opened");
        QTest::newRow("good") << QByteArray::fromHex("0201"
                                                     "0880"
                                                     "f77f")
                              << QStringList{} << QList<QList<int>>{{9}, {-8}};
        QTest::newRow("missing") << QByteArray() << QStringList{NoFile} << QList<QList<int>>{};
        QTest::newRow("truncated")
            << QByteArray::fromHex("020208800880")
            << QStringList{QStringLiteral("Read beyond end of file.")} << QList<QList<int>>{};
    }
    void createTimeOpen() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, texts);
        QFETCH(QList<QList<int>>, opened);
        const QString name = path(QStringLiteral("m.kv"));
        if (!bytes.isEmpty()) {
            QVERIFY(writeAll(name, bytes));
        }
        TForm2* first = editorWith(MatrixOf({{1, 2}, {3, 4}}));
        TForm2* e = openEditor(Form1->mdiArea(), name);
        QCOMPARE(msgs().texts(), texts);
        QVERIFY(msgs().dialogTitles.isEmpty());
        QVERIFY(!kv::OpenOnCreate);
        QCOMPARE(e->cell(), 2);
        QCOMPARE(kv::CellIndex, 2);
        QCOMPARE(TForm2::owner(), e);
        QCOMPARE(elements(kv::MatWork), opened);
        QCOMPARE(elements(kv::MatCells[2]), opened);
        QCOMPARE(elements(kv::MatCells[1]), (QList<QList<int>>{{1, 2}, {3, 4}}));
        QCOMPARE(kvtest::controls(e).Edit1->text(),
                 opened.isEmpty() ? QString() : QStringLiteral("2"));
        Form1->mdiArea()->setActiveSubWindow(first->subWindow());
        QCOMPARE(elements(kv::MatWork), (QList<QList<int>>{{1, 2}, {3, 4}}));

        // The editor's own Open button asks for a name again.
        Form1->mdiArea()->setActiveSubWindow(e->subWindow());
        msgs().clear();
        msgs().files.append(std::nullopt);
        kvtest::controls(e).BitBtn1->click();
        QCOMPARE(msgs().dialogTitles.size(), 1);
    }

    // The real message boxes of a create-time open (a header of zero counts
    // runs the size fields' rules), shown while no editor is active, and their
    // closing: the editor that was active keeps its matrix, the new one holds
    // the file's.
    void createTimeOpenWithRealBoxes() {
        const QString name = path(QStringLiteral("empty.kv"));
        QVERIFY(writeAll(name, QByteArray::fromHex("0000")));
        kv::ui::setMessages(nullptr);
        TForm2* first = editorWith(MatrixOf({{1, 2}, {3, 4}}));
        QStringList boxes;
        QTimer closer;
        connect(&closer, &QTimer::timeout, this, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                boxes.append(box->text());
                box->accept();
            }
        });
        closer.start(50);
        fx->watchdog.expectModal(20);
        TForm2* e = openEditor(Form1->mdiArea(), name);
        QApplication::processEvents();
        closer.stop();
        kv::ui::setMessages(&fx->msgs);
        QCOMPARE(boxes, (QStringList{QStringLiteral("Значение i (строка) должно быть больше 0"),
                                     QStringLiteral("Значение j (столбец) должно быть больше 0")}));
        QVERIFY(!kv::OpenOnCreate);
        QCOMPARE(TForm2::owner(), e);
        QCOMPARE(kv::CellIndex, e->cell());
        QVERIFY(!kv::MatWork.exists());
        QCOMPARE(shownText(e), QStringLiteral("Матрица не существует"));
        QCOMPARE(elements(kv::MatCells[first->cell()]), (QList<QList<int>>{{1, 2}, {3, 4}}));
        Form1->mdiArea()->setActiveSubWindow(first->subWindow());
        QCOMPARE(elements(kv::MatWork), (QList<QList<int>>{{1, 2}, {3, 4}}));
        Form1->mdiArea()->setActiveSubWindow(e->subWindow());
        QVERIFY(!kv::MatWork.exists());
    }
};

KV_TEST_MAIN(TestFiles)
#include "test_files.moc"
