#include "ui/Unit4.h"

#include "core/determinant.h"
#include "core/workspace.h"

namespace {

kv::ui::ViewData viewOfA() {
    return {QStringLiteral("Матрица A"),
            &kv::MatA,
            QStringLiteral("Det(A)="),
            QStringLiteral("Показывать Min, Max"),
            QRect(200, 8, 129, 25),
            QRect(336, 8, 137, 25),
            false,
            QSize(696, 504),
            21};
}

} // namespace

TForm4::TForm4(QWidget* parent) : TMatView(viewOfA(), parent) {}

std::int32_t TForm4::Get_Det(const kv::TMatrix& m) const {
    return kv::Get_Det(m);
}
