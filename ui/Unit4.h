#pragma once

#include "matview.h"

// The view of A, "Матрица A".
class TForm4 : public TMatView {
    Q_OBJECT
public:
    explicit TForm4(QWidget* parent = nullptr);
    // The determinant; the linear-system solver uses this one.
    std::int32_t Get_Det(const kv::TMatrix& m) const;
};
