#include "ui/application.h"

#include "ui/convert.h"
#include "ui/messages.h"

#include <QFont>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>

#include <exception>

// The resources live in the static kvilon_ui library; this reference is what
// makes the linker keep them.
static void initResources() {
    Q_INIT_RESOURCE(kvilon);
}

namespace kv::ui {

namespace {

void reportEscaped(const QString& what) {
    messages().appError(errorBoxText(what));
}

} // namespace

std::unique_ptr<QSettings> settings() {
    return std::make_unique<QSettings>(QStringLiteral("kvilon"), QStringLiteral("kvilon"));
}

void registerFontSubstitutes() {
    // Liberation Sans and Mono are metric-compatible with Arial and Courier
    // New; MS Sans Serif was drawn on Arial-like widths, so it goes there too.
    // The substitutes list a second choice for machines without Liberation.
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                                QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Arial"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                                QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Courier New"),
                               {QStringLiteral("Liberation Mono"), QStringLiteral("Cousine"),
                                QStringLiteral("DejaVu Sans Mono")});
    QFont::insertSubstitutions(QStringLiteral("Courier"),
                               {QStringLiteral("Liberation Mono"), QStringLiteral("Cousine"),
                                QStringLiteral("DejaVu Sans Mono")});
    QFont::insertSubstitutions(QStringLiteral("Comic Sans MS"),
                               {QStringLiteral("Comic Neue"), QStringLiteral("DejaVu Sans")});
    // Symbol and Wingdings have no installed look-alike: the windows that use
    // them write the Unicode characters they stand for, which DejaVu Sans has.
    QFont::insertSubstitutions(QStringLiteral("Symbol"), {QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Wingdings"), {QStringLiteral("DejaVu Sans")});
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    initResources();
    // The title goes in as the application name, not the display name: on X11
    // Qt appends a display name to every window caption ("KVILON — Kvilon").
    // applicationDisplayName() falls back to this name all the same.
    setApplicationName(QStringLiteral("Kvilon"));
    setApplicationVersion(QStringLiteral(KV_VERSION));
    // Where QSettings keeps what the program remembers across runs: see
    // settings().
    setOrganizationName(QStringLiteral("kvilon"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/kvilon.png")));
    // The installed desktop entry's name: a Wayland desktop matches the
    // windows to the entry, its menu item and its icon by it.
    setDesktopFileName(QStringLiteral("io.github.kvilon.Kvilon"));
    registerFontSubstitutes();
    // The standard buttons and the file dialog read in Russian like the rest
    // of the program, whatever the user's locale.
    qtTranslationLoaded_ = qtTranslator_.load(QStringLiteral("qtbase_ru"),
                                              QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
                           installTranslator(&qtTranslator_);
    // Dates and numbers that Qt writes (the file dialog's) are Russian too.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
}

Application::~Application() = default;

QString Application::helpFile() {
    return QStringLiteral("KVILON2_0.HLP");
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        reportEscaped(qs(e.what()));
    } catch (...) {
        reportEscaped(QStringLiteral("Неизвестная ошибка"));
    }
    return false;
}

} // namespace kv::ui
