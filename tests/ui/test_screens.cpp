// The editor and the linear-system window as the user sees them: every text
// fits its control at the designed sizes, and the inverse question is the
// real message box with its three buttons. With KV_SCREENSHOT_DIR set (see
// scripts/screenshot_editor.sh) the pictures are saved there as well.

#include "shelltest.h"

#include <QAbstractButton>
#include <QDir>
#include <QGroupBox>
#include <QMessageBox>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextEdit>

using kvtest::MatrixOf;
using kvtest::newEditor;

namespace {

void save(const QPixmap& picture, const QString& name) {
    const QString dir = qEnvironmentVariable("KV_SCREENSHOT_DIR");
    if (dir.isEmpty()) {
        return;
    }
    QVERIFY(QDir().mkpath(dir));
    QVERIFY(!picture.isNull());
    QVERIFY(picture.save(QDir(dir).filePath(name)));
}

// The room a control's text needs beside what the control draws around it.
int extraWidth(const QWidget* w) {
    if (qobject_cast<const QRadioButton*>(w) != nullptr) {
        return w->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) +
               w->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing);
    }
    return 0;
}

// Every label, button and group title under root is wide and high enough for
// its text in its own font.
void textsFit(const QWidget* root) {
    for (const QWidget* w : root->findChildren<QWidget*>()) {
        QString text;
        int width = w->width();
        if (const auto* b = qobject_cast<const QAbstractButton*>(w)) {
            text = b->text();
        } else if (const auto* l = qobject_cast<const QLabel*>(w)) {
            text = l->text();
        } else if (const auto* g = qobject_cast<const QGroupBox*>(w)) {
            text = g->title();
            width -= 16; // the frame's corners
        }
        if (text.isEmpty() || !w->isVisibleTo(root)) {
            continue;
        }
        const QFontMetrics fm(w->font());
        if (const auto* b = qobject_cast<const QPushButton*>(w)) {
            // The style's own label area of the button, and the picture in it.
            QStyleOptionButton opt;
            opt.initFrom(b);
            width = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b).width();
            if (!b->icon().isNull()) {
                width -= b->iconSize().width() + 4;
            }
        }
        const QString what = QStringLiteral("%1: %2 (%3 px of %4 in %5)")
                                 .arg(w->objectName(), text)
                                 .arg(fm.horizontalAdvance(text) + extraWidth(w))
                                 .arg(width)
                                 .arg(QFontInfo(w->font()).family());
        QVERIFY2(fm.horizontalAdvance(text) + extraWidth(w) <= width, qPrintable(what));
        QVERIFY2(fm.tightBoundingRect(text).height() <= w->height() - 2, qPrintable(what));
        for (const QChar ch : text) {
            QVERIFY2(fm.inFont(ch), qPrintable(what));
        }
    }
}

} // namespace

class TestScreens : public kvtest::ProgramTest {
    Q_OBJECT

private slots:
    void editorWithAFiveByFiveMatrix() {
        TForm2* e = newEditor();
        kv::MatWork = MatrixOf({{12, -7, 0, 3, 45},
                                {-128, 9, 14, -2, 6},
                                {5, 0, 77, 8, -31},
                                {1, 2, 3, 4, 5},
                                {-9, 16, -25, 36, 1000}});
        kvtest::controls(e).Edit1->setText(QStringLiteral("5"));
        kvtest::controls(e).Edit2->setText(QStringLiteral("5"));
        kvtest::controls(e).Edit3->setText(QStringLiteral("5"));
        kvtest::controls(e).Edit4->setText(QStringLiteral("5"));
        kvtest::controls(e).Edit6->setText(QStringLiteral("4"));
        kvtest::controls(e).Edit7->setText(QStringLiteral("1.2.3.4.5."));
        kvtest::controls(e).Edit8->setText(QStringLiteral("matrix5.kv"));
        QVERIFY(fx->msgs.shown.isEmpty());
        QCOMPARE(kvtest::controls(e).Edit5->text(), QStringLiteral("1000"));
        QCOMPARE(e->panel()->text(), QStringLiteral("Max=1000,Min=-128"));
        textsFit(e);
        // The whole layout of five rows fits the text area without scrolling.
        const QFontMetrics fm(kvtest::controls(e).RichEdit1->font());
        const QStringList lines =
            kvtest::controls(e).RichEdit1->toPlainText().split(QLatin1Char('\n'));
        QVERIFY(fm.horizontalAdvance(lines.first()) <
                kvtest::controls(e).RichEdit1->viewport()->width());
        QVERIFY(fm.lineSpacing() * 5 < kvtest::controls(e).RichEdit1->viewport()->height());
        QApplication::processEvents();
        save(e->subWindow()->grab(), QStringLiteral("editor.png"));
    }

