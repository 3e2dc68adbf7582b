#include "Unit2.h"

#include <QMdiArea>
#include <QMdiSubWindow>

TForm2* TForm2::Create(QMdiArea* area) {
    auto* form = new TForm2;
    area->addSubWindow(form)->show();
    return form;
}

TForm2::TForm2(QWidget* parent) : QWidget(parent) {}

TForm2::~TForm2() = default;
