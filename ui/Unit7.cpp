#include "ui/Unit7.h"

#include <QGuiApplication>
#include <QScreen>

TForm7::TForm7(QWidget* parent) : QWidget(parent) {
    ui.setupUi(this);
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(517, 192);
    // The text stands on the window's face colour, like a label.
    QPalette face = ui.RichEdit1->palette();
    face.setColor(QPalette::Base, face.color(QPalette::Window));
    ui.RichEdit1->setPalette(face);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
}

TForm7::~TForm7() = default;
