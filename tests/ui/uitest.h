#pragma once

// Shared pieces of the window tests: a recorder in place of the real message
// windows and file dialogs, and a watchdog against modal windows.

#include "ui/application.h"
#include "ui/messages.h"
#include "ui/sound.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QList>
#include <QPalette>
#include <QPrinter>
#include <QQueue>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <optional>

namespace kvtest {

struct Shown {
    enum Kind { Warning, Error, Plain, Box, AppError } kind;
    QString caption; // "Warning", "Error", the app title, the box's own caption
    QString text;
    QWidget* owner = nullptr;
};

// Records every message; answers questions and file dialogs from queues.
// An unexpected question or file dialog fails the test instead of blocking.
class FakeMessages final : public kv::ui::Messages {
public:
    QList<Shown> shown;
    QQueue<kv::ui::Answer> answers;       // for box(..., YesNoCancel)
    QQueue<std::optional<QString>> files; // for openFile()
    QQueue<std::optional<QString>> saves; // for saveFile()
    QQueue<std::optional<QString>> pdfs;  // for savePdf()
    // For print(): a PDF file the printer writes to in place of paper, or
    // nullopt for a cancelled print dialog.
    QQueue<std::optional<QString>> printers;
    QQueue<int> choices;         // for choose()
    QList<QString> dialogTitles; // titles of the file dialogs asked
    QList<QString> dialogFilters;

    void warning(QWidget* p, const QString& caption, const QString& t) override {
        shown.append({Shown::Warning, caption, t, p});
    }
    void error(QWidget* p, const QString& caption, const QString& t) override {
        shown.append({Shown::Error, caption, t, p});
    }
    void plain(QWidget* p, const QString& t) override {
        shown.append({Shown::Plain, QApplication::applicationDisplayName(), t, p});
    }
    kv::ui::Answer box(QWidget* owner, const QString& t, const QString& caption,
                       kv::ui::Buttons b) override {
        shown.append({Shown::Box, caption, t, owner});
        if (b == kv::ui::Buttons::Ok) {
            return kv::ui::Answer::Ok;
        }
        if (answers.isEmpty()) {
            QTest::qFail("a question was asked that the test did not expect", __FILE__, __LINE__);
            return kv::ui::Answer::Cancel;
        }
        return answers.takeFirst();
    }
    void appError(const QString& t) override {
        shown.append({Shown::AppError, QApplication::applicationDisplayName(), t, nullptr});
    }
    std::optional<QString> openFile(QWidget*, const QString& title,
                                    const QString& filter) override {
        dialogFilters.append(filter);
        return answer(files, title, "a file dialog");
    }
    std::optional<QString> saveFile(QWidget*, const QString& title,
                                    const QString& filter) override {
        dialogFilters.append(filter);
        return answer(saves, title, "a save dialog");
    }
    std::optional<QString> savePdf(QWidget*, const QString& title) override {
        return answer(pdfs, title, "a PDF save dialog");
    }
    bool print(QWidget*, QPrinter& printer) override {
        const std::optional<QString> file =
            answer(printers, QStringLiteral("print"), "a print dialog");
        if (!file) {
            return false;
        }
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(*file);
        return true;
    }

    int choose(QWidget* p, const QString& caption, const QString& t,
               const QStringList& offered) override {
        shown.append({Shown::Box, caption, t, p});
        offers.append(offered);
        if (choices.isEmpty()) {
            QTest::qFail("a choice was asked that the test did not expect", __FILE__, __LINE__);
            return -1;
        }
        return choices.takeFirst();
    }
    QList<QStringList> offers; // the answers each choose() offered

