// Every control that a screen reader (or the end-to-end test) meets has a
// name: the name the accessibility layer reports, which is the accessible
// name where the form sets one and otherwise what Qt derives (a caption, a
// window title). A label's name is the text it shows: a name set on it would
// be all a screen reader hears, and a value such as "Det(A)=-2" would be lost.

#include "shelltest.h"

#include "ui/help.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QToolButton>

using kvtest::MatrixOf;
using kvtest::whileModal;

namespace {

// The roles of the controls the user reads or works: the parts inside them
// (scroll bars, viewports, the size grip, the layout's own frames) are not
// asked for.
bool isControl(QAccessible::Role role) {
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ButtonMenu:
    case QAccessible::EditableText:
    case QAccessible::StaticText:
    case QAccessible::Graphic:
    case QAccessible::Grouping:
    case QAccessible::StatusBar:
    case QAccessible::ToolBar:
    case QAccessible::MenuBar:
    case QAccessible::ComboBox:
    case QAccessible::SpinBox:
    case QAccessible::Window:
    case QAccessible::Dialog:
        return true;
    default:
        return false;
    }
}

QString nameOf(QWidget* w) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a != nullptr ? a->text(QAccessible::Name) : QString();
}

// The visible controls of a window (the window itself among them) that have
// no name, as "class objectName" for the failure message.
QStringList unnamed(QWidget* window) {
    QStringList out;
    QList<QWidget*> all = window->findChildren<QWidget*>();
    all.prepend(window);
    for (QWidget* w : all) {
        if (!w->isVisible()) {
            continue;
        }
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        if (a == nullptr || !isControl(a->role())) {
            continue;
        }
        // An empty label (a status panel before its first value, a warning
        // with nothing to say) is found by what it is.
        const bool described = a->role() == QAccessible::StaticText &&
                               !a->text(QAccessible::Description).trimmed().isEmpty();
        if (a->text(QAccessible::Name).trimmed().isEmpty() && !described) {
            out.append(QStringLiteral("%1 %2 in %3")
                           .arg(QLatin1String(w->metaObject()->className()), w->objectName(),
                                window->objectName()));
        }
    }
    return out;
}

// What a label shows, as plain text: rich text read as a reader would.
QString shownText(const QLabel* label) {
    const QString text = label->text();
    if (label->textFormat() == Qt::RichText ||
        (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text))) {
        QTextDocument doc;
        doc.setHtml(text);
        return doc.toPlainText();
    }
    return text;
}

// The visible text labels of a window whose accessible name is not the text
// they show, as "objectName: name != text".
QStringList misread(QWidget* window) {
    QStringList out;
    const auto labels = window->findChildren<QLabel*>();
    for (const QLabel* label : labels) {
        // A picture has no text to read: its name says what it shows.
        if (!label->isVisible() || !label->pixmap().isNull()) {
            continue;
        }
        const QString name = nameOf(const_cast<QLabel*>(label));
        if (name != shownText(label)) {
            out.append(QStringLiteral("%1 in %2: \"%3\" != \"%4\"")
                           .arg(label->objectName(), window->objectName(), name, label->text()));
        }
    }
    return out;
}

QString descriptionOf(QWidget* w) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a != nullptr ? a->text(QAccessible::Description) : QString();
}

} // namespace

