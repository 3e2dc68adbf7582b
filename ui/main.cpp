#include "application.h"
#include "forms.h"

int main(int argc, char** argv) {
    kv::ui::Application app(argc, argv);
    CreateWindows();
    const int code = kv::ui::Application::exec();
    DestroyWindows();
    return code;
}