    QStringList texts() const {
        QStringList out;
        for (const auto& s : shown) {
            out.append(s.text);
        }
        return out;
    }
    void clear() { shown.clear(); }

private:
    // The next answer of a dialog titled `title`; a dialog with none queued
    // fails the test.
    std::optional<QString> answer(QQueue<std::optional<QString>>& queue, const QString& title,
                                  const char* dialog) {
        dialogTitles.append(title);
        if (queue.isEmpty()) {
            QTest::qFail(qPrintable(QStringLiteral("%1 was opened that the test did not expect")
                                        .arg(QLatin1String(dialog))),
                         __FILE__, __LINE__);
            return std::nullopt;
        }
        return queue.takeFirst();
    }
};

// Installs the recorder for the lifetime of the object.
class MessagesGuard {
public:
    explicit MessagesGuard(kv::ui::Messages* m) { kv::ui::setMessages(m); }
    ~MessagesGuard() { kv::ui::setMessages(nullptr); }
    MessagesGuard(const MessagesGuard&) = delete;
    MessagesGuard& operator=(const MessagesGuard&) = delete;
};

// A test that opens a modal window by accident must fail, not hang in its
// nested event loop: every 200 ms the watchdog closes whatever modal window is
// up and records it. Tests that run a modal dialog on purpose close it
// themselves before the watchdog fires, or call expectModal().
class ModalWatchdog : public QObject {
public:
    ModalWatchdog() {
        timer_.setInterval(200);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                if (allowed_ > 0) {
                    --allowed_;
                    return;
                }
                ++closed;
                w->close();
            }
        });
        timer_.start();
    }
    void expectModal(int ticks = 10) { allowed_ = ticks; }
    int closed = 0;

private:
    QTimer timer_;
    int allowed_ = 0;
};

// Records the sounds that would have played, and plays none: no test waits
// for the start-up chime or needs a sound device.
class SilentSound final : public kv::ui::SoundPlayer {
public:
    SilentSound() { kv::ui::setSoundPlayer(this); }
    ~SilentSound() override { kv::ui::setSoundPlayer(nullptr); }
    SilentSound(const SilentSound&) = delete;
    SilentSound& operator=(const SilentSound&) = delete;

    void playSync(const QByteArray& wave) override { played.append(wave); }
    QList<QByteArray> played;
};

// A test program keeps its settings in a folder of its own, gone after the
// run: no test reads what the user's program remembers or what an earlier run
// left, and none writes there.
class ScratchSettings {
public:
    ScratchSettings() {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_.path());
    }
    ScratchSettings(const ScratchSettings&) = delete;
    ScratchSettings& operator=(const ScratchSettings&) = delete;
    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};

// Qt's Fusion colours for a dark desktop: the background of qt6ct's "darker".
inline QPalette darkPalette() {
    QPalette p;
    p.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    p.setColor(QPalette::WindowText, Qt::white);
    p.setColor(QPalette::Base, QColor(0x2a, 0x2a, 0x2a));
    p.setColor(QPalette::Text, Qt::white);
    p.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
    p.setColor(QPalette::ButtonText, Qt::white);
    return p;
}

// Replaces the field's text by `text` the way the user pastes it: through
// the clipboard and the paste key.
inline void paste(QLineEdit* field, const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    field->setFocus();
    field->selectAll();
    QTest::keySequence(field, QKeySequence::Paste);
}

// The object names of the first n widgets that Tab reaches, from first on.
inline QStringList tabOrder(QWidget* first, int n) {
    QStringList order;
    QWidget* w = first;
    for (int k = 0; k < n; ++k) {
        order.append(w->objectName());
        do {
            w = w->nextInFocusChain();
        } while (!(w->focusPolicy() & Qt::TabFocus));
    }
    return order;
}

} // namespace kvtest

// The main of a window test: the program's own application object (title,
// translation, fonts, the error box for escaped failures) over scratch
// settings, then the test class.
#define KV_TEST_MAIN(TestObject)                                                                   \
    int main(int argc, char** argv) {                                                              \
        kv::ui::Application app(argc, argv);                                                       \
        const kvtest::ScratchSettings scratchSettings;                                             \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }
