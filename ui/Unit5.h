#pragma once

#include "ui/matview.h"

// The view of B, "Матрица B".
class TForm5 : public TMatView {
    Q_OBJECT
public:
    explicit TForm5(QWidget* parent = nullptr);
    std::int32_t Get_det(const kv::TMatrix& m) const;
};
