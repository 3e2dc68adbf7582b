#include "ui/application.h"
#include "ui/commandline.h"
#include "ui/forms.h"
#include "ui/latestrun.h"

#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>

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
    const int code = kv::ui::Application::exec();
    // Every run is asked to stop before the windows go (they save where they
    // stood).
    kv::ui::LatestRunBase::cancelAll();
    DestroyWindows();
    // The application's destructor would wait for the thread pool without
    // bound: a run still inside a long library call that cannot be stopped
    // would keep the process alive, frozen, for as long as the call takes.
    // What the user keeps is saved by now; the process ends without it.
    using namespace std::chrono_literals;
    if (!kv::ui::LatestRunBase::waitForRuns(150ms)) {
        std::fflush(nullptr);
        std::_Exit(code);
    }
    return code;
}
