#pragma once

// The whole program's windows for one test: the seven fixed windows created
// the way start-up creates them, a silent start-up sound, the message recorder
// and the modal watchdog; all of it gone again after the test.

#include "editortest.h"
#include "uitest.h"

#include "ui/K_Dialog.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit4.h"
#include "ui/Unit5.h"
#include "ui/Unit6.h"
#include "ui/Unit7.h"
#include "ui/Unit8.h"
#include "ui/forms.h"

#include "core/layout.h"
#include "core/workspace.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include <QObject>

#include <functional>
#include <memory>

namespace kvtest {

class ProgramFixture {
public:
    ProgramFixture() : guard_(&msgs) {
        kv::ResetWorkspace();
        // Every test starts as the program's first run: nothing remembered.
        kv::ui::settings()->clear();
        CreateWindows();
        Form1->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Form1));
    }
    ~ProgramFixture() {
        DestroyWindows();
        kv::ResetWorkspace();
    }
    ProgramFixture(const ProgramFixture&) = delete;
    ProgramFixture& operator=(const ProgramFixture&) = delete;

    SilentSound sound;
    FakeMessages msgs;
    ModalWatchdog watchdog;

private:
    MessagesGuard guard_;
};

// The base of every test program that runs the whole program: a fresh
// ProgramFixture for each test function, and after it the check that no
// modal window had to be closed by the watchdog.
class ProgramTest : public QObject {
    Q_OBJECT

protected:
    std::unique_ptr<ProgramFixture> fx;
    // A test program's own set-up after the windows exist, and its own checks
    // and clean-up before they go.
    virtual void setUp() {}
    virtual void tearDown() {}

private slots:
    void init() {
        fx = std::make_unique<ProgramFixture>();
        setUp();
    }
    void cleanup() {
        tearDown();
        QCOMPARE(fx->watchdog.closed, 0);
        fx.reset();
    }
};

inline QString text(const TMatView* v) {
    return kvtest::controls(v).RichEdit1->toPlainText();
}
inline QString panel(const TMatView* v, int i) {
    return v->panel(i)->text();
}
inline QString layout(const kv::TMatrix& m) {
    return QString::fromStdString(kv::LayoutText(m));
}
inline QString maxMin(const kv::TMatrix& m) {
    return QString::fromStdString(kv::MaxMinText(m));
}

// The child window in front of all others in the frame.
inline QMdiSubWindow* frontWindow() {
    const auto order = Form1->mdiArea()->subWindowList(QMdiArea::StackingOrder);
    return order.isEmpty() ? nullptr : order.constLast();
}

// Runs `open` (which shows the scalar dialog modally) and, inside the modal
// run, `inside`; returns whether `inside` ran. A failing check inside leaves
// the dialog open, and the watchdog then ends the run.
inline bool whileModal(ModalWatchdog& watchdog, const std::function<void()>& open,
                       const std::function<void()>& inside) {
    bool ran = false;
    watchdog.expectModal(5);
    QTimer::singleShot(0, [&] {
        ran = true;
        inside();
    });
    open();
    return ran;
}

// A 3 x 3 whose true determinant, 1 000 000 000 000, is not the wrapped one.
inline const kv::TMatrix Wrapping3 = MatrixOf({{10000, 0, 0}, {0, 10000, 0}, {0, 0, 10000}});

// The view of C with both wrap warnings (a wrapped element, a determinant
// beyond 32 bits) and the linear-system window with its mark, as the
// commands make them.
inline void showWrapMarks() {
    kv::MatA = MatrixOf({{100000, 0}, {0, 100000}});
    kv::MatB = MatrixOf({{100000, 0}, {0, 1}});
    Form1->AB3Click();
    kv::MatA = Wrapping3;
    kv::MatB = MatrixOf({{1}, {2}, {3}});
    Form1->N9Click();
    kvtest::controls(Form8).Button1->click();
    QTRY_VERIFY(Form8->wrapMark()->isVisible());
    QTRY_COMPARE(Form6->wrapLabel()->text().count(QLatin1Char('\n')), 1);
}

} // namespace kvtest