    // The real question box of the inverse: its caption, text, three buttons
    // and Yes as the default; answered with No here.
    void inverseQuestionIsTheRealBox() {
        kv::ui::setMessages(nullptr);
        TForm2* e = newEditor();
        kv::MatWork = MatrixOf({{2, 0, 1}, {1, 3, 2}, {1, 1, 2}});
        kvtest::controls(e).Edit1->setText(QStringLiteral("3"));
        kvtest::controls(e).Edit2->setText(QStringLiteral("3"));
        QCOMPARE(kvtest::controls(e).RichEdit1->toPlainText(),
                 QStringLiteral(" 2 0 1\n 1 3 2\n 1 1 2\n"));
        // Room for the whole editor in the picture.
        Form1->resize(1000, 720);
        e->subWindow()->move(200, 0);
        QApplication::processEvents();
        bool seen = false;
        QTimer::singleShot(100, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) {
                return; // the watchdog ends the run and the test fails
            }
            seen = true;
            QCOMPARE(box->windowTitle(), QStringLiteral("Предупреждение"));
            QVERIFY(box->text().startsWith(QStringLiteral("Эта операция может вызвать")));
            QCOMPARE(box->standardButtons(),
                     QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            QCOMPARE(box->defaultButton(), box->button(QMessageBox::Yes));
            QCOMPARE(box->icon(), QMessageBox::NoIcon);
            if (QScreen* screen = QGuiApplication::primaryScreen();
                screen != nullptr && !qEnvironmentVariableIsEmpty("KV_SCREENSHOT_DIR")) {
                const QRect area = Form1->frameGeometry().united(box->frameGeometry());
                save(screen->grabWindow(0, area.x(), area.y(), area.width(), area.height()),
                     QStringLiteral("inverse-question.png"));
            }
            box->button(QMessageBox::No)->click();
        });
        fx->watchdog.expectModal();
        kvtest::controls(e).Button8->click();
        kv::ui::setMessages(&fx->msgs);
        QVERIFY(seen);
        QCOMPARE(kvtest::elements(kv::MatWork),
                 (QList<QList<int>>{{0, 0, 0}, {0, 0, 0}, {0, 0, 1}}));
    }

    void linearSystemWindowWithASolution() {
        kv::MatA = MatrixOf({{1, 2, 0}, {3, 4, 1}, {0, -1, 5}});
        kv::MatB = MatrixOf({{5}, {6}, {-2}});
        Form1->N9Click();
        kvtest::controls(Form8).Button1->click();
        QVERIFY(fx->msgs.shown.isEmpty());
        QCOMPARE(Form8->text().count(QLatin1Char('\n')), 3);
        QVERIFY(kvtest::controls(Form8).RichEdit1->toPlainText().startsWith(QStringLiteral("Δ=")));
        QVERIFY(kvtest::controls(Form8).RichEdit1->toPlainText().contains(QStringLiteral("Δχ3=")));
        textsFit(Form8);
        const QFontMetrics fm(kvtest::controls(Form8).RichEdit1->font());
        for (const QChar ch : kvtest::controls(Form8).RichEdit1->toPlainText()) {
            if (ch != QLatin1Char('\n')) {
                QVERIFY2(fm.inFont(ch), qPrintable(QString(ch)));
            }
        }
        QApplication::processEvents();
        save(Form8->parentWidget()->grab(), QStringLiteral("solve.png"));
    }
};

KV_TEST_MAIN(TestScreens)
#include "test_screens.moc"
