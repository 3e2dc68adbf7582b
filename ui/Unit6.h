#pragma once

#include "ui/matview.h"

// The answer window, "Окно ответа": the view of C, the only one that wraps.
class TForm6 : public TMatView {
    Q_OBJECT
public:
    explicit TForm6(QWidget* parent = nullptr);
    std::int32_t Get_Det(const kv::TMatrix& m) const;
};
