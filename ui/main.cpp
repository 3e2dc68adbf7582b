#include "application.h"
#include "forms.h"

#include <QTimer>

int main(int argc, char** argv) {
    kv::ui::Application app(argc, argv);
    const QStringList files = kv::ui::commandLineFiles(QApplication::arguments());
    CreateWindows();
    if (!files.isEmpty()) {
        // Once the windows are on screen: a bad file's message shows over them.
        QTimer::singleShot(0, [files] { kv::ui::openFiles(files); });
    }
    const int code = kv::ui::Application::exec();
    DestroyWindows();
    return code;
}
