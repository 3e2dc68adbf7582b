#include "ui/application.h"
#include "ui/commandline.h"
#include "ui/forms.h"
#include "ui/sheetfiles.h"

#include <QDate>
#include <QDir>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv) {
    // Before QApplication: it would abort without a display, and it would
    // take a file named like one of its options for that option.
    const kv::ui::CommandLine line = kv::ui::readCommandLine(kv::ui::argumentBytes(argc, argv));
    switch (line.action) {
    case kv::ui::CommandLine::Action::Help:
    case kv::ui::CommandLine::Action::Version:
        std::fputs(line.text.toUtf8().constData(), stdout);
        return 0;
    case kv::ui::CommandLine::Action::Error:
        std::fputs(line.text.toUtf8().constData(), stderr);
        return kv::ui::UsageErrorStatus;
    case kv::ui::CommandLine::Action::Sheet: {
        // Files only: no display is needed, nor asked for.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        int qtArgc = line.qtArgc;
        QApplication app(qtArgc, argv);
        kv::ui::registerFontSubstitutes();
        if (const auto error = kv::ui::writeSheetFiles(
                line.sheet, kv::ui::sheetFilesIn(line.sheetFolder), QDate::currentDate())) {
            std::fputs(QStringLiteral("kvilon: %1\n").arg(*error).toUtf8().constData(), stderr);
            return 1;
        }
        return 0;
    }
    case kv::ui::CommandLine::Action::Run:
        break;
    }
    int qtArgc = line.qtArgc;
    kv::ui::Application app(qtArgc, argv);
    const QStringList files = line.files;
    CreateWindows();
    if (!files.isEmpty()) {
        // Once the windows are on screen: a bad file's message shows over them.
        QTimer::singleShot(0, [files] { kv::ui::openFiles(files); });
    }
    return CloseProgram(kv::ui::Application::exec());
}
