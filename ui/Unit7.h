#pragma once

#include "ui_Unit7.h"

#include <QWidget>

// The about window, "Коротко о...": a small tool window above the others,
// hidden when closed.
class TForm7 : public QWidget {
    Q_OBJECT
public:
    explicit TForm7(QWidget* parent = nullptr);
    ~TForm7() override;

private:
    Ui::TForm7 ui;
};