class TestAccess : public kvtest::ProgramTest {
    Q_OBJECT

private slots:
    void everyVisibleControlHasAName() {
        TForm2* e = kvtest::newEditor();
        QVERIFY(e != nullptr);
        Form1->N13Click();
        QVERIFY(QTest::qWaitForWindowExposed(Form7));
        // "Точный расчёт" exists from its first use on, in the frame.
        kv::ui::showExact();

        // The help window over the help file of the source tree.
        QVERIFY(kv::ui::showHelp(Form1, QFINDTESTDATA("../../resources/KVILON2_0.HLP"),
                                 QStringLiteral("IDH_1")));
        QVERIFY(QTest::qWaitForWindowExposed(kv::ui::helpWindow()));

        QStringList missing;
        // The main window holds the views, the linear-system window and the
        // editor in its frame.
        missing += unnamed(Form1);
        missing += unnamed(Form7);
        missing += unnamed(kv::ui::helpWindow());
        bool ran = whileModal(
            fx->watchdog, [] { Form1->kA1Click(); },
            [&] {
                missing += unnamed(k_DialogForm);
                k_DialogForm->reject();
            });
        QVERIFY(ran);
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral("\n"))));
    }

    // The names that tell the fields and text areas apart, which no caption
    // gives, and the captionless buttons named by their hints.
    void namesSayWhatTheControlHolds() {
        TForm2* e = kvtest::newEditor();
        const auto c = kvtest::controls(e);
        QCOMPARE(nameOf(c.Edit1), QStringLiteral("Число строк"));
        QCOMPARE(nameOf(c.Edit2), QStringLiteral("Число столбцов"));
        QCOMPARE(nameOf(c.Edit3), QStringLiteral("Строка элемента"));
        QCOMPARE(nameOf(c.Edit4), QStringLiteral("Столбец элемента"));
        QCOMPARE(nameOf(c.Edit5), QStringLiteral("Элемент"));
        QCOMPARE(nameOf(c.RichEdit1), QStringLiteral("Матрица"));
        QCOMPARE(nameOf(c.Edit6), QStringLiteral("Здесь указывается номер строки/столбца"));
        QCOMPARE(nameOf(c.Edit7), QStringLiteral("Здесь указываются элементы"));
        QCOMPARE(nameOf(c.Edit8), QStringLiteral("Имя файла для сохранения"));
        QCOMPARE(nameOf(c.Button1), QStringLiteral("Увеличить шрифт"));
        QCOMPARE(nameOf(c.Button2), QStringLiteral("Уменьшить шрифт"));
        QCOMPARE(nameOf(c.Button8), QStringLiteral("Расчитать обратную матрицу"));
        // Captions stay the names where there are captions.
        QCOMPARE(nameOf(c.Button5), QStringLiteral("A<-"));
        QCOMPARE(nameOf(c.BitBtn2), QStringLiteral("Сохранить"));

        QCOMPARE(nameOf(kvtest::controls(Form4).RichEdit1), QStringLiteral("Матрица A"));
        QCOMPARE(nameOf(kvtest::controls(Form5).RichEdit1), QStringLiteral("Матрица B"));
        QCOMPARE(nameOf(kvtest::controls(Form6).RichEdit1), QStringLiteral("Окно ответа"));
        QCOMPARE(nameOf(kvtest::controls(Form8).RichEdit1), QStringLiteral("Решение"));
        QCOMPARE(nameOf(kvtest::controls(k_DialogForm).Edit1), QStringLiteral("Число k"));
        QCOMPARE(nameOf(Form1->findChild<QToolButton*>(QStringLiteral("ToolButton3"))),
                 QStringLiteral("Сложить A и B"));
    }

    // With values on screen, every label reads as what it shows: the status
    // panels of the views and the editor, the wrap warnings of C and the mark
    // of the linear-system window among them.
    void everyLabelReadsAsItsText() {
        kvtest::showWrapMarks();
        kv::MatA = MatrixOf({{1, 2}, {3, 4}});
        kv::MatB = MatrixOf({{5}, {6}});
        Form4->ShowMat();
        Form5->ShowMat();
        TForm2* e = kvtest::newEditor();
        QVERIFY(e != nullptr);
        e->Button3Click();
        kv::ui::showExact();
        QVERIFY(kv::ui::showHelp(Form1, QFINDTESTDATA("../../resources/KVILON2_0.HLP"),
                                 QStringLiteral("IDH_1")));
        Form1->N13Click();

        QCOMPARE(nameOf(Form4->panel(1)), QStringLiteral("Det(A)=-2"));
        QCOMPARE(nameOf(Form4->panel(0)), QStringLiteral("Max=4,Min=1"));
        QVERIFY(!nameOf(Form6->wrapLabel()).isEmpty());
        QCOMPARE(nameOf(Form6->wrapLabel()), Form6->wrapLabel()->text());
        QVERIFY(!nameOf(Form8->wrapMark()).isEmpty());
        QCOMPARE(nameOf(Form8->wrapMark()), Form8->wrapMark()->text());
        QCOMPARE(nameOf(e->panel()), QStringLiteral("Max=4,Min=1"));

        QStringList wrong;
        wrong += misread(Form1);
        wrong += misread(Form7);
        wrong += misread(kv::ui::helpWindow());
        bool ran = whileModal(
            fx->watchdog, [] { Form1->kA1Click(); },
            [&] {
                wrong += misread(k_DialogForm);
                k_DialogForm->reject();
            });
        QVERIFY(ran);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("\n"))));
    }

    // What a label is goes into its description, beside the value.
    void labelsSayWhatTheyAre() {
        TForm2* e = kvtest::newEditor();
        QVERIFY(e != nullptr);
        QCOMPARE(descriptionOf(Form4->panel(0)), QStringLiteral("Наибольший и наименьший элемент"));
        QCOMPARE(descriptionOf(Form6->panel(1)), QStringLiteral("Определитель"));
        QCOMPARE(descriptionOf(Form6->wrapLabel()),
                 QStringLiteral("Предупреждение о переполнении"));
        QCOMPARE(descriptionOf(Form8->wrapMark()), QStringLiteral("Предупреждение о переполнении"));
        QCOMPARE(descriptionOf(e->panel()), QStringLiteral("Наибольший и наименьший элемент"));
    }
};

KV_TEST_MAIN(TestAccess)

#include "test_access.moc"
