#pragma once

#include "ui/matview.h"

// The view of A, "Матрица A".
class TForm4 : public TMatView {
    Q_OBJECT
public:
    explicit TForm4(QWidget* parent = nullptr);
    // kv::Get_Det(m); the linear-system window does not call it, it solves
    // through kv::CramerText.
    std::int32_t Get_Det(const kv::TMatrix& m) const;
};
