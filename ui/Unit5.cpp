#include "ui/Unit5.h"

#include "core/determinant.h"
#include "core/workspace.h"

namespace {

// The determinant switch stands left of the Max/Min switch here.
kv::ui::ViewData viewOfB() {
    return {QStringLiteral("Матрица B"),
            &kv::MatB,
            QStringLiteral("Det(B)="),
            QStringLiteral("Показывать Min,Max"),
            QRect(344, 8, 129, 17),
            QRect(200, 8, 145, 17),
            false,
            QSize(696, 503),
            20};
}

} // namespace

TForm5::TForm5(QWidget* parent) : TMatView(viewOfB(), parent) {}

std::int32_t TForm5::Get_det(const kv::TMatrix& m) const {
    return kv::Get_Det(m);
}
