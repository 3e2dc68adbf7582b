#include "ui/application.h"
#include "ui/forms.h"

#include "files/filename.h"

#include <QTimer>

int main(int argc, char** argv) {
    kv::ui::Application app(argc, argv);
    // The arguments Qt took are gone from argv by now; the rest keep their
    // bytes, so that a file name that is not UTF-8 is found.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments.append(kv::DisplayName(argv[i]));
    }
    const QStringList files = kv::ui::commandLineFiles(arguments);
    CreateWindows();
    if (!files.isEmpty()) {
        // Once the windows are on screen: a bad file's message shows over them.
        QTimer::singleShot(0, [files] { kv::ui::openFiles(files); });
    }
    const int code = kv::ui::Application::exec();
    DestroyWindows();
    return code;
}
