#pragma once

#include <QWidget>

// The linear-system window: solves A x = b by Cramer's rule.
class TForm8 : public QWidget {
    Q_OBJECT
public:
    explicit TForm8(QWidget* parent = nullptr);
    ~TForm8() override;
};
