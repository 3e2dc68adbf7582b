#pragma once

#include <QApplication>
#include <QSettings>
#include <QString>
#include <QTranslator>

#include <memory>

namespace kv::ui {

// The program's application object: its title, its help file, Qt's own Russian
// texts, the font substitutes, and the one place where a failure that escaped
// an event handler is shown to the user.
class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);
    ~Application() override;

    // "KVILON2_0.HLP": a bare name, looked for by the help window.
    static QString helpFile();

    // Whether qtbase_ru.qm was found and installed.
    bool qtTranslationLoaded() const { return qtTranslationLoaded_; }

    // A failure that escapes a handler goes to the application's error box
    // and the program goes on with the next event.
    bool notify(QObject* receiver, QEvent* event) override;

private:
    QTranslator qtTranslator_;
    bool qtTranslationLoaded_ = false;
};

// The settings the program keeps between runs (the places and sizes of its
// windows), in the user's settings folder under the organisation and
// application name "kvilon" (~/.config/kvilon/kvilon.conf on Linux). The
// names are given here rather than taken from the application object, whose
// application name is the title "Kvilon".
std::unique_ptr<QSettings> settings();

// The fonts of the window layouts are the designer's Windows fonts; these map
// each to an installed font of the same metrics or, failing that, of the same
// kind, so that the fixed layouts neither clip nor overflow. Called by the
// Application's constructor.
void registerFontSubstitutes();

} // namespace kv::ui
